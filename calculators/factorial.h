#pragma once

#include <cmath>
#include <string_view>

#include "facts/colour.h"

// The one factorial routine of the tools: iterative, n! for whole n, and for other values the
// stepping's own result (0 and 1 give 1, values below 1 come back unchanged, a fraction above 1
// ends on a negative factor). Always returns: once the product is infinite the remaining
// factors cannot bring it back.
double factorialmethod(double x);

namespace calc {

// Above this a count field turns blue and its tool does not compute; 170! is the largest
// factorial a double holds.
inline constexpr double kCountLimit = 170.0;
// From here on the factorial routine gives an infinity.
inline constexpr double kFactorialInfinite = kCountLimit + 1.0;

// A finite whole number: the counts for which the distributions' true probabilities exist.
inline bool whole(double x) { return std::isfinite(x) && std::floor(x) == x; }
// A finite whole number not below 0: a count of things.
inline bool wholeCount(double x) { return whole(x) && x >= 0.0; }

// The count field rule, run on the text of the count field that changed: its text colour and
// whether the tool computes. Shared by the Permutations, Combinations and Factorial tools and
// the binomial tool's k fields.
struct CountField {
  facts::Rgb colour;
  bool computes;
};
CountField countFieldRule(std::string_view text);

}  // namespace calc
