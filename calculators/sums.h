// The sums of the distribution tools: the loop of every "Sum from" (its double counter, its work
// budget and the exits that cannot change its value), and the one rule by which a tool shows
// either its formula's value or the true probability, for a single count and for a sum.
#pragma once

#include <cstdint>
#include <functional>

namespace calc {

// The work the driver may spend on a stretch that no exact rule covers, in units of about one
// factorial step (a nanosecond or so); the sum of the terms met so far is then the result.
// Only a fractional k far below 0 gets there, in the Poisson and negative binomial sums, where
// the terms are finite and not 0 (a rate near 1, a 1 - p near 1 in size) or all infinite with
// one sign; the budget ends such a sum within a few milliseconds.
inline constexpr std::int64_t kSumWorkBudget = 1500000;
// The work of one term of plain arithmetic (powers, an exponential), in the same units.
inline constexpr std::int64_t kPlainTermWork = 25;
// Terms the budget allows when each costs `work` units.
inline constexpr std::int64_t sumTermCap(std::int64_t work) {
  return kSumWorkBudget / (work < kPlainTermWork ? kPlainTermWork : work);
}

// ---- Summing "Sum from": the shared driver -------------------------------------------------
// The loop of every "Sum from" is: s = 0; j = k; while (j < k' + 1.0) { s += term(j); j += 1.0; }
// The driver gives the same double for ordinary ranges and always ends quickly, using only
// exits that cannot change the result, and a cap where nothing exact is left (see SumTerms).
struct SumShape {
  // Whole-number support [lo, hi] of the distribution: when `hasSupport` and k is whole, every
  // term outside it is 0 and is skipped.
  bool hasSupport = false;
  double lo = 0.0, hi = 0.0;
  // Where a run of terms that are each 0 or not-a-number ends: for a counter value j, returns X
  // such that every counter value j' with j <= j' < X has a term of +-0 or not-a-number, and
  // whether a term is not-a-number changes at most once along such a run. X <= j when j is not
  // in such a run. May be empty.
  std::function<double(double)> zeroRunEnd;
  // The work of one term: kPlainTermWork plus the factorial steps it takes.
  std::int64_t termWork = kPlainTermWork;
};

double sumTerms(double k, double kprime, const std::function<double(double)>& term,
                const SumShape& shape);

// The value the loop's double counter reaches from j when it keeps adding 1.0 and stops at the
// first value >= bound (or where adding 1.0 no longer changes it). `last` is the value before.
struct CounterStop {
  double next;  // first counter value >= bound, or the value where the counter sticks
  double last;  // the counter value before `next` (== j when no step was taken)
  bool stuck;   // the counter stuck below bound
};
CounterStop advanceCounter(double j, double bound);

// The whole counts a "Sum from" from a whole (or minus infinite) k while below k' + 1 covers:
// k up to the largest whole number below k' + 1, with no end where a double counter would stop
// stepping. `valid` is false for a k with a fraction, +infinity or not-a-number, or a k' of
// not-a-number; `empty` when it covers no count.
struct ProbabilityRange {
  bool valid = false;
  bool empty = true;
  double first = 0.0, last = 0.0;
};

// Records whether every step of a formula stayed inside the normal double range: wrap each
// intermediate value; a step that is infinite, not-a-number, 0 or subnormal clears `inRange`.
struct RangeWatch {
  bool inRange = true;
  double operator()(double x);
};

// Whether 1 - p is exact as a double. One that is not carries its rounding into every digit of a
// power of it, far past the last digit shown.
bool complementExact(double p);
// 1 - p for the powers of a formula: one that is not exact clears `inRange` as a step out of range
// does, so that the true probability of the double p shows in its place.
double watchedComplement(double p, RangeWatch& w);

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
