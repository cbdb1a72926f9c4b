#include "calculators/intervals.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ConfidenceLevelPick, RowsGiveTheirFixedTexts) {
  EXPECT_EQ(calc::kConfidenceLevelRows[calc::kMarginStartRow], "95%");
  EXPECT_EQ(calc::kConfidenceLevelRows[calc::kIntervalStartRow], "95%");
  EXPECT_EQ(calc::kConfidenceLevelRows[calc::kHypothesisStartRow], "90%");

  // The texts are literals: 2.57 for 99% and 1.64 for 90%, not the rounded quantiles.
  struct Case {
    int row;
    const char* twoSided;
    const char* oneSided;
  };
  const Case cases[] = {
      {0, "2.57", "2.32"}, {1, "1.96", "1.64"}, {2, "1.64", "1.28"}, {3, "1.28", "0.84"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    auto two = calc::levelPick(c.row);
    EXPECT_TRUE(two.writes);
    EXPECT_FALSE(two.focus);
    EXPECT_EQ(two.text, c.twoSided) << c.row;
    EXPECT_EQ(calc::levelPick(c.row, false).text, c.oneSided) << c.row;
  }
}

TEST(ConfidenceLevelPick, OtherEmptiesAndFocusesNoRowWritesNothing) {
  for (bool twoSided : {true, false}) {
    SCOPED_TRACE(twoSided);
    auto other = calc::levelPick(calc::kOtherLevelRow, twoSided);
    EXPECT_TRUE(other.writes);
    EXPECT_TRUE(other.focus);
    EXPECT_EQ(other.text, "");
  }
  for (int row : {-1, 5}) {
    SCOPED_TRACE(row);
    auto none = calc::levelPick(row);
    EXPECT_FALSE(none.writes) << row;
    EXPECT_FALSE(none.focus) << row;
  }
}

// Percentages checked with Python floats: 100·z/(2·√n).
TEST(MarginOfError, PercentWithOneToThreeDecimals) {
  struct Case {
    const char *n, *z, *d;
  };
  const Case cases[] = {
      {"1000", "1.96", "3.099%"},                              // 3.0990321...
      {"400", "1.96", "4.9%"},    {"900", "1.28", "2.133%"},   // 2.1333...
      {"2500", "1.28", "1.28%"},  {"1000", "2.57", "4.064%"},  // 4.0635267...
      {"100", "2", "10.0%"},      {"100", "", "0.0%"},         // "Other" just picked
      {"", "1.96", "inf%"},                                    // n = 0 is not guarded
      {"0", "0", "nan%"},         {"-4", "1.96", "nan%"},      // root of a negative n
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(calc::marginOfError(c.n, c.z), c.d) << c.n << " " << c.z;
  }
}

TEST(ConfidenceInterval, ValueAndPercentBounds) {
  // Both boxes filled: each type must read only its own fields.
  calc::IntervalInputs in{"25", "10", "50", "1.96", "100", "0.4"};
  auto value = calc::confidenceInterval(0, in);
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(value->lower, "46.080");
  EXPECT_EQ(value->upper, "53.920");
  auto percent = calc::confidenceInterval(1, in);
  ASSERT_TRUE(percent.has_value());
  EXPECT_EQ(percent->lower, "0.304");  // 0.30398000...
  EXPECT_EQ(percent->upper, "0.496");  // 0.49601999...

  EXPECT_FALSE(calc::confidenceInterval(-1, in).has_value());
  EXPECT_FALSE(calc::confidenceInterval(2, in).has_value());
}

TEST(ConfidenceInterval, EdgeInputs) {
  struct Case {
    int row;
    calc::IntervalInputs in;
    const char *lower, *upper;
  };
  const Case cases[] = {
      {0, {"25", "10", "50", "", "", ""}, "50.000", "50.000"},   // z = 0: both bounds ȳ
      {1, {"", "", "", "", "100", "0.4"}, "0.400", "0.400"},     // z = 0: both bounds p
      {0, {"", "10", "50", "1.96", "", ""}, "-inf", "inf"},      // n = 0
      {0, {"", "", "", "", "", ""}, "nan", "nan"},               // 0/0
      {1, {"", "", "", "1.96", "", "0.4"}, "-inf", "inf"},       // n' = 0
      {1, {"", "", "", "1.96", "100", "1.5"}, "nan", "nan"},     // p outside [0, 1]
      {0, {"4", "1", "-3", "2", "", ""}, "-4.000", "-2.000"},    // negative bounds keep their sign
      {0, {"1", "0.0001", "0", "2", "", ""}, "0.000", "0.000"},  // -0.0002 rounds to an unsigned 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " n " << c.in.n << " z " << c.in.z);
    auto b = calc::confidenceInterval(c.row, c.in);
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->lower, c.lower) << c.in.n << "|" << c.in.z;
    EXPECT_EQ(b->upper, c.upper) << c.in.n << "|" << c.in.z;
  }
}

// From the digits as typed, rounded once to the places shown, with no overflow or underflow
// part-way; checked with Python's fractions and whole square roots.
TEST(ConfidenceInterval, TrueBoundsAtTheTypedDigits) {
  const std::string bound = "257" + std::string(305, '0') + ".000";  // 2.57e307
  struct Case {
    int row;
    calc::IntervalInputs in;
    std::string lower, upper;
  };
  const Case cases[] = {
      // z·σ past the largest double (today ∓inf); the bounds are ∓2.57 · 10^307.
      {0, {"100", "1e308", "0", "2.57", "", ""}, "-" + bound, bound},
      {0, {"25", "10", "50", "-1.96", "", ""}, "53.920", "46.080"},  // a negative z swaps them
      {0, {"1", "0", "1.0005", "1.96", "", ""}, "1.001", "1.001"},   // not its double's 1.000
      // √(0.001² · 0.25) is 0.0005 exactly: 0.4995 and 0.5005 round away from 0.5.
      {1, {"", "", "", "0.001", "1", "0.5"}, "0.500", "0.501"},
      // 1.96 · √(0.25 / 1e-320) is 9.8 · 10^159.
      {1,
       {"", "", "", "1.96", "1e-320", "0.5"},
       "-97" + std::string(158, '9') + ".500",
       "98" + std::string(158, '0') + ".500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " n " << c.in.n << " z " << c.in.z);
    auto b = calc::confidenceInterval(c.row, c.in);
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->lower, c.lower);
    EXPECT_EQ(b->upper, c.upper);
  }
}

TEST(MarginOfError, TinyNAtTheTypedDigits) {
  // 50 · 2 / √(1e-320) is 10^162 exactly; from the double of 1e-320 it is 1.0000056e162.
  EXPECT_EQ(calc::marginOfError("1e-320", "2"), "1" + std::string(162, '0') + ".0%");
  EXPECT_EQ(calc::marginOfError("1e-320", "-2"), "-1" + std::string(162, '0') + ".0%");
  EXPECT_EQ(calc::marginOfError("1e-300", "1e300"), "inf%");  // past the largest double
  EXPECT_EQ(calc::marginOfError("1", "7e-5"), "0.004%");      // 0.0035; 0.0034999... from doubles
}

TEST(ProportionText, SinglePrecisionQuotient) {
  struct Case {
    const char *k, *n, *p;
  };
  const Case cases[] = {
      {"40", "100", "0.4"},
      {"1", "3", "0.3333333"},  // the single 1/3, not 0.333333333333333
      {"2", "3", "0.6666667"},
      {"1", "0", "inf"},
      {"-1", "0", "-inf"},
      {"", "", "nan"},
      {"1e39", "1e39", "nan"},  // both beyond the single range: inf/inf
      {"1", "1e39", "0"},
      {"16777217", "1", "1.677722e+07"},  // k itself is rounded to a single
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.k);
    EXPECT_EQ(calc::proportionText(c.k, c.n), c.p) << c.k << "/" << c.n;
  }
}

TEST(IntervalType, PictureAndEnabledBoxes) {
  auto v = calc::intervalTypeForm(0);
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(v->picture, "confidenceintervalgraphic");
  EXPECT_TRUE(v->valueEnabled);
  EXPECT_FALSE(v->percentEnabled);
  auto p = calc::intervalTypeForm(1);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->picture, "confidenceintervalpgraphic");
  EXPECT_FALSE(p->valueEnabled);
  EXPECT_TRUE(p->percentEnabled);
  EXPECT_FALSE(calc::intervalTypeForm(-1).has_value());
}

}  // namespace
