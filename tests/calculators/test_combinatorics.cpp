#include "calculators/combinatorics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "exact_reference.h"
#include "numbers/numbertext.h"

using facts::kBlack;
using facts::kBlue;
using facts::Rgb;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct TwoTextCase {
  std::string a;
  std::string b;
  std::string expected;
  friend std::ostream& operator<<(std::ostream& os, const TwoTextCase& c) {
    return os << '"' << c.a << "\", \"" << c.b << "\" -> " << c.expected;
  }
};

// Permutations

class PermutationsTable : public ::testing::TestWithParam<TwoTextCase> {};

TEST_P(PermutationsTable, ResultText) {
  EXPECT_EQ(calc::permutationsResult(GetParam().a, GetParam().b), GetParam().expected);
}

// Worked by hand: 5!/3! = 20; 5!/0! = 120; an empty k gives n!/n!. No way to pick more than n
// or fewer than none: 0. Fractional or negative values run through the routine's own rules:
// 2.5 and 5 -> (-0.9375)/(-2.5) = 0.375; -3 and 2 -> (-3)/(-5) = 0.6; 5 and 2.5 -> 120/(-0.9375)
// = -128; 5 and 7.5 -> 120/(-2.5) = -48; 1.5 and 1 -> (-0.375)/0.5 = -0.75. Past 170 whole
// counts are true: 200*199*198 = 7880400; 171! and 10^400 * (10^400 - 1) * ... are past every
// double. A fraction past 170 keeps the formula's infinity over infinity.
INSTANTIATE_TEST_SUITE_P(
    Combinatorics, PermutationsTable,
    ::testing::Values(
        TwoTextCase{"5", "2", "20"}, TwoTextCase{"5", "5", "120"}, TwoTextCase{"5", "0", "1"},
        TwoTextCase{"7", "", "1"}, TwoTextCase{"", "", "1"}, TwoTextCase{"170", "1", "170"},
        TwoTextCase{"10", "3", "720"}, TwoTextCase{"170", "170", "7.257415615308e+306"},
        // Whole counts outside 0..n.
        TwoTextCase{"2", "5", "0"}, TwoTextCase{"3", "200", "0"}, TwoTextCase{"5", "-1", "0"},
        TwoTextCase{"0", "1", "0"}, TwoTextCase{"", "170", "0"}, TwoTextCase{"5", "-1e300", "0"},
        TwoTextCase{"100", "1e300", "0"},
        // Fractions and negative n keep the routine's rules.
        TwoTextCase{"2.5", "5", "0.375"}, TwoTextCase{"-3", "2", "0.6"},
        TwoTextCase{"5", "2.5", "-128"}, TwoTextCase{"5", "7.5", "-48"},
        TwoTextCase{"1.5", "1", "-0.75"},
        // Past the factorial formula, whole counts are true.
        TwoTextCase{"200", "3", "7880400"}, TwoTextCase{"1e400", "3", "inf"},
        TwoTextCase{"1e400", "0", "1"}, TwoTextCase{"3", "1e400", "0"},
        TwoTextCase{"5.5", "-1e300", "0"}, TwoTextCase{"171", "0", "1"},
        TwoTextCase{"171", "171", "inf"}, TwoTextCase{"200.5", "3", "nan"}));

TEST(Combinatorics, PermutationsOfWholeCountsAreExact) {
  // The exact product, where 170! / 169! through the routine gives 170.0000000000001.
  EXPECT_EQ(calc::permutations(170.0, 1.0), 170.0);
  EXPECT_EQ(calc::permutations(25.0, 0.0), 1.0);
  EXPECT_EQ(calc::permutations(2.0, 5.0), 0.0);
}

// Combinations

class CombinationsTable : public ::testing::TestWithParam<TwoTextCase> {};

TEST_P(CombinationsTable, ResultText) {
  EXPECT_EQ(calc::combinationsResult(GetParam().a, GetParam().b), GetParam().expected);
}

// Worked by hand: 5!/(3!*2!) = 10; both empty 0!/(0!*0!) = 1. 5 and 7 would be 120/(-2 * 5040)
// = -0.0119...; no way to pick 7 of 5 is 0. Fractions: 2.5 and 1 -> (-0.9375)/((-0.375)*1) = 2.5;
// -2 and 1 -> (-2)/((-3)*1) = 0.666...; 5 and 2.5 -> 120/((-0.9375)*(-0.9375)) = 136.533...
INSTANTIATE_TEST_SUITE_P(
    Combinatorics, CombinationsTable,
    ::testing::Values(TwoTextCase{"5", "2", "10"}, TwoTextCase{"", "", "1"},
                      TwoTextCase{"5", "0", "1"}, TwoTextCase{"5", "5", "1"},
                      TwoTextCase{"52", "5", "2598960"}, TwoTextCase{"170", "1", "170"},
                      // Whole counts outside 0..n.
                      TwoTextCase{"5", "7", "0"}, TwoTextCase{"0", "170", "0"},
                      TwoTextCase{"5", "-1", "0"}, TwoTextCase{"3", "200", "0"},
                      TwoTextCase{"10", "-1e300", "0"},
                      // Fractions and negative n keep the routine's rules.
                      TwoTextCase{"2.5", "1", "2.5"}, TwoTextCase{"-2", "1", "0.666666666666667"},
                      TwoTextCase{"5", "2.5", "136.533333333333"},
                      // Past the factorial formula, whole counts are true; a fraction keeps the
                      // formula's infinity over infinity.
                      TwoTextCase{"200", "3", "1313400"}, TwoTextCase{"3", "1e400", "0"},
                      TwoTextCase{"1e400", "3", "inf"}, TwoTextCase{"1e400", "0", "1"},
                      TwoTextCase{"171", "171", "1"}, TwoTextCase{"200.5", "3", "nan"}));

TEST(Combinatorics, CombinationsOfWholeCountsAreExact) {
  // 52! / (47! * 5!) through the routine would be 2598959.9999999995.
  EXPECT_EQ(calc::combinations(52.0, 5.0), 2598960.0);
  EXPECT_EQ(calc::combinations(0.0, 170.0), 0.0);
  EXPECT_FALSE(std::signbit(calc::combinations(0.0, 170.0)));
}

// Up to n = 22 every factorial and every product of two of them is exact, so both tools must
// give the counts of Pascal's triangle exactly, with 0 just outside 0..n on both sides.
TEST(Combinatorics, SmallCountsMatchPascalsTriangle) {
  std::uint64_t row[23] = {1};
  for (int n = 0; n <= 22; ++n) {
    if (n > 0)
      for (int k = n; k >= 1; --k) row[k] += row[k - 1];
    long double falling = 1.0L;  // n!/(n-k)!, exact: it divides 22!
    for (int k = -2; k <= n + 2; ++k) {
      const bool inside = k >= 0 && k <= n;
      if (k > 0 && inside) falling *= n - k + 1;
      const double c = inside ? static_cast<double>(row[k]) : 0.0;
      const double p = inside ? static_cast<double>(falling) : 0.0;
      EXPECT_EQ(calc::combinations(n, k), c) << n << " choose " << k;
      EXPECT_EQ(calc::permutations(n, k), p) << n << " permute " << k;
    }
  }
}

// Large counts stay close to the true value (long double product of k ratios).
TEST(Combinatorics, LargeCountsStayClose) {
  for (int k : {1, 17, 85, 150, 169}) {
    SCOPED_TRACE(k);
    long double exact = 1.0L;
    for (int i = 1; i <= k; ++i) exact = exact * (170 - k + i) / i;
    EXPECT_NEAR(static_cast<long double>(calc::combinations(170.0, k)) / exact, 1.0L, 1e-12L) << k;
  }
}

// Whole n past 170, where n! leaves the double range: the true count. References are Python's
// exact integers (math.comb, math.perm) rounded to the nearest double; "inf" where that rounding
// is past the largest double.
TEST(Combinatorics, TrueCountsPastTheFactorialFormula) {
  struct Case {
    double n, k, combinations, permutations;
  };
  const Case cases[] = {
      {200, 3, 1313400, 7880400},
      {1000, 2, 499500, 999000},
      {171, 2, 14535, 29070},
      {171, 170, 171, kInf},
      {171, 1, 171, 171},
      {171, 0, 1, 1},
      {171, 171, 1, kInf},
      {200, 100, 9.054851465610328e+58, 8.450550186924629e+216},
      {400, 200, 1.0295250013541444e+119, kInf},
      {1000, 500, 2.7028824094543655e+299, kInf},
      {1029, 514, 1.429820686498904e+308, kInf},
      {1030, 515, kInf, kInf},
      {1e6, 50, 3.2839240782023247e+235, 9.987757298179619e+299},
      {1e6, 999990, 2.7556079168595417e+53, kInf},
      {1e15, 1, 1e15, 1e15},
      {1e15, 2, 4.999999999999995e+29, 9.99999999999999e+29},
      {1e15, 3, 1.6666666666666617e+44, 9.99999999999997e+44},
      {9007199254740994, 2, 4.056481920730336e+31, 8.112963841460672e+31},
      {1e20, 10, 2.755731922398589e+193, 1e+200},
      {1e30, 10, 2.7557319223985897e+293, 1.0000000000000002e+300},
      {1e300, 1, 1e300, 1e300},
      {1e300, 2, kInf, kInf},
      {std::numeric_limits<double>::max(), 0, 1, 1},
      {std::numeric_limits<double>::max(), 1, std::numeric_limits<double>::max(),
       std::numeric_limits<double>::max()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "n " << c.n << " k " << c.k);
    const std::pair<double, double> got_expected[] = {
        {calc::combinations(c.n, c.k), c.combinations},
        {calc::permutations(c.n, c.k), c.permutations}};
    for (const auto& [got, expected] : got_expected) EXPECT_EQ(got, expected);
  }
}

// Every whole k of a run of n past 170, against log-gamma: never "nan"; infinite exactly where
// the count is past the largest double, otherwise close to the log-gamma value.
TEST(Combinatorics, WholeCountsPast170AreNeverNotANumber) {
  const double largest = std::log(std::numeric_limits<double>::max());
  for (double n : {171.0, 172.0, 250.0, 600.0, 1030.0, 5000.0}) {
    for (double k = 0; k <= n; k += 1) {
      const double logC = std::lgamma(n + 1) - std::lgamma(k + 1) - std::lgamma(n - k + 1);
      const double logP = std::lgamma(n + 1) - std::lgamma(n - k + 1);
      const std::pair<double, double> got_log[] = {{calc::combinations(n, k), logC},
                                                   {calc::permutations(n, k), logP}};
      for (const auto& [got, log] : got_log) {
        SCOPED_TRACE(testing::Message() << "n " << n << " k " << k << " got " << got);
        ASSERT_FALSE(std::isnan(got));
        if (log > largest + 1e-9) {
          EXPECT_TRUE(std::isinf(got));
        } else if (log < largest - 1e-9) {
          EXPECT_NEAR(std::log(got), log, 1e-9);
        }
      }
    }
  }
}

// Against exact whole numbers: every count of n up to 170 (every k), and of n from 171 to the
// largest double (k up to where the count passes every double), is the double nearest the exact
// count, infinite past the largest double.
TEST(Combinatorics, EveryWholeCountIsTheExactCountRounded) {
  using namespace exact_reference;
  auto expectNearest = [](double got, const Integer& exact, const char* what) {
    EXPECT_EQ(got, nearestDouble(exact)) << what;
  };
  std::mt19937_64 rng(1101);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<double> ns;
  for (int n = 0; n <= 170; ++n) ns.push_back(n);
  for (int i = 0; i < 40; ++i) ns.push_back(std::floor(std::pow(10.0, 2.3 + 306.0 * unit(rng))));
  for (const double n : ns) {
    const Integer whole(n);
    Integer falling = 1, choose = 1;
    for (int k = 0; k <= n; ++k) {
      SCOPED_TRACE(testing::Message() << "n " << typed(n) << " k " << k);
      if (k > 0) {
        falling *= whole - (k - 1);
        choose = choose * (whole - (k - 1)) / k;
      }
      // Past 2^1100 both counts only grow with k (below n / 2): infinite from there on.
      if (n > 170 && (choose >> 1100) != 0) break;
      expectNearest(calc::combinations(n, k), choose, "combinations");
      if ((falling >> 1100) == 0) expectNearest(calc::permutations(n, k), falling, "permutations");
    }
  }
}

// Factorial tool

// Every whole count the tool takes shows the exact factorial rounded to the nearest double.
TEST(Combinatorics, FactorialToolShowsTheExactFactorialRounded) {
  using namespace exact_reference;
  Integer f = 1;
  for (int n = 0; n <= 170; ++n) {
    if (n > 0) f *= n;
    const double want = nearestDouble(f);
    EXPECT_EQ(calc::trueFactorial(n), want) << n;
    EXPECT_EQ(calc::factorialResult(std::to_string(n)).result, numbers::str(want)) << n;
  }
  // The routine's product gives 8.47158069087881e+221.
  EXPECT_EQ(calc::factorialResult("131").result, "8.47158069087882e+221");
}

struct FactorialToolCase {
  std::string text;
  Rgb colour;
  std::string result;
  friend std::ostream& operator<<(std::ostream& os, const FactorialToolCase& c) {
    return os << '"' << c.text << '"';
  }
};

class FactorialToolTable : public ::testing::TestWithParam<FactorialToolCase> {};

TEST_P(FactorialToolTable, ColourAndResult) {
  const calc::FactorialOutcome got = calc::factorialResult(GetParam().text);
  EXPECT_EQ(got.sourceColour, GetParam().colour);
  EXPECT_EQ(got.result, GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Combinatorics, FactorialToolTable,
                         ::testing::Values(FactorialToolCase{"5", kBlack, "120"},
                                           FactorialToolCase{"", kBlack, "1"},
                                           FactorialToolCase{"0", kBlack, "1"},
                                           FactorialToolCase{"17", kBlack, "355687428096000"},
                                           FactorialToolCase{"25", kBlack, "1.5511210043331e+25"},
                                           FactorialToolCase{"170", kBlack, "7.257415615308e+306"},
                                           FactorialToolCase{"171", kBlue, ""},
                                           FactorialToolCase{"170.5", kBlue, ""},
                                           FactorialToolCase{"99999999999999", kBlue, ""},
                                           FactorialToolCase{"1e400", kBlue, ""},
                                           FactorialToolCase{"1.5", kBlack, "-0.375"},
                                           FactorialToolCase{"-2", kBlack, "-2"},
                                           FactorialToolCase{"-1e400", kBlack, "-inf"}));

// Exponent Law

class ExponentLawTable : public ::testing::TestWithParam<TwoTextCase> {};

TEST_P(ExponentLawTable, ResultText) {
  EXPECT_EQ(calc::exponentLawResult(GetParam().a, GetParam().b), GetParam().expected);
}

// Powers worked by hand; the special points are the C library's pow.
INSTANTIATE_TEST_SUITE_P(
    Combinatorics, ExponentLawTable,
    ::testing::Values(TwoTextCase{"2", "10", "1024"}, TwoTextCase{"4", "0.5", "2"},
                      TwoTextCase{"", "3", "0"}, TwoTextCase{"2", "", "1"},
                      TwoTextCase{"", "", "1"}, TwoTextCase{"2", "-1", "0.5"},
                      TwoTextCase{"-2", "3", "-8"}, TwoTextCase{"1.5", "2", "2.25"},
                      TwoTextCase{"10", "400", "inf"}, TwoTextCase{"10", "-400", "0"},
                      TwoTextCase{"0", "-1", "inf"}, TwoTextCase{"-8", "0.5", "nan"},
                      TwoTextCase{"1e400", "0", "1"}, TwoTextCase{"2", "1e400", "inf"}));

}  // namespace
