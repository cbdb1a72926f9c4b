#include "calculators/hypothesis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <span>
#include <string>

#include "exact_reference.h"
#include "typed_reference.h"

namespace {

TEST(HypothesisTypeForm, ValueAndPercentForms) {
  auto v = calc::hypothesisTypeForm(0);
  EXPECT_TRUE(v.sigmaVisible);
  EXPECT_EQ(v.munot, "= μo");
  EXPECT_EQ(v.hoLabel, "Ho: μo =");
  EXPECT_EQ(v.testRows[0], "Test if H1: μ > μo");
  EXPECT_EQ(v.testRows[2], "Test if H1: μ ≠ μo");
  EXPECT_EQ(v.sigmaLabel, std::optional<std::string_view>("σ:"));
  EXPECT_EQ(v.sampleLabel, "y-avg:");
  EXPECT_EQ(v.picture, "zscoregraphic");

  // Every row but 0 is the proportion form.
  for (int row : {1, -1, 3}) {
    SCOPED_TRACE(row);
    auto p = calc::hypothesisTypeForm(row);
    EXPECT_FALSE(p.sigmaVisible);
    EXPECT_EQ(p.munot, "= po");
    EXPECT_EQ(p.hoLabel, "Ho: po =");
    EXPECT_EQ(p.testRows[0], "Test if H1: p > po");
    EXPECT_EQ(p.testRows[1], "Test if H1: p < po");
    EXPECT_EQ(p.testRows[2], "Test if H1: p ≠ po");
    EXPECT_FALSE(p.sigmaLabel.has_value());  // hypo1 keeps "σ:", only hidden
    EXPECT_EQ(p.sampleLabel, "k:");
    EXPECT_EQ(p.picture, "zscorepercentgraphic");
  }
}

TEST(HypothesisDirection, TextsByTypeAndDirection) {
  struct Case {
    int type, test;
    const char *hypo, *explanation, *zLabel;
  };
  const Case cases[] = {
      {0, 0, "H1: μ > ",
       "To test Ho: μ = μo versus H1: μ > μo at the level of significance, reject Ho if z ≥ zα",
       "Z:"},
      {0, 1, "H1: μ < ",
       "To test Ho: μ = μo versus H1: μ < μo at the level of significance, reject Ho if z ≤ -zα",
       "Z:"},
      {0, 2, "H1: μ ≠ ",
       "To test Ho: μ = μo versus H1: μ ≠ μo at the level of significance, reject Ho if z ≤ "
       "-zα/2 or z ≥ zα/2 ",
       "Z(α/2):"},
      {1, 0, "H1: p > ",
       "To test Ho: p = po versus H1: p > po at the level of significance, reject Ho if z ≥ zα",
       "Z:"},
      {1, 1, "H1: p < ",
       "To test Ho: p = po versus H1: p < po at the level of significance, reject Ho if z ≤ -zα",
       "Z:"},
      {1, 2, "H1: p ≠ ",
       "To test Ho: p = po versus H1: p ≠ po at the level of significance, reject Ho if z ≤ "
       "-zα/2 or z ≥ zα/2 ",
       "Z(α/2):"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    auto t = calc::directionTexts(c.type, c.test);
    ASSERT_TRUE(t.has_value()) << c.type << c.test;
    EXPECT_EQ(t->hypo, c.hypo);
    EXPECT_EQ(t->explanation, c.explanation);
    EXPECT_EQ(t->zLabel, c.zLabel);
  }
  // Unlike the type form, the direction texts write nothing for a type other than 0 or 1.
  for (auto [type, test] : {std::pair{0, -1}, {1, 3}, {-1, 0}, {2, 0}}) {
    SCOPED_TRACE(testing::Message() << "type " << type << " test " << test);
    EXPECT_FALSE(calc::directionTexts(type, test).has_value());
  }
}

TEST(HypothesisLevel, CriticalValueFollowsTheDirection) {
  EXPECT_EQ(calc::hypothesisLevelPick(2, 2).text, "1.64");  // 90%, two-sided
  for (int test : {0, 1, -1}) {
    SCOPED_TRACE(test);
    EXPECT_EQ(calc::hypothesisLevelPick(2, test).text, "1.28") << test;
  }
  EXPECT_EQ(calc::hypothesisLevelPick(0, 0).text, "2.32");
  EXPECT_EQ(calc::hypothesisLevelPick(3, 1).text, "0.84");
  EXPECT_EQ(calc::hypothesisLevelPick(0, 2).text, "2.57");
  auto other = calc::hypothesisLevelPick(4, 0);
  EXPECT_TRUE(other.writes && other.focus && other.text.empty());
  EXPECT_FALSE(calc::hypothesisLevelPick(-1, 2).writes);
}

TEST(HypothesisZ, MeanAndProportion) {
  // 5 / (15 / 6) and (60 − 50) / √25: both exactly 2.
  EXPECT_EQ(calc::zStatistic(0, "100", "105", "36", "15"), 2.0);
  EXPECT_EQ(calc::zStatistic(1, "0.5", "60", "100", "15"), 2.0);
  EXPECT_EQ(calc::zStatistic(1, "0.5", "60", "100", "abc"), 2.0);  // σ not used
  EXPECT_EQ(calc::zStatistic(5, "0.5", "60", "100", ""), 2.0);     // any row but 0
  EXPECT_TRUE(std::isnan(calc::zStatistic(0, "", "", "", "")));    // 0 / (0 / 0)
  EXPECT_EQ(calc::zStatistic(0, "100", "105", "0", "15"), 0.0);    // σ / √0 is infinite
  EXPECT_EQ(calc::zStatistic(1, "0", "5", "100", ""), INFINITY);   // po = 0
}

// k close to n·po: z from the exact product of the typed digits, where the rounded product
// cancels to 7 digits (1.10159656888592e-05) and the product of the doubles leaves the double of
// 0.4346 in view (1.10159664782602e-05).
TEST(HypothesisZ, ProportionKeepsTheTrueDifference) {
  const calc::HypothesisDecision d =
      calc::hypothesisDecision(1, 0, {"0.4346", "146330369", "336701263", "", "1.645"});
  EXPECT_EQ(d.zText, "z = 1.10159659719454e-05");
}

// From the digits as typed, checked with Python's fractions and mpmath at 60 digits: a
// difference of typed numbers that is 0 gives z = 0, and no step overflows or underflows where z
// is a finite double.
TEST(HypothesisZ, TrueValueAtTheTypedDigits) {
  struct Case {
    int type;
    const char *hnought, *yavg, *n, *sigma, *z;
  };
  const Case cases[] = {
      {1, "0.3", "3", "10", "", "z = 0"},  // 7.66e-17 from the doubles of 0.3
      {0, "0.3", "0.1", "4", "1", "z = -0.4"},
      {0, "-1.5e308", "1.5e308", "1", "1e10", "z = 3e+298"},  // ȳ − μo past the doubles
      {0, "0", "1e-310", "1e10", "1e-320", "z = 1e+15"},      // σ / √n below them
      {0, "0", "1e300", "1e-300", "1e300", "z = 1e-150"},     // ȳ · √n below them
      {0, "0", "1e300", "1e300", "1e-300", "z = inf"},        // z itself past them
      {1, "0.00917", "0", "5e-324", "", "z = -2.15114703490914e-163"},
      {1, "1e-300", "1e300", "1e300", "", "z = 1e+300"},  // n·po·(1 − po) nearly 1
      // Texts past every double keep the doubles' meaning.
      {0, "1e400", "1e400", "1", "1", "z = nan"},
      {1, "0.5", "1e400", "10", "", "z = inf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    EXPECT_EQ(calc::hypothesisDecision(c.type, 0, {c.hnought, c.yavg, c.n, c.sigma, "1"}).zText,
              c.z);
  }
}

// Against exact rational arithmetic: whole k and n up to 1e12, po of every size, k near n·po
// (a few spreads off, or as near as a whole k gets) or anywhere; z within one unit of its last
// place of the true value, whose square (k − n·po)^2 / (n·po·(1 − po)) is exact at the typed
// digits.
TEST(HypothesisZ, ProportionWithinOneUnitOfTheLastPlace) {
  using namespace exact_reference;
  using typed_reference::decimalOf;
  std::mt19937_64 rng(1116);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 1500; ++i) {
    const double n = std::floor(std::pow(10.0, 12.0 * unit(rng))) + 1.0;
    const double po = i % 4 == 0 ? std::pow(10.0, -12.0 * unit(rng)) : unit(rng);
    const double spread = std::sqrt(n * po * (1.0 - po));
    const double k = i % 5 == 0 ? std::floor(n * unit(rng))
                                : std::max(0.0, std::round(n * po + (i % 2) * spread * unit(rng)));
    const std::string ks = typed(k), ns = typed(n), ps = typed(po);
    SCOPED_TRACE("po " + ps + " k " + ks + " n " + ns);
    const Rational p = decimalOf(ps), diff = decimalOf(ks) - decimalOf(ns) * p;
    const Rational variance = decimalOf(ns) * p * (1 - p);
    if (diff == 0 || variance == 0) continue;
    const Rational square = diff * diff / variance;
    const double z = calc::zStatistic(1, ps, ks, ns, "");
    EXPECT_EQ(z < 0.0, diff < 0);
    const double size = std::fabs(z);
    const Rational below = exactOf(std::nextafter(size, 0.0)),
                   above = exactOf(std::nextafter(size, HUGE_VAL));
    EXPECT_TRUE(below * below < square && square < above * above) << typed(z);
  }
}

// Inputs that make z exactly the number typed as ȳ: μo 0, σ 1, n 1.
calc::HypothesisInputs withZ(const char* z, const char* zc) { return {"0", z, "1", "1", zc}; }

TEST(HypothesisDecision, RejectsAtTheCriticalValueWithoutABand) {
  struct Case {
    int test;
    const char *z, *zc;
    bool rejected;
  };
  const Case cases[] = {
      {0, "1.6", "1.64", false},                                // no band below zc
      {0, "1.5", "1.64", false},   {0, "1.64", "1.64", true},   // equality rejects
      {0, "1.7", "1.64", true},    {0, "-0.05", "", false},     // "Other" left empty: zc = 0
      {0, "0", "", true},          {1, "-1.6", "1.64", false},  // no band above −zc
      {1, "-1.64", "1.64", true},  {1, "-1.7", "1.64", true},  {1, "1.6", "1.64", false},
      {2, "1.5", "1.96", false},   {2, "-1.5", "1.96", false}, {2, "1.96", "1.96", true},
      {2, "-1.96", "1.96", true},  {2, "2", "1.96", true},     {2, "-2", "1.96", true},
      {0, "2", "1e400", false},  // an infinite critical value is compared like any other
      {1, "-1e300", "1.64", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.test);
    auto d = calc::hypothesisDecision(0, c.test, withZ(c.z, c.zc));
    ASSERT_TRUE(d.verdict.has_value());
    const std::string ending =
        c.rejected ? " and thus Ho is rejected" : " and thus Ho is NOT rejected";
    EXPECT_TRUE(d.verdict->ends_with(ending))
        << c.test << " z=" << c.z << " zc=" << c.zc << ": " << *d.verdict;
  }
}

// A press of "Check if Ho is rejected": type and direction rows, the fields, and what it writes.
struct DecisionCase {
  int type, test;
  calc::HypothesisInputs in;
  const char *z, *verdict;
};

void expectDecisions(std::span<const DecisionCase> cases) {
  for (const DecisionCase& c : cases) {
    SCOPED_TRACE(c.verdict);
    auto d = calc::hypothesisDecision(c.type, c.test, c.in);
    EXPECT_EQ(d.zText, c.z);
    EXPECT_EQ(d.verdict, std::optional<std::string>(c.verdict));
  }
}

TEST(HypothesisDecision, VerdictTexts) {
  const DecisionCase cases[] = {
      {0,
       0,
       {"100", "105", "36", "15", "1.28"},
       "z = 2",
       " z ≥ zα :  2.0 ≥ 1.28 and thus Ho is rejected"},
      {0,
       1,
       {"100", "105", "36", "15", "1.28"},
       "z = 2",
       " z ≥ -zα :  2.0 ≥ -1.28 and thus Ho is NOT rejected"},
      {0, 0, withZ("1.5", "1.64"), "z = 1.5", " z ≤ zα :  1.5 ≤ 1.64 and thus Ho is NOT rejected"},
      {0, 1, withZ("-2.3456", "2.32"), "z = -2.3456",
       " z ≤ -zα :  -2.346 ≤ -2.32 and thus Ho is rejected"},
      {1,
       2,
       {"0.5", "60", "100", "", "1.96"},
       "z = 2",
       "If z ≤ -zα/2 or z ≥ -zα/2:  2.0 ≤ -1.96 or 2.0 ≥ 1.96 and thus Ho is rejected"},
      {0, 2, withZ("-1.5", "1.96"), "z = -1.5",
       "If z ≥ -zα/2 or z ≤ -zα/2:  -1.5 ≥ -1.96 or -1.5 ≤ 1.96 and thus Ho is NOT rejected"},
      {0, 0, withZ("0.00001", ""), "z = 1e-05", " z ≥ zα :  0.0 ≥ 0.0 and thus Ho is rejected"},
  };
  expectDecisions(cases);
}

TEST(HypothesisDecision, NoVerdictWithoutASample) {
  struct Case {
    int type;
    calc::HypothesisInputs in;
    const char* z;
  };
  const Case cases[] = {
      {0, {"", "", "", "", ""}, "z = nan"},                        // every field empty
      {0, {"100", "105", "0", "15", "1.28"}, "z = 0"},             // n = 0 gives a finite z
      {0, {"100", "105", "0", "0", "1.28"}, "z = nan"},            // and σ = 0 no number
      {0, {"100", "105", "-4", "15", "1.28"}, "z = nan"},          // negative n
      {1, {"2", "0", "-10", "", "1.28"}, "z = 4.47213595499958"},  // negative n, finite z
      {1, {"0.5", "5", "0", "", "1.28"}, "z = inf"},               // n = 0 in the proportion
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.z);
    for (int test : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << c.z << " test " << test);
      auto d = calc::hypothesisDecision(c.type, test, c.in);
      EXPECT_EQ(d.zText, c.z);
      EXPECT_EQ(d.verdict, std::optional<std::string>(""));
    }
  }
}

// With a sample, an infinite z is decided by the comparisons like any other value, and a z that
// is not a number passes none of them: the not-rejected text of the direction.
TEST(HypothesisDecision, InfiniteAndNotANumberZGetTheirVerdict) {
  const DecisionCase cases[] = {
      // σ = 0: ȳ 5 over μo 0 is infinitely many standard errors away.
      {0,
       0,
       {"0", "5", "1", "0", "1.28"},
       "z = inf",
       " z ≥ zα :  inf ≥ 1.28 and thus Ho is rejected"},
      {0,
       1,
       {"0", "5", "1", "0", "1.28"},
       "z = inf",
       " z ≥ -zα :  inf ≥ -1.28 and thus Ho is NOT rejected"},
      {0,
       2,
       {"0", "5", "1", "0", "1.64"},
       "z = inf",
       "If z ≤ -zα/2 or z ≥ -zα/2:  inf ≤ -1.64 or inf ≥ 1.64 and thus Ho is rejected"},
      {0,
       1,
       {"0", "-5", "1", "0", "1.28"},
       "z = -inf",
       " z ≤ -zα :  -inf ≤ -1.28 and thus Ho is rejected"},
      {0,
       0,
       {"0", "-5", "1", "0", "1.28"},
       "z = -inf",
       " z ≤ zα :  -inf ≤ 1.28 and thus Ho is NOT rejected"},
      {1,
       0,
       {"0", "5", "100", "", "1.28"},
       "z = inf",  // po = 0
       " z ≥ zα :  inf ≥ 1.28 and thus Ho is rejected"},
      // ȳ = μo with σ = 0, and po above 1: no number.
      {0,
       0,
       {"100", "100", "4", "0", "1.28"},
       "z = nan",
       " z ≤ zα :  nan ≤ 1.28 and thus Ho is NOT rejected"},
      {0,
       1,
       {"100", "100", "4", "0", "1.28"},
       "z = nan",
       " z ≥ -zα :  nan ≥ -1.28 and thus Ho is NOT rejected"},
      {1,
       2,
       {"2", "5", "10", "", "1.64"},
       "z = nan",
       "If z ≥ -zα/2 or z ≤ -zα/2:  nan ≥ -1.64 or nan ≤ 1.64 and thus Ho is NOT rejected"},
  };
  expectDecisions(cases);
}

// A number of the verdict with more whole digits than a double holds is written in exponent
// form: ȳ 1.5e300 would otherwise put 301 digits, twice, between the verdict's words.
TEST(HypothesisDecision, LongNumbersOfTheVerdictInExponentForm) {
  const DecisionCase cases[] = {
      {0, 2, withZ("1.5e300", "1.64"), "z = 1.5e+300",
       "If z ≤ -zα/2 or z ≥ -zα/2:  1.5e+300 ≤ -1.64 or 1.5e+300 ≥ 1.64 and thus Ho is rejected"},
      {0, 0, withZ("999999999999999", "1.28"), "z = 999999999999999",
       " z ≥ zα :  999999999999999.0 ≥ 1.28 and thus Ho is rejected"},
      {0, 0, withZ("1e15", "1.28"), "z = 1e+15", " z ≥ zα :  1e+15 ≥ 1.28 and thus Ho is rejected"},
      {0, 1, withZ("-2.5e20", "1.28"), "z = -2.5e+20",
       " z ≤ -zα :  -2.5e+20 ≤ -1.28 and thus Ho is rejected"},
      {0, 0, withZ("1", "1e300"), "z = 1", " z ≤ zα :  1.0 ≤ 1e+300 and thus Ho is NOT rejected"},
      {0, 1, withZ("1", "1e300"), "z = 1", " z ≥ -zα :  1.0 ≥ -1e+300 and thus Ho is NOT rejected"},
  };
  expectDecisions(cases);
}

TEST(HypothesisDecision, NoDirectionLeavesTheVerdictAlone) {
  for (int test : {-1, 3}) {
    SCOPED_TRACE(test);
    auto d = calc::hypothesisDecision(0, test, {"100", "105", "36", "15", "1.28"});
    EXPECT_EQ(d.zText, "z = 2");
    EXPECT_FALSE(d.verdict.has_value());
    // Not even emptied when there is nothing to decide.
    EXPECT_FALSE(calc::hypothesisDecision(0, test, {}).verdict.has_value());
  }
}

}  // namespace
