#include "calculators/truevalues.h"

#include <algorithm>
#include <boost/math/distributions/geometric.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "calculators/factorial.h"
#include "calculators/quietmath.h"

namespace calc {

namespace {

// Extended precision carries every true value: its 64-bit significand keeps 16 digits through
// the few dozen operations of a term, and its exponent range holds the intermediate values of
// counts up to the largest double. Where a difference must be exact (a count less its mean),
// it is formed from the doubles without rounding first.
using LD = long double;
// Whole numbers of any size a double holds, and their sums and products, exactly.
using Exact = boost::multiprecision::cpp_int;

constexpr LD kInfL = std::numeric_limits<LD>::infinity();
constexpr LD kLogTwoPi = 1.837877066409345483560659472811235279722794947275566825634L;

// ---- Terms in the saddle-point form -----------------------------------------------------------
// Every probability here is a product of factorials and powers; written as
//   log x! = (x log x - x) + rest(x)   and   x log(x / m) + m - x = deviance(x, m),
// the large parts cancel exactly on paper and only small, well-conditioned pieces are left to
// compute: the rests (below 1 plus log sqrt(2 pi x)) and one deviance per count, each from the
// count's exact distance to its mean. So the digits hold for counts of every size.

// log(x!) - (x log x - x), continuous in x >= 0, and 0 at 0.
LD logFactorialRest(LD x) {
  if (!(x > 0.0L)) return 0.0L;
  if (x < 16.0L) return std::lgamma(x + 1.0L) - (x * std::log(x) - x);
  // Stirling's series: the next term is below 3e-20 from x = 16 on.
  const LD y = 1.0L / (x * x);
  const LD series =
      (1.0L / 12.0L -
       y * (1.0L / 360.0L -
            y * (1.0L / 1260.0L -
                 y * (1.0L / 1680.0L -
                      y * (1.0L / 1188.0L - y * (691.0L / 360360.0L - y / 156.0L)))))) /
      x;
  return series + 0.5L * (kLogTwoPi + std::log(x));
}

// x log(x / m) + m - x for a count x, its mean m and their difference delta = x - m, given
// exactly: a series in delta near the mean, where the two parts would cancel.
LD deviance(LD x, LD m, LD delta) {
  if (!(x > 0.0L)) return m;
  const LD both = x + m;
  if (std::fabs(delta) < 0.1L * both) {
    const LD v = delta / both;
    const LD v2 = v * v;
    LD sum = delta * v;
    LD power = 2.0L * x * v;
    for (int j = 1; j < 64; ++j) {
      power *= v2;
      const LD next = sum + power / (2 * j + 1);
      if (next == sum) break;
      sum = next;
    }
    return sum;
  }
  return x * std::log(x / m) - delta;
}

// The distribution seen from a whole count o: offsets t from it are exact in extended precision
// whatever the size of o.
struct Near {
  std::function<LD(LD)> logPmf;  // log P(X = o + t); t may have a fraction inside an integral
  std::function<LD(LD)> ratio;   // P(X = o + t + 1) / P(X = o + t) for a whole t
  LD fromMean = 0.0L;            // o less the mean, of the right sign however close they are
};

// What the range sums need of a distribution over whole counts.
struct Distribution {
  LD lo = 0.0L, hi = 0.0L;  // the support
  LD mode = 0.0L;           // a most likely count
  LD variance = 0.0L;
  std::function<Near(double)> near;
};

double clampProbability(LD x) {
  if (std::isnan(x)) return std::numeric_limits<double>::quiet_NaN();
  return static_cast<double>(std::clamp(x, 0.0L, 1.0L));
}

// A distribution that is all at one count.
Distribution pointMass(LD at) {
  Distribution d;
  d.lo = d.hi = d.mode = at;
  d.near = [at](double o) {
    Near n;
    n.logPmf = [at, o](LD t) { return o + t == at ? 0.0L : -kInfL; };
    n.ratio = [](LD) { return 0.0L; };
    n.fromMean = o - at;
    return n;
  };
  return d;
}

double probabilityAt(const Distribution& d, double k) {
  return clampProbability(std::exp(d.near(k).logPmf(0.0L)));
}

// The count of [a, b] where the terms are largest: the most likely count, or the end nearest
// to it. A whole double (beyond 2^53 every double is whole, and rounding keeps it in [a, b]);
// where the most likely count lies beyond the doubles (trials of a p near 0), the largest one.
double largestTermAt(const Distribution& d, LD a, LD b) {
  const LD at = std::clamp(std::floor(d.mode), a, b);
  return static_cast<double>(std::min(at, static_cast<LD>(std::numeric_limits<double>::max())));
}

// Terms added outward from the most likely count before the integral takes over: a few
// nanoseconds each, so at most about half a millisecond.
constexpr std::int64_t kWalkSteps = std::int64_t{1} << 16;

// Adds the terms over the whole counts a..b (a <= b inside the support) outward from the
// largest; false once the steps run out. The probabilities are log-concave: past the largest
// term the ratio of neighbours only shrinks, so the rest after a term t of ratio r is below
// t r / (1 - r), and the walk stops once that cannot reach the last digit.
bool walkSum(const Distribution& d, LD a, LD b, LD* out) {
  const double o = largestTermAt(d, a, b);
  const Near at = d.near(o);
  const LD ts = std::exp(at.logPmf(0.0L));
  if (std::isnan(ts)) return false;
  const LD up = b - o, down = a - o;
  LD sum = ts;
  std::int64_t steps = 0;
  if (ts > 0.0L) {
    LD t = ts;
    for (LD j = 0.0L; j < up; j += 1.0L) {
      if (++steps > kWalkSteps) return false;
      const LD r = at.ratio(j);
      t *= r;
      sum += t;
      if (!(t > 0.0L) || (r < 1.0L && t * r / (1.0L - r) <= sum * 0x1p-66L)) break;
    }
    t = ts;
    for (LD j = 0.0L; j > down; j -= 1.0L) {
      if (++steps > kWalkSteps) return false;
      const LD r = 1.0L / at.ratio(j - 1.0L);
      t *= r;
      sum += t;
      if (!(t > 0.0L) || (r < 1.0L && t * r / (1.0L - r) <= sum * 0x1p-66L)) break;
    }
  }
  *out = sum;
  return !std::isnan(sum);
}

// The sum over the whole counts a..b by Euler-Maclaurin: the integral of the probabilities as a
// smooth function of the count, plus half of each end term and the first derivative
// correction. Used where the walk runs out: there the spread is over 1,000 counts, or the terms
// change by under 0.2 % a step at each end that counts, so the next correction lies below the
// last digit. Counts beyond 64 spreads, or 64 e-folds of the terms, hold nothing that shows.
LD integralSum(const Distribution& d, LD a, LD b) {
  const double o = largestTermAt(d, a, b);
  const Near at = d.near(o);
  const LD top = at.logPmf(0.0L);
  if (!std::isfinite(top)) return std::exp(top);
  LD reach = 64.0L * std::sqrt(d.variance) + 64.0L;
  // Past a range's end beyond the most likely count the terms fall at least by the ratio there.
  const LD fall = o > d.mode + 1.0L   ? -std::log(at.ratio(0.0L))
                  : o < d.mode - 1.0L ? std::log(at.ratio(-1.0L))
                                      : 0.0L;
  if (fall > 0.0L) reach = std::min(reach, 64.0L / fall + 64.0L);
  reach = std::ceil(reach);
  const LD ta = std::max(a - o, -reach);
  const LD tb = std::min(b - o, reach);
  auto f = [&](LD t) { return std::exp(at.logPmf(t) - top); };
  if (!(ta < tb)) return std::exp(top);  // a single count
  // In pieces that double in width away from o: one rule over the whole reach would miss
  // digits of a peak that fills a 64th of it, while its own error estimate says it has them.
  const LD scale = (reach - 64.0L) / 64.0L + 1.0L;
  LD integral = 0.0L;
  for (LD from = 0.0L, width = scale; from > ta; from -= width, width *= 2.0L)
    integral += boost::math::quadrature::gauss_kronrod<LD, 61>::integrate(
        f, std::max(from - width, ta), from, 15, 1e-17L);
  for (LD from = 0.0L, width = scale; from < tb; from += width, width *= 2.0L)
    integral += boost::math::quadrature::gauss_kronrod<LD, 61>::integrate(
        f, from, std::min(from + width, tb), 15, 1e-17L);
  // d/dt of the terms at an end, from a one-sided difference of their logarithm inward.
  auto slope = [&](LD t, LD inward) {
    const LD h = inward * std::max(0x1p-6L, std::fabs(t) * 0x1p-50L);
    const LD l0 = at.logPmf(t), l1 = at.logPmf(t + h), l2 = at.logPmf(t + 2.0L * h);
    return std::exp(l0 - top) * (-3.0L * l0 + 4.0L * l1 - l2) / (2.0L * h);
  };
  const LD ends = (f(ta) + f(tb)) / 2.0L;
  const LD correction = (slope(tb, -1.0L) - slope(ta, 1.0L)) / 12.0L;
  return std::exp(top) * (integral + ends + correction);
}

double interval(const Distribution& d, double first, double last) {
  const LD a = std::max(static_cast<LD>(first), d.lo);
  const LD b = std::min(static_cast<LD>(last), d.hi);
  if (!(a <= b)) return 0.0;
  if (a <= d.lo && b >= d.hi) return 1.0;
  // Past about 1e31 a spread can be narrower than the gap between neighbouring doubles: then
  // every count a double names, the most likely one included, has a term below the smallest
  // extended value, and all of the probability lies at whole counts between them. It is inside
  // the range or outside it as a whole.
  if (!(std::exp(d.near(largestTermAt(d, a, b)).logPmf(0.0L)) > 0.0L)) {
    const bool meanFromA = d.near(static_cast<double>(a)).fromMean <= 0.0L;
    const bool meanToB = b == kInfL || d.near(static_cast<double>(b)).fromMean >= 0.0L;
    return meanFromA && meanToB ? 1.0 : 0.0;
  }
  LD walked = 0.0L;
  if (walkSum(d, a, b, &walked)) return clampProbability(walked);
  return clampProbability(integralSum(d, a, b));
}

// The product x y of two doubles as hi + lo exactly.
struct Product {
  double hi, lo;
};
Product exactProduct(double x, double y) {
  const double hi = x * y;
  return {hi, std::fma(x, y, -hi)};
}

Distribution binomialDistribution(double n, double p) {
  if (p == 0.0 || n == 0.0) return pointMass(0.0L);
  if (p == 1.0) return pointMass(n);
  const Product np = exactProduct(n, p);
  const LD nl = n, pl = p, ql = 1.0L - pl;
  const LD meanSuccesses = static_cast<LD>(np.hi) + np.lo, meanFailures = nl * ql;
  const LD whole = logFactorialRest(nl);
  Distribution d;
  d.lo = 0.0L;
  d.hi = nl;
  d.mode = std::min(std::floor((nl + 1.0L) * pl), nl);
  d.variance = nl * pl * ql;
  d.near = [=](double o) {
    const LD rest = nl - o;                                     // failures at o
    const LD deviation = (static_cast<LD>(o) - np.hi) - np.lo;  // o - np, exactly enough
    Near at;
    at.logPmf = [=](LD t) {
      // Offsets far from o round; the counts stay inside the support all the same.
      const LD k = std::max(o + t, 0.0L), m = std::max(rest - t, 0.0L), delta = deviation + t;
      return whole - logFactorialRest(k) - logFactorialRest(m) - deviance(k, meanSuccesses, delta) -
             deviance(m, meanFailures, -delta);
    };
    at.ratio = [=](LD t) { return (rest - t) / (o + t + 1.0L) * (pl / ql); };
    at.fromMean = deviation;
    return at;
  };
  return d;
}

Distribution poissonDistribution(double lambda) {
  if (lambda == 0.0) return pointMass(0.0L);
  const LD l = lambda;
  Distribution d;
  d.lo = 0.0L;
  d.hi = kInfL;
  d.mode = std::floor(l);
  d.variance = l;
  d.near = [l](double o) {
    const LD deviation = o - l;
    Near at;
    at.logPmf = [=](LD t) {
      const LD k = std::max(o + t, 0.0L);
      return -logFactorialRest(k) - deviance(k, l, deviation + t);
    };
    at.ratio = [=](LD t) { return l / (o + t + 1.0L); };
    at.fromMean = deviation;
    return at;
  };
  return d;
}

// Of the R + W chips, the four counts of a draw: k red and m white drawn, u red and v white
// left; their means Rn/N, Wn/N, R(N - n)/N and W(N - n)/N all differ from them by the same
// delta = k - Rn/N, up to its sign. Formed from exact whole numbers, so R + W need not be a
// double.
Distribution hypergeometricDistribution(double red, double white, double n) {
  const Exact R(red), W(white), drawn(n), total = R + W;
  if (n == 0.0 || red == 0.0) return pointMass(0.0L);
  if (white == 0.0) return pointMass(n);
  if (drawn == total) return pointMass(red);
  const LD rl = red, wl = white, nl = n;
  const LD totalL = static_cast<LD>(total), leftL = static_cast<LD>(total - drawn);
  const LD redDrawn = rl * nl / totalL, whiteDrawn = wl * nl / totalL;
  const LD redLeft = rl * leftL / totalL, whiteLeft = wl * leftL / totalL;
  const LD whole = logFactorialRest(rl) + logFactorialRest(wl) + logFactorialRest(nl) +
                   logFactorialRest(leftL) - logFactorialRest(totalL);
  Distribution d;
  d.lo = std::max(0.0L, static_cast<LD>(drawn - W));
  d.hi = std::min(nl, rl);
  d.mode = std::clamp(std::floor((nl + 1.0L) * (rl + 1.0L) / (totalL + 2.0L)), d.lo, d.hi);
  d.variance = nl * (rl / totalL) * (wl / totalL) * (leftL / std::max(totalL - 1.0L, 1.0L));
  d.near = [=](double o) {
    const Exact at(o);
    const LD u0 = static_cast<LD>(R - at), m0 = static_cast<LD>(drawn - at);
    const LD v0 = static_cast<LD>(W - drawn + at);
    const LD deviation = static_cast<LD>(at * total - R * drawn) / totalL;
    Near near;
    near.logPmf = [=](LD t) {
      const LD k = std::max(o + t, 0.0L), u = std::max(u0 - t, 0.0L), m = std::max(m0 - t, 0.0L);
      const LD v = std::max(v0 + t, 0.0L), delta = deviation + t;
      return whole - logFactorialRest(k) - logFactorialRest(u) - logFactorialRest(m) -
             logFactorialRest(v) - deviance(k, redDrawn, delta) - deviance(u, redLeft, -delta) -
             deviance(m, whiteDrawn, -delta) - deviance(v, whiteLeft, delta);
    };
    near.ratio = [=](LD t) { return ((u0 - t) * (m0 - t)) / ((o + t + 1.0L) * (v0 + t + 1.0L)); };
    near.fromMean = deviation;
    return near;
  };
  return d;
}

// Over the trials k >= r: C(k - 1, r - 1) p^r q^(k - r) = r / k b(r; k, p), the binomial term of
// r successes in k trials, whose successes and failures differ from their means by
// delta = r - kp.
Distribution negativeBinomialDistribution(double p, double r) {
  if (p == 1.0) return pointMass(r);
  const LD rl = r, pl = p, ql = 1.0L - pl;
  const LD rRest = logFactorialRest(rl);
  Distribution d;
  d.lo = rl;
  d.hi = kInfL;
  d.mode = rl + std::floor((rl - 1.0L) * ql / pl);
  d.variance = rl * ql / (pl * pl);
  d.near = [=](double o) {
    const Product op = exactProduct(o, p);
    const LD deviation = (rl - op.hi) - op.lo;  // r - o p
    const LD failures = static_cast<LD>(o) - rl;
    Near at;
    at.logPmf = [=](LD t) {
      const LD k = std::max(o + t, rl), f = std::max(failures + t, 0.0L);
      const LD delta = deviation - t * pl;
      return std::log(rl / k) + logFactorialRest(k) - rRest - logFactorialRest(f) -
             deviance(rl, k * pl, delta) - deviance(f, k * ql, -delta);
    };
    at.ratio = [=](LD t) { return (o + t) / (failures + t + 1.0L) * ql; };
    at.fromMean = -deviation / pl;  // o - r / p
    return at;
  };
  return d;
}

// Boost's geometric distribution counts the failures before the first success, through
// log1p and expm1.
using Geometric = boost::math::geometric_distribution<LD, QuietMath>;

// (1 - p)^(trials), the probability that the first `trials` trials all fail.
LD allFail(const Geometric& g, LD trials) {
  if (trials == 0.0L) return 1.0L;
  return boost::math::cdf(boost::math::complement(g, trials - 1.0L));
}

}  // namespace

bool binomialInSupport(double n, double p, double k) {
  return wholeCount(n) && wholeCount(k) && k <= n && p >= 0.0 && p <= 1.0;
}

bool poissonInSupport(double lambda, double k) {
  return std::isfinite(lambda) && lambda >= 0.0 && wholeCount(k);
}

bool hypergeometricInSupport(double red, double white, double n, double k) {
  if (!(wholeCount(red) && wholeCount(white) && wholeCount(n) && wholeCount(k))) return false;
  // The four counts of the draw, exactly: none below 0.
  const Exact R(red), W(white), drawn(n), reds(k);
  return reds <= R && reds <= drawn && drawn - reds <= W;
}

bool negativeBinomialInSupport(double p, double r, double k) {
  return whole(r) && r >= 1.0 && whole(k) && k >= r && p >= 0.0 && p <= 1.0;
}

bool geometricInSupport(double p, double k) { return whole(k) && k >= 1.0 && p > 0.0 && p <= 1.0; }

double binomialProbability(double n, double p, double k) {
  return probabilityAt(binomialDistribution(n, p), k);
}

double poissonProbability(double lambda, double k) {
  return probabilityAt(poissonDistribution(lambda), k);
}

double hypergeometricProbability(double red, double white, double n, double k) {
  return probabilityAt(hypergeometricDistribution(red, white, n), k);
}

double negativeBinomialProbability(double p, double r, double k) {
  if (p == 0.0) return 0.0;  // the r-th success never comes
  return probabilityAt(negativeBinomialDistribution(p, r), k);
}

double geometricProbability(double p, double k) {
  if (p == 1.0) return k == 1.0 ? 1.0 : 0.0;  // the first trial always succeeds
  return clampProbability(allFail(Geometric(p), static_cast<LD>(k) - 1.0L) * p);
}

double binomialInterval(double n, double p, double first, double last) {
  return interval(binomialDistribution(n, p), first, last);
}

double poissonInterval(double lambda, double first, double last) {
  return interval(poissonDistribution(lambda), first, last);
}

double hypergeometricInterval(double red, double white, double n, double first, double last) {
  return interval(hypergeometricDistribution(red, white, n), first, last);
}

double negativeBinomialInterval(double p, double r, double first, double last) {
  if (p == 0.0) return 0.0;
  return interval(negativeBinomialDistribution(p, r), first, last);
}

// (1 - p)^(first - 1) (1 - (1 - p)^(last - first + 1)): the first success after trial
// first - 1, before trial last + 1.
double geometricInterval(double p, double first, double last) {
  const LD a = std::max(static_cast<LD>(first), 1.0L), b = last;
  if (!(a <= b)) return 0.0;
  if (p == 1.0) return a == 1.0L ? 1.0 : 0.0;
  const Geometric g(p);
  const LD rest = b == kInfL ? 1.0L : boost::math::cdf(g, b - a);
  return clampProbability(allFail(g, a - 1.0L) * rest);
}

}  // namespace calc
