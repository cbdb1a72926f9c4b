#include "calculators/hypergeometric.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "calculators/factorial.h"
#include "log_reference.h"
#include "numbers/numbertext.h"

using facts::kBlack;

namespace {

using calc::HypergeometricInputs;
using calc::hypergeometricResult;
using calc::kJustK;
using calc::kSumFrom;

std::string result(const char* red, const char* white, const char* n, const char* k,
                   const char* kprime, int row) {
  return hypergeometricResult(HypergeometricInputs{red, white, n, k, kprime, row}).text;
}

TEST(Hypergeometric, SingleAndSummedProbabilities) {
  // 10/21, 45/91 and 20/91 by hand; the red chips are the ones counted.
  EXPECT_NEAR(numbers::val(result("5", "5", "4", "2", "", kJustK)), 10.0 / 21.0, 1e-15);
  EXPECT_NEAR(numbers::val(result("10", "5", "3", "2", "", kJustK)), 45.0 / 91.0, 1e-15);
  EXPECT_NEAR(numbers::val(result("5", "10", "3", "2", "", kJustK)), 20.0 / 91.0, 1e-15);
  EXPECT_EQ(result("5", "5", "4", "0", "4", kSumFrom), "1");
  EXPECT_EQ(result("", "", "", "", "", kJustK), "1");
  EXPECT_EQ(result("5", "5", "4", "2", "1", kSumFrom), "0");
  EXPECT_EQ(result("5", "5", "4", "2", "", -1), "0");  // no row selected yet
  const calc::ProbabilityText r = hypergeometricResult({"5", "5", "4", "2", "", kJustK});
  EXPECT_EQ(r.colour, kBlack);
}

TEST(Hypergeometric, OutOfSupportIsZeroAndSumsUseTheSameTerm) {
  struct Case {
    const char *red, *white, *n, *k;
  };
  // k above n (was -1/27 alone and 10/9 as a sum), k below 0, k above R, n - k above W.
  const Case cases[] = {{"5", "5", "2", "3"},
                        {"5", "5", "2", "-1"},
                        {"2", "5", "4", "3"},
                        {"5", "1", "4", "1"},
                        {"-2", "5", "2", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.red << " red " << c.white << " white n " << c.n << " k " << c.k);
    EXPECT_EQ(result(c.red, c.white, c.n, c.k, "", kJustK), "0") << c.k;
    EXPECT_EQ(result(c.red, c.white, c.n, c.k, c.k, kSumFrom), "0") << c.k;
  }
  // Sum from k to k is the single term for every k, inside and outside the support.
  for (int k = -3; k <= 9; ++k) {
    const std::string ks = std::to_string(k);
    EXPECT_EQ(result("6", "4", "5", ks.c_str(), ks.c_str(), kSumFrom),
              result("6", "4", "5", ks.c_str(), "", kJustK))
        << k;
  }
  // A fractional j above n: the sum's term takes C(W, |n - j|), the single term C(W, n - j).
  // R 5, W 5, n 2, j 2.5: C(5, 2.5) C(5, 0.5) / C(10, 2) against C(5, 2.5) C(5, -0.5) / C(10, 2).
  const double c5 = factorialmethod(5.0) / (factorialmethod(2.5) * factorialmethod(2.5));
  const double c10 = factorialmethod(10.0) / (factorialmethod(2.0) * factorialmethod(8.0));
  EXPECT_EQ(
      result("5", "5", "2", "2.5", "2.5", kSumFrom),
      numbers::str((c5 * (factorialmethod(5.0) / (factorialmethod(0.5) * factorialmethod(4.5)))) /
                   c10));
  EXPECT_EQ(
      result("5", "5", "2", "2.5", "", kJustK),
      numbers::str((c5 * (factorialmethod(5.0) / (factorialmethod(-0.5) * factorialmethod(5.5)))) /
                   c10));
  // Non-whole counts keep the factorial routine's rules: R = 2.5, W = 2, n = 1, k = 1 gives
  // C(2.5, 1) C(2, 0) / C(4.5, 1) with F(2.5) = -0.9375, F(1.5) = -0.375, F(4.5) = -14.765625
  // and F(3.5) = -3.28125.
  EXPECT_EQ(calc::hypergeometricTerm(2.5, 2, 1, 1),
            ((-0.9375 / (1.0 * -0.375)) * (2.0 / (1.0 * 2.0))) / (-14.765625 / (1.0 * -3.28125)));
}

double loopSum(double red, double white, double n, double k, double kprime) {
  double s = 0.0;
  for (double j = k; j < kprime + 1.0; j += 1.0)
    s += calc::hypergeometricSumFormulaTerm(red, white, n, j);
  return s;
}

// Independent reference for whole counts: the terms from logarithms in extended precision.
long double hypergeometricReference(double red, double white, double n, double k, double kprime) {
  long double s = 0.0L;
  for (double j = std::max({k, 0.0, n - white}); j <= std::min({kprime, n, red}); j += 1.0)
    s += std::exp(logChoose(red, j) + logChoose(white, n - j) - logChoose(red + white, n));
  return s;
}

TEST(Hypergeometric, SumsEqualTheTermByTermLoop) {
  const double params[][3] = {{5, 5, 4},     {30, 20, 25},  {100, 80, 150}, {170, 3, 60},
                              {2.5, 7, 4},   {10, 4.5, 6},  {9, 9, 3.5},    {-4, 6, 3},
                              {200, 200, 5}, {300.5, 2, 3}, {0, 0, 0}};
  const double ks[][2] = {{0, 10}, {-5, 400}, {1.5, 200}, {-0.5, 1200}, {7, 3}};
  for (const auto& q : params)
    for (const auto& k : ks) {
      SCOPED_TRACE(testing::Message() << q[0] << " red " << q[1] << " white n " << q[2] << " k "
                                      << k[0] << ".." << k[1]);
      const double loop = loopSum(q[0], q[1], q[2], k[0], k[1]);
      const std::string got =
          result(numbers::str(q[0]).c_str(), numbers::str(q[1]).c_str(), numbers::str(q[2]).c_str(),
                 numbers::str(k[0]).c_str(), numbers::str(k[1]).c_str(), kSumFrom);
      // The loop's value stays to the bit, except for whole counts of a true draw where a step of
      // the formula left the double range: there the true sum.
      if (got == numbers::str(loop)) continue;
      const bool draw = wholeNumber(q[0]) && wholeNumber(q[1]) && wholeNumber(q[2]) && q[0] >= 0 &&
                        q[1] >= 0 && q[2] >= 0 && q[2] <= q[0] + q[1] && wholeNumber(k[0]);
      ASSERT_TRUE(draw) << q[0] << " " << q[1] << " " << q[2] << " k " << k[0] << ".." << k[1]
                        << ": " << got << " for the loop's " << loop;
      const long double want = hypergeometricReference(q[0], q[1], q[2], k[0], k[1]);
      EXPECT_LE(std::abs(numbers::val(got) - want), 1e-13L * want) << got;
      EXPECT_LE(numbers::val(got), 1.0) << got;
    }
}

TEST(Hypergeometric, HugeRangesEnd) {
  EXPECT_EQ(result("5", "5", "4", "-1e300", "1e400", kSumFrom), "1");
  EXPECT_EQ(result("5", "5", "4", "0", "1e12", kSumFrom), "1");
  EXPECT_EQ(result("5", "5", "4", "9007199254740992", "1e400", kSumFrom), "0");
  // F(N) is infinite, the sum of every way to draw is 1.
  EXPECT_EQ(result("1e15", "1e15", "1e15", "0", "1e15", kSumFrom), "1");
  // Non-whole counts: the loop's value, decided at the ends of the long runs of zero terms.
  EXPECT_EQ(result("5.5", "5", "4", "0", "1e12", kSumFrom),
            numbers::str(loopSum(5.5, 5, 4, 0, 2000)));
  EXPECT_EQ(result("5.5", "5", "4", "-1e12", "1e12", kSumFrom),
            numbers::str(loopSum(5.5, 5, 4, -2000, 2000)));
}

}  // namespace

// Past 170 chips the factorials overflow while the probability is ordinary; references exact
// (rational arithmetic).
TEST(Hypergeometric, TrueProbabilitiesWhereTheFormulaOverflows) {
  struct Case {
    const char *red, *white, *n, *k, *kprime;
    int row;
    double want;
  };
  const Case cases[] = {
      {"100", "100", "10", "5", "", kJustK, 0.252470249870952},  // was nan
      {"300", "200", "50", "30", "", kJustK, 0.120748236361163},
      {"1000", "10", "20", "15", "", kJustK, 4.17835191488356e-07},
      {"171", "0", "5", "5", "", kJustK, 1.0},
      {"500", "500", "500", "250", "", kJustK, 0.0504248176731612},
      {"100", "100", "10", "0", "5", kSumFrom, 0.626235124935476},
      {"300", "200", "50", "25", "35", kSumFrom, 0.906705625757296},
      {"300", "200", "50", "-1e300", "1e400", kSumFrom, 1.0},
      // No way to draw these: 0.
      {"300", "200", "50", "51", "", kJustK, 0.0},
      {"300", "200", "250", "10", "", kJustK, 0.0},
      {"300", "200", "50", "51", "60", kSumFrom, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.red << " red " << c.white << " white n " << c.n << " k "
                                    << c.k << " k' " << c.kprime);
    const std::string text = result(c.red, c.white, c.n, c.k, c.kprime, c.row);
    EXPECT_LE(std::abs(numbers::val(text) - c.want), 1e-13 * c.want)
        << c.red << " " << c.white << " " << c.n << " " << c.k << ": " << text;
  }
  // The formula's finite results stay: R + W = 170 is the last box whose C(N, n) is finite.
  for (double k : {0.0, 5.0, 10.0}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(calc::hypergeometricTerm(85, 85, 10, k),
              calc::hypergeometricFormulaTerm(85, 85, 10, k));
  }
  // Fractional counts keep whatever the formula gives.
  EXPECT_EQ(result("100.5", "100", "10", "5", "", kJustK), "nan");
  EXPECT_EQ(result("100", "100", "10", "4.5", "", kJustK),
            numbers::str(calc::hypergeometricFormulaTerm(100, 100, 10, 4.5)));
}
