// Counting Permutations: the multiplicities n1, ..., nr of r kinds of objects give their total
// n and the number of distinguishable orderings n! / (n1! * ... * nr!).
#pragma once

#include <span>
#include <string>

#include "calculators/lists.h"

namespace calc {

struct CountingResult {
  std::string total;      // permnumber
  std::string orderings;  // countingpermutationsresult
};

// From the texts of column 1 ("Object Value") of every row, in row order, at the digits as
// typed. An empty or non-numeric cell counts as 0 and gives the factor 1. The total is the exact
// sum rounded once (9007199254740992 and ten 1s make 9.007199254741e+15); a count that reads as
// an infinity makes it the doubles' sum. Whole multiplicities of 0 or more give the true count,
// the double nearest it (infinite above the largest double); fractional or negative ones go
// through the factorial routine's quotient, with the total rounded once to a double.
// Any cell edit recomputes with this, column 0 included.
CountingResult countingPermutations(std::span<const std::string> values);

// Create's rows: limit 100, labels "n1 =", "n2 =", ...
RowCreation createCountingRows(std::string_view countText);

}  // namespace calc
