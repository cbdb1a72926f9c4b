// Expected values of a discrete random variable: each row of the list is a value and its
// probability; the tool shows E(X), E(X²), the standard deviation, the variance and the sum of
// the probabilities, all with three decimals.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "calculators/lists.h"
#include "facts/colour.h"

namespace calc {

struct ExpectedRow {
  std::string value;        // column 1, "Value of Item"
  std::string probability;  // column 2, "Probability of Occuring"
};

// The five result texts, in the order they are written into their fields.
struct ExpectedResult {
  std::string expectation;         // expectedvaluefield, E(X)
  std::string expectationSquared;  // expectedvaluefieldsquared, E(X²)
  std::string standardDeviation;   // expectedstd
  std::string variance;            // expectedvariance: the square of the standard deviation
  std::string probabilitySum;      // probfield; colour it with probabilitySumColour
};

// Every cell change recomputes over all rows (column 0 is never read). Empty or non-numeric
// cells count as 0. The variance is E(X²) - E(X)², taken as the weighted squared deviations
// from E(X) wherever the two agree within rounding, so values far from zero keep their spread
// (123456789.1, .2, .3 give 0.006875, not what is left of two sums of 1.5e16). A variance below
// zero only through rounding (five rows of 7 and 0.2) counts as 0; clearly inconsistent
// probabilities (a sum above 1, a negative probability) can still give not-a-number.
ExpectedResult expectedValues(std::span<const ExpectedRow> rows);

// probfield's colour: red above 1 (read from the text as written), otherwise black; a negative
// sum stays black.
facts::Rgb probabilitySumColour(std::string_view probfieldText);

// Create's rows: limit 100, labels "1", "2", ...
RowCreation createExpectedRows(std::string_view countText);

// What "Clear all Data and Calculations" empties, in order, besides deleting all rows.
// probfield keeps its text and colour.
inline constexpr std::array<std::string_view, 4> kExpectedClearedFields{
    "expectedvaluefield", "expectedvaluefieldsquared", "expectedvariance", "expectedstd"};

}  // namespace calc
