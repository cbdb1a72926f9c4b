// Shared rules of the three list tools (counting permutations, expected values, data analysis):
// how their rows are painted, made and labelled, and the headings of their lists.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "facts/colour.h"

namespace calc {

// --- painting -------------------------------------------------------------------------------

// Even rows (the first one included) are tinted, odd rows white; every cell gets a light
// one-pixel line at its right edge, so the lines separate the columns. The column does not
// matter: a whole row has one colour.
inline constexpr facts::Rgb kListTint{238, 243, 254};
inline constexpr facts::Rgb kListLine{230, 230, 230};

struct RowPaint {
  facts::Rgb fill;  // fills the whole cell
  facts::Rgb line;  // vertical line from (width - 1, 0) to (width - 1, height)
};
RowPaint listRowPaint(int row);

// --- empty list -----------------------------------------------------------------------------

inline constexpr std::string_view kEmptyListMessage = "You must create some rows first";

// The message a mouse-down in a list shows: only while the list has no rows, at every press.
std::optional<std::string> emptyListMessage(int rowCount);

// --- row creation ---------------------------------------------------------------------------

// Column-0 text of row i (counted from 1).
using RowLabel = std::string (*)(std::int32_t i);
std::string countingRowLabel(std::int32_t i);  // "n1 =", "n2 =", ...
std::string numberRowLabel(std::int32_t i);    // "1", "2", ...

// Largest row count each tool's Create accepts; 100 itself is allowed.
inline constexpr int kCountingRowLimit = 100;
inline constexpr int kExpectedRowLimit = 100;
// Data analysis allows more, but still a bounded number: a count of 1e9 must not exhaust memory.
inline constexpr int kDataRowLimit = 10000;

// "You cannot create more than <limit> rows".
std::string rowLimitMessage(int limit);

struct RowCreation {
  // Not empty: the count is above the limit; show this message and make no rows.
  std::string message;
  // Otherwise the column-0 labels of the new rows, in order (none for a count below 1).
  std::vector<std::string> labels;
};

// Create, after its clearing button has emptied the list: the count field's text is read
// leniently and tested against the limit before it becomes a whole number (so 100.5 is
// refused under a limit of 100), then converted to a 32-bit count.
RowCreation createRows(std::string_view countText, int limit, RowLabel label);

// --- headings -------------------------------------------------------------------------------

inline constexpr std::array<std::string_view, 2> kCountingHeadings{"Item #", "Object Value"};
inline constexpr std::array<std::string_view, 3> kExpectedHeadings{"Item #", "Value of Item",
                                                                   "Probability of Occuring"};
inline constexpr std::array<std::string_view, 7> kDataHeadings{
    "Data Point", "Xi", "Xi\u00b2", "Xi-Avg", "(Xi-Avg)\u00b2", "% Error", "% Efficiency"};

}  // namespace calc
