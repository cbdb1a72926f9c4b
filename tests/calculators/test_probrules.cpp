#include "calculators/probrules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "exact_reference.h"
#include "numbers/numbertext.h"
#include "typed_reference.h"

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
      // value: 0.999012345678901 − 0.999 differs from the typed union in its 11th digit.
      {RelationTarget::A, "", "0", "0.999", "1.23456789012345e-5", "0.999012345678901",
       "1.2345678901e-05"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.u);
    auto s = calc::solveProbabilityRelation(c.t, c.a, c.b, c.ab, c.u);
    EXPECT_EQ(s.target, c.target) << c.u;
    EXPECT_EQ(s.unionText, c.unionText) << c.u;
  }
}

// From the digits as typed, worked with Python's fractions: a difference that only the doubles of
// the operands leave is 0, and a true difference, however small, is shown as it is.
TEST(ProbabilityRelation, TypedDigitsLeaveNoRoundingNoise) {
  struct Case {
    RelationTarget t;
    const char *a, *b, *ab, *u, *target;
  };
  struct Union {
    const char *a, *b, *ab, *u;
  };
  const Union unions[] = {
      {"0.1", "0.2", "0.3", "0"},  // 5.55e-17 in doubles
      {"0.1", "0.2", "0.2999999999999999", "1e-16"},
      {"0.1", "0.2", "0.3000000001", "-1e-10"},
      {"1e-20", "2e-20", "3e-20", "0"},
      {"1e-20", "2e-20", "2.9e-20", "1e-21"},
      {"0.3", "0.7", "0.999999999999999", "1e-15"},  // 9.99e-16 in doubles
  };
  for (const auto& c : unions) {
    SCOPED_TRACE(c.ab);
    EXPECT_EQ(calc::probabilityUnion(c.a, c.b, c.ab), c.u) << c.ab;
  }
  const Case solves[] = {
      {RelationTarget::AB, "0.7", "0.2", "", "0.9", "0"},  // -5.55e-17 in doubles
      {RelationTarget::AB, "0.7", "0.2", "", "0.8999999", "1e-07"},
      {RelationTarget::A, "", "0.3", "0.1", "0.2", "0"},  // (0.2 - 0.3) + 0.1: 2.78e-17
      {RelationTarget::B, "0.3", "", "0.1", "0.2", "0"},
      {RelationTarget::A, "", "0.3", "0.1", "0.2000001", "1e-07"},
      {RelationTarget::A, "", "0.6", "1e-16", "0.6", "1e-16"},  // 0 with a noise cut
      // Inputs at the edge of a double's digits: from their doubles 8.41620779732678e-12.
      {RelationTarget::AB, "8.861795808260082e-12", "0.12925", "", "0.1292500000004456",
       "8.41619580826008e-12"},
      {RelationTarget::A, "", "0.12925", "8.416195808260082e-12", "0.1292500000004456",
       "8.86179580826008e-12"},
      {RelationTarget::B, "0.12925", "", "8.416195808260082e-12", "0.1292500000004456",
       "8.86179580826008e-12"},
      // Texts past every double keep the doubles' meaning: ∞ − ∞ is not a number.
      {RelationTarget::A, "", "1e400", "1e400", "0.5", "nan"},
      {RelationTarget::AB, "1e400", "0.5", "", "0.5", "inf"},
  };
  for (const auto& c : solves) {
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
      // From the typed digits: 0.3 − 0.3 is 0 (5.55e-17 from the doubles).
      {{"0.1", "0.3", "", ""}, {"3", "-1", "", ""}, "0"},
      {{"0.1", "0.2", "-0.3", ""}, {"1", "1", "1", ""}, "0"},
      {{"1e300", "1e300", "", ""}, {"1e300", "-1e300", "", ""}, "0"},  // no ∞ − ∞ part-way
      {{"1e400", "1e400", "", ""}, {"1", "-1", "", ""}, "nan"},        // as the doubles read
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

// Against exact rational arithmetic: random probabilities of every size, most of them close
// to one another, each solve the exact value of the typed texts rounded once to 15 digits.
TEST(ProbabilityRelation, EverySolveIsTheExactSumRounded) {
  using namespace exact_reference;
  using typed_reference::decimalOf;
  std::mt19937_64 rng(39);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 1500; ++i) {
    const double x = unit(rng), y = i % 2 == 0 ? unit(rng) : std::fabs(anyDouble(rng, false));
    // The third near x + y, or near one of them, apart by a value of any size.
    const double near = i % 3 == 0 ? x + y : i % 3 == 1 ? x : y;
    const double z = near + (rng() % 2 != 0 ? 1.0 : -1.0) * std::ldexp(unit(rng), -(i % 60));
    const std::string a = typed(x), b = typed(y), u = typed(z);
    const Rational ea = decimalOf(a), eb = decimalOf(b), eu = decimalOf(u);
    struct Solve {
      RelationTarget t;
      std::string a, b, ab;
      Rational exact;
    };
    const Solve solves[] = {
        {RelationTarget::A, "", a, b, eu - ea + eb},
        {RelationTarget::B, a, "", b, eu - ea + eb},
        {RelationTarget::AB, a, b, "", ea + eb - eu},
    };
    for (const Solve& s : solves) {
      SCOPED_TRACE(a + " " + b + " " + u);
      const std::string got = calc::solveProbabilityRelation(s.t, s.a, s.b, s.ab, u).target;
      EXPECT_TRUE(typed_reference::roundedOnceTo15Digits(got, s.exact)) << got;
    }
  }
}

// The posteriors of the exact products of the typed digits: true however small or large the
// products, where the formula rounds them into the subnormals or to 0 first.
TEST(Bayes, PosteriorsOfProductsBeyondTheNormalRange) {
  struct Case {
    Four c, q;
    int row;
    const char* result;
  };
  const Case cases[] = {
      {{"1e-200", "", "", ""}, {"1e-200", "", "", ""}, 0, "1"},  // 0 / 0 in the formula
      {{"0.3", "0.6", "", ""}, {"1e-318", "1e-318", "", ""}, 0, "0.333333333333333"},
      {{"0.3", "0.6", "", ""}, {"1e-318", "1e-318", "", ""}, 1, "0.666666666666667"},
      {{"0.5", "0.4", "0.3", "0.2"},
       {"1e-320", "1e-320", "1e-320", "1e-320"},
       0,
       "0.357142857142857"},
      {{"1e300", "1e300", "", ""}, {"1e10", "3e10", "", ""}, 1, "0.75"},  // inf / inf
      {{"1e-300", "1", "", ""}, {"1e-300", "1e-300", "", ""}, 0, "1e-300"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    EXPECT_EQ(calc::bayes(c.c, c.q, c.row).result, c.result);
  }
}

// Against exact rational arithmetic: random conditions and priors of every size (subnormals,
// zeros and negative values among them), each posterior the double nearest the exact
// c q / sum of the four c q of the typed digits, and its text that value rounded once; where the
// inputs are not negative the four add up to 1.
TEST(Bayes, EveryPosteriorIsTheExactRatioRounded) {
  using namespace exact_reference;
  std::mt19937_64 rng(1110);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 500; ++i) {
    const bool signs = i % 5 == 0;
    std::array<std::string, 4> cs, qs;
    std::array<Rational, 4> products;
    Rational sum = 0;
    for (int j = 0; j < 4; ++j) {
      // Probabilities, or values of any size; now and then an empty field (0).
      const double c = i % 3 == 0 ? unit(rng) : anyDouble(rng, signs);
      const double q = rng() % 9 == 0 ? 0.0 : i % 3 == 1 ? unit(rng) : anyDouble(rng, signs);
      cs[j] = typed(c);
      qs[j] = typed(q);
      products[j] = typed_reference::decimalOf(cs[j]) * typed_reference::decimalOf(qs[j]);
      sum += products[j];
    }
    if (sum == 0) continue;
    const Four c{cs[0], cs[1], cs[2], cs[3]}, q{qs[0], qs[1], qs[2], qs[3]};
    SCOPED_TRACE(cs[0] + " " + qs[0] + " " + cs[1] + " " + qs[1] + " " + cs[2] + " " + qs[2] + " " +
                 cs[3] + " " + qs[3]);
    Rational shown = 0;
    for (int row = 0; row < 4; ++row) {
      const Rational exact = products[row] / sum;
      const double got = calc::bayesPosterior(c, q, row);
      EXPECT_EQ(got, nearestDouble(exact, exact.convert_to<double>())) << row;
      EXPECT_TRUE(typed_reference::roundedOnceTo15Digits(calc::bayes(c, q, row).result, exact));
      if (std::isfinite(got)) shown += exactOf(got);
    }
    if (!signs) {
      EXPECT_LE(abs(shown - 1), exactOf(0x1p-52)) << "the four add up to 1";
    }
  }
}

}  // namespace
