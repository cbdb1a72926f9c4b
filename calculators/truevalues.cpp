// True probabilities of the distribution tools where their textbook formulas leave the double
// range: one term, or the sum of the terms over a range of counts.
//
// The method is the saddle-point form of the terms, as in C. Loader, "Fast and Accurate
// Computation of Binomial Probabilities" (2000): each factorial is Stirling's leading part plus
// its remainder, log x! = (x log x - x) + rest(x), and each power is gathered into the deviance
// of a count x from its mean m, x log(x / m) + m - x. The leading parts cancel on paper, so only
// the remainders (below 1 plus log sqrt(2 pi x)) and one deviance per count are computed, each
// deviance from the count's exact distance to its mean: the digits hold for counts of every
// size a double holds, where the library functions of the distributions lose them.
//
// The file reads in four parts:
//   1. the two pieces of the saddle-point form: the Stirling remainder and the deviance;
//   2. what the summing needs of a distribution: its support, spread and terms seen from a count;
//   3. the terms of each distribution, each on its own;
//   4. the summing of terms over a range, the same for every distribution;
// and then the public functions, which join a distribution to the summing.
#include "calculators/truevalues.h"

#include "calculators/withoutstreams.h"

#include <algorithm>
#include <boost/math/distributions/geometric.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "calculators/exact.h"
#include "calculators/factorial.h"
#include "calculators/quietmath.h"

namespace calc {

namespace {

// Extended precision carries every true value: its 64-bit significand keeps 16 digits through
// the few dozen operations of a term, and its exponent range (to about 10^4932) holds the
// intermediate values of counts up to the largest double. Where a difference must be exact (a
// count less its mean), it is formed from the doubles without rounding first.
using LD = long double;

constexpr LD kInfL = std::numeric_limits<LD>::infinity();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr LD kLargestDoubleL = std::numeric_limits<double>::max();
// log(2 pi), to more digits than extended precision holds.
constexpr LD kLogTwoPi = 1.837877066409345483560659472811235279722794947275566825634L;
// From 2^53 on not every whole number is a double: there the counts a user can name lie apart.
constexpr double kEveryCountADouble = 0x1p53;

// ==== 1. The saddle-point pieces ================================================================

// rest(x) = log(x!) - (x log x - x), continuous in x >= 0, and 0 at 0.
LD logFactorialRest(LD x) {
  if (!(x > 0.0L)) return 0.0L;
  // Below 16 the library's log-gamma, whose value there is below 31, holds the remainder to
  // its last bits.
  if (x < 16.0L) return std::lgamma(x + 1.0L) - (x * std::log(x) - x);
  // Stirling's series, log sqrt(2 pi x) + 1/(12x) - 1/(360x^3) + ...: the first term left out,
  // 3617/(122400 x^15), is below 3e-20 from x = 16 on, under the last bit of the remainder.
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

// deviance(x, m) = x log(x / m) + m - x for a count x >= 0, its mean m and their difference
// delta = x - m, given exactly.
LD deviance(LD x, LD m, LD delta) {
  if (!(x > 0.0L)) return m;
  const LD both = x + m;
  // Near the mean the two parts of the direct form cancel. With v = delta / (x + m) the
  // deviance is delta v + 2x (v^3/3 + v^5/5 + ...); below |v| = 0.1 each term is under a
  // hundredth of the one before, so about ten reach the last bit (64 bounds the loop all the
  // same), and from 0.1 on the direct form loses under one digit.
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

// ==== 2. What the summing needs of a distribution ===============================================

// The distribution seen from a whole count o, a double: offsets t from it are exact in extended
// precision whatever the size of o.
struct Near {
  std::function<LD(LD)> logPmf;  // log P(X = o + t); t may have a fraction inside an integral
  std::function<LD(LD)> ratio;   // P(X = o + t + 1) / P(X = o + t) for a whole t
  LD fromMean = 0.0L;            // o less the mean, of the right sign however close they are
};

// A distribution over whole counts.
struct Distribution {
  // The support: from lo (a whole number, not always a double: n - W of a box of chips) to hi
  // (a double, or infinity).
  LD lo = 0.0L;
  double hi = 0.0;
  // x - lo for a whole double x or an infinity: of the right sign, and exact while small.
  std::function<LD(double)> pastLo;
  LD mode = 0.0L;  // a most likely count, to within one
  LD variance = 0.0L;
  std::function<Near(double)> near;
};

// pastLo of a support that starts at a double: the extended difference has the right sign.
std::function<LD(double)> pastDoubleLo(LD lo) {
  return [lo](double x) { return static_cast<LD>(x) - lo; };
}

double clampProbability(LD x) {
  if (std::isnan(x)) return std::numeric_limits<double>::quiet_NaN();
  return static_cast<double>(std::clamp(x, 0.0L, 1.0L));
}

// A distribution that is all at one count.
Distribution pointMass(double at) {
  Distribution d;
  d.lo = d.mode = at;
  d.hi = at;
  d.pastLo = pastDoubleLo(at);
  d.near = [at](double o) {
    Near n;
    n.logPmf = [at, o](LD t) { return o + t == at ? 0.0L : -kInfL; };
    n.ratio = [](LD) { return 0.0L; };
    n.fromMean = static_cast<LD>(o) - at;
    return n;
  };
  return d;
}

// ==== 3. The terms of each distribution =========================================================

// The product x y of two doubles as hi + lo exactly.
struct Product {
  double hi, lo;
};
Product exactProduct(double x, double y) {
  const double hi = x * y;
  return {hi, std::fma(x, y, -hi)};
}

// C(n, k) p^k q^(n - k): the rests of n!, k! and (n - k)!, less the deviances of the successes
// k and the failures n - k from their means np and nq, which they miss by delta = k - np and
// -delta.
Distribution binomialDistribution(double n, double p) {
  if (p == 0.0 || n == 0.0) return pointMass(0.0);
  if (p == 1.0) return pointMass(n);
  const Product np = exactProduct(n, p);
  const LD nl = n, pl = p, ql = 1.0L - pl;
  const LD meanSuccesses = static_cast<LD>(np.hi) + np.lo, meanFailures = nl * ql;
  const LD whole = logFactorialRest(nl);
  Distribution d;
  d.lo = 0.0L;
  d.hi = n;
  d.pastLo = pastDoubleLo(0.0L);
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

// e^-lambda lambda^k / k!: minus the rest of k! and the deviance of k from lambda.
Distribution poissonDistribution(double lambda) {
  if (lambda == 0.0) return pointMass(0.0);
  const LD l = lambda;
  Distribution d;
  d.lo = 0.0L;
  d.hi = kInf;
  d.pastLo = pastDoubleLo(0.0L);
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

// C(R, k) C(W, n - k) / C(R + W, n). Of the N = R + W chips, the four counts of a draw: k red
// and m white drawn, u red and v white left; their means Rn/N, Wn/N, R(N - n)/N and W(N - n)/N
// all differ from them by the same delta = k - Rn/N, up to its sign. Formed from exact whole
// numbers, so neither R + W nor n - W need be a double.
Distribution hypergeometricDistribution(double red, double white, double n) {
  const ExactInt R(red), W(white), drawn(n), total = R + W;
  if (n == 0.0 || red == 0.0) return pointMass(0.0);
  if (white == 0.0) return pointMass(n);
  if (drawn == total) return pointMass(red);
  const LD rl = red, wl = white, nl = n;
  const LD totalL = static_cast<LD>(total), leftL = static_cast<LD>(total - drawn);
  const LD redDrawn = rl * nl / totalL, whiteDrawn = wl * nl / totalL;
  const LD redLeft = rl * leftL / totalL, whiteLeft = wl * leftL / totalL;
  const LD whole = logFactorialRest(rl) + logFactorialRest(wl) + logFactorialRest(nl) +
                   logFactorialRest(leftL) - logFactorialRest(totalL);
  const ExactInt lo = drawn > W ? ExactInt(drawn - W) : ExactInt(0);
  Distribution d;
  d.lo = static_cast<LD>(lo);
  d.hi = std::min(n, red);
  d.pastLo = [lo](double x) {
    return std::isfinite(x) ? static_cast<LD>(ExactInt(x) - lo) : static_cast<LD>(x);
  };
  d.mode = std::clamp(std::floor((nl + 1.0L) * (rl + 1.0L) / (totalL + 2.0L)), d.lo,
                      static_cast<LD>(d.hi));
  d.variance = nl * (rl / totalL) * (wl / totalL) * (leftL / std::max(totalL - 1.0L, 1.0L));
  d.near = [=](double o) {
    const ExactInt at(o);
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
  d.hi = kInf;
  d.pastLo = pastDoubleLo(rl);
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

// The geometric terms need no saddle point: (1 - p)^(k - 1) p through log1p and expm1, by
// Boost's geometric distribution, which counts the failures before the first success.
using Geometric = boost::math::geometric_distribution<LD, QuietMath>;

// (1 - p)^(trials), the probability that the first `trials` trials all fail.
LD allFail(const Geometric& g, LD trials) {
  if (trials == 0.0L) return 1.0L;
  return boost::math::cdf(boost::math::complement(g, trials - 1.0L));
}

// ==== 4. Summing terms over a range =============================================================
// A range of whole counts is seen from one double o inside it, as the offsets ta..tb, with the
// largest term at the offset tm. Its sum is the terms added outward from the largest while that
// takes few steps; else the Euler-Maclaurin formula: the integral of the terms as a smooth
// function of the count, plus end corrections. The terms are log-concave in the count (those
// of each distribution here are), which bounds what lies past any term.

// Beyond 64 spreads of the mean a bell's terms are below e^-2048 of its top, and the 64 counts
// added cover a distribution narrower than one count: nothing there reaches a sum's last digit.
LD reachOf(const Distribution& d) { return 64.0L * std::sqrt(d.variance) + 64.0L; }

// The double nearest the mean. Below 2^53, where every count is a double, the most likely count
// itself; beyond, the most likely count rounded to a double may lie many spreads from the mean,
// and the exact distance of that double from the mean says where the mean is.
double nearMean(const Distribution& d) {
  const double x =
      static_cast<double>(std::clamp(std::floor(d.mode), -kLargestDoubleL, kLargestDoubleL));
  if (std::fabs(x) < kEveryCountADouble) return x;
  const LD mean = static_cast<LD>(x) - d.near(x).fromMean;
  return static_cast<double>(std::clamp(mean, -kLargestDoubleL, kLargestDoubleL));
}

// Whether no double lies within reach of the mean, y being the double nearest it: then all of
// the probability lies at whole counts between two neighbouring doubles (or beyond the largest),
// and a range of doubles holds all of it or none.
bool narrowerThanDoubleGap(const Distribution& d, double y) {
  if (std::fabs(y) < kEveryCountADouble) return false;
  const LD reach = reachOf(d);
  const LD fromY = d.near(y).fromMean;
  if (!(std::fabs(fromY) > reach)) return false;
  const double across = std::nextafter(y, fromY > 0.0L ? -kInf : kInf);
  return std::isinf(across) || std::fabs(d.near(across).fromMean) > reach;
}

// The smallest double in the support.
double firstDoubleInSupport(const Distribution& d) {
  double z = static_cast<double>(d.lo);
  if (d.pastLo(z) < 0.0L) z = std::nextafter(z, kInf);
  return z;
}

// Terms added outward from the largest before the integral takes over: some tens of
// nanoseconds each, so the walk ends within a few milliseconds.
constexpr std::int64_t kWalkSteps = std::int64_t{1} << 16;
// A walk stops once what it has not added is below 2^-66 of its sum: under the last bit of
// extended precision (2^-64), so far below that of the double shown (2^-53).
constexpr LD kNegligible = 0x1p-66L;

// Adds the terms at the offsets ta..tb from `at`, outward from the largest at tm; false once the
// steps run out. Past the largest term the ratio r of neighbours only shrinks, so the rest after
// a term t is below t r / (1 - r).
bool walkSum(const Near& at, LD ta, LD tb, LD tm, LD* out) {
  const LD ts = std::exp(at.logPmf(tm));
  if (std::isnan(ts)) return false;
  LD sum = ts;
  std::int64_t steps = 0;
  if (ts > 0.0L) {
    LD t = ts;
    for (LD j = tm; j < tb; j += 1.0L) {
      if (++steps > kWalkSteps) return false;
      const LD r = at.ratio(j);
      t *= r;
      sum += t;
      if (!(t > 0.0L) || (r < 1.0L && t * r / (1.0L - r) <= sum * kNegligible)) break;
    }
    t = ts;
    for (LD j = tm; j > ta; j -= 1.0L) {
      if (++steps > kWalkSteps) return false;
      const LD r = 1.0L / at.ratio(j - 1.0L);
      t *= r;
      sum += t;
      if (!(t > 0.0L) || (r < 1.0L && t * r / (1.0L - r) <= sum * kNegligible)) break;
    }
  }
  *out = sum;
  return !std::isnan(sum);
}

// Terms added one by one at each end of a range before the integral takes over: the logarithm
// of the terms bends most near the support's edge (as log k near k = 0), where the end
// corrections would not follow it; 64 counts in, the corrections hold 15 digits.
constexpr int kEndTerms = 64;
// Gauss-Kronrod with 61 points, halving a piece at most 15 times, to 1e-17 relative: a piece of
// a bell is then exact to extended precision.
constexpr unsigned kQuadraturePoints = 61;
constexpr unsigned kQuadratureDepth = 15;
constexpr LD kQuadratureTolerance = 1e-17L;

// The fall in e-folds from a term to its neighbour, from their ratio, or 0 where the ratio is
// too close to 1 to tell it. A ratio is rounded to a few units of the extended type's last place
// (2^-64): near a wide bell's top, where the true fall is below that, -log of the rounded ratio
// is rounding alone and could make a cut at 64 / 2^-64 counts, a fraction of the spread. A fall
// of 2^-40 or more is known to 2^-20 of itself, a margin the 64 e-folds cover.
constexpr LD kSmallestFallTold = 0x1p-40L;
LD fallPerCount(LD ratio) {
  const LD fall = -std::log(ratio);
  return fall >= kSmallestFallTold ? fall : 0.0L;
}

// The sum over the offsets ta..tb by Euler-Maclaurin: the first kEndTerms terms at each end one
// by one; over the rest from A to B the integral, half of each end term, and the corrections of
// the first and third derivatives, (f'(B) - f'(A)) / 12 - (f'''(B) - f'''(A)) / 720. The next
// correction lies below the last digit.
LD integralSum(const Distribution& d, const Near& at, LD ta, LD tb, LD tm) {
  const LD top = at.logPmf(tm);
  if (!std::isfinite(top)) return std::exp(top);
  // Counts beyond the reach of the mean hold nothing; past an end of the range beyond the most
  // likely count the terms fall at least by the ratio there, so 64 e-folds of that fall (and 64
  // counts more) hold all that shows.
  const LD reach = std::ceil(reachOf(d));
  LD up = reach, down = reach;
  const LD fallUp = fallPerCount(at.ratio(tm)), fallDown = fallPerCount(1.0L / at.ratio(tm - 1.0L));
  if (fallUp > 0.0L) up = std::min(up, std::ceil(64.0L / fallUp) + 64.0L);
  if (fallDown > 0.0L) down = std::min(down, std::ceil(64.0L / fallDown) + 64.0L);
  LD a = std::max(ta, tm - down), b = std::min(tb, tm + up);
  auto f = [&](LD t) { return std::exp(at.logPmf(t) - top); };
  LD sum = 0.0L;
  if (b - a < 4.0L * kEndTerms) {
    for (LD t = a; t <= b; t += 1.0L) sum += f(t);
    return std::exp(top) * sum;
  }
  for (int i = 0; i < kEndTerms; ++i, a += 1.0L, b -= 1.0L) sum += f(a) + f(b);
  // In pieces that double in width away from the largest term: one rule over the whole reach
  // would miss digits of a peak that fills a 64th of it, while its own error estimate says it
  // has them.
  using Rule = boost::math::quadrature::gauss_kronrod<LD, kQuadraturePoints>;
  const LD from0 = std::clamp(tm, a, b), scale = std::sqrt(d.variance) + 1.0L;
  LD integral = 0.0L;
  for (LD from = from0, width = scale; from > a; from -= width, width *= 2.0L)
    integral +=
        Rule::integrate(f, std::max(from - width, a), from, kQuadratureDepth, kQuadratureTolerance);
  for (LD from = from0, width = scale; from < b; from += width, width *= 2.0L)
    integral +=
        Rule::integrate(f, from, std::min(from + width, b), kQuadratureDepth, kQuadratureTolerance);
  // The derivatives of the terms at an end from those of their logarithm g, by central
  // differences: f' = f g', f''' = f (g''' + 3 g' g'' + g'^3), with g' and g'' of fourth order and
  // g''' of second (five points give no more; it enters only the correction divided by 720).
  // Their step is one count: g bends on the scale of the spread or of the distance to the
  // support's edge (at least kEndTerms counts here), so the error of g', h^4 g^(5) / 30, stays
  // below 1e-9 of g', and that of g''', h^2 g^(5) / 4, far below what its correction needs. Past
  // offsets of 2^50 a count is below the resolution of t in extended precision (2^-63 of it), and
  // the step grows with t; there the spread exceeds 10^12 counts and both corrections lie far
  // below the last digit whatever their error.
  auto derivatives = [&](LD t, LD* first, LD* third) {
    const LD h = std::max(1.0L, std::fabs(t) * 0x1p-50L);
    const LD g0 = at.logPmf(t) - top;
    const LD gp1 = at.logPmf(t + h) - top, gm1 = at.logPmf(t - h) - top;
    const LD gp2 = at.logPmf(t + 2.0L * h) - top, gm2 = at.logPmf(t - 2.0L * h) - top;
    const LD g1 = (-gp2 + 8.0L * gp1 - 8.0L * gm1 + gm2) / (12.0L * h);
    const LD g2 = (-gp2 + 16.0L * gp1 - 30.0L * g0 + 16.0L * gm1 - gm2) / (12.0L * h * h);
    const LD g3 = (gp2 - 2.0L * gp1 + 2.0L * gm1 - gm2) / (2.0L * h * h * h);
    const LD fv = std::exp(g0);
    *first = fv * g1;
    *third = fv * (g3 + 3.0L * g1 * g2 + g1 * g1 * g1);
  };
  LD fa1 = 0.0L, fa3 = 0.0L, fb1 = 0.0L, fb3 = 0.0L;
  derivatives(a, &fa1, &fa3);
  derivatives(b, &fb1, &fb3);
  const LD ends = (f(a) + f(b)) / 2.0L;
  const LD corrections = (fb1 - fa1) / 12.0L - (fb3 - fa3) / 720.0L;
  return std::exp(top) * (sum + integral + ends + corrections);
}

// P(first <= X <= last) over the whole counts of a range of doubles (first may be -infinity,
// last +infinity).
double interval(const Distribution& d, double first, double last) {
  const bool fromStart = first == -kInf || d.pastLo(first) <= 0.0L;
  const bool toEnd = last >= d.hi;
  if (!(first <= last) || first > d.hi || (!toEnd && d.pastLo(last) < 0.0L)) return 0.0;
  if (fromStart && toEnd) return 1.0;
  const double b = toEnd ? d.hi : last;
  const double y = nearMean(d);
  if (narrowerThanDoubleGap(d, y)) {
    const bool meanFromA = fromStart || d.near(first).fromMean <= 0.0L;
    const bool meanToB = b == kInf || d.near(b).fromMean >= 0.0L;
    return meanFromA && meanToB ? 1.0 : 0.0;
  }
  // Seen from the double nearest the mean, moved into the range: offsets from it are exact.
  const double o = std::min(std::max(y, fromStart ? firstDoubleInSupport(d) : first), b);
  const Near at = d.near(o);
  const LD ta = fromStart ? -d.pastLo(o) : static_cast<LD>(first) - o;
  const LD tb = static_cast<LD>(b) - o;
  const LD tm = std::clamp(std::floor(-at.fromMean), ta, tb);
  // A bell's terms 8 spreads from its top are still e^-32 of it, far above what the walk may
  // leave out: with 8 spreads of the range on each side, over 16 spreads wider than the walk's
  // steps, the walk cannot end, and is not begun.
  const LD spread = std::sqrt(d.variance);
  const bool walkCannotEnd = 16.0L * spread > static_cast<LD>(kWalkSteps) &&
                             tm - ta >= 8.0L * spread && tb - tm >= 8.0L * spread;
  LD walked = 0.0L;
  if (!walkCannotEnd && walkSum(at, ta, tb, tm, &walked)) return clampProbability(walked);
  return clampProbability(integralSum(d, at, ta, tb, tm));
}

double probabilityAt(const Distribution& d, double k) {
  return clampProbability(std::exp(d.near(k).logPmf(0.0L)));
}

}  // namespace

bool binomialInSupport(double n, double p, double k) {
  return wholeCount(n) && wholeCount(k) && k <= n && p >= 0.0 && p <= 1.0;
}

bool poissonInSupport(double lambda, double k) {
  return std::isfinite(lambda) && lambda >= 0.0 && wholeCount(k);
}

bool hypergeometricIsDistribution(double red, double white, double n) {
  return wholeCount(red) && wholeCount(white) && wholeCount(n) &&
         ExactInt(n) <= ExactInt(red) + ExactInt(white);
}

bool hypergeometricInSupport(double red, double white, double n, double k) {
  if (!(wholeCount(red) && wholeCount(white) && wholeCount(n) && wholeCount(k))) return false;
  // The four counts of the draw, exactly: none below 0.
  const ExactInt R(red), W(white), drawn(n), reds(k);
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
