#include "calculators/geometric.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calculators/sums.h"
#include "calculators/truevalues.h"
#include "numbers/numbertext.h"

namespace calc {

namespace {

// Half the gap below |s|: a term smaller than this leaves s unchanged in either direction.
double halfGapBelow(double s) {
  const double a = std::abs(s);
  return (a - std::nextafter(a, 0.0)) / 2.0;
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

// The formula, each step watched, a 1 - p that is not exact included.
double geometricFormula(double p, double k, RangeWatch& w) {
  if (std::floor(k) == k && k < 1.0) return 0.0;  // no first success before trial 1
  return w(w(std::pow(watchedComplement(p, w), k - 1.0)) * p);
}

}  // namespace

double geometricTerm(double p, double k) {
  RangeWatch watch;
  const double t = geometricFormula(p, k, watch);
  return termOrTrueProbability(t, watch, geometricInSupport(p, k),
                               [=] { return geometricProbability(p, k); });
}

double geometricSum(double p, double k, double kprime) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  // The loop counts with a 32-bit integer from k (made whole by the system's conversion), up to
  // the largest counter value below k' + 1, and stops at its largest value rather than wrap.
  auto loop = [&](RangeWatch&) {
    const double limit = kprime + 1.0;
    std::int32_t i = numbers::toInt32(k);
    if (i < 1) i = 1;  // the trials before 1 add 0
    std::int32_t last;
    if (limit > static_cast<double>(kMax)) {
      last = kMax;
    } else if (limit > 1.0) {
      last = static_cast<std::int32_t>(std::ceil(limit) - 1.0);
    } else {
      return 0.0;
    }
    if (i > last || p == 0.0) return 0.0;  // no trial, or every term 1 * 0
    return geometricLoop(p, i, last);
  };
  // A short range keeps the loop's value where the formula keeps it for its last, smallest
  // term: the rule of the single term, the exactness of 1 - p included.
  auto loopMayStayInRange = [&](const ProbabilityRange& range) {
    const double first = std::max(range.first, 1.0);
    if (range.last - first + 1.0 > static_cast<double>(kGeometricTermBudget) ||
        range.last > static_cast<double>(kMax))
      return false;
    RangeWatch watch;
    geometricFormula(p, range.last, watch);
    return watch.inRange;
  };
  return sumOrTrueProbability(
      k, kprime, p > 0.0 && p <= 1.0, loopMayStayInRange, loop,
      [p](double first, double last) { return geometricInterval(p, first, last); });
}

ProbabilityText geometricResult(const GeometricInputs& in) {
  const double p = numbers::val(in.p);
  const double k = numbers::val(in.k);
  const double kprime = numbers::val(in.kprime);
  if (in.row == kJustK) return probabilityText(geometricTerm(p, k));
  if (in.row == kSumFrom) return probabilityText(geometricSum(p, k, kprime));
  return ProbabilityText{false, "", facts::kBlack};
}

}  // namespace calc
