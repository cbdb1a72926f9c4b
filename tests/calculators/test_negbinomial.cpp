#include "calculators/negbinomial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calculators/truevalues.h"
#include "numbers/numbertext.h"

using facts::kBlack;

namespace {

using calc::kJustK;
using calc::kSumFrom;
using calc::NegativeBinomialInputs;
using calc::negativeBinomialResult;

std::string result(const char* p, const char* r, const char* k, const char* kprime, int row) {
  return negativeBinomialResult(NegativeBinomialInputs{p, r, k, kprime, row}).text;
}

TEST(NegativeBinomial, SingleAndSummedProbabilities) {
  struct Case {
    const char *p, *r, *k, *kprime;
    int row;
    std::string text;  // owns the text: a case may hold a computed one
  };
  // By hand: C(4, 2) 0.5^3 0.5^2 = 0.1875; 0.25 + 0.25 + 0.1875 = 0.6875.
  const Case cases[] = {
      {"0.5", "3", "5", "", kJustK, "0.1875"},
      {"0.3", "2", "2", "", kJustK, numbers::str(std::pow(0.3, 2.0))},
      {"0.5", "2", "2", "4", kSumFrom, "0.6875"},
      {"0.5", "2", "4", "2", kSumFrom, "0"},
      // Before the r-th success is possible (was -0.125 alone, -0.125 summed).
      {"0.5", "3", "2", "", kJustK, "0"},
      {"0.5", "3", "1", "3", kSumFrom, "0.125"},
      {"0.5", "3", "-1e300", "3", kSumFrom, "0.125"},
      // From trial 172 on (k - 1)! is infinite: the true probability (exact references).
      {"0.5", "10", "172", "", kJustK, "4.64578050127997e-38"},
      {"0.5", "1", "172", "", kJustK, "1.67047794380762e-52"},
      // A non-whole r keeps the formula's result.
      {"0.5", "10.5", "172", "", kJustK, "inf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "p " << c.p << " r " << c.r << " k " << c.k << " k' " << c.kprime);
    EXPECT_EQ(result(c.p, c.r, c.k, c.kprime, c.row), c.text);
  }
  EXPECT_EQ(negativeBinomialResult({"0.5", "3", "5", "", kJustK}).colour, kBlack);
  EXPECT_FALSE(negativeBinomialResult({"0.5", "3", "5", "", -1}).written);
  // r = 1 is the geometric term: its formula where 1 - p is exact, its true value where not.
  for (double k : {1.0, 2.0, 7.0, 40.0}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(calc::negativeBinomialTerm(0.75, 1, k), std::pow(0.25, k - 1.0) * 0.75);
    EXPECT_DOUBLE_EQ(calc::negativeBinomialTerm(0.3, 1, k), calc::geometricProbability(0.3, k));
  }
  // A non-whole r keeps the factorial routine's rules: r = 1.5, k = 1 gives
  // F(0) / (F(0.5) F(-0.5)) = 1 / (0.5 * -0.5), times 0.5^1.5 and 0.5^-0.5.
  EXPECT_EQ(calc::negativeBinomialTerm(0.5, 1.5, 1),
            ((1.0 / (0.5 * -0.5)) * std::pow(0.5, 1.5)) * std::pow(0.5, -0.5));
}

double loopSum(double p, double r, double k, double kprime) {
  double s = 0.0;
  for (double j = k; j < kprime + 1.0; j += 1.0) s += calc::negativeBinomialFormulaTerm(p, r, j);
  return s;
}

TEST(NegativeBinomial, SumsEqualTheTermByTermLoop) {
  const double ps[] = {0.5, 0.05, 1, 0, 1.5, -0.3};
  const double rs[] = {1, 3, 50, 171, 200, 2.5, 0, -4, 0.5};
  const double ks[][2] = {{1, 10}, {-5, 400}, {2.5, 200}, {-0.5, 1200}, {9, 3}};
  for (double p : ps)
    for (double r : rs)
      for (const auto& k : ks) {
        SCOPED_TRACE(testing::Message()
                     << "p " << p << " r " << r << " k " << k[0] << ".." << k[1]);
        const double loop = loopSum(p, r, k[0], k[1]);
        const std::string got =
            result(numbers::str(p).c_str(), numbers::str(r).c_str(), numbers::str(k[0]).c_str(),
                   numbers::str(k[1]).c_str(), kSumFrom);
        // A finite loop value stays to the bit; an overflowed one may give way to a probability.
        if (std::isfinite(loop) || got == numbers::str(loop))
          EXPECT_EQ(got, numbers::str(loop))
              << "p " << p << " r " << r << " k " << k[0] << ".." << k[1];
        else
          EXPECT_TRUE(numbers::val(got) >= 0.0 && numbers::val(got) <= 1.0 + 1e-12) << got;
      }
}

TEST(NegativeBinomial, HugeRangesEnd) {
  struct Case {
    const char *p, *r, *k, *kprime;
  };
  // The loop over these ranges would not end; its value is decided within a few hundred terms.
  const Case cases[] = {{"0.5", "-1e15", "-1e12", "1e12"}, {"0.5", "2.5", "0", "1e400"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "r " << c.r << " k " << c.k);
    EXPECT_EQ(result(c.p, c.r, c.k, c.kprime, kSumFrom), "nan");
  }
  // With a whole r the loop's overflow gives way to the true sum.
  EXPECT_EQ(result("0.5", "3", "1", "1e400", kSumFrom), "1");
  EXPECT_EQ(result("0.5", "3", "9007199254740992", "1e400", kSumFrom), "0");
  EXPECT_EQ(result("0", "3", "-1e300", "1e400", kSumFrom), "0");
  // The 1e300-th success cannot come by trial 10^12.
  EXPECT_EQ(result("0.5", "1e300", "0", "1e12", kSumFrom), "0");
  // Up to trial 170 the loop's value is a plain number.
  EXPECT_EQ(result("0.5", "3", "1", "170", kSumFrom), numbers::str(loopSum(0.5, 3, 1, 170)));
}

// Starts thousands of trials below the support, with a fraction so that no term is skipped as
// out of support: the first stretch of terms is exactly 0 ((1 - p)^(j - r) or p^r is 0), and the
// terms that follow still count, up to the not-a-number that an infinite (j - 1)! brings.
TEST(NegativeBinomial, LongZeroStretchesBeforeTheTermsThatCount) {
  struct Case {
    double p, r, k, kprime;
  };
  const Case cases[] = {
      {-1, 2, -6000.5, 10},  // 2^(j - 2) is 0 below about -1074
      {-1, 2, -20000.5, 10},
      {3, 2, -9000.5, 10},  // (-2)^(j - 2): 0, or not-a-number for a fractional power
      {3, 2, -9000, 10},
      {0, 2, -10000.5, 200},  // 0^2 = 0 until (j - 1)! is infinite
      {0, 2, -10000.5, 170},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "p " << c.p << " r " << c.r << " k " << c.k << ".." << c.kprime);
    const std::string want = numbers::str(loopSum(c.p, c.r, c.k, c.kprime));
    EXPECT_EQ(result(numbers::str(c.p).c_str(), numbers::str(c.r).c_str(),
                     numbers::str(c.k).c_str(), numbers::str(c.kprime).c_str(), kSumFrom),
              want)
        << "p " << c.p << " r " << c.r << " k " << c.k << ".." << c.kprime;
  }
  EXPECT_NE(numbers::str(loopSum(-1, 2, -6000.5, 10)), "0");  // the fixture sums real terms
  EXPECT_EQ(numbers::str(loopSum(0, 2, -10000.5, 200)), "nan");
}

}  // namespace

TEST(NegativeBinomial, TrueProbabilitiesWhereTheFormulaOverflows) {
  struct Case {
    const char *p, *r, *k, *kprime;
    int row;
    double want;  // exact references (rational arithmetic)
  };
  const Case cases[] = {
      {"0.5", "2", "200", "", kJustK, 1.23838004029437e-58},  // was nan
      {"0.1", "5", "400", "", kJustK, 8.76842612341787e-15},
      {"0.9", "150", "180", "", kJustK, 0.00151221349292373},
      {"0.5", "2", "2", "200", kSumFrom, 1.0},  // was nan
      {"0.1", "5", "100", "300", kSumFrom, 0.0254043717843218},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "p " << c.p << " r " << c.r << " k " << c.k << ".." << c.kprime);
    const std::string text = result(c.p, c.r, c.k, c.kprime, c.row);
    EXPECT_LE(std::abs(numbers::val(text) - c.want), 1e-13 * c.want)
        << c.p << " " << c.r << " " << c.k << ".." << c.kprime << ": " << text;
  }
  EXPECT_EQ(result("0.5", "2", "2", "200", kSumFrom), "1");
  // Trial 171 is the last whose formula is finite: its double stays.
  EXPECT_EQ(calc::negativeBinomialTerm(0.5, 10, 171),
            calc::negativeBinomialFormulaTerm(0.5, 10, 171));
  EXPECT_TRUE(std::isfinite(calc::negativeBinomialFormulaTerm(0.5, 10, 171)));
}

// 1 - p near 1: thousands of finite terms below the support, all kept within the budget.
TEST(NegativeBinomial, LongSumsKeepTheirTerms) {
  for (const char* r : {"2", "171"}) {
    SCOPED_TRACE(r);
    const double want = loopSum(1e-12, numbers::val(r), -8000.5, 0);
    ASSERT_TRUE(std::isfinite(want));
    EXPECT_EQ(result("1e-12", r, "-8000.5", "0", kSumFrom), numbers::str(want)) << r;
  }
}
