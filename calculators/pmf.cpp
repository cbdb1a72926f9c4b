#include "calculators/pmf.h"

#include <algorithm>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/negative_binomial.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "calculators/factorial.h"
#include "calculators/quietmath.h"

namespace calc {

namespace {

using LD = long double;

using Binomial = boost::math::binomial_distribution<LD, QuietMath>;
using Poisson = boost::math::poisson_distribution<LD, QuietMath>;
using NegativeBinomial = boost::math::negative_binomial_distribution<LD, QuietMath>;

constexpr LD kInfL = std::numeric_limits<LD>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// What the range sums need of a distribution over whole counts.
struct Distribution {
  LD lo = 0.0L, hi = 0.0L;  // the support
  LD mode = 0.0L;           // a most likely count
  LD variance = 0.0L;
  std::function<LD(LD)> pmf;
  std::function<LD(LD)> ratio;  // pmf(j + 1) / pmf(j) inside the support
  std::function<LD(LD)> cdf;    // P(X <= x); empty where no cumulative function serves
  std::function<LD(LD)> ccdf;   // P(X > x)
  LD cdfVarianceLimit = 0.0L;   // above this the cumulative functions are slow or inexact
};

// Terms added outward from the most likely count before the cumulative functions take over:
// a few nanoseconds each, so at most about half a millisecond.
constexpr std::int64_t kWalkSteps = std::int64_t{1} << 15;

// Adds pmf over the whole counts a..b (a <= b inside the support) outward from the largest
// term; false once the steps run out. The probabilities are log-concave: past the largest term
// the ratio of neighbours only shrinks, so the rest after a term t of ratio r is below
// t r / (1 - r), and the walk stops once that cannot reach the last digit.
bool walkSum(const Distribution& d, LD a, LD b, LD* out) {
  const LD s = std::clamp(std::floor(d.mode), a, b);
  if (s > 0x1p62L) return false;  // counts that no longer step by one
  const LD ts = d.pmf(s);
  if (std::isnan(ts)) return false;
  LD sum = ts;
  std::int64_t steps = 0;
  if (ts > 0.0L) {
    LD t = ts;
    for (LD j = s; j < b; j += 1.0L) {
      if (++steps > kWalkSteps) return false;
      const LD r = d.ratio(j);
      t *= r;
      sum += t;
      if (!(t > 0.0L) || (r < 1.0L && t * r / (1.0L - r) <= sum * 0x1p-66L)) break;
    }
    t = ts;
    for (LD j = s; j > a; j -= 1.0L) {
      if (++steps > kWalkSteps) return false;
      const LD r = 1.0L / d.ratio(j - 1.0L);
      t *= r;
      sum += t;
      if (!(t > 0.0L) || (r < 1.0L && t * r / (1.0L - r) <= sum * 0x1p-66L)) break;
    }
  }
  *out = sum;
  return !std::isnan(sum);
}

double clampProbability(LD x) {
  if (std::isnan(x)) return kNaN;
  return static_cast<double>(std::clamp(x, 0.0L, 1.0L));
}

double interval(const Distribution& d, double first, double last) {
  LD a = std::max(static_cast<LD>(first), d.lo);
  LD b = std::min(static_cast<LD>(last), d.hi);
  if (!(a <= b)) return 0.0;
  if (a <= d.lo && b >= d.hi) return 1.0;
  LD walked = 0.0L;
  if (walkSum(d, a, b, &walked)) return clampProbability(walked);
  if (!d.cdf || !(d.variance <= d.cdfVarianceLimit)) return kNaN;
  // Ends far beyond the spread (10^4 standard deviations) hold nothing the result can show.
  const LD reach = 1e4L * std::sqrt(d.variance) + 1e4L;
  if (a < d.mode - reach) a = d.lo;
  if (b > d.mode + reach) b = d.hi;
  // Whichever of the lower tails, the upper tails or the two tails outside the range keeps the
  // digits: a difference of two values above 1/2 would lose them.
  const LD below = a > d.lo ? d.cdf(a - 1.0L) : 0.0L;  // P(X < a)
  const LD upTo = b < d.hi ? d.cdf(b) : 1.0L;          // P(X <= b)
  if (upTo <= 0.5L) return clampProbability(upTo - below);
  const LD above = b < d.hi ? d.ccdf(b) : 0.0L;        // P(X > b)
  const LD from = a > d.lo ? d.ccdf(a - 1.0L) : 1.0L;  // P(X >= a)
  if (from <= 0.5L) return clampProbability(from - above);
  return clampProbability((1.0L - below) - above);
}

// Below this many trials the library's binomial terms are right to the last digit of extended
// precision; above it they lose digits (7 of them at 10^13), while its Poisson terms stay right
// up to a rate of about 10^17.
constexpr LD kExactBinomialTrials = 1e12L;

// e^-lambda lambda^k / k! at lambda = hi + lo (lo below hi's last digit): the library's term at
// hi, moved by the derivative of its logarithm in lambda, k / hi - 1.
LD poissonTermAt(LD hi, LD lo, LD k) {
  return boost::math::pdf(Poisson(hi), k) * std::exp(lo * ((k - hi) / hi));
}

// C(n, k) p^k (1 - p)^(n - k) for whole 0 <= k <= n and 0 < p < 1.
LD binomialTerm(LD n, double p, LD k) {
  if (p == 0.0 || p == 1.0) return k == (p == 0.0 ? 0.0L : n) ? 1.0L : 0.0L;
  if (n <= kExactBinomialTrials) return boost::math::pdf(Binomial(n, p), k);
  // P(k; np) P(n - k; nq) / P(n; n) with Poisson terms P: their powers of e and of n cancel.
  // The rates are kept to twice extended precision (np = hi + lo exactly), since a term moves
  // by |k - np| times a rate's relative error.
  const LD np = n * p;
  const LD npLo = std::fma(n, static_cast<LD>(p), -np);
  const LD nq = n - np;  // n - np = nq + nqLo exactly, then less npLo
  const LD back = nq - n;
  const LD nqLo = ((n - (nq - back)) + (-np - back)) - npLo;
  return poissonTermAt(np, npLo, k) *
         (poissonTermAt(nq, nqLo, n - k) / boost::math::pdf(Poisson(n), n));
}

// The library's cumulative function and its complement, up to the variance they serve.
template <class LibraryDistribution>
void useCumulative(Distribution& d, const LibraryDistribution& dist, LD varianceLimit) {
  d.cdf = [dist](LD x) { return boost::math::cdf(dist, x); };
  d.ccdf = [dist](LD x) { return boost::math::cdf(boost::math::complement(dist, x)); };
  d.cdfVarianceLimit = varianceLimit;
}

// A distribution that is all at one count.
Distribution pointMass(LD at) {
  Distribution d;
  d.lo = d.hi = d.mode = at;
  d.pmf = [at](LD j) { return j == at ? 1.0L : 0.0L; };
  d.ratio = [](LD) { return 0.0L; };
  return d;
}

Distribution binomialDistribution(double n, double p) {
  if (p == 0.0 || n == 0.0) return pointMass(0.0L);
  if (p == 1.0) return pointMass(n);
  const Binomial dist(n, p);
  const LD pl = p, ql = 1.0L - pl, nl = n;
  Distribution d;
  d.lo = 0.0L;
  d.hi = nl;
  d.mode = std::min(std::floor((nl + 1.0L) * pl), nl);
  d.variance = nl * pl * ql;
  d.pmf = [nl, p](LD j) { return binomialTerm(nl, p, j); };
  d.ratio = [=](LD j) { return (nl - j) / (j + 1.0L) * (pl / ql); };
  useCumulative(d, dist, 1e11L);
  return d;
}

Distribution poissonDistribution(double lambda) {
  if (lambda == 0.0) return pointMass(0.0L);
  const Poisson dist(lambda);
  const LD l = lambda;
  Distribution d;
  d.lo = 0.0L;
  d.hi = kInfL;
  d.mode = std::floor(l);
  d.variance = l;
  d.pmf = [dist](LD j) { return boost::math::pdf(dist, j); };
  d.ratio = [l](LD j) { return l / (j + 1.0L); };
  useCumulative(d, dist, 1e9L);
  return d;
}

// C(R, k) C(W, n - k) / C(N, n) as b(k; R) b(n - k; W) / b(n; N), three binomial probabilities
// with the same p = n / N whose powers of p and 1 - p cancel: the library's binomial terms keep
// their digits for counts of any size, where its own hypergeometric terms take milliseconds.
LD hypergeometricTerm(LD red, LD white, LD n, LD k) {
  const LD total = red + white;
  const auto p = static_cast<double>(n / total);
  return binomialTerm(red, p, k) * (binomialTerm(white, p, n - k) / binomialTerm(total, p, n));
}

Distribution hypergeometricDistribution(double red, double white, double n) {
  const LD r = red, w = white, nl = n, total = r + w;
  if (n == 0.0) return pointMass(0.0L);
  if (nl == total) return pointMass(r);
  Distribution d;
  d.lo = std::max(0.0L, nl - w);
  d.hi = std::min(nl, r);
  d.mode = std::clamp(std::floor((nl + 1.0L) * (r + 1.0L) / (total + 2.0L)), d.lo, d.hi);
  d.variance = nl * (r / total) * (w / total) * ((total - nl) / (total - 1.0L));
  d.pmf = [=](LD j) { return hypergeometricTerm(r, w, nl, j); };
  d.ratio = [=](LD j) { return ((r - j) * (nl - j)) / ((j + 1.0L) * (w - nl + j + 1.0L)); };
  return d;
}

// The tool counts trials; the library counts the failures before the r-th success.
Distribution negativeBinomialFailures(double p, double r) {
  if (p == 1.0) return pointMass(0.0L);
  const NegativeBinomial dist(r, p);
  const LD pl = p, ql = 1.0L - pl, rl = r;
  Distribution d;
  d.lo = 0.0L;
  d.hi = kInfL;
  d.mode = std::floor((rl - 1.0L) * ql / pl);
  d.variance = rl * ql / (pl * pl);
  // C(r + f - 1, f) p^r q^f = r / (r + f) b(r; r + f, p), which keeps its digits for counts of
  // any size.
  d.pmf = [rl, p](LD f) { return rl / (rl + f) * binomialTerm(rl + f, p, rl); };
  d.ratio = [=](LD f) { return (rl + f) / (f + 1.0L) * ql; };
  useCumulative(d, dist, 1e12L);
  return d;
}

}  // namespace

double RangeWatch::operator()(double x) {
  if (!std::isnormal(x)) inRange = false;
  return x;
}

double watchedChoose(double a, double b, RangeWatch& w) {
  return w(w(factorialmethod(a)) / w(w(factorialmethod(b)) * w(factorialmethod(a - b))));
}

bool binomialInSupport(double n, double p, double k) {
  return whole(n) && n >= 0.0 && whole(k) && k >= 0.0 && k <= n && p >= 0.0 && p <= 1.0;
}

bool poissonInSupport(double lambda, double k) {
  return std::isfinite(lambda) && lambda >= 0.0 && whole(k) && k >= 0.0;
}

bool hypergeometricInSupport(double red, double white, double n, double k) {
  return whole(red) && whole(white) && whole(n) && whole(k) && red >= 0.0 && white >= 0.0 &&
         n >= 0.0 && n <= red + white && k >= 0.0 && k <= n && k <= red && n - k <= white;
}

bool negativeBinomialInSupport(double p, double r, double k) {
  return whole(r) && r >= 1.0 && whole(k) && k >= r && p >= 0.0 && p <= 1.0;
}

double binomialProbability(double n, double p, double k) {
  return static_cast<double>(binomialDistribution(n, p).pmf(k));
}

double poissonProbability(double lambda, double k) {
  return static_cast<double>(poissonDistribution(lambda).pmf(k));
}

double hypergeometricProbability(double red, double white, double n, double k) {
  return static_cast<double>(hypergeometricDistribution(red, white, n).pmf(k));
}

double negativeBinomialProbability(double p, double r, double k) {
  if (p == 0.0) return 0.0;  // the r-th success never comes
  return static_cast<double>(negativeBinomialFailures(p, r).pmf(static_cast<LD>(k) - r));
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
  return interval(negativeBinomialFailures(p, r), static_cast<double>(static_cast<LD>(first) - r),
                  static_cast<double>(static_cast<LD>(last) - r));
}

}  // namespace calc
