/*
 * Checks the list calculators' helpers: the fill and line colours each list row is painted with,
 * the message shown while a list is empty, the row label texts, the reading of a typed row count
 * against a limit, and each list's column headings. createRows joins two of these: it takes the
 * count text, the limit and one of the label functions, and returns either a refusal message or
 * one label per row.
 */
#include "calculators/lists.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using facts::kWhite;
using facts::Rgb;

namespace {

using calc::createRows;
using calc::RowCreation;

// Row 9998 shows that the tint depends only on whether the row is even, not on a fixed range of
// rows. The grid line colour is the same for every row.
TEST(ListPainting, EvenRowsTintedOddRowsWhiteEveryCellLined) {
  struct Case {
    int row;
    Rgb fill;
  };
  const Case cases[] = {{0, {238, 243, 254}},
                        {1, kWhite},
                        {2, {238, 243, 254}},
                        {3, kWhite},
                        {9998, {238, 243, 254}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const calc::RowPaint paint = calc::listRowPaint(c.row);
    EXPECT_EQ(paint.fill, c.fill) << "row " << c.row;
    EXPECT_EQ(paint.line, (Rgb{230, 230, 230})) << "row " << c.row;
  }
}

// Only a count of 0 gives the message; every positive count, small or large, gives none.
TEST(EmptyListMessage, OnlyWhileTheListHasNoRows) {
  EXPECT_EQ(calc::emptyListMessage(0), "You must create some rows first");
  EXPECT_FALSE(calc::emptyListMessage(1).has_value());
  EXPECT_FALSE(calc::emptyListMessage(250).has_value());
}

TEST(RowLabels, CountingAndNumberForms) {
  EXPECT_EQ(calc::countingRowLabel(1), "n1 =");
  EXPECT_EQ(calc::countingRowLabel(100), "n100 =");
  EXPECT_EQ(calc::numberRowLabel(1), "1");
  EXPECT_EQ(calc::numberRowLabel(10000), "10000");
}

// Row counts: the limit is tested on the value as read (so a fraction above the limit is
// refused), the count itself is cut toward zero; nothing below 1 makes rows.
TEST(RowCreation, CountLimitAndConversion) {
  struct Case {
    const char* count;
    int limit;
    // An empty text means no refusal. Counts that make no rows without breaking the limit, such as
    // "abc" or "-4", also leave it empty.
    const char* message;  // "" when rows are made
    // The expected number of labels. It is zero both when the count is refused and when it is
    // below 1.
    std::size_t rows;
  };
  const Case cases[] = {
      {"3", 100, "", 3},
      {"100", 100, "", 100},
      {"100.5", 100, "You cannot create more than 100 rows", 0},
      {"101", 100, "You cannot create more than 100 rows", 0},
      {"2.9", 100, "", 2},
      {"", 100, "", 0},
      {"abc", 100, "", 0},
      {"0", 100, "", 0},
      {"0.9", 100, "", 0},
      {"-4", 100, "", 0},
      {"  7 rows", 100, "", 7},
      // Huge counts never reach the row loop.
      {"1e9", 100, "You cannot create more than 100 rows", 0},
      {"1e400", 100, "You cannot create more than 100 rows", 0},
      {"-1e400", 100, "", 0},
      {"-2147483649", 100, "", 0},
      {"10000", 10000, "", 10000},
      {"10000.1", 10000, "You cannot create more than 10000 rows", 0},
      {"1e9", 10000, "You cannot create more than 10000 rows", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // numberRowLabel only gives createRows a labeller here; this test checks counts and messages,
    // not label texts.
    const RowCreation made = createRows(c.count, c.limit, calc::numberRowLabel);
    EXPECT_EQ(made.message, c.message) << "count " << c.count;
    EXPECT_EQ(made.labels.size(), c.rows) << "count " << c.count;
  }
}

TEST(RowCreation, LabelsEveryRowInOrder) {
  // With the counting labeller, labels start at n1 rather than n0 and follow row order.
  const RowCreation made = createRows("3", 100, calc::countingRowLabel);
  EXPECT_EQ(made.labels, (std::vector<std::string>{"n1 =", "n2 =", "n3 ="}));
  EXPECT_TRUE(made.message.empty());
}

TEST(Headings, EachListsColumns) {
  using Headings = std::vector<std::string_view>;
  EXPECT_EQ(Headings(calc::kCountingHeadings.begin(), calc::kCountingHeadings.end()),
            (Headings{"Item #", "Object Value"}));
  EXPECT_EQ(Headings(calc::kExpectedHeadings.begin(), calc::kExpectedHeadings.end()),
            (Headings{"Item #", "Value of Item", "Probability of Occuring"}));
  // Superscript two is U+00B2, two bytes in UTF-8.
  EXPECT_EQ(Headings(calc::kDataHeadings.begin(), calc::kDataHeadings.end()),
            (Headings{"Data Point", "Xi", "Xi\xc2\xb2", "Xi-Avg", "(Xi-Avg)\xc2\xb2", "% Error",
                      "% Efficiency"}));
}

}  // namespace
