#include "calculators/factorial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

using facts::kBlack;
using facts::kBlue;
using facts::Rgb;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTwo53 = 9007199254740992.0;

struct FactorialCase {
  double x;
  double expected;
  friend std::ostream& operator<<(std::ostream& os, const FactorialCase& c) { return os << c.x; }
};

class FactorialTable : public ::testing::TestWithParam<FactorialCase> {};

TEST_P(FactorialTable, GivesTheSteppingsValue) {
  EXPECT_EQ(factorialmethod(GetParam().x), GetParam().expected);
}

// Fractions worked by hand: 1.5 -> 1.5 * 0.5 * -0.5; 2.5 -> 2.5 * 1.5 * 0.5 * -0.5;
// 3.5 -> 3.5 * 2.5 * 1.5 * 0.5 * -0.5 (all exact in binary). 25 and 170 are the products taken
// in descending order, one rounding per step (25 differs from the correctly rounded
// 1.5511210043330986e25 in the last bit).
INSTANTIATE_TEST_SUITE_P(
    Factorial, FactorialTable,
    ::testing::Values(FactorialCase{0.0, 1.0}, FactorialCase{-0.0, 1.0}, FactorialCase{1.0, 1.0},
                      FactorialCase{2.0, 2.0}, FactorialCase{5.0, 120.0}, FactorialCase{0.5, 0.5},
                      FactorialCase{-2.0, -2.0}, FactorialCase{-0.25, -0.25},
                      FactorialCase{-kInf, -kInf}, FactorialCase{1.5, -0.375},
                      FactorialCase{2.5, -0.9375}, FactorialCase{3.5, -3.28125},
                      FactorialCase{1.25, -0.234375}, FactorialCase{25.0, 1.5511210043330984e25},
                      FactorialCase{170.0, 7.257415615308004e306}));

// Past the largest finite product the routine stops and returns at once: +infinity for a whole
// argument, -infinity for one with a fraction (its last factor is negative).
TEST(Factorial, StopsOnceTheProductIsInfinite) {
  struct {
    double x;
    double expected;
  } cases[] = {{171.0, kInf},        {172.0, kInf},        {1e9, kInf},
               {1e300, kInf},        {kInf, kInf},         {kTwo53, kInf},
               {kTwo53 - 1.0, kInf}, {kTwo53 * 2.0, kInf}, {1.7976931348623157e308, kInf},
               {171.5, -kInf},       {1e9 + 0.5, -kInf},   {4503599627370495.5, -kInf},
               {200.25, -kInf}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(factorialmethod(c.x), c.expected) << c.x;
  }
}

TEST(Factorial, NotANumberPassesThrough) {
  EXPECT_TRUE(std::isnan(factorialmethod(std::numeric_limits<double>::quiet_NaN())));
}

// Up to 22! every partial product is exact in a double (its odd part stays below 2^53), so the
// routine must give exactly n!, computed here in long double (exact this far with its 64 bits).
TEST(Factorial, SmallWholeNumbersAreExact) {
  static_assert(std::numeric_limits<long double>::digits >= 64);
  long double exact = 1.0L;
  for (int n = 1; n <= 22; ++n) {
    exact *= n;
    EXPECT_EQ(factorialmethod(n), static_cast<double>(exact)) << n;
  }
}

// Up to 170 the result stays within a few roundings of n! (checked against long double), so a
// wrong step count or a missing factor would show at once.
TEST(Factorial, WholeNumbersUpTo170StayFiniteAndClose) {
  long double exact = 1.0L;
  for (int n = 1; n <= 170; ++n) {
    exact *= n;
    const double got = factorialmethod(n);
    ASSERT_TRUE(std::isfinite(got)) << n;
    EXPECT_NEAR(static_cast<long double>(got) / exact, 1.0L, 1e-13L) << n;
  }
}

// 170.5 still fits: 170.5 * 169.5 * ... * 0.5 * -0.5 = -2.6752085990785914e307 (exact rational
// product, rounded once); the routine never gives 0 for a finite argument.
TEST(Factorial, LargeFractionStaysFiniteAndNegative) {
  const double got = factorialmethod(170.5);
  EXPECT_NEAR(got / -2.6752085990785914e307, 1.0, 1e-13);
  for (double x : {1.0000000000000002, 1.9999999999999998, 2.0000000000000004, 169.999}) {
    SCOPED_TRACE(x);
    EXPECT_NE(factorialmethod(x), 0.0) << x;
  }
}

struct CountCase {
  std::string text;
  Rgb colour;
  bool computes;
  friend std::ostream& operator<<(std::ostream& os, const CountCase& c) {
    return os << '"' << c.text << '"';
  }
};

class CountFieldTable : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountFieldTable, BlueAndStoppedOnlyAbove170) {
  const calc::CountField got = calc::countFieldRule(GetParam().text);
  EXPECT_EQ(got.colour, GetParam().colour);
  EXPECT_EQ(got.computes, GetParam().computes);
}

INSTANTIATE_TEST_SUITE_P(
    Factorial, CountFieldTable,
    ::testing::Values(CountCase{"170", kBlack, true}, CountCase{"17", kBlack, true},
                      CountCase{"", kBlack, true}, CountCase{"abc", kBlack, true},
                      CountCase{"-5", kBlack, true}, CountCase{"-1e400", kBlack, true},
                      CountCase{"170.0", kBlack, true}, CountCase{"1.7e2", kBlack, true},
                      CountCase{"170.5", kBlue, false}, CountCase{"171", kBlue, false},
                      CountCase{"170.0000000000001", kBlue, false},
                      CountCase{" 171 items", kBlue, false}, CountCase{"1e400", kBlue, false},
                      CountCase{"2e2", kBlue, false}));

TEST(Factorial, CountFieldColoursAreBlueAndBlack) {
  EXPECT_EQ(calc::countFieldRule("171").colour, (Rgb{0, 0, 255}));
  EXPECT_EQ(calc::countFieldRule("17").colour, (Rgb{0, 0, 0}));
}

}  // namespace
