// Probabilities of whole counts inside a distribution's support, computed without leaving the
// double range: where a tool's factorial formula overflows (a factorial above 170, a power
// such as lambda^k) the probability itself is still an ordinary number, and these give it.
// Each works in extended precision on the logarithm, with the Stirling remainder of each
// factorial and the deviance x log(x / m) + m - x formed without cancellation, so a result
// keeps about 16 significant digits down to the smallest doubles.
#pragma once

#include <cstdint>
#include <functional>

namespace calc {

// C(n, k) p^k (1 - p)^(n - k) for whole 0 <= k <= n and 0 <= p <= 1.
double binomialProbability(double n, double p, double k);
// e^-lambda lambda^k / k! for whole k >= 0 and a finite lambda >= 0.
double poissonProbability(double lambda, double k);
// C(R, k) C(W, n - k) / C(R + W, n) for whole R, W, n <= R + W and k inside the support.
double hypergeometricProbability(double red, double white, double n, double k);
// C(k - 1, r - 1) p^r (1 - p)^(k - r) for whole r >= 1, whole k >= r and 0 <= p <= 1.
double negativeBinomialProbability(double p, double r, double k);

// Whether each is the true probability of its arguments (whole counts inside the support,
// probabilities in [0, 1]), so that the functions above apply.
bool binomialInSupport(double n, double p, double k);
bool poissonInSupport(double lambda, double k);
bool hypergeometricInSupport(double red, double white, double n, double k);
bool negativeBinomialInSupport(double p, double r, double k);

// The whole numbers a "Sum from" loop from k while below k' + 1 visits inside [lo, hi]: valid
// for a whole (or minus infinite) k, whose loop steps through whole numbers; empty when none.
struct ProbabilityRange {
  bool valid = false;
  bool empty = true;
  double first = 0.0, last = 0.0;
};
ProbabilityRange wholeRange(double k, double kprime, double lo, double hi);

// What a "Sum from" shows once its formula's sum `formulaSum` is infinite or not-a-number only
// through an overflow inside the formula: where the loop's counts `range` are whole and the
// arguments a probability's (`inSupport`), the true sum over them (0 when there are none);
// otherwise, and where the sum spends its budget, `formulaSum` as it is. A finite `formulaSum`
// always stands. The true sum walks outward from `mode` until the rest can no longer reach the
// 16th digit, and gives up after `budget` terms: a term takes 0.2 to 0.5 microseconds, so the
// default is about 2 milliseconds of work (a binomial of n up to about 10^6 at p 0.5).
inline constexpr std::int64_t kProbabilityTermBudget = 10000;
double trueSumOnOverflow(double formulaSum, const ProbabilityRange& range, bool inSupport,
                         double mode, const std::function<long double(double)>& probability,
                         std::int64_t budget = kProbabilityTermBudget);

// The same probabilities in extended precision, for the sums.
long double binomialProbabilityL(double n, double p, double k);
long double poissonProbabilityL(double lambda, double k);
long double hypergeometricProbabilityL(double red, double white, double n, double k);
long double negativeBinomialProbabilityL(double p, double r, double k);

}  // namespace calc
