// Exact arithmetic on doubles and its rounding back to one, at its edges: ties (to the even
// neighbour), a fraction past the kept bits, the subnormals and the top of the range.
#include "calculators/exact.h"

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
TEST(Exact, SumsRoundOnceToTheNearestDouble) {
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
TEST(Exact, ProductsAreAddedExactly) {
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
TEST(Exact, QuotientsAndSquareRootsRoundOnce) {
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
  EXPECT_EQ(calc::nearestDouble(3, one << 1076, 0), kTiny);  // three quarters of it
  EXPECT_EQ(calc::nearestDouble(one << 1000, 3, 0), std::ldexp(1.0 / 3.0, 1000));
  EXPECT_EQ(calc::nearestDouble((one << 1024) - 1, 1, 0), kInf);

  EXPECT_EQ(calc::nearestSquareRoot(2, 1, 0), std::sqrt(2.0));
  EXPECT_EQ(calc::nearestSquareRoot(9, 4, 0), 1.5);
  EXPECT_EQ(calc::nearestSquareRoot(one << 2000, 1, 0), std::ldexp(1.0, 1000));  // 2^2000
  EXPECT_EQ(calc::nearestSquareRoot(3, 1, 2044), std::sqrt(3.0) * std::ldexp(1.0, 1022));
  EXPECT_EQ(calc::nearestSquareRoot(one, 1, -2148), kTiny);
  EXPECT_TRUE(std::isnan(calc::nearestSquareRoot(-1, 1, 0)));
  EXPECT_EQ(calc::nearestSquareRoot(0, 5, 0), 0.0);
}

// x + y + z with no partial sum rounded.
TEST(Exact, ThreeTermsRoundOnce) {
  struct Case {
    double x, y, z, want;
  };
  const Case cases[] = {
      {1.0, 0x1p-53, 0.0, 1.0},                      // a tie, 1 is even
      {1.0, 0x1p-53, 0x1p-200, 1.0 + 0x1p-52},       // just past the tie
      {1.0, 0x1p-53, -0x1p-200, 1.0},                // just short of it
      {1.0 + 0x1p-52, 0x1p-53, 0.0, 1.0 + 0x1p-51},  // a tie, the odd one goes up
      {kLargest, 0x1p969, 0.0, kLargest},            // short of the tie at the top
      {kLargest, 0x1p970, 0.0, kInf},                // the tie at the top rounds past it
      {0.1, 0.2, -0.3, 2.7755575615628914e-17},      // no partial sum rounded
      {1e300, -1e300, kTiny, kTiny},
      {0.0, 0.0, 0.0, 0.0},
  };
  for (const Case& c : cases) EXPECT_EQ(calc::exactSum(c.x, c.y, c.z), c.want) << c.x << " " << c.y;
}

// Whole numbers times a power of two: past 2^53, below the subnormals, past the top.
TEST(Exact, WholeNumbersRoundWithoutADivision) {
  const ExactInt one = 1, two53 = one << 53;
  const struct {
    ExactInt whole;
    int exponent;
    double want;
  } cases[] = {
      {two53 + 1, 0, 0x1p53},        // a tie, down to even
      {two53 + 3, 0, 0x1p53 + 4.0},  // a tie, up to even
      {-(two53 + 3), 0, -(0x1p53 + 4.0)},
      {(two53 << 100) + (one << 100) + 1, -100, 0x1p53 + 2.0},  // past the tie by a far bit
      {5, -1076, kTiny},                                        // 1.25 of the least subnormal
      {1, -1075, 0.0},                                          // half of it: a tie, 0 is even
      {3, -1075, 2 * kTiny},                                    // one and a half: a tie, up to even
      {(one << 1024) - 1, 0, kInf},  // past the largest by more than half a unit
      {-(one << 2000), 0, -kInf},
      {(one << 53) - 1, 971, kLargest},
      {0, 5000, 0.0},
  };
  for (const auto& c : cases) EXPECT_EQ(calc::nearestDouble(c.whole, c.exponent), c.want) << c.want;
}

TEST(Exact, ScaledIntIsTheDoubleAsAWholeNumber) {
  EXPECT_EQ(calc::scaledInt(kTiny, 1074), ExactInt(1));
  EXPECT_EQ(calc::scaledInt(-1.5, 1), ExactInt(-3));
  EXPECT_EQ(calc::scaledInt(0.0, 1074), ExactInt(0));
  EXPECT_EQ(calc::scaledInt(std::ldexp(1.0, 1023), 0), ExactInt(1) << 1023);
  EXPECT_EQ(calc::scaledInt(kLargest, 0), (ExactInt(1) << 1024) - (ExactInt(1) << 971));
}

// C(n, k) whole, and its product cut short once it reaches the limit, from the shorter side.
TEST(Exact, ChooseStopsAtItsLimit) {
  const ExactInt none = ExactInt(1) << 4000;
  EXPECT_EQ(calc::chooseUpTo(10, 3, none), ExactInt(120));
  EXPECT_EQ(calc::chooseUpTo(10, 7, none), ExactInt(120));
  EXPECT_EQ(calc::chooseUpTo(7, 0, none), ExactInt(1));
  EXPECT_EQ(calc::chooseUpTo(7, 7, none), ExactInt(1));
  EXPECT_EQ(calc::chooseUpTo(100, 50, none), ExactInt("100891344545564193334812497256"));
  // C(10^400, 10^399): stops at the first step at or past 2^1024, long before 10^399 steps.
  const ExactInt big = pow(ExactInt(10), 400), limit = ExactInt(1) << 1024;
  const ExactInt cut = calc::chooseUpTo(big, big / 10, limit);
  EXPECT_GE(cut, limit);
  EXPECT_LT(cut, limit * big);
}

}  // namespace
