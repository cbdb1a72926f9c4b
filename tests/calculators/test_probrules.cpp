#include "calculators/probrules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using calc::RelationTarget;
using Four = std::array<std::string_view, 4>;

// Expected texts worked by hand from the addition rule; the odd inputs (letters, empty fields,
// overflow) follow the lenient reading of a text.
TEST(ProbabilityRelation, UnionOfTheThreeFields) {
  struct Case {
    const char *a, *b, *ab, *u;
  };
  const Case cases[] = {
      {"0.5", "0.25", "0.125", "0.625"},
      {"0.75", "0.5", "", "1.25"},       // above 1: shown, not refused
      {"", "", "", "0"},                 // cleared fields still give a number
      {"0.5", "abc", "0.125", "0.375"},  // no leading number counts as 0
      {"0.1", "0.2", "", "0.3"},         // written with 15 digits, not 0.30000000000000004
      {"1e308", "1e308", "", "inf"},
      {"1e400", "", "1e400", "nan"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a);
    EXPECT_EQ(calc::probabilityUnion(c.a, c.b, c.ab), c.u) << c.a << " " << c.b << " " << c.ab;
  }
}

TEST(ProbabilityRelation, SolvesEachTargetAndRecomputesTheUnion) {
  struct Case {
    RelationTarget t;
    const char *a, *b, *ab, *u, *target, *unionText;
  };
  const Case cases[] = {
      {RelationTarget::A, "", "0.25", "0.125", "0.625", "0.5", "0.625"},
      {RelationTarget::B, "0.5", "", "0.125", "0.625", "0.25", "0.625"},
      {RelationTarget::AB, "0.5", "0.25", "", "0.625", "0.125", "0.625"},
      // A negative solution is written as it comes; the union is recomputed from it.
      {RelationTarget::A, "", "0.5", "", "0.25", "-0.25", "0.25"},
      // Disjoint events: -1 × 0 is a negative zero, written "0".
      {RelationTarget::AB, "0.5", "0.25", "0.9", "0.75", "0", "0.75"},
      {RelationTarget::AB, "", "", "", "", "0", "0"},
      // The old text of the target is not used; the union is rewritten in the default form.
      {RelationTarget::A, "0.9", "0.25", "0.125", "6.25e-1", "0.5", "0.625"},
      // The union comes from the target's text read back (15 digits), not from the solved
      // double: 0.999012345678901 − 0.999 differs from the typed union in its 11th digit
      // (worked with Python floats).
      {RelationTarget::A, "", "0", "0.999", "1.23456789012345e-5", "0.999012345678901",
       "1.23456789009602e-05"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.u);
    auto s = calc::solveProbabilityRelation(c.t, c.a, c.b, c.ab, c.u);
    EXPECT_EQ(s.target, c.target) << c.u;
    EXPECT_EQ(s.unionText, c.unionText) << c.u;
  }
}

// Sums worked by hand; every product in these cases is exact in binary.
// Results that are only the rounding of their operands are 0; a small true difference is not.
TEST(ProbabilityRelation, RoundingNoiseIsZero) {
  EXPECT_EQ(calc::probabilityUnion("0.1", "0.2", "0.3"), "0");  // 5.55e-17 in doubles
  EXPECT_EQ(calc::probabilityUnion("0.1", "0.2", "0.3000000001"), "-9.99999527628859e-11");
  EXPECT_EQ(calc::probabilityUnion("1e-20", "2e-20", "3e-20"), "0");
  EXPECT_EQ(calc::probabilityUnion("1e-20", "2e-20", "2.9e-20"), "9.99999999999997e-22");
  struct Case {
    RelationTarget t;
    const char *a, *b, *ab, *u, *target;
  };
  const Case cases[] = {
      {RelationTarget::AB, "0.7", "0.2", "", "0.9", "0"},  // was -5.55111512312578e-17
      {RelationTarget::AB, "0.7", "0.2", "", "0.8999999", "1.00000000002876e-07"},
      {RelationTarget::A, "", "0.3", "0.1", "0.2", "0"},  // (0.2 - 0.3) + 0.1: 2.78e-17
      {RelationTarget::B, "0.3", "", "0.1", "0.2", "0"},
      {RelationTarget::A, "", "0.3", "0.1", "0.2000001", "1.00000000002876e-07"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.u);
    EXPECT_EQ(calc::solveProbabilityRelation(c.t, c.a, c.b, c.ab, c.u).target, c.target) << c.u;
  }
}

TEST(TotalProbability, SumsTheFourProducts) {
  struct Case {
    Four c, q;
    const char* p;
  };
  const Case cases[] = {
      {{"0.5", "0.25", "0.75", "1"}, {"0.25", "0.25", "0.25", "0.25"}, "0.625"},
      {{"0.5", "", "", ""}, {"0.5", "", "", ""}, "0.25"},
      {{"1", "1", "1", "1"}, {"0.5", "0.5", "0.5", "0.5"}, "2"},
      {{"1.5", "", "", ""}, {"0.5", "", "", ""}, "0.75"},  // a red input still counts
      {{"", "", "", ""}, {"", "", "", ""}, "0"},
      {{"", "", "", "0.5"}, {"", "", "", "0.5"}, "0.25"},  // the fourth pair is not dropped
      {{"1e300", "", "", ""}, {"1e300", "", "", ""}, "inf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.p);
    auto p = calc::totalProbability(c.c, c.q);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(*p, c.p);
  }
}

TEST(TotalProbability, WritesOnlyWhileTheWindowIsOpen) {
  const Four c{"0.5", "", "", ""}, q{"0.5", "", "", ""};
  EXPECT_EQ(calc::totalProbability(c, q, 1), "0.25");
  EXPECT_FALSE(calc::totalProbability(c, q, 0).has_value());
  EXPECT_FALSE(calc::totalProbability(c, q, 2).has_value());  // equality with 1, not non-zero
}

// True if got is within one unit in the last place of want.
bool withinOneUlp(double got, double want) {
  return got == want || got == std::nextafter(want, 0.0) || got == std::nextafter(want, 2 * want);
}

TEST(Bayes, PosteriorOfEachRow) {
  // Denominator 0.35 by hand; the posteriors are 5/14, 2/7, 3/14, 1/7.
  const Four c{"0.5", "0.4", "0.3", "0.2"}, q{"0.25", "0.25", "0.25", "0.25"};
  const double want[] = {5.0 / 14, 2.0 / 7, 3.0 / 14, 1.0 / 7};
  for (int row = 0; row < 4; ++row)
    EXPECT_TRUE(withinOneUlp(calc::bayesPosterior(c, q, row), want[row])) << row;

  // Out-of-range inputs: denominator 2·1 + (−0.5)·1 = 1.5.
  const Four c2{"2", "-0.5", "", ""}, q2{"1", "1", "", ""};
  EXPECT_TRUE(withinOneUlp(calc::bayesPosterior(c2, q2, 0), 4.0 / 3));
  EXPECT_TRUE(withinOneUlp(calc::bayesPosterior(c2, q2, 1), -1.0 / 3));
}

TEST(Bayes, ResultTextAndLabelByRow) {
  struct Case {
    Four c, q;
    int row;
    const char* result;
    const char* label;
  };
  const Case cases[] = {
      {{"0.3", "", "", ""}, {"1", "", "", ""}, 0, "1", "P(A1|B):"},
      {{"0.3", "", "", ""}, {"1", "", "", ""}, 1, "0", "P(A2|B):"},
      {{"0.5", "0.4", "0.3", "0.2"},
       {"0.25", "0.25", "0.25", "0.25"},
       2,
       "0.214285714285714",
       "P(A3|B):"},
      {{"0.5", "0.4", "0.3", "0.2"},
       {"0.25", "0.25", "0.25", "0.25"},
       3,
       "0.142857142857143",
       "P(A4|B):"},
      {{"", "", "", ""}, {"", "", "", ""}, 0, "nan", "P(A1|B):"},  // 0/0 is not guarded
      {{"1", "-1", "", ""}, {"1", "1", "", ""}, 0, "inf", "P(A1|B):"},
      {{"1", "-1", "", ""}, {"1", "1", "", ""}, 1, "-inf", "P(A2|B):"},
      // No row selected: 0, and the label is left alone.
      {{"", "", "", ""}, {"", "", "", ""}, -1, "0", nullptr},
      {{"0.5", "0.4", "0.3", "0.2"}, {"0.25", "0.25", "0.25", "0.25"}, 4, "0", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    auto r = calc::bayes(c.c, c.q, c.row);
    EXPECT_EQ(r.result, c.result) << c.row;
    if (c.label)
      EXPECT_EQ(r.label, std::optional<std::string>(c.label)) << c.row;
    else
      EXPECT_FALSE(r.label.has_value()) << c.row;
  }
}

}  // namespace
