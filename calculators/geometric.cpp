#include "calculators/geometric.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calculators/pmf.h"
#include "numbers/numbertext.h"

namespace calc {

namespace {

// Half the gap below |s|: a term smaller than this leaves s unchanged in either direction.
double halfGapBelow(double s) {
  const double a = std::abs(s);
  return (a - std::nextafter(a, 0.0)) / 2.0;
}

// P(first <= X <= last) for 0 < p <= 1 and whole 1 <= first <= last (last may be infinite):
// (1 - p)^(first - 1) - (1 - p)^last, formed as a power times 1 - (1 - p)^count through
// log1p and expm1 in extended precision, so that neither cancels nor leaves the range early.
double geometricInterval(double p, double first, double last) {
  if (p == 1.0) return first == 1.0 ? 1.0 : 0.0;  // the first trial always succeeds
  using LD = long double;
  const LD logQ = std::log1p(-static_cast<LD>(p));
  const LD head = std::exp((static_cast<LD>(first) - 1.0L) * logQ);
  const LD rest = -std::expm1((static_cast<LD>(last) - first + 1.0L) * logQ);
  return static_cast<double>(std::clamp(head * rest, 0.0L, 1.0L));
}

// The loop over the trials i..last (i <= last), ending early where its value can no longer
// change, with the closed form of the rest past kGeometricTermBudget terms.
double geometricLoop(double p, std::int32_t i, std::int32_t last) {
  const double q = 1.0 - p;
  auto term = [&](std::int32_t t) { return std::pow(q, static_cast<double>(t - 1)) * p; };
  if (q == -1.0) {
    // Terms +2 and -2 in turn: the running sum is the first term or 0, exactly.
    const std::int64_t count = std::int64_t{last} - i + 1;
    return count % 2 == 1 ? term(i) : 0.0;
  }
  const bool decaying = std::abs(q) < 1.0;
  double s = 0.0;
  for (std::int64_t evaluated = 1;; ++evaluated) {
    const double t = term(i);
    s += t;
    if (std::isnan(s) || i == last) return s;
    ++i;
    // |terms| only shrink from here: once one cannot move s, none can.
    if (decaying && std::isnormal(s) && std::abs(t) <= halfGapBelow(s) / 2.0) return s;
    // All terms share p's sign: an infinite sum stays infinite.
    if (q > 1.0 && std::isinf(s)) return s;
    if (evaluated >= kGeometricTermBudget) {
      // Closed form for trials i..last: sum q^(m-1) p = p (q^(i-1) - q^last) / (1 - q), with
      // the q the terms use (1 - q is p only before rounding).
      if (q < -1.0 && !std::isfinite(std::pow(q, static_cast<double>(last) - 1.0)))
        return std::numeric_limits<double>::quiet_NaN();  // +inf and -inf terms meet
      // A p too small to move 1 - p leaves q at 1: every term is p, and the ratio below 0 / 0.
      if (q == 1.0) return s + p * static_cast<double>(std::int64_t{last} - i + 1);
      const double head = std::pow(q, static_cast<double>(i - 1));
      const double tail = std::pow(q, static_cast<double>(last));
      return s + p * ((head - tail) / (1.0 - q));
    }
  }
}

}  // namespace

double geometricTerm(double p, double k) {
  if (std::floor(k) == k && k < 1.0) return 0.0;  // no first success before trial 1
  return std::pow(1.0 - p, k - 1.0) * p;
}

double geometricSum(double p, double k, double kprime) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const double limit = kprime + 1.0;
  std::int32_t i = numbers::toInt32(k);
  if (i < 1) i = 1;  // the trials before 1 add 0
  // The last trial: the largest counter value below k' + 1. The counter stops at its largest
  // value rather than wrap around.
  std::int32_t last;
  if (limit > static_cast<double>(kMax)) {
    last = kMax;
  } else if (limit > 1.0) {
    last = static_cast<std::int32_t>(std::ceil(limit) - 1.0);
  } else {
    return 0.0;
  }
  if (i > last) return 0.0;
  if (p == 0.0) return 0.0;  // every term is 1 * 0
  const double q = 1.0 - p;
  if (p > 0.0 && p <= 1.0) {
    // A true distribution: the loop's value while it is short and its smallest, last term
    // stays in the normal range; else the true probability of every trial up to k', with no
    // end at the counter's largest value.
    const double trueLast = wholeRange(1.0, kprime).last;
    RangeWatch watch;
    watch(watch(std::pow(q, trueLast - 1.0)) * p);
    if (trueLast - i + 1.0 > static_cast<double>(kGeometricTermBudget) || !watch.inRange ||
        trueLast > static_cast<double>(kMax))
      return geometricInterval(p, i, trueLast);
    return std::min(geometricLoop(p, i, last), 1.0);  // never above 1 by rounding
  }
  return geometricLoop(p, i, last);
}

ProbabilityText geometricResult(const GeometricInputs& in) {
  const double p = numbers::val(in.p);
  const double k = numbers::val(in.k);
  const double kprime = numbers::val(in.kprime);
  if (in.row == kJustK) return probabilityText(geometricTerm(p, k));
  if (in.row == kSumFrom) return probabilityText(geometricSum(p, k, kprime));
  return ProbabilityText{false, "", kBlack};
}

}  // namespace calc
