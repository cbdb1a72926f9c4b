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

// The five results as the doubles nearest them.
struct ExpectedFigures {
  double expectation = 0.0, expectationSquared = 0.0;
  double standardDeviation = 0.0, variance = 0.0;
  double probabilitySum = 0.0;
};

// The five result texts, in the order they are written into their fields.
struct ExpectedResult {
  std::string expectation;         // expectedvaluefield, E(X)
  std::string expectationSquared;  // expectedvaluefieldsquared, E(X²)
  std::string standardDeviation;   // expectedstd
  std::string variance;            // expectedvariance: the square of the standard deviation
  std::string probabilitySum;      // probfield; colour it with probabilitySumColour
  ExpectedFigures figures;
};

// Every cell change recomputes over all rows (column 0 is never read). Empty or non-numeric
// cells count as 0, a lenient text ("12abc") as the number it starts with, each at its typed
// digits. Every result is the true one to its last place: E(X), E(X²) and the probability sum
// the exact sums of the typed numbers rounded once, the variance exact before its one rounding
// and the standard deviation its correctly rounded root. Where the probabilities add to exactly
// 1 these are the distribution's figures; where they add to 1 within a unit of 2^-52 a row the
// variance is that of the distribution they make, (P E2 - E²) / P², never below 0; otherwise it
// is E2 - E², and clearly inconsistent probabilities (a sum above 1, a negative probability)
// give not-a-number. A row reading as ±infinity keeps the double formulas on the infinite terms,
// which no finite row can move.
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
