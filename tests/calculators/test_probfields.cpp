#include "calculators/probfields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using calc::advanceCounter;
using calc::probabilityColour;
using calc::SumShape;
using calc::sumTerms;

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ProbabilityColour, RedOutsideZeroToOneByTheLeadingNumber) {
  struct Case {
    const char* text;
    Rgb colour;
  };
  const Case cases[] = {
      {"1", kBlack},
      {"0", kBlack},
      {"1.0001", kRed},
      {"-0.0001", kRed},
      {"", kBlack},
      {"abc", kBlack},
      {"2abc", kRed},
      {"1e-7", kBlack},
      {"-1e-7", kRed},
      {"1e3", kRed},
      {"0.5", kBlack},
      {"7", kRed},
      // The texts written for infinity and not-a-number have no leading number.
      {"inf", kBlack},
      {"nan", kBlack},
      {"1e400", kRed},
      {"-1e400", kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(probabilityColour(c.text), c.colour) << c.text;
  }
}

TEST(SumSelector, RowsAndWhatEachShows) {
  EXPECT_EQ(calc::kSumSelectorRows[0], "Just k:");
  EXPECT_EQ(calc::kSumSelectorRows[1], "Sum from");
  EXPECT_FALSE(calc::sumRangeShown(0));
  EXPECT_TRUE(calc::sumRangeShown(1));
  EXPECT_TRUE(calc::sumRangeShown(-1));  // no row yet: shown, as for any row but the first
}

TEST(ProbabilityText, ColourFollowsTheWrittenText) {
  EXPECT_EQ(calc::probabilityText(0.25).text, "0.25");
  EXPECT_EQ(calc::probabilityText(0.25).colour, kBlack);
  EXPECT_EQ(calc::probabilityText(-0.003125).colour, kRed);
  EXPECT_EQ(calc::probabilityText(kInf).text, "inf");
  EXPECT_EQ(calc::probabilityText(kInf).colour, kBlack);  // "inf" reads as 0
}

// The counter as the loop steps it, one rounded addition at a time.
calc::CounterStop stepByStep(double j, double bound) {
  double prev = j;
  while (j < bound) {
    const double next = j + 1.0;
    if (next == j) return {j, j, true};
    prev = j;
    j = next;
  }
  return {j, prev, false};
}

TEST(AdvanceCounter, MatchesStepByStepIncludingRoundedSteps) {
  struct Case {
    double from, bound;
  };
  const Case cases[] = {
      {0.0, 10.0},
      {3.0, 3.0},
      {0.1, 1000.5},
      {-0.1, 5000.0},
      {-1000.3, 1000.3},
      {1e-20, 50.0},
      {-7.5, -2.0},
      {0x1p52 - 3.5, 0x1p52 + 20.0},
      {0x1p52 - 100.25, 0x1p52 + 100.0},
      {0x1p53 - 10.0, 0x1p53 + 100.0},
      {0x1p53 + 2.0, 0x1p53 + 100.0},
      {-0x1p53 - 2.0, -0x1p53 + 10.0},
      {-0x1p53 - 4.0, -0x1p53 + 10.0},
      {1234.56789, 98765.4321},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    const calc::CounterStop want = stepByStep(c.from, c.bound);
    const calc::CounterStop got = advanceCounter(c.from, c.bound);
    EXPECT_EQ(got.next, want.next) << c.from << " -> " << c.bound;
    EXPECT_EQ(got.last, want.last) << c.from << " -> " << c.bound;
    EXPECT_EQ(got.stuck, want.stuck) << c.from << " -> " << c.bound;
  }
}

TEST(AdvanceCounter, HugeStretchesEndAtOnceWhereTheCounterSticks) {
  EXPECT_EQ(advanceCounter(0.0, kInf).next, 0x1p53);
  EXPECT_TRUE(advanceCounter(0.0, kInf).stuck);
  EXPECT_EQ(advanceCounter(-1e300, 0.0).next, -1e300);
  EXPECT_TRUE(advanceCounter(-1e300, 0.0).stuck);
  const calc::CounterStop big = advanceCounter(0.5, 1e12);  // exact all the way
  EXPECT_EQ(big.next, 1e12 + 0.5);
  EXPECT_EQ(big.last, 1e12 - 0.5);
  EXPECT_FALSE(big.stuck);
}

double loopSum(double k, double kprime, double (*term)(double)) {
  double s = 0.0;
  for (double j = k; j < kprime + 1.0; j += 1.0) s += term(j);
  return s;
}

double inverseSquare(double j) { return 1.0 / (j * j + 1.0); }

TEST(SumTerms, TermByTermAndTheCountersOwnSteps) {
  struct Case {
    double k, kprime;
  };
  // k' below k: empty; a fractional k passes k' (2.5, 3.5, 4.5); an empty k' counts as 0.
  const Case cases[] = {{3, 5}, {5, 3}, {2.5, 4}, {0, 0}, {1, 0}, {-3.25, 7.5}, {0.1, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    EXPECT_EQ(sumTerms(c.k, c.kprime, inverseSquare, {}), loopSum(c.k, c.kprime, inverseSquare))
        << c.k << ".." << c.kprime;
  }
  EXPECT_EQ(sumTerms(2.5, 4, [](double j) { return j; }, {}), 2.5 + 3.5 + 4.5);
  EXPECT_EQ(sumTerms(5, 3, inverseSquare, {}), 0.0);
}

TEST(SumTerms, SupportSkipsOnlyZeroTerms) {
  // A term that is 0 outside 0..4, as the tools' terms are for whole counts.
  auto term = [](double j) { return (j < 0 || j > 4) ? 0.0 : 1.0 / (j + 1.0); };
  SumShape shape;
  shape.hasSupport = true;
  shape.lo = 0;
  shape.hi = 4;
  const double all = 1.0 + 0.5 + 1.0 / 3.0 + 0.25 + 0.2;
  EXPECT_EQ(sumTerms(-1e300, kInf, term, shape), all);
  EXPECT_EQ(sumTerms(-10, 2, term, shape), 1.0 + 0.5 + 1.0 / 3.0);
  EXPECT_EQ(sumTerms(3, 1e15, term, shape), 0.25 + 0.2);
  // A fractional k is not a whole count: every term is taken as it comes.
  EXPECT_EQ(sumTerms(
                -2.5, 2, [](double j) { return j; }, shape),
            -2.5 - 1.5 - 0.5 + 0.5 + 1.5 + 2.5);
  EXPECT_EQ(sumTerms(
                -2.5, 1, [](double j) { return j; }, shape),
            -2.5 - 1.5 - 0.5 + 0.5 + 1.5);
}

TEST(SumTerms, RunsOfZeroTermsDecideNotANumberFromTheirEnds) {
  // From 10 on every term is 0, and from 1e9 on not-a-number, as when a power overflows late.
  auto term = [](double j) {
    if (j < 10) return 1.0;
    return j >= 1e9 ? std::numeric_limits<double>::quiet_NaN() : 0.0;
  };
  SumShape shape;
  shape.zeroRunEnd = [](double j) { return j >= 10 ? kInf : j; };
  EXPECT_EQ(sumTerms(0, 1e6, term, shape), 10.0);
  EXPECT_EQ(sumTerms(0, 1e9 - 1, term, shape), 10.0);
  EXPECT_TRUE(std::isnan(sumTerms(0, 1e9, term, shape)));
  EXPECT_TRUE(std::isnan(sumTerms(0, kInf, term, shape)));
  EXPECT_TRUE(std::isnan(sumTerms(5.5, 0x1p53, term, shape)));
  // Not-a-number at the start of the run, zeros after it.
  auto early = [](double j) { return j == 20 ? std::numeric_limits<double>::quiet_NaN() : 0.0; };
  SumShape from20;
  from20.zeroRunEnd = [](double j) { return j >= 20 ? kInf : j; };
  EXPECT_TRUE(std::isnan(sumTerms(0, 1e12, early, from20)));
}

TEST(SumTerms, ACounterThatCannotStepEnds) {
  // The counter sticks at 2^53: its term would be added without end.
  EXPECT_EQ(sumTerms(0x1p53, kInf, [](double) { return 0.0; }, {}), 0.0);
  EXPECT_EQ(sumTerms(0x1p53, kInf, [](double) { return 0.5; }, {}), kInf);
  EXPECT_EQ(sumTerms(-1e300, 0, [](double) { return -2.0; }, {}), -kInf);
  EXPECT_TRUE(std::isnan(sumTerms(-1e300, 0, [](double) { return std::nan(""); }, {})));
}

TEST(SumTerms, EndlessNonZeroStretchIsCapped) {
  // Nothing exact covers a constant non-zero term over 10^12 steps: the work budget ends it,
  // sooner for costlier terms.
  for (std::int64_t work : {std::int64_t{1}, calc::kPlainTermWork, std::int64_t{200}}) {
    SCOPED_TRACE(work);
    int calls = 0;
    SumShape shape;
    shape.termWork = work;
    const double s = sumTerms(
        0, 1e12,
        [&](double) {
          ++calls;
          return 1.0;
        },
        shape);
    EXPECT_EQ(s, static_cast<double>(calc::sumTermCap(work))) << work;
    EXPECT_EQ(calls, calc::sumTermCap(work)) << work;
  }
  EXPECT_EQ(calc::sumTermCap(1), 60000);
  EXPECT_EQ(calc::sumTermCap(200), 7500);
}

}  // namespace
