#include "calculators/expected.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numbers/numbertext.h"

using facts::kBlack;
using facts::kRed;
using facts::Rgb;

namespace {

using calc::ExpectedRow;

struct Case {
  const char* name;
  std::vector<ExpectedRow> rows;
  const char *e, *e2, *sd, *var, *sum;
};

// Values worked by hand: E = sum x p, E2 = sum x^2 p, sd = sqrt(E2 - E^2), var = sd^2.
TEST(ExpectedValues, ResultsFromTheRows) {
  const std::vector<Case> cases = {
      {"two halves", {{"1", "0.5"}, {"2", "0.5"}}, "1.500", "2.500", "0.500", "0.250", "1.000"},
      {"one certain value", {{"5", "1"}}, "5.000", "25.000", "0.000", "0.000", "1.000"},
      {"no rows", {}, "0.000", "0.000", "0.000", "0.000", "0.000"},
      {"die",
       {{"1", "0.25"}, {"2", "0.25"}, {"3", "0.25"}, {"4", "0.25"}},
       "2.500",
       "7.500",
       "1.118",
       "1.250",
       "1.000"},
      // A value without probability adds nothing; a probability alone adds to the sum only.
      {"half-empty rows",
       {{"1", "0.5"}, {"9", ""}, {"", "0.3"}, {"3", "0.2"}},
       "1.100",
       "2.300",
       "1.044",
       "1.090",
       "1.000"},
      {"non-numeric cells",
       {{"x", "0.5"}, {"4", "half"}, {"2", "0.5"}},
       "1.000",
       "2.000",
       "1.000",
       "1.000",
       "1.000"},
      {"negative value",
       {{"-3", "0.5"}, {"3", "0.5"}},
       "0.000",
       "9.000",
       "3.000",
       "9.000",
       "1.000"},
      // Inconsistent probabilities give a clearly negative E2 - E^2: not a number.
      {"sum above one", {{"10", "2"}}, "20.000", "200.000", "nan", "nan", "2.000"},
      {"sum barely above one", {{"1", "1.0001"}}, "1.000", "1.000", "nan", "nan", "1.000"},
      {"negative probability", {{"1", "-0.5"}}, "-0.500", "-0.500", "nan", "nan", "-0.500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const calc::ExpectedResult r = calc::expectedValues(c.rows);
    EXPECT_EQ(r.expectation, c.e) << c.name;
    EXPECT_EQ(r.expectationSquared, c.e2) << c.name;
    EXPECT_EQ(r.standardDeviation, c.sd) << c.name;
    EXPECT_EQ(r.variance, c.var) << c.name;
    EXPECT_EQ(r.probabilitySum, c.sum) << c.name;
  }
}

// E2 - E^2 below zero only through rounding counts as 0: five rows (7, 0.2) give
// E = 7.000000000000001 and E2 = 49, a difference of about -1.4e-14 in doubles; a hundred rows
// (7, 0.01) are about ten units of E2's last place below. Both must show 0, not "nan".
TEST(ExpectedValues, RoundingNegativeVarianceCountsAsZero) {
  std::vector<ExpectedRow> five(5, ExpectedRow{"7", "0.2"});
  std::vector<ExpectedRow> hundred(100, ExpectedRow{"7", "0.01"});
  for (const auto* rows : {&five, &hundred}) {
    SCOPED_TRACE(testing::Message() << rows->size() << " rows");
    const calc::ExpectedResult r = calc::expectedValues(*rows);
    EXPECT_EQ(r.expectation, "7.000") << rows->size();
    EXPECT_EQ(r.expectationSquared, "49.000") << rows->size();
    EXPECT_EQ(r.standardDeviation, "0.000") << rows->size();
    EXPECT_EQ(r.variance, "0.000") << rows->size();
    EXPECT_EQ(r.probabilitySum, "1.000") << rows->size();
  }
}

// E^2 overflows while E2 does not: E2 - E^2 is -infinity, an overflow of inconsistent
// probabilities, not rounding: no standard deviation.
TEST(ExpectedValues, OverflowingSquareOfTheMeanIsNoRounding) {
  const std::vector<ExpectedRow> rows = {{"1e100", "1e60"}};
  const calc::ExpectedResult r = calc::expectedValues(rows);
  EXPECT_EQ(r.standardDeviation, "nan");
  EXPECT_EQ(r.variance, "nan");
}

// Values whose squares leave the double range keep their spread (E(X²) itself stays as the
// sums give it): by hand, 1e200 twice has none, and -1e200 and 1e200 at one half each have a
// standard deviation of 1e200, whose square is past every double.
TEST(ExpectedValues, ValuesPastTheSquareRangeKeepTheirSpread) {
  const std::vector<Case> cases = {
      {"1e200 twice",
       {{"1e200", "0.5"}, {"1e200", "0.5"}},
       nullptr,
       "inf",
       "0.000",
       "0.000",
       "1.000"},
      {"1e200 either side of 0",
       {{"-1e200", "0.5"}, {"1e200", "0.5"}},
       "0.000",
       "inf",
       nullptr,
       "inf",
       "1.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const calc::ExpectedResult r = calc::expectedValues(c.rows);
    if (c.e) {
      EXPECT_EQ(r.expectation, c.e);
    }
    EXPECT_EQ(r.expectationSquared, c.e2);
    if (c.sd) {
      EXPECT_EQ(r.standardDeviation, c.sd);
    }
    EXPECT_EQ(r.variance, c.var);
    EXPECT_EQ(r.probabilitySum, c.sum);
  }
  const calc::ExpectedResult wide =
      calc::expectedValues(std::vector<ExpectedRow>{{"-1e200", "0.5"}, {"1e200", "0.5"}});
  EXPECT_NEAR(numbers::val(wide.standardDeviation), 1e200, 1e187);
}

// Values far from zero: E(X²) and E(X)² are near 1.5e16 and cancel to nothing or to rounding
// (2.000 and 0.000 before), while the deviations from E(X) keep the spread. References worked
// by hand: deviations -0.125, -0.025, 0.075 weighted 0.25, 0.25, 0.5 give 0.006875 (sd
// 0.0829); 1e8 and 1e8 + 1 at one half each give 0.25 (sd 0.5).
TEST(ExpectedValues, ValuesFarFromZeroKeepTheirSpread) {
  const std::vector<Case> cases = {
      {"three values near 1.2e8",
       {{"123456789.1", "0.25"}, {"123456789.2", "0.25"}, {"123456789.3", "0.5"}},
       "123456789.225",
       nullptr,
       "0.083",
       "0.007",
       "1.000"},
      {"1e8 and one more",
       {{"1e8", "0.5"}, {"100000001", "0.5"}},
       "100000000.500",
       nullptr,
       "0.500",
       "0.250",
       "1.000"},
      {"1e12 and a half more",
       {{"1e12", "0.5"}, {"1000000000000.5", "0.5"}},
       "1000000000000.250",
       nullptr,
       "0.250",
       "0.063",
       "1.000"},
      // E(X) as a double rounds by 0.125 at 1e15, which alone would add 0.0156 to the spread;
      // exact fractions give 2/3 (sd 0.8165). The typed probabilities add to exactly 1, and
      // E(X) is 1e15 + 1.000000000000001.
      {"1e15 and two more at thirds",
       {{"1e15", "0.333333333333333"},
        {"1000000000000001", "0.333333333333333"},
        {"1000000000000002", "0.333333333333334"}},
       "1000000000000001.000",
       nullptr,
       "0.816",
       "0.667",
       "1.000"},
      {"a million equal values",
       {{"1e6", "0.5"}, {"1e6", "0.5"}},
       "1000000.000",
       nullptr,
       "0.000",
       "0.000",
       "1.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const calc::ExpectedResult r = calc::expectedValues(c.rows);
    EXPECT_EQ(r.expectation, c.e);
    EXPECT_EQ(r.standardDeviation, c.sd);
    EXPECT_EQ(r.variance, c.var);
    EXPECT_EQ(r.probabilitySum, c.sum);
  }
  // E(X²) is the sum of the weighted squares to its last place: 1e16 + 1e8 + 0.5.
  const std::vector<ExpectedRow> near1e8{{"1e8", "0.5"}, {"100000001", "0.5"}};
  EXPECT_EQ(calc::expectedValues(near1e8).expectationSquared, "10000000100000000.500");
}

// Figures worked in rational arithmetic from the typed digits; infinite rows keep their meaning
// with the sign no finite row can move.
TEST(ExpectedValues, FiguresFromTheTypedDigits) {
  const std::vector<ExpectedRow> money{
      {"11955131.48", "0.2"}, {"92670246.29", "0.3"}, {"33803870.12", "0.5"}};
  const calc::ExpectedResult r = calc::expectedValues(money);
  EXPECT_EQ(r.expectationSquared, "3176268215520509.435");
  EXPECT_EQ(r.variance, "958420060051583.365");
  EXPECT_EQ(r.probabilitySum, "1.000");
  const std::vector<ExpectedRow> infinite{
      {"1.7976931348623157e308", "1"}, {"1.7976931348623157e308", "1"}, {"-1e400", "1"}};
  EXPECT_EQ(calc::expectedValues(infinite).expectation, "-inf");
}

// The variance shown is the square of the rounded-to-double standard deviation.
TEST(ExpectedValues, VarianceIsSquareOfStandardDeviation) {
  // E = 0.2, E2 = 0.2, E2 - E^2 = 0.16 (sd 0.4); sd*sd rounds to 0.160.
  const std::vector<ExpectedRow> rows{{"1", "0.2"}, {"0", "0.8"}};
  const calc::ExpectedResult r = calc::expectedValues(rows);
  EXPECT_EQ(r.standardDeviation, "0.400");
  EXPECT_EQ(r.variance, "0.160");
}

TEST(ProbabilitySumColour, RedOnlyAboveOne) {
  const struct {
    const char* text;
    Rgb colour;
  } cases[] = {{"1.200", kRed}, {"1.001", kRed},    {"2.000", kRed},   {"1.000", kBlack},
               {"1", kBlack},   {"-0.500", kBlack}, {"0.000", kBlack}, {"", kBlack},
               {"nan", kBlack}, {"inf", kBlack}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(calc::probabilitySumColour(c.text), c.colour) << c.text;
  }
}

TEST(ExpectedRows, LimitOfHundredAndNumberLabels) {
  const calc::RowCreation hundred = calc::createExpectedRows("100");
  ASSERT_EQ(hundred.labels.size(), 100u);
  EXPECT_EQ(hundred.labels.front(), "1");
  EXPECT_EQ(hundred.labels.back(), "100");
  for (const char* refused : {"100.5", "101", "1e400"}) {
    SCOPED_TRACE(refused);
    const calc::RowCreation r = calc::createExpectedRows(refused);
    EXPECT_EQ(r.message, "You cannot create more than 100 rows") << refused;
    EXPECT_TRUE(r.labels.empty()) << refused;
  }
  for (const char* none : {"0", "-3", ""}) {
    SCOPED_TRACE(none);
    const calc::RowCreation r = calc::createExpectedRows(none);
    EXPECT_TRUE(r.message.empty()) << none;
    EXPECT_TRUE(r.labels.empty()) << none;
  }
}

}  // namespace
