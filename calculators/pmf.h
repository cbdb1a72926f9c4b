// True probabilities of whole counts inside a distribution's support, for where a tool's
// textbook formula leaves the double range (a factorial above 170, a power or an exponential
// that overflows or underflows): single probabilities and sums over a range of counts, right to
// about 16 significant digits. The library's special functions do the work in extended
// precision; a true value below the smallest double comes out 0.
#pragma once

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

// The whole counts a "Sum from" from a whole (or minus infinite) k while below k' + 1 covers:
// k up to the largest whole number below k' + 1, with no end where a double counter would stop
// stepping. `valid` is false for a k with a fraction, +infinity or not-a-number, or a k' of
// not-a-number; `empty` when it covers no count.
struct ProbabilityRange {
  bool valid = false;
  bool empty = true;
  double first = 0.0, last = 0.0;
};
ProbabilityRange wholeRange(double k, double kprime);

// P(first <= X <= last) over the whole counts of a range (first may be -infinity, last
// +infinity), for parameters that make the distribution's own probabilities: never below 0 or
// above 1. Near the most likely count the terms are added outward until the rest cannot reach
// the last digit; a wider range is taken from the cumulative function and its complement, the
// one whose difference keeps the digits. Not-a-number where neither is within reach: a spread
// beyond what the cumulative functions resolve in a few milliseconds (a binomial variance above
// 10^11, a Poisson rate above 10^9, a hypergeometric standard deviation above about 1,700) over
// a range that is neither near the most likely count nor the whole support.
double binomialInterval(double n, double p, double first, double last);
double poissonInterval(double lambda, double first, double last);
double hypergeometricInterval(double red, double white, double n, double first, double last);
// Here the counts are trials, as the tool counts them: the r-th success on trial first..last.
double negativeBinomialInterval(double p, double r, double first, double last);

// Records whether every step of a formula stayed inside the normal double range: wrap each
// intermediate value; a step that is infinite, not-a-number, 0 or subnormal clears `inRange`.
struct RangeWatch {
  bool inRange = true;
  double operator()(double x);
};

// The factorial routine's C(a, b) = F(a) / (F(b) F(a - b)), each step watched: the coefficient
// of the distribution tools' formulas.
double watchedChoose(double a, double b, RangeWatch& w);

// What a tool shows for one count: where the arguments are a true distribution's (`inSupport`),
// the formula's value `formula` while every step stayed in range (`watch`), never above 1 by
// rounding, and `trueValue()` once a step left it; otherwise the formula's value as it is.
double termOrTrueProbability(double formula, const RangeWatch& watch, bool inSupport,
                             const std::function<double()>& trueValue);

// What a "Sum from" shows. For a whole k and parameters of a true distribution
// (`distribution`): 0 for an empty range; the formula's `loop` where each of its steps stays in
// range (tried only where `loopMayStayInRange` says the range allows it; never above 1 by
// rounding); else the true
// probability `interval(first, last)`. Otherwise, and where the true value is out of reach
// (not-a-number), the loop's value.
double sumOrTrueProbability(double k, double kprime, bool distribution,
                            const std::function<bool(const ProbabilityRange&)>& loopMayStayInRange,
                            const std::function<double(RangeWatch&)>& loop,
                            const std::function<double(double, double)>& interval);

}  // namespace calc
