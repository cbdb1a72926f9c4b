// Geometric distribution tool: the probability that the first success comes on trial k,
// (1 - p)^(k - 1) p, for k alone or summed over the trials k to k'.
// The main window's `geometricdistributionmethod` reads its fields and calls geometricResult.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calculators/probfields.h"

namespace calc {

struct GeometricInputs {
  std::string p, k, kprime;
  int row = kJustK;  // selected row of `geopop`
};

// The text of `georesult`; with a row other than the two nothing is written.
ProbabilityText geometricResult(const GeometricInputs& in);

// "Just k:": the exponent is formed from the double k; a whole k below 1 gives 0. For a whole
// trial and p in (0, 1] the true probability wherever a step leaves the normal double range or
// 1 - p is not exact, as in the other distribution tools.
double geometricTerm(double p, double k);

// "Sum from", by the rule of every distribution tool: for a whole k and p in (0, 1] the loop's
// value while it has at most kGeometricTermBudget terms, each in the normal double range, and
// otherwise the true probability of the trials k to k', for trials of any size. Otherwise the
// trials are counted with a 32-bit integer from k (made whole by the system's conversion) up
// to the last whole trial below k' + 1; the counter stops at its largest value, and past the
// budget the rest is in closed form.
double geometricSum(double p, double k, double kprime);

// Trials the loop adds one by one before the rest of a long sum is taken in closed form,
// p ((1 - p)^(i - 1) - (1 - p)^last) / p.
inline constexpr std::int64_t kGeometricTermBudget = 10000;

}  // namespace calc
