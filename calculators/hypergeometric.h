// Hypergeometric tool: of R red and W white chips, n are drawn; the probability that k of them
// are red, C(R, k) C(W, n - k) / C(R + W, n), for k alone or summed from k to k'.
// The main window's `hypermethod` reads its fields and calls hypergeometricResult.
#pragma once

#include <string>
#include <string_view>

#include "calculators/probfields.h"

namespace calc {

struct HypergeometricInputs {
  std::string red, white, n, k, kprime;
  int row = kJustK;  // selected row of `hyperpop`
};

// The text of `hyperresult`; any row other than the two writes "0".
ProbabilityText hypergeometricResult(const HypergeometricInputs& in);

// One term of "Just k:". With whole R, W, n and j, a j below 0, above n, above R, or with n - j
// above W gives 0; otherwise the factorial routine's rules hold.
double hypergeometricFormulaTerm(double red, double white, double n, double j);
// One term of a sum: the same, with C(W, |n - j|) in place of C(W, n - j).
double hypergeometricSumFormulaTerm(double red, double white, double n, double j);
// The term shown: the formula's while each of its steps stays in the normal double range; where
// one leaves it (from 171 chips on, or a product of factorials that overflows) for whole counts
// inside the support, the true probability. A "Sum from" of whole counts follows the same rule
// over all its terms, and its true value has no step limit.
double hypergeometricTerm(double red, double white, double n, double j);

}  // namespace calc
