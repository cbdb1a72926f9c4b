#include "calculators/counting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "exact_reference.h"
#include "numbers/numbertext.h"

namespace {

// Orderings n! / (n1! ... nr!), checked by hand: 4!/(2!1!1!) = 12; fractional and negative
// values follow the factorial routine's stepping (2.5 -> -0.9375, 1.5 -> -0.375).
TEST(CountingPermutations, TotalsAndOrderings) {
  struct Case {
    std::vector<std::string> values;
    const char* total;
    const char* orderings;
  };
  const Case cases[] = {
      {{"2", "1", "1"}, "4", "12"},
      {{"3", ""}, "3", "1"},
      {{"5"}, "5", "1"},
      {{"3", "2", "2"}, "7", "210"},  // 5040 / 24
      {{"abc", "2"}, "2", "1"},       // non-numeric counts as 0, factor 1
      {{}, "0", "1"},
      {{"1.5", "1"}, "2.5", "2.5"},                // -0.9375 / -0.375
      {{"5", "-3"}, "2", "-0.00555555555555556"},  // 2 / (120 * -3)
      // Past a total of 170 the factorials overflow; the true counts (exact integers, Python):
      // C(180, 90), C(200, 100), C(171, 1), C(181, 10).
      {{"90", "90"}, "180", "9.10122486728323e+52"},
      {{"100", "100"}, "200", "9.05485146561033e+58"},
      {{"170", "1"}, "171", "171"},
      {{"10", "171"}, "181", "8.07437399580218e+15"},  // 8074373995802180
      {{"85", "86"}, "171", "1.81833483199709e+50"},
      {{"1e15", "1"}, "1e+15", "1e+15"},
      {{"600", "600"}, "1200", "inf"},   // above the largest double
      {{"171.5", "1"}, "172.5", "nan"},  // fractions keep the formula
      // A small count beside a huge one is not lost in the huge total: C(10^20 + 5, 5) and
      // C(10^17 + 5, 5) C(5, 2), Python's exact integers.
      {{"5", "1e20"}, "1e+20", "8.33333333333333e+97"},
      {{"1e20", "5"}, "1e+20", "8.33333333333333e+97"},
      {{"3", "2", "1e17"}, "1e+17", "8.33333333333333e+83"},
      {{"1", "1e300"}, "1e+300", "1e+300"},
      {{"2", "2", "200"}, "204", "420352506"},
      // A multiplicity past every double ("1e400") is a count too: one kind alone has one
      // ordering, beside any other object infinitely many.
      {{"1e400"}, "inf", "1"},
      {{"1e400", "0"}, "inf", "1"},
      {{"1", "1e400"}, "inf", "inf"},
      {{"1e400", "-1e400"}, "nan", "nan"},
      // The total of the typed counts, exactly (9.00719925474099e+15 from the doubles' sum), and
      // the true count (N+1)(N+2)...(N+10) beside it (Python's exact integers).
      {{"9007199254740992", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1"},
       "9.007199254741e+15",
       "3.51477640198689e+159"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.values.size() << " rows, total " << c.total);
    const calc::CountingResult r = calc::countingPermutations(c.values);
    EXPECT_EQ(r.total, c.total);
    EXPECT_EQ(r.orderings, c.orderings);
  }
}

// The last total whose factorials all stay finite shows the exact count, C(170, 85) rounded
// (the routine's stepped factorials give 9.14484184513157e+49).
TEST(CountingPermutations, LastTotalWithFiniteFactorialsIsExact) {
  const std::vector<std::string> values{"85", "85"};
  EXPECT_EQ(calc::countingPermutations(values).orderings, "9.14484184513156e+49");
}

// Against exact whole numbers: random lists of 1 to 8 whole multiplicities, totals up to 170
// and past it, each count the double nearest the exact n! / (n1! ... nr!).
TEST(CountingPermutations, EveryCountIsTheExactCountRounded) {
  using namespace exact_reference;
  auto factorial = [](int n) {
    Integer f = 1;
    for (int i = 2; i <= n; ++i) f *= i;
    return f;
  };
  std::mt19937_64 rng(1102);
  for (int i = 0; i < 600; ++i) {
    const int rows = 1 + static_cast<int>(rng() % 8);
    const int most = i % 2 == 0 ? 170 / rows : 400 / rows;
    std::vector<std::string> texts;
    int total = 0;
    Integer denominator = 1;
    for (int r = 0; r < rows; ++r) {
      const int m = static_cast<int>(rng() % (most + 1));
      texts.push_back(std::to_string(m));
      total += m;
      denominator *= factorial(m);
    }
    SCOPED_TRACE(testing::Message() << "total " << total << ", first " << texts.front());
    const double want = nearestDouble(Integer(factorial(total) / denominator));
    EXPECT_EQ(calc::countingPermutations(texts).orderings, numbers::str(want));
  }
}

// 52 cards in four suits: 52! / (13!)^4, known value 53644737765488792839237440000 (5.36e28);
// the stepped factorials agree to the 15 digits shown.
TEST(CountingPermutations, FourSuitsOfThirteen) {
  const std::vector<std::string> suits{"13", "13", "13", "13"};
  const calc::CountingResult r = calc::countingPermutations(suits);
  EXPECT_EQ(r.total, "52");
  EXPECT_EQ(r.orderings, "5.36447377654888e+28");
}

// Huge multiplicities must return at once (the factorial stops once the product is infinite,
// the true count once it is past every double).
TEST(CountingPermutations, HugeValuesReturn) {
  const std::vector<std::string> values{"1e15", "1e300", "1e400", "9007199254740993"};
  const calc::CountingResult r = calc::countingPermutations(values);
  EXPECT_EQ(r.total, "inf");
  EXPECT_EQ(r.orderings, "inf");
}

// Every pair and triple of whole multiplicities from a spread of sizes, against log-gamma: never
// "nan"; infinite exactly where the count is past the largest double, otherwise close to the
// log-gamma value.
TEST(CountingPermutations, WholeMultiplicitiesAreNeverNotANumber) {
  const double sizes[] = {0, 1, 2, 5, 85, 169, 170, 171, 300, 515, 1000, 1e6, 1e15, 1e300};
  const double largest = std::log(std::numeric_limits<double>::max());
  auto check = [&](const std::vector<double>& counts) {
    std::vector<std::string> texts;
    double logCount = 0, total = 0;
    for (const double m : counts) {
      texts.push_back(numbers::str(m));
      logCount -= std::lgamma(m + 1);
      total += m;
    }
    logCount += std::lgamma(total + 1);
    // (std::stod reads "inf" and "nan"; the tools' lenient reading does not.)
    const double got = std::stod(calc::countingPermutations(texts).orderings);
    SCOPED_TRACE(testing::Message() << texts.front() << ", " << texts[1] << " ... " << got);
    ASSERT_FALSE(std::isnan(got));
    if (logCount > largest + 1e-6) {
      EXPECT_TRUE(std::isinf(got));
    } else if (logCount < largest - 1e-6 && total < 1e14) {
      // (Beyond 1e14 log-gamma's own rounding is past this tolerance.)
      EXPECT_NEAR(std::log(got), logCount, 1e-9 * std::max(1.0, logCount));
    }
  };
  for (const double a : sizes)
    for (const double b : sizes) {
      check({a, b});
      for (const double c : {1.0, 3.0, 200.0}) check({a, b, c});
    }
}

TEST(CountingRows, LimitOfHundredAndNLabels) {
  const calc::RowCreation hundred = calc::createCountingRows("100");
  ASSERT_EQ(hundred.labels.size(), 100u);
  EXPECT_EQ(hundred.labels.front(), "n1 =");
  EXPECT_EQ(hundred.labels.back(), "n100 =");
  for (const char* refused : {"100.5", "101"}) {
    SCOPED_TRACE(refused);
    const calc::RowCreation r = calc::createCountingRows(refused);
    EXPECT_EQ(r.message, "You cannot create more than 100 rows") << refused;
    EXPECT_TRUE(r.labels.empty()) << refused;
  }
}

}  // namespace
