// Where a step of a tool's textbook formula leaves the double range (a factorial above 170, a
// power or an exponential that overflows or underflows, a sum past thousands of terms or past
// 2^53), the tools show the true value; where every step stays in range, the formula's double.
//
// References: mpmath at 60 digits on the exact rational value of each double input
// (fractions.Fraction(p)), and Python's exact integers for the counts; quoted to 17 digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "calculators/binomial.h"
#include "calculators/counting.h"
#include "calculators/geometric.h"
#include "calculators/hypergeometric.h"
#include "calculators/negbinomial.h"
#include "log_reference.h"
#include "numbers/numbertext.h"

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
  for (const TrueCase& c : cases) {
    SCOPED_TRACE(c.what);
    const calc::ProbabilityText r = c.run();
    const double got = numbers::val(r.text);
    if (c.want < 2.2250738585072014e-308) {
      EXPECT_NEAR(got, c.want, 4 * 4.9406564584124654e-324) << c.what << ": " << r.text;
    } else {
      EXPECT_LE(std::abs(got - c.want), c.relative * c.want) << c.what << ": " << r.text;
    }
    EXPECT_TRUE(got >= 0.0 && got <= 1.0) << c.what << ": " << r.text;
    EXPECT_EQ(r.colour, kBlack) << c.what << ": " << r.text;
  }
}

// The last inputs whose every step stays in range keep the formula's double, bit for bit.
TEST(TrueValues, TheLastInputsInRangeKeepTheFormula) {
  EXPECT_EQ(binomial("170", "0.01", "153", "", kJustK).text,
            numbers::str(calc::binomialFormulaTerm(170, 0.01, 153)));
  EXPECT_EQ(binomial("170", "0.5", "85", "", kJustK).text,
            numbers::str(calc::binomialFormulaTerm(170, 0.5, 85)));
  EXPECT_EQ(poisson("708", "1", "", kJustK).text, numbers::str(calc::poissonFormulaTerm(708, 1)));
  EXPECT_EQ(poisson("2", "170", "", kJustK).text, numbers::str(calc::poissonFormulaTerm(2, 170)));
  EXPECT_EQ(hyper("85", "85", "10", "5", "", kJustK).text,
            numbers::str(calc::hypergeometricFormulaTerm(85, 85, 10, 5)));
  EXPECT_EQ(negative("0.5", "10", "171", "", kJustK).text,
            numbers::str(calc::negativeBinomialFormulaTerm(0.5, 10, 171)));
  // A geometric sum of 10,000 trials in range is the loop's.
  double loop = 0.0;
  for (int i = 1; i <= 10000; ++i) loop += std::pow(1.0 - 1e-6, i - 1.0) * 1e-6;
  EXPECT_EQ(geometric("1e-6", "1", "10000", kSumFrom).text, numbers::str(loop));
  // A binomial sum of n 170 in range is the loop's.
  double terms = 0.0;
  for (double j = 0; j <= 100; ++j) terms += calc::binomialFormulaTerm(170, 0.5, j);
  EXPECT_EQ(binomial("170", "0.5", "0", "100", kSumFrom).text, numbers::str(terms));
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
