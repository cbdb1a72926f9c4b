#include "calculators/sums.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calculators/factorial.h"

namespace calc {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Where the counter sticks, the loop would add the same term without end: nothing changes for a
// zero term, and any other term drives the sum to the infinity of its sign.
double stuckLimit(double s, double t) {
  if (t == 0.0 || std::isnan(t) || std::isinf(t)) return s;
  return s + std::copysign(kInf, t);
}

ProbabilityRange wholeRange(double k, double kprime) {
  ProbabilityRange out;
  if (std::isnan(k) || std::floor(k) != k || k == HUGE_VAL || std::isnan(kprime)) return out;
  out.valid = true;
  out.first = k;
  // The largest whole number below k' + 1: k' itself when whole, else the next one up.
  out.last = std::floor(kprime) == kprime ? kprime : std::floor(kprime) + 1.0;
  out.empty = !(out.first <= out.last);
  return out;
}

}  // namespace

CounterStop advanceCounter(double j, double bound) {
  double cur = j;
  double prev = j;
  // Each pass either takes one rounded step or jumps over a stretch of exact steps, so the
  // number of passes is bounded by the number of binades crossed.
  while (cur < bound) {
    const double one = cur + 1.0;
    if (one == cur) return {cur, cur, true};
    // cur = c * u with u a power of two; while |c + s/u| < 2^53 every step is exact.
    const double u = cur == 0.0 ? 0.0 : std::ldexp(1.0, std::ilogb(cur) - 52);
    if (u < 0x1p-62 || u > 1.0) {
      prev = cur;
      cur = one;
      continue;
    }
    const auto per = static_cast<std::int64_t>(1.0 / u);  // c grows by this much per step
    const auto c = static_cast<std::int64_t>(cur / u);
    constexpr std::int64_t cmax = (std::int64_t{1} << 53) - 1;
    const std::int64_t smax = (cmax - c) / per;
    if (smax < 1) {
      prev = cur;
      cur = one;
      continue;
    }
    auto value = [&](std::int64_t s) { return static_cast<double>(c + s * per) * u; };
    std::int64_t s = smax;
    const double need = std::ceil(bound - cur);
    if (need < static_cast<double>(smax)) {
      s = std::max<std::int64_t>(1, static_cast<std::int64_t>(need) - 2);
      while (s < smax && value(s) < bound) ++s;
      while (s > 1 && value(s - 1) >= bound) --s;
    }
    prev = value(s - 1);
    cur = value(s);
  }
  return {cur, prev, false};
}

double sumTerms(double k, double kprime, const std::function<double(double)>& term,
                const SumShape& shape) {
  const double limit = kprime + 1.0;
  double end = limit;
  double j = k;
  double s = 0.0;
  // Terms outside the support are 0: start at its first value and stop after its last.
  if (shape.hasSupport && std::floor(k) == k) {
    if (j < shape.lo) j = shape.lo;
    if (shape.hi + 1.0 < end) end = shape.hi + 1.0;
  }
  std::int64_t evaluated = 0;
  const std::int64_t cap = sumTermCap(shape.termWork);
  while (j < end) {
    if (shape.zeroRunEnd) {
      const double x = shape.zeroRunEnd(j);
      if (x > j) {
        // Every term of the run is +-0 or not-a-number, and which it is changes at most once:
        // the run's first and last terms decide it.
        const CounterStop stop = advanceCounter(j, std::min(x, end));
        if (std::isnan(term(j)) || std::isnan(term(stop.last)))
          return std::numeric_limits<double>::quiet_NaN();
        if (stop.stuck) return s;
        j = stop.next;
        continue;
      }
    }
    const double t = term(j);
    s += t;
    if (std::isnan(s)) return s;  // not-a-number stays so
    const double next = j + 1.0;
    if (next == j) return stuckLimit(s, t);
    j = next;
    // Budget: only a stretch of astronomically many non-zero terms (negative or non-whole
    // counts far from the support) gets here.
    if (++evaluated >= cap) return s;
  }
  return s;
}

double RangeWatch::operator()(double x) {
  if (!std::isnormal(x)) inRange = false;
  return x;
}

bool complementExact(double p) { return 1.0 - (1.0 - p) == p; }

double watchedComplement(double p, RangeWatch& w) {
  if (!complementExact(p)) w.inRange = false;
  return 1.0 - p;
}

double watchedChoose(double a, double b, RangeWatch& w) {
  return w(w(factorialmethod(a)) / w(w(factorialmethod(b)) * w(factorialmethod(a - b))));
}

double termOrTrueProbability(double formula, const RangeWatch& watch, bool inSupport,
                             const std::function<double()>& trueValue) {
  if (!inSupport) return formula;
  if (watch.inRange) return std::clamp(formula, 0.0, 1.0);
  return trueValue();
}

double sumOrTrueProbability(double k, double kprime, bool distribution,
                            const std::function<bool(const ProbabilityRange&)>& loopMayStayInRange,
                            const std::function<double(RangeWatch&)>& loop,
                            const std::function<double(double, double)>& interval) {
  const ProbabilityRange range = wholeRange(k, kprime);
  if (range.valid && distribution) {
    if (range.empty) return 0.0;
    if (loopMayStayInRange(range)) {
      RangeWatch watch;
      const double s = loop(watch);
      if (watch.inRange) return std::clamp(s, 0.0, 1.0);
    }
    const double t = interval(range.first, range.last);
    if (!std::isnan(t)) return t;
  }
  RangeWatch unused;
  return loop(unused);
}

}  // namespace calc
