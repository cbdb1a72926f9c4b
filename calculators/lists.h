// Shared rules of the three list tools (counting permutations, expected values, data analysis):
// how their rows are painted, made and labelled, and the headings of their lists.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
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

// --- shared arithmetic ----------------------------------------------------------------------

// A difference of sums that cannot be negative with exact arithmetic (a variance) may still
// come out a little below zero through rounding. Such a value counts as 0; anything further
// below zero than `terms` sums of size `scale` can carry in rounding stays as it is, and so
// do -infinity (an overflow) and not-a-number.
double withoutRoundingBelowZero(double difference, double scale, std::int64_t terms);

// A variance taken as a difference of two sums (`difference`, the mean square less the square
// of the mean), first kept from rounding below zero as above, cancels where the values lie far
// from zero: 1e8 and 1e8 + 1 leave nothing of it. Where it agrees with the sum of the squared
// deviations from the mean (`fromDeviations`) within the rounding it carries, the deviations'
// sum is the truer value (and 0 for equal values, not a trace of rounding); where the two differ
// by more (weights that do not add up to 1, an overflow) the difference stays.
double truerSpread(double difference, double fromDeviations, double scale, std::int64_t terms);

// The binary exponent of the largest magnitude among `values`: sums of the values times
// 2^-power keep their squares inside the double range, and 2^power brings the results back
// exactly. 0 where a value is not finite or none is other than zero.
int powerNearOne(std::span<const double> values);

// The rounding a difference of two sums of `terms` values of size `scale` may carry: each
// addition may be off by half a unit of the running sum, with a small margin on top.
double roundingAllowance(double scale, std::int64_t terms);

}  // namespace calc
