// Binomial tool: C(n, k) p^k (1 - p)^(n - k), or with "Use Binomial Approximation" the Poisson
// term e^-lambda lambda^k / k!, for k alone or summed from k to k'.
// The main window's `binomialmethod` reads its fields and calls binomialResult;
// `binomialn_TextChange` / `binomialp_TextChange` write binomialRate into `binomiallamda`;
// `binomialk_TextChange` / `binomialkprime_TextChange` call binomialCountFieldChange.
#pragma once

#include <string>
#include <string_view>

#include "calculators/probfields.h"
#include "facts/colour.h"

namespace calc {

struct BinomialInputs {
  std::string n, p, k, kprime, lambda;
  int row = kJustK;     // selected row of `binomialpop`
  bool approx = false;  // `binomialapprox` checked
};

// The text of `binomialresult`; any row other than the two writes "0".
ProbabilityText binomialResult(const BinomialInputs& in);

// The rate text written into `binomiallamda`: n * p.
std::string binomialRate(std::string_view n, std::string_view p);

// A change of `binomialk` or `binomialkprime` (fieldText is that field's own text): above 170 the
// field turns blue and the result is emptied; otherwise black and the result is recomputed.
struct BinomialCountChange {
  facts::Rgb fieldColour = facts::kBlack;
  ProbabilityText result;
};
BinomialCountChange binomialCountFieldChange(std::string_view fieldText, const BinomialInputs& in);

// One term of the sum by the formula. For a whole n >= 0 and a whole j outside 0..n the term
// is 0; otherwise it follows the factorial routine's rules.
double binomialFormulaTerm(double n, double p, double j);
// Poisson term by the formula; a whole j below 0 gives 0.
double poissonFormulaTerm(double lambda, double j);
// The term shown: the formula's while each of its steps stays in the normal double range; where
// one leaves it (a factorial above 170, a power or an exponential that overflows, underflows to
// 0 or turns subnormal), or 1 - p is not exact, for whole counts inside the support and a
// probability in [0, 1], the true probability of the double p. A "Sum from" of whole counts
// follows the same rule over all its terms, and its true value has no step limit.
double binomialTerm(double n, double p, double j);
double poissonTerm(double lambda, double j);

}  // namespace calc
