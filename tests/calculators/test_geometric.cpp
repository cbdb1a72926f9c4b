#include "calculators/geometric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "numbers/numbertext.h"

using facts::kRed;

namespace {

using calc::GeometricInputs;
using calc::geometricResult;
using calc::kJustK;
using calc::kSumFrom;

constexpr double kInf = std::numeric_limits<double>::infinity();

std::string result(const char* p, const char* k, const char* kprime, int row) {
  return geometricResult(GeometricInputs{p, k, kprime, row}).text;
}

TEST(Geometric, SingleAndSummedProbabilities) {
  struct Case {
    const char *p, *k, *kprime;
    int row;
    const char* text;
  };
  // Exact binary fractions, by hand.
  const Case cases[] = {
      {"0.5", "3", "", kJustK, "0.125"},
      {"0.5", "1", "3", kSumFrom, "0.875"},
      {"0.5", "1", "3.5", kSumFrom, "0.9375"},  // runs through trial 4
      {"0.5", "3", "1", kSumFrom, "0"},
      {"0.5", "2", "", kSumFrom, "0"},
      {"2", "2", "", kJustK, "-2"},
      {"0.75", "2.5", "", kJustK, "0.09375"},      // 0.25^1.5 * 0.75 from the double k
      {"0.75", "2.5", "3", kSumFrom, "0.234375"},  // the sum starts at trial 2
      // No first success before trial 1 (was p / (1 - p) = 1 for k = 0).
      {"0.5", "0", "", kJustK, "0"},
      {"0.5", "-3", "", kJustK, "0"},
      {"0.5", "0", "", kSumFrom, "0"},
      {"0.5", "-5", "2", kSumFrom, "0.75"},
      {"", "", "", kJustK, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "p " << c.p << " k " << c.k << " k' " << c.kprime);
    EXPECT_EQ(result(c.p, c.k, c.kprime, c.row), c.text);
  }
  EXPECT_EQ(geometricResult({"2", "2", "", kJustK}).colour, kRed);
  // A fractional k below 1 keeps the formula: 0.5^-0.5 * 0.5.
  EXPECT_EQ(calc::geometricTerm(0.5, 0.5), std::pow(0.5, -0.5) * 0.5);
  // No row selected yet: nothing is written.
  EXPECT_FALSE(geometricResult({"0.5", "3", "", -1}).written);
}

double loopSum(double p, double k, double kprime) {
  double s = 0.0;
  for (std::int32_t i = numbers::toInt32(k); static_cast<double>(i) < kprime + 1.0; ++i)
    s += i < 1 ? 0.0 : std::pow(1.0 - p, static_cast<double>(i - 1)) * p;
  return s;
}

TEST(Geometric, SumsEqualTheTermByTermLoop) {
  const double ps[] = {0.5, 0.3, 1e-6, 0.999, 1, 0, 2, 1.5, 1.99, 2.5, -0.001, -3, 1e-300};
  const double ks[][2] = {{1, 10}, {-5, 400}, {2.5, 9999.5}, {1, 9000}, {3000, 3100}, {7, 3}};
  for (double p : ps) {
    for (const auto& k : ks) {
      SCOPED_TRACE(testing::Message() << "p " << p << " k " << k[0] << ".." << k[1]);
      const std::string shown = result(numbers::str(p).c_str(), numbers::str(k[0]).c_str(),
                                       numbers::str(k[1]).c_str(), kSumFrom);
      const double loop = loopSum(p, k[0], k[1]);
      // A 1 - p that is not exact carries its rounding into every power: for whole counts of
      // a true distribution the sum then takes the true value, as the single term does, which
      // these loops of up to 10,000 rounded terms hold to about 12 digits.
      if (p > 0 && p <= 1 && 1.0 - (1.0 - p) != p && std::floor(k[0]) == k[0]) {
        EXPECT_NEAR(numbers::val(shown), loop, 5e-13 * loop);
      } else {
        EXPECT_EQ(shown, numbers::str(loop));
      }
    }
  }
}

TEST(Geometric, HugeRangesEndAndTheCounterNeverWraps) {
  struct Case {
    const char *p, *k, *kprime, *text;
  };
  const Case cases[] = {
      {"0.5", "1", "1e400", "1"},
      {"0.5", "-1e300", "1e12", "1"},
      {"0.5", "9007199254740992", "1e400", "0"},  // one term, 0.5^(2^31 - 2) * 0.5
      {"0", "1", "1e400", "0"},
      {"2", "1", "1e400", "2"},  // 2^31 - 1 alternating terms: +2 left over
      {"2", "2", "1e400", "0"},
      {"-0.5", "1", "1e400", "-inf"},  // growing terms of one sign
      {"3", "1", "1e12", "nan"},       // growing alternating terms meet as +-inf
      {"1e400", "1", "5", "nan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "p " << c.p << " k " << c.k << ".." << c.kprime);
    EXPECT_EQ(result(c.p, c.k, c.kprime, kSumFrom), c.text);
  }
  // For a p in [0, 1] the sum is the true probability of every trial up to k', with no end at
  // the counter's largest value: from trial 2^31 - 1 on, (1 - 1e-9)^(2^31 - 2) (mpmath).
  EXPECT_EQ(calc::geometricSum(0.5, 2147483647.0, kInf), 0.0);
  EXPECT_NEAR(calc::geometricSum(1e-9, 2147483647.0, kInf), 0.1167776421250137, 1e-15);
  // Two terms whose powers stay in range, but of a 1 - p that is not exact: the true value
  // (mpmath), as for one term, where the loop's double is off in the 8th digit.
  EXPECT_NEAR(calc::geometricSum(1e-9, 2147483646.0, 2147483647.0), 2.3355528436680505e-10,
              1e-13 * 2.3355528436680505e-10);
  // The same two terms of an exact 1 - p (p 2^-30) are the loop's double.
  EXPECT_EQ(calc::geometricSum(0x1p-30, 2147483646.0, 2147483647.0),
            std::pow(1.0 - 0x1p-30, 2147483645.0) * 0x1p-30 +
                std::pow(1.0 - 0x1p-30, 2147483646.0) * 0x1p-30);
  // Past 10,000 trials: 1 - (1 - p)^k' for the double p taken exactly (mpmath, 60 digits).
  EXPECT_EQ(calc::geometricSum(1e-9, 1, 1e12), 1.0);
  EXPECT_NEAR(calc::geometricSum(1e-9, 1, 1e6), 0.00099950016712450864, 1e-13 * 0.000999500167);
  EXPECT_NEAR(calc::geometricSum(1e-5, 1, 1e6), 0.99995460234019239, 1e-13);
  // A p outside [0, 1] keeps the closed form of the rounded 1 - p past the budget, within
  // rounding of the term-by-term loop.
  for (double p : {-1e-9, 1.99999}) {
    SCOPED_TRACE(p);
    EXPECT_NEAR(calc::geometricSum(p, 1, 1e6), loopSum(p, 1, 1e6), 1e-12);
  }
}

TEST(Geometric, LongSumsWithQRoundedToOneAddPEachTrial) {
  // 1 - p rounds to exactly 1: every term is p itself, so the sum is the count of trials times p,
  // never 0 / 0.
  for (double p : {1e-17, -1e-17, 5e-17}) {
    for (double kprime : {20000.0, 1e6}) {
      SCOPED_TRACE(testing::Message() << "p " << p << " k' " << kprime);
      const std::string text =
          result(numbers::str(p).c_str(), "1", numbers::str(kprime).c_str(), kSumFrom);
      EXPECT_NEAR(numbers::val(text), loopSum(p, 1, kprime), std::fabs(p) * 1e-3)
          << "p " << p << " k' " << kprime << " gave " << text;
    }
  }
  // Without end: for a negative p up to the counter's largest value, for a probability all trials.
  EXPECT_NEAR(calc::geometricSum(-1e-17, 1, kInf), -1e-17 * 2147483647.0, 1e-17);
  EXPECT_EQ(calc::geometricSum(1e-17, 1, kInf), 1.0);
}

}  // namespace
