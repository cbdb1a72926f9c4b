// Where a step of a tool's textbook formula leaves the double range (a factorial above 170, a
// power or an exponential that overflows or underflows, a sum past thousands of terms or past
// 2^53), the tools show the true value; where every step stays in range, the formula's double.
//
// References: mpmath at 60 digits on the exact rational value of each double input
// (fractions.Fraction(p)), and Python's exact integers for the counts; quoted to 17 digits.
// The table of every size (EveryToolToThirteenDigitsAtEverySize) comes from
// tools/truevalue_references.py, which says how it computes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "calculators/binomial.h"
#include "calculators/counting.h"
#include "calculators/geometric.h"
#include "calculators/hypergeometric.h"
#include "calculators/negbinomial.h"
#include "log_reference.h"
#include "numbers/numbertext.h"

using facts::kBlack;
using facts::kRed;

namespace {

using calc::kJustK;
using calc::kSumFrom;

calc::ProbabilityText binomial(const char* n, const char* p, const char* k, const char* kprime,
                               int row) {
  return calc::binomialResult({n, p, k, kprime, "", row, false});
}
calc::ProbabilityText poisson(const char* lambda, const char* k, const char* kprime, int row) {
  return calc::binomialResult({"", "", k, kprime, lambda, row, true});
}
calc::ProbabilityText hyper(const char* red, const char* white, const char* n, const char* k,
                            const char* kprime, int row) {
  return calc::hypergeometricResult({red, white, n, k, kprime, row});
}
calc::ProbabilityText geometric(const char* p, const char* k, const char* kprime, int row) {
  return calc::geometricResult({p, k, kprime, row});
}
calc::ProbabilityText negative(const char* p, const char* r, const char* k, const char* kprime,
                               int row) {
  return calc::negativeBinomialResult({p, r, k, kprime, row});
}

struct TrueCase {
  const char* what;
  std::function<calc::ProbabilityText()> run;
  double want;
  // Allowed error relative to `want`; a subnormal reference is compared to a few of its units.
  double relative = 1e-13;
};

// Prints the number of cases and the largest relative error met (over the references from the
// smallest normal double up): the figure the documentation quotes.
void expectTrueValues(const std::vector<TrueCase>& cases) {
  double largest = 0.0;
  for (const TrueCase& c : cases) {
    SCOPED_TRACE(c.what);
    const calc::ProbabilityText r = c.run();
    const double got = numbers::val(r.text);
    if (c.want < 2.2250738585072014e-308) {
      EXPECT_NEAR(got, c.want, 4 * 4.9406564584124654e-324) << r.text;
    } else {
      EXPECT_LE(std::abs(got - c.want), c.relative * c.want) << r.text;
      largest = std::max(largest, std::abs(got - c.want) / c.want);
    }
    EXPECT_TRUE(got >= 0.0 && got <= 1.0) << r.text;
    EXPECT_EQ(r.colour, kBlack) << r.text;
  }
  std::printf("%zu cases, largest relative error %.2g\n", cases.size(), largest);
}

TEST(TrueValues, EveryToolShowsTheTrueValueWhereTheFormulaLeavesTheRange) {
  const TrueCase cases[] = {
      // Hypergeometric: C(R + W, n) overflows from 171 chips on while the numerator stays finite.
      {"hyper R 100 W 72 n 2 k 1", [] { return hyper("100", "72", "2", "1", "", kJustK); },
       0.48959608323133415},
      {"hyper R 10 W 169 n 89 k 5", [] { return hyper("10", "169", "89", "5", "", kJustK); },
       0.25320769221484572},
      {"hyper R 10 W 169 n 89, 0 to 89",
       [] { return hyper("10", "169", "89", "0", "89", kSumFrom); }, 1.0, 0.0},
      {"hyper R 3 W 168 n 170 k 3", [] { return hyper("3", "168", "170", "3", "", kJustK); },
       0.98245614035087719},
      {"hyper, whole support of a box of 3.4 million",
       [] { return hyper("1149294", "2298588", "3447881", "0", "3447881", kSumFrom); }, 1.0, 0.0},
      {"hyper, term at k 1149293 (exactly 1/3)",
       [] { return hyper("1149294", "2298588", "3447881", "1149293", "", kJustK); }, 1.0 / 3.0},
      {"hyper, first box past 170 chips", [] { return hyper("86", "85", "10", "5", "", kJustK); },
       0.25355275598962488},
      // Geometric sums past 10,000 trials.
      {"geometric p 0.00001, 1 to 10,000,000",
       [] { return geometric("0.00001", "1", "10000000", kSumFrom); }, 1.0, 0.0},
      {"geometric p 0.0001, 1 to 1,000,000",
       [] { return geometric("0.0001", "1", "1000000", kSumFrom); }, 1.0, 0.0},
      {"geometric p 1e-6, 1 to 10,001 (first count past the loop)",
       [] { return geometric("1e-6", "1", "10001", kSumFrom); }, 0.0099511612509132014},
      // Sums that used to reach the step limit, or whose counter passes 2^53.
      {"binomial n 1,300,000 p 0.5, 0 to 1,300,000",
       [] { return binomial("1300000", "0.5", "0", "1300000", kSumFrom); }, 1.0, 0.0},
      {"Poisson lambda 400,000, 0 to 1e300",
       [] { return poisson("400000", "0", "1e300", kSumFrom); }, 1.0, 0.0},
      {"negative binomial r 1 p 0.0001, 1 to 20,000",
       [] { return negative("0.0001", "1", "1", "20000", kSumFrom); }, 0.86467825051726979},
      {"binomial n 1e17 p 0.5, 0 to 1e300",
       [] { return binomial("1e17", "0.5", "0", "1e300", kSumFrom); }, 1.0, 0.0},
      // Underflowed intermediates.
      {"binomial n 170 p 0.0001 k 85", [] { return binomial("170", "0.0001", "85", "", kJustK); },
       9.0674362589144541e-291},
      {"binomial n 170 p 0.01 k 154 ((0.01)^154 subnormal)",
       [] { return binomial("170", "0.01", "154", "", kJustK); }, 9.5587128825706931e-287},
      {"Poisson lambda 745 k 1 (a subnormal result)",
       [] { return poisson("745", "1", "", kJustK); }, 2.1026512942015931e-321},
      {"Poisson lambda 709 k 1 (e^-709 subnormal)", [] { return poisson("709", "1", "", kJustK); },
       8.6269755219200695e-306},
      // Counts far beyond 170.
      {"binomial n 1e17 p 0.5 k 5e16", [] { return binomial("1e17", "0.5", "5e16", "", kJustK); },
       2.52313252202016e-9},
      {"binomial n 1e17 p 0.3 k 3e16 + 1e9",
       [] { return binomial("1e17", "0.3", "30000001000000000", "", kJustK); },
       1.2573484472224315e-19},
      {"binomial n 5e12 p 0.5 k 2.5e12",
       [] { return binomial("5e12", "0.5", "2.5e12", "", kJustK); }, 3.5682482323053638e-7},
      {"hyper R 1e15 W 1e15 n 1e15 k 5e14",
       [] { return hyper("1e15", "1e15", "1e15", "5e14", "", kJustK); }, 3.5682482323055409e-8},
      {"hyper R 1e15 W 1e15 n 10 k 5", [] { return hyper("1e15", "1e15", "10", "5", "", kJustK); },
       0.24609375000000062},
      {"negative binomial r 2 p 1e-13 k 2e13",
       [] { return negative("1e-13", "2", "2e13", "", kJustK); }, 2.7067056647323892e-14},
      // First counts past 170.
      {"binomial n 171 p 0.5 k 85", [] { return binomial("171", "0.5", "85", "", kJustK); },
       0.060749764626165486},
      {"Poisson lambda 2 k 171", [] { return poisson("2", "171", "", kJustK); },
       3.2640904852636255e-259},
      {"negative binomial r 10 p 0.5 k 172",
       [] { return negative("0.5", "10", "172", "", kJustK); }, 4.6457805012799701e-38},
      // Sums over the whole support.
      {"binomial n 171 p 0.5, 0 to 171",
       [] { return binomial("171", "0.5", "0", "171", kSumFrom); }, 1.0, 1e-13},
      {"binomial n 1000 p 0.3, -1e300 to 1e400",
       [] { return binomial("1000", "0.3", "-1e300", "1e400", kSumFrom); }, 1.0, 1e-13},
      {"Poisson lambda 745, 0 to 1e400", [] { return poisson("745", "0", "1e400", kSumFrom); }, 1.0,
       1e-13},
      {"hyper R 500 W 700 n 600, 0 to 600",
       [] { return hyper("500", "700", "600", "0", "600", kSumFrom); }, 1.0, 1e-13},
      {"geometric p 0.3, 1 to 1e400", [] { return geometric("0.3", "1", "1e400", kSumFrom); }, 1.0,
       1e-13},
      {"negative binomial r 3 p 0.001, 3 to 1e400",
       [] { return negative("0.001", "3", "3", "1e400", kSumFrom); }, 1.0, 1e-13},
  };
  expectTrueValues({std::begin(cases), std::end(cases)});
}

// The last inputs whose every step stays in range keep the formula's double, bit for bit.
TEST(TrueValues, TheLastInputsInRangeKeepTheFormula) {
  // 1 - p exact (p 2^-7, and any p from 0.5 up): (2^-7)^146 is the last power in range.
  EXPECT_EQ(binomial("170", "0.0078125", "146", "", kJustK).text,
            numbers::str(calc::binomialFormulaTerm(170, 0x1p-7, 146)));
  EXPECT_EQ(binomial("169", "0.7", "120", "", kJustK).text,
            numbers::str(calc::binomialFormulaTerm(169, 0.7, 120)));
  EXPECT_EQ(negative("0.7", "5", "40", "", kJustK).text,
            numbers::str(calc::negativeBinomialFormulaTerm(0.7, 5, 40)));
  EXPECT_EQ(binomial("170", "0.5", "85", "", kJustK).text,
            numbers::str(calc::binomialFormulaTerm(170, 0.5, 85)));
  EXPECT_EQ(poisson("708", "1", "", kJustK).text, numbers::str(calc::poissonFormulaTerm(708, 1)));
  EXPECT_EQ(poisson("2", "170", "", kJustK).text, numbers::str(calc::poissonFormulaTerm(2, 170)));
  EXPECT_EQ(hyper("85", "85", "10", "5", "", kJustK).text,
            numbers::str(calc::hypergeometricFormulaTerm(85, 85, 10, 5)));
  EXPECT_EQ(negative("0.5", "10", "171", "", kJustK).text,
            numbers::str(calc::negativeBinomialFormulaTerm(0.5, 10, 171)));
  // A geometric sum of 10,000 trials in range whose 1 - p is exact (p 2^-20) is the loop's.
  double loop = 0.0;
  for (int i = 1; i <= 10000; ++i) loop += std::pow(1.0 - 0x1p-20, i - 1.0) * 0x1p-20;
  EXPECT_EQ(geometric("9.5367431640625e-07", "1", "10000", kSumFrom).text, numbers::str(loop));
  // Where 1 - p is not exact (p 1e-6), the sum takes the true value, as its single term does:
  // the loop's 0.00995017120108296 is off in the 13th digit (mpmath: 0.0099501712010844025).
  EXPECT_NEAR(numbers::val(geometric("1e-6", "1", "10000", kSumFrom).text), 0.0099501712010844025,
              1e-13 * 0.00995);
  // A binomial sum of n 170 in range is the loop's.
  double terms = 0.0;
  for (double j = 0; j <= 100; ++j) terms += calc::binomialFormulaTerm(170, 0.5, j);
  EXPECT_EQ(binomial("170", "0.5", "0", "100", kSumFrom).text, numbers::str(terms));
}

// Where 1 - p is not exact as a double, its rounding reaches the digits of every power of it:
// the binomial and negative binomial tools then show the true value of the double p, as the
// geometric tool does, for one count and for a sum. Each text is that of the double nearest the
// reference (tools/truevalue_references.py); the formula's texts were 4.80262504951036e-25,
// 0.999000494838344 and 0.0050593177735545 for the first three.
TEST(TrueValues, AnInexactOneMinusPShowsTheTrueValue) {
  struct Case {
    const char* what;
    std::function<calc::ProbabilityText()> run;
    const char* text;
  };
  const Case cases[] = {
      {"binomial n 169 p 0.3 k 1", [] { return binomial("169", "0.3", "1", "", kJustK); },
       "4.80262504951043e-25"},
      {"binomial n 100 p 1e-05 k 0", [] { return binomial("100", "1e-05", "0", "", kJustK); },
       "0.999000494838339"},
      {"negative binomial p 0.0184402 r 2 k 108",
       [] { return negative("0.0184402", "2", "108", "", kJustK); }, "0.00505931777355451"},
      {"binomial n 20 p 0.3 k 6", [] { return binomial("20", "0.3", "6", "", kJustK); },
       "0.191638982753443"},
      {"binomial n 300 p 0.3 k 90", [] { return binomial("300", "0.3", "90", "", kJustK); },
       "0.0502095080949107"},
      {"binomial n 170 p 1e-05 k 2", [] { return binomial("170", "1e-05", "2", "", kJustK); },
       "1.43408869400763e-06"},
      {"binomial n 50 p 0.0184402 k 1", [] { return binomial("50", "0.0184402", "1", "", kJustK); },
       "0.370388113394559"},
      {"binomial n 169 p 0.0184402 k 3",
       [] { return binomial("169", "0.0184402", "3", "", kJustK); }, "0.225548956374571"},
      {"binomial n 170 p 0.01 k 153", [] { return binomial("170", "0.01", "153", "", kJustK); },
       "8.57247862398075e-284"},
      {"negative binomial p 0.3 r 5 k 15", [] { return negative("0.3", "5", "15", "", kJustK); },
       "0.068710126992507"},
      {"negative binomial p 1e-05 r 2 k 100",
       [] { return negative("1e-05", "2", "100", "", kJustK); }, "9.89030270396461e-09"},
      {"negative binomial p 0.0184402 r 2 k 171 (the last trial of the formula)",
       [] { return negative("0.0184402", "2", "171", "", kJustK); }, "0.00248835993139195"},
      {"binomial n 169 p 0.3, 40 to 60",
       [] { return binomial("169", "0.3", "40", "60", kSumFrom); }, "0.920401404026362"},
      {"binomial n 100 p 1e-05, 0 to 1",
       [] { return binomial("100", "1e-05", "0", "1", kSumFrom); }, "0.999999505323282"},
      {"binomial n 170 p 0.0184402, 2 to 5",
       [] { return binomial("170", "0.0184402", "2", "5", kSumFrom); }, "0.726599042655667"},
      {"negative binomial p 0.0184402 r 2, 2 to 108",
       [] { return negative("0.0184402", "2", "2", "108", kSumFrom); }, "0.594208065083782"},
      {"negative binomial p 0.3 r 5, 5 to 20",
       [] { return negative("0.3", "5", "5", "20", kSumFrom); }, "0.762492221122398"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const calc::ProbabilityText r = c.run();
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.colour, kBlack);
  }
}

// Every count of binomials up to n 300 and of negative binomials up to 300 trials past r, at
// values of p whose 1 - p is not exact: within 2 units in the last place of the formula in
// extended precision, where 1 - p is exact or off by under 2^-64 of itself. The double formula
// misses by up to about 100 units there.
TEST(TrueValues, AnInexactOneMinusPKeepsEveryCountToTheLastPlace) {
  using LD = long double;
  // C(a, b) p^b (1 - p)^(a - b) in extended precision, the coefficient built up exactly enough.
  auto reference = [](LD a, LD b, double p) {
    LD c = 1.0L;
    for (LD i = 1.0L; i <= b; i += 1.0L) c = c * (a - b + i) / i;
    const LD pl = p;
    return c * std::pow(pl, b) * std::pow(1.0L - pl, a - b);
  };
  auto expectWithinTwoUnits = [](double got, LD want, const std::string& what) {
    const double nearest = static_cast<double>(want);
    if (nearest < 2.2250738585072014e-308) return;  // subnormals: checked elsewhere
    const double unit = std::nextafter(nearest, 1.0) - nearest;
    EXPECT_LE(std::abs(static_cast<LD>(got) - want), 2.0L * unit) << what << ": " << got;
  };
  for (const double p : {0.3, 1e-5, 0.0184402, 0.01, 0.333}) {
    ASSERT_NE(1.0 - (1.0 - p), p);
    for (const double n : {20.0, 100.0, 169.0, 170.0, 300.0})
      for (double k = 0.0; k <= n; k += 1.0)
        expectWithinTwoUnits(
            calc::binomialTerm(n, p, k), reference(n, k, p),
            "binomial n " + numbers::str(n) + " p " + numbers::str(p) + " k " + numbers::str(k));
    // C(k - 1, r - 1) p^r (1 - p)^(k - r) = C(k - 1, r - 1) p^(r - 1) (1 - p)^(k - r) p.
    for (const double r : {1.0, 2.0, 5.0, 40.0})
      for (double k = r; k <= r + 300.0; k += 1.0)
        expectWithinTwoUnits(calc::negativeBinomialTerm(p, r, k),
                             reference(k - 1.0, r - 1.0, p) * static_cast<LD>(p),
                             "negative binomial p " + numbers::str(p) + " r " + numbers::str(r) +
                                 " k " + numbers::str(k));
  }
}

// Counting permutations past a total of 170: the true count (Python's exact integers).
TEST(TrueValues, CountingPermutationsPastATotalOf170) {
  const std::vector<std::string> tenAnd171{"10", "171"};
  EXPECT_EQ(calc::countingPermutations(tenAnd171).orderings, "8.07437399580218e+15");
  const std::vector<std::string> ninetyTwice{"90", "90"};
  EXPECT_EQ(calc::countingPermutations(ninetyTwice).orderings, "9.10122486728323e+52");
}

// The whole support of every binomial up to n 170 and of boxes up to 170 chips, where the loop of
// the formula stays in range: 1 to 13 digits, never shown above 1 (the loop alone reaches
// 1.00000000000001, red, for n 83 and p 0.333).
TEST(TrueValues, WholeSupportSumsInRangeNeverShowAboveOne) {
  for (int n = 1; n <= 170; ++n)
    for (const char* p : {"0.5", "0.333", "0.1", "0.9", "0.01"}) {
      SCOPED_TRACE(testing::Message() << "n " << n << " p " << p);
      const std::string ns = std::to_string(n);
      const calc::ProbabilityText r = binomial(ns.c_str(), p, "0", ns.c_str(), kSumFrom);
      EXPECT_LE(numbers::val(r.text), 1.0) << "n " << n << " p " << p << ": " << r.text;
      EXPECT_NEAR(numbers::val(r.text), 1.0, 1e-13) << "n " << n << " p " << p;
      EXPECT_EQ(r.colour, kBlack) << "n " << n << " p " << p << ": " << r.text;
    }
  for (int red = 0; red <= 170; red += 5)
    for (int white = 0; red + white <= 170; white += 9)
      for (int n = 0; n <= red + white; n += 7) {
        const std::string rs = std::to_string(red), ws = std::to_string(white),
                          ns = std::to_string(n);
        const calc::ProbabilityText r =
            hyper(rs.c_str(), ws.c_str(), ns.c_str(), "0", ns.c_str(), kSumFrom);
        EXPECT_LE(numbers::val(r.text), 1.0) << rs << " " << ws << " " << ns << ": " << r.text;
        EXPECT_NEAR(numbers::val(r.text), 1.0, 1e-13) << rs << " " << ws << " " << ns;
      }
}

// Outside the support, or with inputs that make no distribution, the formula's own result stays.
TEST(TrueValues, InvalidInputsKeepTheFormula) {
  EXPECT_EQ(binomial("200", "1.5", "100", "", kJustK).text, "nan");
  EXPECT_EQ(binomial("200.5", "0.5", "100", "", kJustK).text, "nan");
  EXPECT_EQ(hyper("100.5", "100", "10", "5", "", kJustK).text, "nan");
  EXPECT_EQ(negative("0.5", "10.5", "172", "", kJustK).text, "inf");
  const calc::ProbabilityText red = geometric("2", "2", "", kJustK);
  EXPECT_EQ(red.text, "-2");
  EXPECT_EQ(red.colour, kRed);
}

// Every draw of a grid of boxes up to 1,000 chips of each colour: no probability above 1e-300
// shows 0, none shows more than 1, each agrees with an independent log-space reference, and the
// sum over every way to draw is 1 to 13 digits.
TEST(TrueValues, HypergeometricGridUpToAThousandChips) {
  const double counts[] = {0, 1, 2, 5, 17, 60, 85, 86, 120, 169, 170, 171, 300, 640, 999, 1000};
  for (double red : counts)
    for (double white : counts) {
      const double total = red + white;
      std::vector<double> draws{0,         1,    2, 10, 50, 86, 171, 500, std::floor(total / 2),
                                total - 1, total};
      for (double n : draws) {
        if (n < 0 || n > total) continue;
        SCOPED_TRACE(testing::Message() << red << " red " << white << " white n " << n);
        const double lo = std::max(0.0, n - white), hi = std::min(n, red);
        const double mode = std::clamp(std::floor((n + 1) * (red + 1) / (total + 2)), lo, hi);
        std::vector<double> ks{lo,
                               lo + 1,
                               hi - 1,
                               hi,
                               mode - 1,
                               mode,
                               mode + 1,
                               std::floor((lo + mode) / 2),
                               std::floor((mode + hi) / 2)};
        const std::string rs = numbers::str(red), ws = numbers::str(white), ns = numbers::str(n);
        for (double k : ks) {
          if (k < lo || k > hi) continue;
          SCOPED_TRACE(testing::Message() << "k " << k);
          const long double want =
              std::exp(logChoose(red, k) + logChoose(white, n - k) - logChoose(total, n));
          const std::string ks = numbers::str(k);
          const std::string text =
              hyper(rs.c_str(), ws.c_str(), ns.c_str(), ks.c_str(), "", kJustK).text;
          const double got = numbers::val(text);
          const std::string what = rs + " " + ws + " " + ns + " k " + ks + ": " + text;
          if (want > 1e-300L) {
            EXPECT_NE(got, 0.0) << what;
          }
          EXPECT_LE(got, 1.0) << what;
          if (want > 1e-307L) {
            EXPECT_LE(std::abs(got - want), 1e-12L * want) << what;
          }
        }
        const std::string his = numbers::str(hi), los = numbers::str(lo);
        const double whole = numbers::val(
            hyper(rs.c_str(), ws.c_str(), ns.c_str(), los.c_str(), his.c_str(), kSumFrom).text);
        EXPECT_LE(whole, 1.0) << rs << " " << ws << " " << ns;
        EXPECT_NEAR(whole, 1.0, 1e-13) << rs << " " << ws << " " << ns;
      }
    }
}

}  // namespace

namespace {

constexpr double kLargest = 1.7976931348623157e308;

// Every tool at the sizes 1e9, 1e12, 1e15, 1e300 and the largest double (for the binomial and
// negative binomial from 1e300 on with p 0.5, whose most likely count is then a double): the
// most likely count, both tails and sums over them, to 13 digits; then the inputs the faults
// were found with. At 1e300 and beyond, counts a few spreads apart are the same double.
TEST(TrueValues, EveryToolToThirteenDigitsAtEverySize) {
  expectTrueValues({
      {"binomial n 1000000000 k mode",
       [] { return binomial("1000000000", "0.3", "300000000", "", kJustK); },
       2.7529632778422573e-05},
      {"binomial n 1000000000 k -8sd",
       [] { return binomial("1000000000", "0.3", "299884068", "", kJustK); },
       3.4766848706845327e-19},
      {"binomial n 1000000000 k +8sd",
       [] { return binomial("1000000000", "0.3", "300115931", "", kJustK); },
       3.4942590707417756e-19},
      {"binomial n 1000000000 k -37sd",
       [] { return binomial("1000000000", "0.3", "299463819", "", kJustK); },
       1.1589407620115633e-302},
      {"binomial n 1000000000 0..-5sd",
       [] { return binomial("1000000000", "0.3", "0", "299927543", kSumFrom); },
       2.8652679416530931e-07},
      {"binomial n 1000000000 +5sd..n",
       [] { return binomial("1000000000", "0.3", "300072456", "1000000000", kSumFrom); },
       2.8695780947994863e-07},
      {"binomial n 1000000000 -sd..+sd",
       [] { return binomial("1000000000", "0.3", "299985508", "300014491", kSumFrom); },
       0.68271030521412923},
      {"Poisson 1000000000 k mode", [] { return poisson("1000000000", "1000000000", "", kJustK); },
       1.2615662609049494e-05},
      {"Poisson 1000000000 k -8sd", [] { return poisson("1000000000", "999747017", "", kJustK); },
       1.5932466213576976e-19},
      {"Poisson 1000000000 k +8sd", [] { return poisson("1000000000", "1000252982", "", kJustK); },
       1.6018685746247849e-19},
      {"Poisson 1000000000 k +37sd", [] { return poisson("1000000000", "1001170042", "", kJustK); },
       8.75648301664703e-303},
      {"Poisson 1000000000 0..-5sd",
       [] { return poisson("1000000000", "0", "999841886", kSumFrom); }, 2.8648155878919526e-07},
      {"Poisson 1000000000 +5sd..1e400",
       [] { return poisson("1000000000", "1000158113", "1e+300", kSumFrom); },
       2.8690474130063613e-07},
      {"hyper 1000000000 each k mode",
       [] { return hyper("1000000000", "1000000000", "1000000000", "500000000", "", kJustK); },
       3.5682482309674493e-05},
      {"hyper 1000000000 each k -8sd",
       [] { return hyper("1000000000", "1000000000", "1000000000", "499910557", "", kJustK); },
       4.5179798179560296e-19},
      {"hyper 1000000000 each k +8sd",
       [] { return hyper("1000000000", "1000000000", "1000000000", "500089442", "", kJustK); },
       4.5212137701393218e-19},
      {"hyper 1000000000 each k -37sd",
       [] { return hyper("1000000000", "1000000000", "1000000000", "499586327", "", kJustK); },
       1.8933850921740178e-302},
      {"hyper 1000000000 each 0..-5sd",
       [] { return hyper("1000000000", "1000000000", "1000000000", "0", "499944098", kSumFrom); },
       2.8667808607509912e-07},
      {"hyper 1000000000 each -sd..+sd",
       [] {
         return hyper("1000000000", "1000000000", "1000000000", "499988819", "500011180", kSumFrom);
       },
       0.68271806380504974},
      {"negative binomial r 1000000000 k mode",
       [] { return negative("0.6", "1000000000", "1666666666", "", kJustK); },
       1.1968268416132138e-05},
      {"negative binomial r 1000000000 k -8sd",
       [] { return negative("0.6", "1000000000", "1666400000", "", kJustK); },
       1.5070746271432854e-19},
      {"negative binomial r 1000000000 k +8sd",
       [] { return negative("0.6", "1000000000", "1666933333", "", kJustK); },
       1.5244551751017289e-19},
      {"negative binomial r 1000000000 +5sd..1e300",
       [] { return negative("0.6", "1000000000", "1666833333", "1e+300", kSumFrom); },
       2.8710531549191309e-07},
      {"negative binomial r 1000000000 r..-5sd",
       [] { return negative("0.6", "1000000000", "1000000000", "1666500000", kSumFrom); },
       2.8625780740324529e-07},
      {"geometric p 1e-09 k 1", [] { return geometric("1e-09", "1", "", kJustK); },
       1.0000000000000001e-09},
      {"geometric p 1e-09 k 1/p", [] { return geometric("1e-09", "999999999", "", kJustK); },
       3.6787944172326145e-10},
      {"geometric p 1e-09 k 40/p", [] { return geometric("1e-09", "40000000000", "", kJustK); },
       4.2483541745728483e-27},
      {"geometric p 1e-09 1/p..2/p",
       [] { return geometric("1e-09", "999999999", "1999999999", kSumFrom); }, 0.23254415848664878},
      {"binomial n 1000000000000 k mode",
       [] { return binomial("1000000000000", "0.3", "300000000000", "", kJustK); },
       8.7056342755109041e-07},
      {"binomial n 1000000000000 k -8sd",
       [] { return binomial("1000000000000", "0.3", "299996333939", "", kJustK); },
       1.1024091233969722e-20},
      {"binomial n 1000000000000 k +8sd",
       [] { return binomial("1000000000000", "0.3", "300003666060", "", kJustK); },
       1.1025849100895413e-20},
      {"binomial n 1000000000000 k -37sd",
       [] { return binomial("1000000000000", "0.3", "299983044469", "", kJustK); },
       4.5919970595270158e-304},
      {"binomial n 1000000000000 0..-5sd",
       [] { return binomial("1000000000000", "0.3", "0", "299997708712", kSumFrom); },
       2.8664750837777389e-07},
      {"binomial n 1000000000000 +5sd..n",
       [] { return binomial("1000000000000", "0.3", "300002291287", "1000000000000", kSumFrom); },
       2.8666113443315951e-07},
      {"binomial n 1000000000000 -sd..+sd",
       [] { return binomial("1000000000000", "0.3", "299999541742", "300000458257", kSumFrom); },
       0.68268994676957284},
      {"Poisson 1000000000000 k mode",
       [] { return poisson("1000000000000", "1000000000000", "", kJustK); },
       3.9894228040139945e-07},
      {"Poisson 1000000000000 k -8sd",
       [] { return poisson("1000000000000", "999992000000", "", kJustK); }, 5.0518601805550114e-21},
      {"Poisson 1000000000000 k +8sd",
       [] { return poisson("1000000000000", "1000008000000", "", kJustK); },
       5.0526820166519211e-21},
      {"Poisson 1000000000000 k +37sd",
       [] { return poisson("1000000000000", "1000037000000", "", kJustK); },
       2.137939874406586e-304},
      {"Poisson 1000000000000 0..-5sd",
       [] { return poisson("1000000000000", "0", "999995000000", kSumFrom); },
       2.8664636839496294e-07},
      {"Poisson 1000000000000 +5sd..1e400",
       [] { return poisson("1000000000000", "1000005000000", "1e+300", kSumFrom); },
       2.8665826217833765e-07},
      {"hyper 1000000000000 each k mode",
       [] {
         return hyper("1000000000000", "1000000000000", "1000000000000", "500000000000", "",
                      kJustK);
       },
       1.1283791670950894e-06},
      {"hyper 1000000000000 each k -8sd",
       [] {
         return hyper("1000000000000", "1000000000000", "1000000000000", "499997171572", "",
                      kJustK);
       },
       1.4289697565769431e-20},
      {"hyper 1000000000000 each k +8sd",
       [] {
         return hyper("1000000000000", "1000000000000", "1000000000000", "500002828427", "",
                      kJustK);
       },
       1.4290020908416118e-20},
      {"hyper 1000000000000 each k -37sd",
       [] {
         return hyper("1000000000000", "1000000000000", "1000000000000", "499986918524", "",
                      kJustK);
       },
       5.9959396680153593e-304},
      {"hyper 1000000000000 each 0..-5sd",
       [] {
         return hyper("1000000000000", "1000000000000", "1000000000000", "0", "499998232233",
                      kSumFrom);
       },
       2.8665347663668385e-07},
      {"hyper 1000000000000 each -sd..+sd",
       [] {
         return hyper("1000000000000", "1000000000000", "1000000000000", "499999646446",
                      "500000353553", kSumFrom);
       },
       0.68269032628761794},
      {"negative binomial r 1000000000000 k mode",
       [] { return negative("0.6", "1000000000000", "1666666666666", "", kJustK); },
       3.7846987830315331e-07},
      {"negative binomial r 1000000000000 k -8sd",
       [] { return negative("0.6", "1000000000000", "1666658233926", "", kJustK); },
       4.7921336230581867e-21},
      {"negative binomial r 1000000000000 k +8sd",
       [] { return negative("0.6", "1000000000000", "1666675099407", "", kJustK); },
       4.7938716078905591e-21},
      {"negative binomial r 1000000000000 +5sd..1e300",
       [] { return negative("0.6", "1000000000000", "1666671937129", "1e+300", kSumFrom); },
       2.8666605303571741e-07},
      {"negative binomial r 1000000000000 r..-5sd",
       [] { return negative("0.6", "1000000000000", "1000000000000", "1666661396203", kSumFrom); },
       2.8663784430933293e-07},
      {"geometric p 1e-12 k 1", [] { return geometric("1e-12", "1", "", kJustK); },
       9.9999999999999998e-13},
      {"geometric p 1e-12 k 1/p", [] { return geometric("1e-12", "1000000000000", "", kJustK); },
       3.6787944117162626e-13},
      {"geometric p 1e-12 k 40/p", [] { return geometric("1e-12", "40000000000000", "", kJustK); },
       4.2483542552108736e-30},
      {"geometric p 1e-12 1/p..2/p",
       [] { return geometric("1e-12", "1000000000000", "2000000000000", kSumFrom); },
       0.2325441579351489},
      {"binomial n 1000000000000000 k mode",
       [] { return binomial("1000000000000000", "0.3", "300000000000000", "", kJustK); },
       2.7529632787052887e-08},
      {"binomial n 1000000000000000 k -8sd",
       [] { return binomial("1000000000000000", "0.3", "299999884068986", "", kJustK); },
       3.4863904069020191e-22},
      {"binomial n 1000000000000000 k +8sd",
       [] { return binomial("1000000000000000", "0.3", "300000115931014", "", kJustK); },
       3.4864060181862867e-22},
      {"binomial n 1000000000000000 k -37sd",
       [] { return binomial("1000000000000000", "0.3", "299999463819060", "", kJustK); },
       1.4626019705465097e-305},
      {"binomial n 1000000000000000 0..-5sd",
       [] { return binomial("1000000000000000", "0.3", "0", "299999927543116", kSumFrom); },
       2.8665143256244538e-07},
      {"binomial n 1000000000000000 +5sd..n",
       [] {
         return binomial("1000000000000000", "0.3", "300000072456883", "1000000000000000",
                         kSumFrom);
       },
       2.8665186117676769e-07},
      {"binomial n 1000000000000000 -sd..+sd",
       [] {
         return binomial("1000000000000000", "0.3", "299999985508623", "300000014491376", kSumFrom);
       },
       0.68268950061312306},
      {"Poisson 1000000000000000 k mode",
       [] { return poisson("1000000000000000", "1000000000000000", "", kJustK); },
       1.2615662610100799e-08},
      {"Poisson 1000000000000000 k -8sd",
       [] { return poisson("1000000000000000", "999999747017787", "", kJustK); },
       1.5976642134909401e-22},
      {"Poisson 1000000000000000 k +8sd",
       [] { return poisson("1000000000000000", "1000000252982212", "", kJustK); },
       1.5976728360342411e-22},
      {"Poisson 1000000000000000 k +37sd",
       [] { return poisson("1000000000000000", "1000001170042734", "", kJustK); },
       6.7058374750161717e-306},
      {"Poisson 1000000000000000 0..-5sd",
       [] { return poisson("1000000000000000", "0", "999999841886117", kSumFrom); },
       2.8665140772534196e-07},
      {"Poisson 1000000000000000 +5sd..1e400",
       [] { return poisson("1000000000000000", "1000000158113883", "1e+300", kSumFrom); },
       2.8665178383896236e-07},
      {"hyper 1000000000000000 each k mode",
       [] {
         return hyper("1000000000000000", "1000000000000000", "1000000000000000", "500000000000000",
                      "", kJustK);
       },
       3.5682482323055411e-08},
      {"hyper 1000000000000000 each k -8sd",
       [] {
         return hyper("1000000000000000", "1000000000000000", "1000000000000000", "499999910557280",
                      "", kJustK);
       },
       4.5188857232829533e-22},
      {"hyper 1000000000000000 each k +8sd",
       [] {
         return hyper("1000000000000000", "1000000000000000", "1000000000000000", "500000089442719",
                      "", kJustK);
       },
       4.5188889567355362e-22},
      {"hyper 1000000000000000 each k -37sd",
       [] {
         return hyper("1000000000000000", "1000000000000000", "1000000000000000", "499999586327424",
                      "", kJustK);
       },
       1.8961904846677732e-305},
      {"hyper 1000000000000000 each 0..-5sd",
       [] {
         return hyper("1000000000000000", "1000000000000000", "1000000000000000", "0",
                      "499999944098300", kSumFrom);
       },
       2.8665156356747274e-07},
      {"hyper 1000000000000000 each -sd..+sd",
       [] {
         return hyper("1000000000000000", "1000000000000000", "1000000000000000", "499999988819660",
                      "500000011180339", kSumFrom);
       },
       0.68268949700669779},
      {"negative binomial r 1000000000000000 k mode",
       [] { return negative("0.6", "1000000000000000", "1666666666666666", "", kJustK); },
       1.1968268412042983e-08},
      {"negative binomial r 1000000000000000 k -8sd",
       [] { return negative("0.6", "1000000000000000", "1666666400000000", "", kJustK); },
       1.5156726733682112e-22},
      {"negative binomial r 1000000000000000 k +8sd",
       [] { return negative("0.6", "1000000000000000", "1666666933333333", "", kJustK); },
       1.5156900980545837e-22},
      {"negative binomial r 1000000000000000 +5sd..1e300",
       [] { return negative("0.6", "1000000000000000", "1666666833333333", "1e+300", kSumFrom); },
       2.8665202807992808e-07},
      {"negative binomial r 1000000000000000 r..-5sd",
       [] {
         return negative("0.6", "1000000000000000", "1000000000000000", "1666666500000000",
                         kSumFrom);
       },
       2.8665117514775883e-07},
      {"geometric p 1e-15 k 1", [] { return geometric("1e-15", "1", "", kJustK); },
       1.0000000000000001e-15},
      {"geometric p 1e-15 k 1/p", [] { return geometric("1e-15", "999999999999999", "", kJustK); },
       3.6787944117144289e-16},
      {"geometric p 1e-15 k 40/p", [] { return geometric("1e-15", "4e+16", "", kJustK); },
       4.2483542552914952e-33},
      {"geometric p 1e-15 1/p..2/p",
       [] { return geometric("1e-15", "999999999999999", "1999999999999999", kSumFrom); },
       0.23254415793483016},
      {"binomial n 1e+300 k mode", [] { return binomial("1e+300", "0.5", "5e+299", "", kJustK); },
       7.9788456080286527e-151},
      {"binomial n 1e+300 0..-5sd",
       [] { return binomial("1e+300", "0.5", "0", "5e+299", kSumFrom); }, 0.5},
      {"binomial n 1e+300 +5sd..n",
       [] { return binomial("1e+300", "0.5", "5e+299", "1e+300", kSumFrom); }, 0.5},
      {"binomial n 1e+300 -sd..+sd",
       [] { return binomial("1e+300", "0.5", "5e+299", "5e+299", kSumFrom); },
       7.9788456080286527e-151},
      {"Poisson 1e+300 k mode", [] { return poisson("1e+300", "1e+300", "", kJustK); },
       3.989422804014327e-151},
      {"Poisson 1e+300 0..-5sd", [] { return poisson("1e+300", "0", "1e+300", kSumFrom); }, 0.5},
      {"Poisson 1e+300 +5sd..1e400", [] { return poisson("1e+300", "1e+300", "1e+300", kSumFrom); },
       3.989422804014327e-151},
      {"hyper 1e+300 each k mode",
       [] { return hyper("1e+300", "1e+300", "1e+300", "5e+299", "", kJustK); },
       1.1283791670955124e-150},
      {"hyper 1e+300 each 0..-5sd",
       [] { return hyper("1e+300", "1e+300", "1e+300", "0", "5e+299", kSumFrom); }, 0.5},
      {"hyper 1e+300 each -sd..+sd",
       [] { return hyper("1e+300", "1e+300", "1e+300", "5e+299", "5e+299", kSumFrom); },
       1.1283791670955124e-150},
      {"negative binomial r 2.5e+299 k mode",
       [] { return negative("0.5", "2.5e+299", "5e+299", "", kJustK); }, 5.6418958354775629e-151},
      {"negative binomial r 2.5e+299 +5sd..1e300",
       [] { return negative("0.5", "2.5e+299", "5e+299", "1.7976931348623157e+308", kSumFrom); },
       0.5},
      {"negative binomial r 2.5e+299 r..-5sd",
       [] { return negative("0.5", "2.5e+299", "2.5e+299", "5e+299", kSumFrom); }, 0.5},
      {"geometric p 1e-300 k 1", [] { return geometric("1e-300", "1", "", kJustK); }, 1e-300},
      {"geometric p 1e-300 k 1/p",
       [] { return geometric("1e-300", "9.999999999999999e+299", "", kJustK); },
       3.6787944117144236e-301},
      {"geometric p 1e-300 k 40/p",
       [] { return geometric("1e-300", "3.9999999999999997e+301", "", kJustK); },
       4.2483519128338771e-318},
      {"geometric p 1e-300 1/p..2/p",
       [] {
         return geometric("1e-300", "9.999999999999999e+299", "1.9999999999999998e+300", kSumFrom);
       },
       0.23254415793482966},
      {"binomial n 1.7976931348623157e+308 k mode",
       [] {
         return binomial("1.7976931348623157e+308", "0.5", "8.988465674311579e+307", "", kJustK);
       },
       5.950894918631799e-155},
      {"binomial n 1.7976931348623157e+308 0..-5sd",
       [] {
         return binomial("1.7976931348623157e+308", "0.5", "0", "8.988465674311579e+307", kSumFrom);
       },
       0.5},
      {"binomial n 1.7976931348623157e+308 +5sd..n",
       [] {
         return binomial("1.7976931348623157e+308", "0.5", "8.988465674311579e+307",
                         "1.7976931348623157e+308", kSumFrom);
       },
       0.5},
      {"binomial n 1.7976931348623157e+308 -sd..+sd",
       [] {
         return binomial("1.7976931348623157e+308", "0.5", "8.988465674311579e+307",
                         "8.988465674311579e+307", kSumFrom);
       },
       5.950894918631799e-155},
      {"Poisson 1.7976931348623157e+308 k mode",
       [] { return poisson("1.7976931348623157e+308", "1.7976931348623157e+308", "", kJustK); },
       2.9754474593158995e-155},
      {"Poisson 1.7976931348623157e+308 0..-5sd",
       [] { return poisson("1.7976931348623157e+308", "0", "1.7976931348623157e+308", kSumFrom); },
       0.5},
      {"Poisson 1.7976931348623157e+308 +5sd..1e400",
       [] {
         return poisson("1.7976931348623157e+308", "1.7976931348623157e+308", "1e+300", kSumFrom);
       },
       0.0},
      {"hyper 1.7976931348623157e+308 each k mode",
       [] {
         return hyper("1.7976931348623157e+308", "1.7976931348623157e+308",
                      "1.7976931348623157e+308", "8.988465674311579e+307", "", kJustK);
       },
       8.4158363021862254e-155},
      {"hyper 1.7976931348623157e+308 each 0..-5sd",
       [] {
         return hyper("1.7976931348623157e+308", "1.7976931348623157e+308",
                      "1.7976931348623157e+308", "0", "8.988465674311579e+307", kSumFrom);
       },
       0.5},
      {"hyper 1.7976931348623157e+308 each -sd..+sd",
       [] {
         return hyper("1.7976931348623157e+308", "1.7976931348623157e+308",
                      "1.7976931348623157e+308", "8.988465674311579e+307", "8.988465674311579e+307",
                      kSumFrom);
       },
       8.4158363021862254e-155},
      {"negative binomial r 4.4942328371557893e+307 k mode",
       [] {
         return negative("0.5", "4.4942328371557893e+307", "8.988465674311579e+307", "", kJustK);
       },
       4.2079181510931127e-155},
      {"negative binomial r 4.4942328371557893e+307 +5sd..1e300",
       [] {
         return negative("0.5", "4.4942328371557893e+307", "8.988465674311579e+307",
                         "1.7976931348623157e+308", kSumFrom);
       },
       0.5},
      {"negative binomial r 4.4942328371557893e+307 r..-5sd",
       [] {
         return negative("0.5", "4.4942328371557893e+307", "4.4942328371557893e+307",
                         "8.988465674311579e+307", kSumFrom);
       },
       0.5},
      {"geometric p 5.562684646268003e-309 k 1",
       [] { return geometric("5.562684646268003e-309", "1", "", kJustK); },
       5.5626846462680035e-309},
      {"geometric p 5.562684646268003e-309 k 1/p",
       [] { return geometric("5.562684646268003e-309", "1.7976931348623157e+308", "", kJustK); },
       2.046397319082038e-309},
      {"geometric p 5.562684646268003e-309 1/p..2/p",
       [] {
         return geometric("5.562684646268003e-309", "1.7976931348623157e+308",
                          "1.7976931348623157e+308", kSumFrom);
       },
       2.046397319082038e-309},
      {"binomial n 1e11 p 0.3 k 3e10",
       [] { return binomial("100000000000", "0.3", "30000000000", "", kJustK); },
       2.7529632786966593e-06},
      {"binomial n 1e9 p 1e-9 k 0", [] { return binomial("1000000000", "1e-09", "0", "", kJustK); },
       0.36787944098750258},
      {"negative binomial r 3e10 p 0.3 k 1e11",
       [] { return negative("0.3", "30000000000", "100000000000", "", kJustK); },
       8.258889836089978e-07},
      {"hyper 1e11 chips",
       [] { return hyper("40000000000", "60000000000", "30000000000", "12000000000", "", kJustK); },
       5.6194627611503425e-06},
      {"binomial n 1e10 p 0.5, 32,767 terms",
       [] { return binomial("10000000000", "0.5", "4999983617", "5000016383", kSumFrom); },
       0.25683881130332464},
      {"binomial n 1e50 p 0.3 k 3e49", [] { return binomial("1e+50", "0.3", "3e+49", "", kJustK); },
       0.0},
      {"binomial n 1e150 p 0.3 k 3e149",
       [] { return binomial("1e+150", "0.3", "3e+149", "", kJustK); }, 0.0},
      {"negative binomial p 1e-6 r 2, 2..1e6",
       [] { return negative("1e-06", "2", "2", "1000000", kSumFrom); }, 0.26424111765708469},
      {"negative binomial p 1e-6 r 2, 2..1e12",
       [] { return negative("1e-06", "2", "2", "1000000000000", kSumFrom); }, 1.0},
      {"Poisson 2e9, 0..1e12", [] { return poisson("2000000000", "0", "1000000000000", kSumFrom); },
       1.0},
      {"binomial n 5e11 p 0.5, 0..n/2",
       [] { return binomial("500000000000", "0.5", "0", "250000000000", kSumFrom); },
       0.5000005641895835},
      {"hyper 1e8 drawn from 2e8",
       [] { return hyper("100000000", "100000000", "100000000", "0", "50000000", kSumFrom); },
       0.50005641895814323},
      {"hyper R 3 W 1e17 n 1e17 k 1", [] { return hyper("3", "1e+17", "1e+17", "1", "", kJustK); },
       1.7999999999999998e-33},
      {"geometric p 1e-17 k 1e17", [] { return geometric("1e-17", "1e+17", "", kJustK); },
       3.6787944117144234e-18},
      {"geometric p 1e-10 k 1e12", [] { return geometric("1e-10", "1000000000000", "", kJustK); },
       3.7200759577924504e-54},
      {"geometric p 1e-10 1e12..1e12",
       [] { return geometric("1e-10", "1000000000000", "1000000000000", kSumFrom); },
       3.7200759577924504e-54},
      // Spreads narrower than the gap between neighbouring doubles: every count a double names
      // has a term below every extended value, and the range holds all of the probability or
      // none. Which one, by exact rationals (fractions.Fraction): k' - n p = 3.9e89 and
      // k - n p = -1.7e125 against spreads of 1.3e52 and 1.8e72.
      {"binomial n 8.05e105, 0..just above n p",
       [] {
         return binomial("8.0490190558207203e+105", "0.68711018215365738", "-1",
                         "5.5305629496032349e+105", kSumFrom);
       },
       1.0},
      {"binomial n 3.19e144 p 0.001, just below n p..n",
       [] {
         return binomial("3.1870035796741663e+144", "0.001", "3.1870035796741662e+141",
                         "3.1870035796741663e+144", kSumFrom);
       },
       1.0},
      {"binomial n 1e300 p 0.3, n p..n",  // n p lies 1.1e283 below the double 3e299
       [] { return binomial("1e+300", "0.3", "3e+299", "1e+300", kSumFrom); }, 0.0},
      {"negative binomial r 1e100 p 0.5, 0..2.00000001e100",
       [] { return negative("0.5", "1e+100", "0", "2.00000001e+100", kSumFrom); }, 1.0},
      {"negative binomial r 1e100 p 1e-300, 1e300..1e400",
       [] { return negative("1e-300", "1e+100", "1e+300", "1e400", kSumFrom); }, 1.0},
      {"hyper 1e300 of each, 1e300 drawn, 0..5.0000000001e299",
       [] { return hyper("1e+300", "1e+300", "1e+300", "0", "5.0000000001e+299", kSumFrom); }, 1.0},
  });
}

// A double written with all its digits, so that it reads back the same (the shown 15 digits of
// the largest would not); infinity as a number past the largest.
std::string digits(double x) {
  if (x == HUGE_VAL) return "1e400";
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", x);
  return buffer;
}

// No whole-count input of a true distribution shows "nan" or "inf", or a probability outside
// [0, 1]: counts and rates from 0 to the largest double, probabilities from the smallest double
// to 1, single counts and sums at the support's ends, at the most likely count and far beyond it.
TEST(TrueValues, NoWholeCountInputShowsNanOrInf) {
  const double sizes[] = {0, 1, 2, 171, 1e6, 1e9, 1e12, 1e15, 0x1p53, 1e20, 1e150, 1e300, kLargest};
  const double ps[] = {5e-324, 1e-300, 1e-17, 1e-9, 0.3, 0.5, 1 - 0x1p-53, 1};
  auto check = [](const calc::ProbabilityText& r, const std::string& what) {
    const double v = numbers::val(r.text);
    EXPECT_TRUE(v >= 0.0 && v <= 1.0 && r.text != "nan" && r.text != "inf")
        << what << ": " << r.text;
  };
  // Whole counts of [0, top] worth a look: the ends, their neighbours, the middle and `at`.
  auto counts = [](double top, double at) {
    std::vector<double> out{0, 1, top - 1, top, std::floor(top / 2), std::floor(at)};
    out.erase(
        std::remove_if(out.begin(), out.end(), [top](double k) { return !(k >= 0 && k <= top); }),
        out.end());
    return out;
  };
  for (double n : sizes)
    for (double p : ps)
      for (double k : counts(n, n * p)) {
        const std::string ns = digits(n), pn = digits(p), ks = digits(k),
                          what = ns + " " + pn + " " + ks;
        check(binomial(ns.c_str(), pn.c_str(), ks.c_str(), "", kJustK), "binomial " + what);
        check(binomial(ns.c_str(), pn.c_str(), "0", ks.c_str(), kSumFrom), "binomial 0.. " + what);
        check(binomial(ns.c_str(), pn.c_str(), ks.c_str(), "1e400", kSumFrom),
              "binomial ..1e400 " + what);
        // Poisson at the rate n p and at the rate n.
        const std::string rate = digits(n * p);
        check(poisson(rate.c_str(), ks.c_str(), "", kJustK), "Poisson " + rate + " " + ks);
        check(poisson(ns.c_str(), ks.c_str(), "", kJustK), "Poisson " + what);
        check(poisson(ns.c_str(), "0", ks.c_str(), kSumFrom), "Poisson 0.. " + what);
        if (p == 0.0 || n < 1) continue;
        // The r-th success on trial r + k, and the first on trial k + 1.
        const double trial = std::min(n + k, kLargest);
        const std::string ts = digits(trial), k1 = digits(std::min(k + 1, kLargest));
        check(negative(pn.c_str(), ns.c_str(), ts.c_str(), "", kJustK), "negative " + what);
        check(negative(pn.c_str(), ns.c_str(), ns.c_str(), ts.c_str(), kSumFrom),
              "negative r.. " + what);
        check(negative(pn.c_str(), ns.c_str(), ts.c_str(), "1e400", kSumFrom),
              "negative ..1e400 " + what);
        check(geometric(pn.c_str(), k1.c_str(), "", kJustK), "geometric " + what);
        check(geometric(pn.c_str(), "1", k1.c_str(), kSumFrom), "geometric 1.. " + what);
        check(geometric(pn.c_str(), k1.c_str(), "1e400", kSumFrom), "geometric ..1e400 " + what);
      }
  // Boxes of every pair of sizes (R + W beyond the doubles included), drawing n of them.
  for (double red : sizes)
    for (double white : sizes)
      for (double n : {0.0, 1.0, std::floor(std::min(red, white) / 2), std::min(red, white),
                       std::max(red, white)}) {
        const double lo = n > white ? n - white : 0, hi = std::min(n, red);
        const std::string rs = digits(red), ws = digits(white), ns = digits(n);
        for (double k : {lo, hi, std::floor(lo / 2 + hi / 2),
                         std::floor(n * (red / 2) / (red / 2 + white / 2))}) {
          if (!(k >= lo && k <= hi)) continue;
          const std::string ks = digits(k), what = rs + " " + ws + " " + ns + " " + ks;
          check(hyper(rs.c_str(), ws.c_str(), ns.c_str(), ks.c_str(), "", kJustK), "hyper " + what);
          check(hyper(rs.c_str(), ws.c_str(), ns.c_str(), "0", ks.c_str(), kSumFrom),
                "hyper 0.. " + what);
          check(hyper(rs.c_str(), ws.c_str(), ns.c_str(), ks.c_str(), "1e400", kSumFrom),
                "hyper ..1e400 " + what);
        }
      }
}

// The corners where a sum or a reference used to be plainly wrong, against mpmath references
// from tools/truevalue_references.py.
TEST(TrueValues, CornersOfSupportsSpreadsAndEnds) {
  expectTrueValues({
      // n - W is not a double: the support starts at 1e17 - 13, and at 1e19 - 1100.
      {"hyper R 1e20 W 13 n 1e17, 0..1e17 (the whole support)",
       [] { return hyper("1e20", "13", "1e17", "0", "1e17", kSumFrom); }, 1.0},
      {"hyper R 1e20 W 13 n 1e17, 1e17..1e17",
       [] { return hyper("1e20", "13", "1e17", "1e17", "1e17", kSumFrom); }, 0.98707771471371471},
      {"hyper R 1e20 W 13 n 1e17 k 1e17",
       [] { return hyper("1e20", "13", "1e17", "1e17", "", kJustK); }, 0.98707771471371471},
      {"hyper R 1e19 W 1100 n 1e19, 0..1e300",
       [] { return hyper("1e19", "1100", "1e19", "0", "1e300", kSumFrom); }, 1.0},
      // Spreads narrower than the spacing of doubles near the mean, p next to 1.
      {"binomial n 3.25e24 p 1 - 7.1e-15, 2..n",
       [] {
         return binomial("3.2515391455667594e24", "0.99999999999999289", "2",
                         "3.2515391455667594e24", kSumFrom);
       },
       1.0},
      {"negative binomial p 1 - 7.1e-15 r 1e22, 0..1e23",
       [] { return negative("0.99999999999999289", "1e22", "0", "1e23", kSumFrom); }, 1.0},
      {"negative binomial p 1 - 7.1e-15 r 1e22, r..1e400",
       [] { return negative("0.99999999999999289", "1e22", "1e22", "1e400", kSumFrom); }, 1.0},
      // Geometric sums whose 1 - p is not exact, raised to powers near 2e9.
      {"geometric p 1e-9, 2e9..2e9",
       [] { return geometric("1e-9", "2000000000", "2000000000", kSumFrom); },
       1.3533528323661268e-10},
      {"geometric p 1e-9, 2e9..2000009999",
       [] { return geometric("1e-9", "2000000000", "2000009999", kSumFrom); },
       1.3533460663011905e-6},
      {"geometric p 1e-8, 1e9..1e9",
       [] { return geometric("1e-8", "1000000000", "1000000000", kSumFrom); },
       4.5399927946487676e-13},
      // A long upper tail whose terms bend sharply at the support's edge.
      {"negative binomial p 0.0006 r 2, 3..100000",
       [] { return negative("0.0006", "2", "3", "100000", kSumFrom); }, 0.99999964},
      {"negative binomial p 0.0006 r 2, 4..100000",
       [] { return negative("0.0006", "2", "4", "100000", kSumFrom); }, 0.999998920432},
      // Random inputs at the same corners: spreads of 10 to 400 spacings of doubles, long
      // tails from next to the support's edge, and ranges of 65,535 to 65,538 terms (the
      // walk's last steps and the integral's first).
      {"binomial near 1, n 2.67e22, 0..9 spreads below the mean",
       [] {
         return binomial("2.666357907620858e+22", "0.9999999999990905", "0",
                         "2.666357907618433e+22", kSumFrom);
       },
       1.8660590229200522e-12},
      {"negative binomial near 1, r 7.64e25, r..3 spreads past the mean",
       [] {
         return negative("0.9999999850988388", "7.637041353595936e+25", "7.637041353595936e+25",
                         "7.637041467396722e+25", kSumFrom);
       },
       0.049386798922516861},
      {"binomial near 1, n 7.64e25, 0..2 spreads below the mean",
       [] {
         return binomial("7.637041353595936e+25", "0.9999999850988388", "0",
                         "7.637041239795152e+25", kSumFrom);
       },
       0.96849696797656215},
      {"negative binomial p 0.00053 r 2, 3..55736",
       [] { return negative("0.0005286457095917081", "2", "3", "55736", kSumFrom); },
       0.99999972052887956},
      {"negative binomial p 0.00014 r 5, 8..76906",
       [] { return negative("0.00014008825801882976", "5", "8", "76906", kSumFrom); },
       0.98242086136184313},
      {"binomial n 1e12, 65,535 terms",
       [] {
         return binomial("1e12", "0.6345726852275162", "634572644104", "634572709638", kSumFrom);
       },
       0.054242767719584539},
      {"binomial n 1e12, 65,536 terms",
       [] {
         return binomial("1e12", "0.37209788975295643", "372097843854", "372097909389", kSumFrom);
       },
       0.054028494072926615},
      {"binomial n 1e12, 65,537 terms",
       [] {
         return binomial("1e12", "0.5754959016840148", "575495841889", "575495907425", kSumFrom);
       },
       0.052779854406016104},
      {"binomial n 1e12, 65,538 terms",
       [] {
         return binomial("1e12", "0.15501035952548847", "155010347258", "155010412795", kSumFrom);
       },
       0.072029304885593251},
      // The inputs the reference script itself once got wrong.
      {"negative binomial p 1e-310 r 2, 2..1e308",
       [] { return negative("1e-310", "2", "2", "1e308", kSumFrom); }, 4.9667913340265589e-5},
      {"Poisson 1e-300, 1..1e308", [] { return poisson("1e-300", "1", "1e308", kSumFrom); },
       1e-300},
      // A spread of 3e22: the sum from the mean upward once stopped at 1.2e21 counts above it.
      {"negative binomial p 1e-15 r 1e15, 1e15..1e30",
       [] { return negative("1e-15", "1e15", "1e15", "1e30", kSumFrom); }, 0.5000000054363837},
      {"negative binomial p 1e-15 r 1e15, 1e30..1e308",
       [] { return negative("1e-15", "1e15", "1e30", "1e308", kSumFrom); }, 0.4999999945636163},
  });
}

// ---- Properties that need no reference ----------------------------------------------------------
// Random inputs (a fixed seed) aimed at every switch of the sums: ranges of 65,535 to 65,538
// terms about the most likely count (the walk's last steps and the integral's first), spreads
// narrower than the spacing of doubles at counts from 1e16 to 1e300 with p near 0 and near 1,
// boxes whose n - W is not a double, fractional ends, and the formula's loop next to the true
// value (n and boxes about 170). For each: the whole support sums to 1; a sum split anywhere
// adds up to 1e-13; "Sum from" k to k is "Just k"; the sum from the support's start never falls
// as its end grows.

// A tool as its two rows, over doubles written with all their digits.
struct ToolRows {
  std::string what;
  std::function<calc::ProbabilityText(const std::string&, const std::string&, int)> run;
  double start, end;  // a count at or below the support's first, and at or past its last
};

double sumOf(const ToolRows& t, double k, double kprime) {
  return numbers::val(t.run(digits(k), digits(kprime), kSumFrom).text);
}
double termOf(const ToolRows& t, double k) {
  return numbers::val(t.run(digits(k), "", kJustK).text);
}

struct PropertyCounts {
  int inputs = 0, sums = 0, splits = 0;
};

// Checks the four properties on counts near `centre`: `spread` apart in size, split points
// below 2^53 only (above, k + 1 is not a double: the counts between two doubles belong to no
// range a user can type).
void checkProperties(const ToolRows& t, double centre, double spread, std::mt19937_64& rng,
                     PropertyCounts& counts) {
  SCOPED_TRACE(t.what);
  ++counts.inputs;
  auto sum = [&](double a, double b) {
    ++counts.sums;
    const double s = sumOf(t, a, b);
    EXPECT_TRUE(s >= 0.0 && s <= 1.0) << digits(a) << ".." << digits(b) << ": " << s;
    return s;
  };
  EXPECT_NEAR(sum(t.start, t.end), 1.0, 1e-13) << "whole support";
  if (t.start + 1.0 > t.start) {
    EXPECT_NEAR(termOf(t, t.start) + sum(t.start + 1.0, t.end), 1.0, 1e-13)
        << "the first count and the rest";
  }
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  auto near = [&](double width) {
    const double x = std::floor(centre + unit(rng) * width);
    return std::clamp(x, t.start, t.end);
  };
  // Counts in order, with the doubles next to the centre (beyond 2^53 the only ones near it).
  std::vector<double> xs{t.start, centre, std::nextafter(centre, -HUGE_VAL),
                         std::nextafter(centre, HUGE_VAL)};
  for (int i = 0; i < 6; ++i) xs.push_back(near(8.0 * spread));
  for (double& x : xs) x = std::clamp(std::floor(x), t.start, t.end);
  std::sort(xs.begin(), xs.end());
  double before = 0.0;
  for (double x : xs) {
    const double s = sum(t.start, x);
    EXPECT_GE(s, before * (1.0 - 1e-14)) << "from the start to " << digits(x);
    before = s;
    EXPECT_NEAR(sum(x, x), termOf(t, x), 2e-15 * termOf(t, x)) << "k..k against k " << digits(x);
  }
  if (centre + 8.0 * spread + 70000.0 >= 0x1p53) return;
  // Splits: anywhere near the centre, and ranges of 65,535 to 65,538 terms about it (the walk's
  // limit), split in the middle; the first part's end once as a fraction below it.
  std::vector<std::array<double, 3>> splits;
  for (int i = 0; i < 3; ++i) {
    std::array<double, 3> abc{near(4.0 * spread), near(4.0 * spread), near(4.0 * spread)};
    std::sort(abc.begin(), abc.end());
    splits.push_back(abc);
  }
  for (double terms : {65535.0, 65536.0, 65537.0, 65538.0}) {
    const double a = std::max(t.start, std::floor(centre - terms / 2.0));
    const double c = a + terms - 1.0;
    splits.push_back({a, std::floor(a + (c - a) * (0.5 + 0.5 * unit(rng))), c});
  }
  for (const auto& [a, b, c] : splits) {
    if (!(a <= b && b < c)) continue;
    ++counts.splits;
    const double whole = sum(a, c);
    const double parts = sum(a, b - 0.5) + sum(b + 1.0, c);
    EXPECT_NEAR(parts, whole, 1e-13 * whole + 1e-300)
        << digits(a) << ".." << digits(b) << ".." << digits(c);
  }
}

TEST(TrueValues, SumsHoldTheirPropertiesAtEverySwitchPoint) {
  const auto started = std::chrono::steady_clock::now();
  std::mt19937_64 rng(20261215);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  auto logUniform = [&](double lo, double hi) { return std::pow(10.0, lo + (hi - lo) * u(rng)); };
  // Probabilities near 0, near 1 and between.
  auto probability = [&](int i) {
    switch (i % 3) {
      case 0:
        return logUniform(-15, -1);
      case 1:
        return 1.0 - std::ldexp(1.0, -1 - static_cast<int>(u(rng) * 52));
      default:
        return 0.05 + 0.9 * u(rng);
    }
  };
  PropertyCounts counts;
  for (int i = 0; i < 24; ++i) {
    // Binomial: counts from 1e16 to 1e300 (spreads narrower than the doubles' spacing near 1),
    // from 1e11 to 1e14 (the walk's limit), and about 170 (the formula's loop).
    const double n = std::floor(i % 3 == 0   ? logUniform(16, 300)
                                : i % 3 == 1 ? logUniform(11, 14)
                                             : 150.0 + 40.0 * u(rng));
    const double p = probability(i / 3);
    const std::string ns = digits(n), ps = digits(p);
    const ToolRows t{"binomial n " + ns + " p " + ps,
                     [=](const std::string& k, const std::string& kp, int row) {
                       return binomial(ns.c_str(), ps.c_str(), k.c_str(), kp.c_str(), row);
                     },
                     0.0, n};
    checkProperties(t, std::floor(n * p), std::sqrt(n * p * (1.0 - p)), rng, counts);
  }
  for (int i = 0; i < 16; ++i) {
    // p = 1 - 2^-j and counts where the spacing of doubles near the mean is 10 to 400 spreads:
    // the most likely count, rounded to a double, may lie far from the mean while its term
    // stays above the smallest extended value.
    const int j = 20 + static_cast<int>(u(rng) * 33);
    const double q = std::ldexp(1.0, -j), p = 1.0 - q, gaps = 10.0 + 390.0 * u(rng);
    const double count = std::floor(gaps * gaps * std::ldexp(1.0, 104 - j));
    const std::string ps = digits(p), cs = digits(count);
    if (i % 2 == 0) {
      const ToolRows t{"binomial near 1, n " + cs + " p " + ps,
                       [=](const std::string& k, const std::string& kp, int row) {
                         return binomial(cs.c_str(), ps.c_str(), k.c_str(), kp.c_str(), row);
                       },
                       0.0, count};
      checkProperties(t, std::floor(count * p), std::sqrt(count * q), rng, counts);
    } else {
      const ToolRows t{"negative binomial near 1, r " + cs + " p " + ps,
                       [=](const std::string& k, const std::string& kp, int row) {
                         return negative(ps.c_str(), cs.c_str(), k.c_str(), kp.c_str(), row);
                       },
                       count, HUGE_VAL};
      checkProperties(t, std::floor(count / p), std::sqrt(count * q) / p, rng, counts);
    }
  }
  for (int i = 0; i < 12; ++i) {
    const double lambda = i % 2 == 0 ? logUniform(16, 300) : logUniform(10, 13);
    const std::string ls = digits(lambda);
    const ToolRows t{"Poisson " + ls,
                     [=](const std::string& k, const std::string& kp, int row) {
                       return poisson(ls.c_str(), k.c_str(), kp.c_str(), row);
                     },
                     0.0, HUGE_VAL};
    checkProperties(t, std::floor(lambda), std::sqrt(lambda), rng, counts);
  }
  for (int i = 0; i < 24; ++i) {
    // Negative binomial: r from 1e16 to 1e300, from 1e4 to 1e8, and small.
    const double r = std::floor(i % 3 == 0   ? logUniform(16, 300)
                                : i % 3 == 1 ? logUniform(4, 8)
                                             : 1.0 + 20.0 * u(rng));
    double p = probability(i / 3);
    if (r < 100.0) p = std::max(p, 1e-6);
    const std::string ps = digits(p), rs = digits(r);
    const ToolRows t{"negative binomial p " + ps + " r " + rs,
                     [=](const std::string& k, const std::string& kp, int row) {
                       return negative(ps.c_str(), rs.c_str(), k.c_str(), kp.c_str(), row);
                     },
                     r, HUGE_VAL};
    const double mean = r / p;
    if (!(mean < 1e300)) continue;
    checkProperties(t, std::floor(mean), std::sqrt(r * (1.0 - p)) / p, rng, counts);
  }
  for (int i = 0; i < 16; ++i) {
    // Boxes: many red chips and few white, n - W not a double; and boxes about 170 chips.
    const bool big = i % 2 == 0;
    const double red = std::floor(big ? logUniform(17, 300) : 60.0 + 60.0 * u(rng));
    const double white = std::floor(big ? 1.0 + 2000.0 * u(rng) : 60.0 + 60.0 * u(rng));
    const double n = std::floor(big ? red * (0.01 + 0.99 * u(rng)) : (red + white) * u(rng));
    const std::string rs = digits(red), ws = digits(white), ns = digits(n);
    const ToolRows t{"hyper R " + rs + " W " + ws + " n " + ns,
                     [=](const std::string& k, const std::string& kp, int row) {
                       return hyper(rs.c_str(), ws.c_str(), ns.c_str(), k.c_str(), kp.c_str(), row);
                     },
                     0.0, std::min(n, red)};
    const double total = red + white;
    const double mean = n * (red / total);
    checkProperties(t, std::floor(mean),
                    std::sqrt(mean * (white / total) * std::max(1.0 - n / total, 0.0)), rng,
                    counts);
  }
  for (int i = 0; i < 8; ++i) {
    const double p = logUniform(-9.3, -1);
    const std::string ps = digits(p);
    const ToolRows t{"geometric p " + ps,
                     [=](const std::string& k, const std::string& kp, int row) {
                       return geometric(ps.c_str(), k.c_str(), kp.c_str(), row);
                     },
                     1.0, HUGE_VAL};
    checkProperties(t, std::floor(1.0 / p), std::sqrt(1.0 - p) / p, rng, counts);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%d inputs, %d sums (%d splits), %.2f s\n", counts.inputs, counts.sums, counts.splits,
              seconds);
}

}  // namespace
