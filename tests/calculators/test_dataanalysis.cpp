#include "calculators/dataanalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "numbers/numbertext.h"

namespace {

using calc::analyseData;
using calc::DataAnalysisInput;
using calc::DataAnalysisResult;
using Texts = std::vector<std::string>;

DataAnalysisResult run(const Texts& xi, int selected = 0, bool compare = false,
                       std::string_view c = "") {
  return analyseData(DataAnalysisInput{xi, selected, compare, std::string(c)});
}

struct Results {
  const char *points, *sum, *avg, *sum2, *avg2, *devSum, *dev2Sum, *sd, *var, *sx;
};

void expectResults(const DataAnalysisResult& r, const Results& e, const std::string& name) {
  EXPECT_EQ(r.datapoints, e.points) << name;
  EXPECT_EQ(r.xisumfield, e.sum) << name;
  EXPECT_EQ(r.averagefield, e.avg) << name;
  EXPECT_EQ(r.xi2sumfield, e.sum2) << name;
  EXPECT_EQ(r.averagefieldx2, e.avg2) << name;
  EXPECT_EQ(r.sumsum, e.devSum) << name;
  EXPECT_EQ(r.sumsum2, e.dev2Sum) << name;
  EXPECT_EQ(r.standarddev, e.sd) << name;
  EXPECT_EQ(r.variance, e.var) << name;
  EXPECT_EQ(r.sxdisplay, e.sx) << name;
}

// Values worked by hand (sample variance with n - 1).
TEST(DataAnalysis, TenResults) {
  const struct {
    const char* name;
    Texts xi;
    Results expected;
  } cases[] = {
      {"one to five",
       {"1", "2", "3", "4", "5"},
       {"5", "15.000", "3.000", "55.000", "11.000", "0.000", "10.000", "1.581", "2.500", "1.581"}},
      // An empty Xi is a data point of value 0.
      {"empty third row",
       {"3", "6", ""},
       {"3", "9.000", "3.000", "45.000", "15.000", "0.000", "18.000", "3.000", "9.000", "3.000"}},
      {"non-numeric and negative",
       {"-2", "abc", "2"},
       {"3", "0.000", "0.000", "8.000", "2.667", "0.000", "8.000", "2.000", "4.000", "2.000"}},
      // One row: n - 1 = 0 divides unguarded.
      {"one row",
       {"5"},
       {"1", "5.000", "5.000", "25.000", "25.000", "0.000", "0.000", "nan", "nan", "nan"}},
      {"one empty row",
       {""},
       {"1", "0.000", "0.000", "0.000", "0.000", "0.000", "0.000", "nan", "nan", "nan"}},
      // Values below the normal range.
      {"one value below the normal range",
       {"1e-309"},
       {"1", "0.000", "0.000", "0.000", "0.000", "0.000", "0.000", "nan", "nan", "nan"}},
      {"the smallest double",
       {"4.9e-324"},
       {"1", "0.000", "0.000", "0.000", "0.000", "0.000", "0.000", "nan", "nan", "nan"}},
      {"0 and a subnormal",
       {"0", "1e-309"},
       {"2", "0.000", "0.000", "0.000", "0.000", "0.000", "0.000", "0.000", "0.000", "0.000"}},
  };
  for (const auto& c : cases) expectResults(run(c.xi), c.expected, c.name);
}

TEST(DataAnalysis, DeviationColumnsForEveryRow) {
  const DataAnalysisResult r = run({"1", "2", "3", "4", "5"});
  EXPECT_EQ(r.deviation, (Texts{"-2.000", "-1.000", "0.000", "1.000", "2.000"}));
  EXPECT_EQ(r.deviationSquared, (Texts{"4.000", "1.000", "0.000", "1.000", "4.000"}));
  EXPECT_TRUE(r.percentError.empty());
  EXPECT_TRUE(r.percentEfficiency.empty());
}

// Only the edited (selected) row gets its Xi² text; no selection writes none.
TEST(DataAnalysis, SquareOfTheSelectedRowOnly) {
  const Texts xi{"1", "2", "3", "4", "1.01"};
  const char* squares[] = {"1.000", "4.000", "9.000", "16.000", "1.020"};
  for (int row = 0; row < 5; ++row) EXPECT_EQ(run(xi, row).selectedSquare, squares[row]) << row;
  for (int none : {-1, 5, 100}) {
    SCOPED_TRACE(none);
    const DataAnalysisResult r = run(xi, none);
    EXPECT_FALSE(r.selectedSquare.has_value()) << none;
    EXPECT_EQ(r.datapoints, "5") << none;  // the rest is computed all the same
  }
}

TEST(DataAnalysis, PercentColumnsWhileCompareChecked) {
  const Texts xi{"1", "2", "3", "4", "5"};
  const DataAnalysisResult r = run(xi, 0, true, "4");
  // (5 - 4) / 4 * 100 = 25, 5 / 4 * 100 = 125; (2 - 4) / 4 * 100 = -50, 2 / 4 * 100 = 50.
  EXPECT_EQ(r.percentError, (Texts{"-75.000%", "-50.000%", "-25.000%", "0.000%", "25.000%"}));
  EXPECT_EQ(r.percentEfficiency, (Texts{"25.000%", "50.000%", "75.000%", "100.000%", "125.000%"}));
  // Unchecked: a compare value is ignored and the columns are left alone.
  const DataAnalysisResult off = run(xi, 0, false, "4");
  EXPECT_TRUE(off.percentError.empty());
  EXPECT_TRUE(off.percentEfficiency.empty());
}

// A compare value of 0 (or an empty one) divides by zero unguarded.
TEST(DataAnalysis, ZeroCompareValueGivesNonFinitePercents) {
  for (const char* zero : {"0", ""}) {
    SCOPED_TRACE(zero);
    const DataAnalysisResult r = run({"5", "0", "-2"}, 0, true, zero);
    EXPECT_EQ(r.percentError, (Texts{"inf%", "nan%", "-inf%"})) << zero;
    EXPECT_EQ(r.percentEfficiency, (Texts{"inf%", "nan%", "-inf%"})) << zero;
  }
}

// Sums come from the unrounded values, not from the three-decimal column texts.
TEST(DataAnalysis, SumsFromUnroundedValues) {
  // 1.0002^2 = 1.00040004 is shown as 1.000, but three of them add to 3.0012.
  const DataAnalysisResult squares = run({"1.0002", "1.0002", "1.0002"}, 0);
  EXPECT_EQ(squares.selectedSquare, "1.000");
  EXPECT_EQ(squares.xi2sumfield, "3.001");

  // 0, 0, 1: deviations -1/3, -1/3, 2/3 are shown as -0.333, -0.333, 0.667 (texts adding to
  // 0.001) and their squares as 0.111, 0.111, 0.444 (adding to 0.666); the exact sums are 0 and
  // 2/3, variance 1/3, sd = Sx = 0.57735.
  const DataAnalysisResult thirds = run({"0", "0", "1"}, 2);
  EXPECT_EQ(thirds.deviation, (Texts{"-0.333", "-0.333", "0.667"}));
  EXPECT_EQ(thirds.deviationSquared, (Texts{"0.111", "0.111", "0.444"}));
  expectResults(
      thirds,
      {"3", "1.000", "0.333", "1.000", "0.333", "0.000", "0.667", "0.577", "0.333", "0.577"},
      "thirds");
}

// Equal values: S2/(n-1) - S1^2/(n(n-1)) comes out about -1.8e-15 in doubles for five rows of
// 3.3; that is rounding, so Sx is 0, not "nan".
TEST(DataAnalysis, SxRoundingBelowZeroCountsAsZero) {
  for (const char* v : {"3.3", "2.3", "9.9", "0.7"}) {
    SCOPED_TRACE(v);
    const DataAnalysisResult r = run(Texts(9, v));
    EXPECT_EQ(r.sxdisplay, "0.000") << v;
    EXPECT_EQ(r.standarddev, "0.000") << v;
    EXPECT_EQ(r.variance, "0.000") << v;
  }
}

// Equal values whose sums cancel to a positive remainder: Sx is 0 like the variance beside it.
// Spread data keeps its value (exact sample deviations worked with rational arithmetic).
TEST(DataAnalysis, SxOfEqualValuesIsZero) {
  struct Case {
    Texts xi;
    const char* sx;
  };
  Texts nearConstant(100, "-651894.4757");
  nearConstant.back() = "-651894.4767";
  Texts oneApart(10, "99999.99");
  oneApart.back() = "100000.99";
  const Case cases[] = {
      {Texts(10, "99999.99"), "0.000"},       // was 0.001
      {Texts(100, "-651894.4757"), "0.000"},  // was 0.050
      {Texts(3, "123456789.123"), "0.000"},
      {nearConstant, "0.000"},                                   // 0.0001
      {oneApart, "0.316"},                                       // 0.31622776...
      {{"12345678.125", "12345678.5", "12345679.25"}, "0.573"},  // 0.57282196...
      {{"0.001", "0.002"}, "0.001"},                             // 0.00070710...
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.xi.front() << " x" << c.xi.size());
    const DataAnalysisResult r = run(c.xi);
    EXPECT_EQ(r.sxdisplay, c.sx) << c.xi.front() << " x" << c.xi.size();
    EXPECT_EQ(r.sxdisplay, r.standarddev) << c.xi.front();
  }
}

// A result shown with all its integer digits: right to rounding, and exactly "0.000", "inf" or
// "-inf" where that is the true value.
void expectShows(const std::string& text, double value) {
  if (value == 0.0 || !std::isfinite(value)) {
    EXPECT_EQ(text, numbers::format(value, "-#.000"));
  } else {
    EXPECT_NEAR(numbers::val(text) / value, 1.0, 4e-16 * 8) << text;
  }
}

// Values whose squares or sums leave the double range keep the average and spread they have:
// only a result that is itself past the largest double shows "inf". Equal values give exactly
// their value as average and deviations of 0, not the rounding of S1 / n squared (ten values of
// 1e300 average to 1.0000000000000002e300 as S1 / n, each deviation about 2e284).
TEST(DataAnalysis, ValuesFarFromZeroKeepTheirAverageAndSpread) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double largest = std::numeric_limits<double>::max();
  Texts alternating(100);  // S1² overflows, S2 does not
  for (std::size_t i = 0; i < alternating.size(); ++i) alternating[i] = i % 2 ? "2e152" : "1e152";
  const struct {
    const char* name;
    Texts xi;
    double sum, avg, sum2, deviation, deviationSquared, sd, var, sx;
  } cases[] = {
      {"ten of 1e300", Texts(10, "1e300"), 1e301, 1e300, inf, 0, 0, 0, 0, 0},
      {"ten of 1e308: the sum alone overflows", Texts(10, "1e308"), inf, 1e308, inf, 0, 0, 0, 0, 0},
      {"ten of the largest negative double", Texts(10, "-1.7976931348623157e308"), -inf, -largest,
       inf, 0, 0, 0, 0, 0},
      // Deviations of ±1e308: their squares and the variance (2e616) are past the double
      // range, the standard deviation sqrt(2)·1e308 is not.
      {"-1e308 and 1e308",
       {"-1e308", "1e308"},
       0,
       0,
       inf,
       -1e308,
       inf,
       1.4142135623730951e308,
       inf,
       1.4142135623730951e308},
      // Mean 1.5e152, deviations ±5e151, variance 2.5e305 / 99.
      {"alternating 1e152 and 2e152", alternating, 1.5e154, 1.5e152, 2.5e306, -5e151, 2.5e303,
       5.0251890762960605e151, 2.5252525252525253e303, 5.0251890762960605e151},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DataAnalysisResult r = run(c.xi);
    expectShows(r.xisumfield, c.sum);
    expectShows(r.averagefield, c.avg);
    expectShows(r.xi2sumfield, c.sum2);
    expectShows(r.deviation.front(), c.deviation);
    expectShows(r.deviationSquared.front(), c.deviationSquared);
    expectShows(r.standarddev, c.sd);
    expectShows(r.variance, c.var);
    expectShows(r.sxdisplay, c.sx);
  }
}

// Values below the smallest normal double (the sums were "inf" and the rest "nan"; the texts are
// in the table above): their sums and means to the last place.
TEST(DataAnalysis, ValuesBelowTheNormalRange) {
  EXPECT_EQ(run({"1e-309"}).figures.sum, 1e-309);
  EXPECT_EQ(run({"4.9e-324", "4.9e-324"}).figures.sum, 2 * 4.9e-324);
  // The mean 5e-310 rounded once to a subnormal, and a spread of 1e-309 / √2.
  const calc::DataFigures f = run({"0", "1e-309"}).figures;
  EXPECT_EQ(f.average, 5e-310);
  EXPECT_NEAR(f.deviation, 1e-309 / std::sqrt(2.0), 1e-323);
}

// Lists whose running sums and mean rounded onto a double went wrong: a mean between two
// doubles (deviations -2 and 0 were shown, variance 4), a sum that cancels (Σx was 0), a sum
// past the spacing of its terms. References: the exact values, worked with fractions, rounded
// once.
TEST(DataAnalysis, FiguresTrueToTheLastPlace) {
  const struct {
    const char* name;
    Texts x;
    calc::DataFigures expected;
  } cases[] = {
      {"a mean between two doubles",
       {"10000000000000002", "10000000000000004"},
       {20000000000000008.0, 10000000000000004.0, 2.0000000000000012e+32, 1.0000000000000006e+32,
        0.0, 2.0, 2.0, std::sqrt(2.0), std::sqrt(2.0)}},
      {"a sum that cancels",
       {"1e16", "1", "-1e16"},
       {1.0, 1.0 / 3.0, 2e32, 6.666666666666667e31, 0.0, 2e32, 1e32, 1e16, 1e16}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DataAnalysisResult r = run(c.x);
    const calc::DataFigures& f = r.figures;
    const calc::DataFigures& e = c.expected;
    EXPECT_EQ(f.sum, e.sum);
    EXPECT_EQ(f.average, e.average);
    EXPECT_EQ(f.sum2, e.sum2);
    EXPECT_EQ(f.average2, e.average2);
    EXPECT_EQ(f.deviations, e.deviations);
    EXPECT_EQ(f.squares, e.squares);
    EXPECT_EQ(f.variance, e.variance);
    EXPECT_EQ(f.deviation, e.deviation);
    EXPECT_EQ(f.sx, e.sx);
  }
  // As shown: the pair one spacing apart, and [1e16, 1, -1e16].
  const DataAnalysisResult pair = run({"10000000000000002", "10000000000000004"});
  EXPECT_EQ(pair.deviation, (Texts{"-1.000", "1.000"}));
  EXPECT_EQ(pair.deviationSquared, (Texts{"1.000", "1.000"}));
  EXPECT_EQ(pair.sumsum2, "2.000");
  EXPECT_EQ(pair.variance, "2.000");
  EXPECT_EQ(pair.standarddev, "1.414");
  EXPECT_EQ(pair.sxdisplay, "1.414");
  const DataAnalysisResult cancel = run({"1e16", "1", "-1e16"});
  EXPECT_EQ(cancel.xisumfield, "1.000");
  EXPECT_EQ(cancel.averagefield, "0.333");

  // 715 values of 1e20: their sum is 7.15e22 to the last digit (a running sum of doubles
  // missed its double by 77 units of its last place).
  const DataAnalysisResult many = run(Texts(715, "1e20"));
  EXPECT_EQ(many.figures.sum, 7.15e22);
  EXPECT_EQ(many.xisumfield, "71500000000000000000000.000");
  EXPECT_EQ(many.averagefield, "100000000000000000000.000");
  EXPECT_EQ(many.standarddev, "0.000");

  // 1e300 twice and 1e300 + u: deviations -u/3, -u/3 and 2u/3, so the standard deviation is
  // u / √3 (a mean rounded onto a double made it 22% larger).
  const double u = 1e284;
  const calc::DataFigures f = run({"1e300", "1e300", "1.0000000000000001e300"}).figures;
  EXPECT_DOUBLE_EQ(f.deviation, u / std::sqrt(3.0));
  EXPECT_DOUBLE_EQ(f.sx, u / std::sqrt(3.0));
  EXPECT_DOUBLE_EQ(f.squares, 2.0 * u * u / 3.0);
}

// 46342 rows: n(n-1) = 2147534622 leaves the 32-bit range. Alternating 0 and 2 have mean 1 and
// sample variance n/(n-1) = 1.0000216, so sd and Sx are 1.000; a wrapped product would make
// S1^2/(n(n-1)) negative and Sx about 1.732.
TEST(DataAnalysis, RowCountProductBeyond32Bits) {
  Texts xi(46342);
  for (std::size_t i = 0; i < xi.size(); ++i) xi[i] = i % 2 ? "2" : "0";
  const DataAnalysisResult r = run(xi);
  EXPECT_EQ(r.datapoints, "46342");
  EXPECT_EQ(r.averagefield, "1.000");
  EXPECT_EQ(r.standarddev, "1.000");
  EXPECT_EQ(r.sxdisplay, "1.000");
}

TEST(DataAnalysis, NoRowsAtAllReturns) {
  const DataAnalysisResult r = run({}, 0, true, "2");
  EXPECT_EQ(r.datapoints, "0");
  EXPECT_EQ(r.xisumfield, "0.000");
  EXPECT_EQ(r.averagefield, "nan");
  EXPECT_FALSE(r.selectedSquare.has_value());
  EXPECT_TRUE(r.deviation.empty());
}

// Figures worked in rational arithmetic from the typed digits (square roots to 80 digits): the
// doubles of the texts differ from them in the 17th digit, which squares and spreads bring into
// view.
TEST(DataAnalysis, FiguresFromTheTypedDigits) {
  const DataAnalysisResult money = run({"11955131.48", "92670246.29", "33803870.12"}, 0);
  EXPECT_EQ(money.selectedSquare, "142925168704086.990");
  EXPECT_EQ(money.xi2sumfield, "9873401351243174.569");
  EXPECT_EQ(money.deviationSquared.front(), "1168816003834786.323");
  EXPECT_EQ(money.sumsum2, "3485849127446151.418");
  EXPECT_EQ(money.variance, "1742924563723075.709");
  const DataAnalysisResult whole = run({"1234567891", "2345678901"}, 0);
  EXPECT_EQ(whole.selectedSquare, "1524157877488187881.000");
  EXPECT_EQ(whole.variance, "617283838271610050.000");
  // A lenient text counts at the digits it starts with; 0.1 is a tenth, not its double.
  const DataAnalysisResult lenient = run({"12abc", "0.1"}, 1, true, "0.3");
  EXPECT_EQ(lenient.xisumfield, "12.100");
  EXPECT_EQ(lenient.percentError.back(), "-66.667%");
  // Infinite rows keep their meaning, with the sign the finite rows cannot move.
  const DataAnalysisResult infinite =
      run({"1.7976931348623157e308", "1.7976931348623157e308", "-1e400"});
  EXPECT_EQ(infinite.xisumfield, "-inf");
  EXPECT_EQ(infinite.averagefield, "-inf");
  // The compare box's difference taken exactly: no overflow on the way.
  const DataAnalysisResult far = run({"1.5e308"}, 0, true, "-1.5e308");
  EXPECT_EQ(far.percentError.front(), "-200.000%");
  EXPECT_EQ(far.percentEfficiency.front(), "-100.000%");
}

TEST(DataRows, AtMostTenThousandNumberedRows) {
  const calc::RowCreation three = calc::createDataRows("3");
  EXPECT_EQ(three.labels, (Texts{"1", "2", "3"}));
  EXPECT_TRUE(three.message.empty());
  const calc::RowCreation many = calc::createDataRows("250");
  EXPECT_EQ(many.labels.size(), 250u);
  EXPECT_TRUE(many.message.empty());
  const calc::RowCreation most = calc::createDataRows("10000");
  ASSERT_EQ(most.labels.size(), 10000u);
  EXPECT_EQ(most.labels.back(), "10000");
  for (const char* refused : {"10001", "10000.5", "1e9", "1e400"}) {
    SCOPED_TRACE(refused);
    const calc::RowCreation r = calc::createDataRows(refused);
    EXPECT_EQ(r.message, "You cannot create more than 10000 rows") << refused;
    EXPECT_TRUE(r.labels.empty()) << refused;
  }
  for (const char* none : {"0", "-7", "", "-1e400"}) {
    SCOPED_TRACE(none);
    const calc::RowCreation r = calc::createDataRows(none);
    EXPECT_TRUE(r.message.empty()) << none;
    EXPECT_TRUE(r.labels.empty()) << none;
  }
}

}  // namespace
