/*
 * Checks how probability results are coloured and what the sum selector offers. probabilityColour
 * reads only the leading number of a text: red when that number lies outside 0 to 1, black
 * otherwise or when no number leads. probabilityText writes a double as text and colours it by
 * that text, so an infinite value written as "inf" stays black.
 */
#include "calculators/probfields.h"

#include <gtest/gtest.h>

#include <limits>

using facts::kBlack;
using facts::kRed;
using facts::Rgb;

namespace {

using calc::probabilityColour;

// Infinity is passed as a value to show that the colour comes from the written text, not from the
// number.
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

}  // namespace
