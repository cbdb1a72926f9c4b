// Negative binomial tool: the probability that the r-th success comes on trial k,
// C(k - 1, r - 1) p^r (1 - p)^(k - r), for k alone or summed over the trials k to k'.
// The main window's `negativemethod` reads its fields and calls negativeBinomialResult.
#pragma once

#include <string>
#include <string_view>

#include "calculators/probfields.h"

namespace calc {

struct NegativeBinomialInputs {
  std::string p, r, k, kprime;
  int row = kJustK;  // selected row of `negpop`
};

// The text of `negresult`; with a row other than the two nothing is written.
ProbabilityText negativeBinomialResult(const NegativeBinomialInputs& in);

// One term. With a whole r >= 1, a whole j below r gives 0; otherwise the factorial routine's
// rules hold.
double negativeBinomialFormulaTerm(double p, double r, double j);
// The term shown: the formula's while each of its steps stays in the normal double range; where
// one leaves it (from trial 172 on, or a power that underflows), or 1 - p is not exact, for whole
// r and j inside the support and p in [0, 1], the true probability of the double p. A "Sum from"
// of whole trials follows the same rule over all its terms, and its true value has no step limit.
double negativeBinomialTerm(double p, double r, double j);

}  // namespace calc
