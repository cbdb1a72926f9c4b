#include "calculators/exactsum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using calc::ExactInt;
using calc::ExactSum;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kLargest = std::numeric_limits<double>::max();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();

double sumOf(const std::vector<double>& terms) {
  ExactSum s;
  for (double t : terms) s.add(t);
  return s.nearest();
}

// Sums whose plain running sum is wrong, and those where only the last bits decide: ties to
// even, a tie broken by a term 2000 binary places below it, the overflow threshold, subnormals.
TEST(ExactSum, SumsRoundOnceToTheNearestDouble) {
  const double ulp1 = std::ldexp(1.0, -52);
  const struct {
    const char* name;
    std::vector<double> terms;
    double expected;
  } cases[] = {
      {"cancelling around a small one", {1e16, 1.0, -1e16}, 1.0},
      {"0.1 ten times", std::vector<double>(10, 0.1), 1.0000000000000000},
      {"715 of 1e20", std::vector<double>(715, 1e20), 7.15e22},
      {"tie to even, down", {1.0, ulp1 / 2}, 1.0},
      {"tie to even, up", {1.0 + ulp1, ulp1 / 2}, 1.0 + 2 * ulp1},
      {"tie broken by a subnormal", {1.0, ulp1 / 2, kTiny}, 1.0 + ulp1},
      {"tie broken downward", {1.0 + ulp1, ulp1 / 2, -kTiny}, 1.0 + ulp1},
      {"past the largest double and back", {kLargest, kLargest, -kLargest}, kLargest},
      {"just below the overflow threshold", {kLargest, std::ldexp(1.0, 970), -kTiny}, kLargest},
      {"at the overflow threshold", {kLargest, std::ldexp(1.0, 970)}, kInf},
      {"negative overflow", {-kLargest, -kLargest}, -kInf},
      {"subnormals add exactly", {kTiny, kTiny, 3 * kTiny}, 5 * kTiny},
      {"nothing left", {5e-324, -5e-324, 1e300, -1e300}, 0.0},
      {"no terms", {}, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sumOf(c.terms), c.expected);
  }
}

// Products are exact before they are added: a square's low part, a triple product past the
// double range, and products in the subnormal range all count.
TEST(ExactSum, ProductsAreAddedExactly) {
  const double a = 1.0 + std::ldexp(1.0, -30);  // a² = 1 + 2^-29 + 2^-60
  ExactSum square;
  square.addProduct(a, a);
  square.add(-1.0);
  square.add(-std::ldexp(1.0, -29));
  EXPECT_EQ(square.nearest(), std::ldexp(1.0, -60));

  ExactSum triple;  // 1e200 · 1e200 · 1e-300, each product rounded on its own, is infinite
  triple.addProduct(1e200, 1e200, 1e-300);
  EXPECT_NEAR(triple.nearest(), 1e100, 1e86);

  ExactSum tiny;  // (2^-1074)³ rounds to 0, but the sum holds it exactly
  tiny.addProduct(kTiny, kTiny, kTiny);
  EXPECT_EQ(tiny.nearest(), 0.0);
  EXPECT_EQ(tiny.scaled(3222), ExactInt(1));

  ExactSum signs;
  signs.addProduct(-3.0, 5.0);
  signs.addProduct(-2.0, -4.0, 0.5);
  EXPECT_EQ(signs.nearest(), -11.0);
  EXPECT_EQ(signs.scaled(0), ExactInt(-11));
}

// Quotients and square roots of exact whole numbers, rounded once.
TEST(ExactSum, QuotientsAndSquareRootsRoundOnce) {
  const ExactInt one = 1;
  EXPECT_EQ(calc::nearestDouble(1, 3, 0), 1.0 / 3.0);
  EXPECT_EQ(calc::nearestDouble(-2, 3, 0), -2.0 / 3.0);
  // 10000000000000003 lies halfway between two doubles: ties to even.
  EXPECT_EQ(calc::nearestDouble(ExactInt(20000000000000006LL), 2, 0), 10000000000000004.0);
  EXPECT_EQ(calc::nearestDouble(ExactInt(20000000000000010LL), 2, 0), 10000000000000004.0);
  // Past the largest double, and below half of the smallest.
  EXPECT_EQ(calc::nearestDouble(one << 1024, 1, 0), kInf);
  EXPECT_EQ(calc::nearestDouble(one, 3, -1074), 0.0);
  EXPECT_EQ(calc::nearestDouble(2, 3, -1074), kTiny);
  EXPECT_EQ(calc::nearestDouble(one, 2, -1074), 0.0);      // a tie, to even
  EXPECT_EQ(calc::nearestDouble(3, 2, -1074), 2 * kTiny);  // a tie, to even
  EXPECT_EQ(calc::nearestDouble(one, (one << 2000) + 1, 1000), std::ldexp(1.0, -1000));

  EXPECT_EQ(calc::nearestSquareRoot(2, 1, 0), std::sqrt(2.0));
  EXPECT_EQ(calc::nearestSquareRoot(9, 4, 0), 1.5);
  EXPECT_EQ(calc::nearestSquareRoot(one << 2000, 1, 0), std::ldexp(1.0, 1000));  // 2^2000
  EXPECT_EQ(calc::nearestSquareRoot(3, 1, 2044), std::sqrt(3.0) * std::ldexp(1.0, 1022));
  EXPECT_EQ(calc::nearestSquareRoot(one, 1, -2148), kTiny);
  EXPECT_TRUE(std::isnan(calc::nearestSquareRoot(-1, 1, 0)));
  EXPECT_EQ(calc::nearestSquareRoot(0, 5, 0), 0.0);
}

TEST(ExactSum, ScaledIntIsTheDoubleAsAWholeNumber) {
  EXPECT_EQ(calc::scaledInt(kTiny, 1074), ExactInt(1));
  EXPECT_EQ(calc::scaledInt(-1.5, 1), ExactInt(-3));
  EXPECT_EQ(calc::scaledInt(0.0, 1074), ExactInt(0));
  EXPECT_EQ(calc::scaledInt(std::ldexp(1.0, 1023), 0), ExactInt(1) << 1023);
}

}  // namespace
