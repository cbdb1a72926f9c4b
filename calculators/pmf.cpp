#include "calculators/pmf.h"

#include <cmath>

namespace calc {

namespace {

using LD = long double;

constexpr LD kLn2Pi = 1.837877066409345483560659472811235L;

bool whole(double x) { return std::isfinite(x) && std::floor(x) == x; }

// ln(n!) - ln(sqrt(2 pi n) (n / e)^n) for whole n >= 1: a table up to 15, the Stirling series
// above, whose next term is below 1e-19 there.
LD stirlingRemainder(LD n) {
  static constexpr LD kTable[16] = {0.0L,
                                    8.1061466795327261070092106e-02L,
                                    4.1340695955409297035476612e-02L,
                                    2.7677925684998338357045711e-02L,
                                    2.0790672103765093364780014e-02L,
                                    1.6644691189821193139097844e-02L,
                                    1.3876128823070748435908328e-02L,
                                    1.1896709945891769527603898e-02L,
                                    1.0411265261972096202169880e-02L,
                                    9.2554621827127328548279195e-03L,
                                    8.3305634333628707927088541e-03L,
                                    7.5736754879518405902949496e-03L,
                                    6.9428401072095299179087746e-03L,
                                    6.4089941880042071431500261e-03L,
                                    5.9513701127588474956708886e-03L,
                                    5.5547335519628010525039485e-03L};
  if (n <= 15.0L) return kTable[static_cast<int>(n)];
  constexpr LD s0 = 1.0L / 12.0L, s1 = 1.0L / 360.0L, s2 = 1.0L / 1260.0L, s3 = 1.0L / 1680.0L,
               s4 = 1.0L / 1188.0L, s5 = 691.0L / 360360.0L;
  const LD nn = n * n;
  return (s0 - (s1 - (s2 - (s3 - (s4 - s5 / nn) / nn) / nn) / nn) / nn) / n;
}

// x log(x / m) + m - x, formed by its series where x and m are close (no cancellation).
LD deviance(LD x, LD m) {
  if (std::fabs(x - m) < 0.1L * (x + m)) {
    LD v = (x - m) / (x + m);
    LD s = (x - m) * v;
    LD ej = 2.0L * x * v;
    v = v * v;
    for (int j = 1; j < 2000; ++j) {
      ej *= v;
      const LD next = s + ej / static_cast<LD>(2 * j + 1);
      if (next == s) return next;
      s = next;
    }
    return s;
  }
  if (x == 0.0L) return m;
  return x * std::log(x / m) + m - x;
}

// C(n, x) p^x q^(n - x) with q = 1 - p given apart (it may be known more exactly than 1 - p).
LD binomialRaw(LD x, LD n, LD p, LD q) {
  if (p == 0.0L) return x == 0.0L ? 1.0L : 0.0L;
  if (q == 0.0L) return x == n ? 1.0L : 0.0L;
  if (x == 0.0L) {
    if (n == 0.0L) return 1.0L;
    return p < 0.1L ? std::exp(-deviance(n, n * q) - n * p) : std::exp(n * std::log(q));
  }
  if (x == n) return q < 0.1L ? std::exp(-deviance(n, n * p) - n * q) : std::exp(n * std::log(p));
  const LD lc = stirlingRemainder(n) - stirlingRemainder(x) - stirlingRemainder(n - x) -
                deviance(x, n * p) - deviance(n - x, n * q);
  const LD lf = kLn2Pi + std::log(x) + std::log1p(-x / n);
  return std::exp(lc - 0.5L * lf);
}

}  // namespace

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

long double binomialProbabilityL(double n, double p, double k) {
  return binomialRaw(k, n, p, 1.0L - static_cast<LD>(p));
}

long double poissonProbabilityL(double lambda, double k) {
  const LD l = lambda;
  if (l == 0.0L) return k == 0.0 ? 1.0L : 0.0L;
  if (k == 0.0) return std::exp(-l);
  const LD x = k;
  return std::exp(-stirlingRemainder(x) - deviance(x, l)) / std::sqrt(std::exp(kLn2Pi) * x);
}

long double hypergeometricProbabilityL(double red, double white, double n, double k) {
  // Three binomial probabilities with the same p = n / (R + W): C(R, k) C(W, n - k) / C(N, n)
  // = b(k; R) b(n - k; W) / b(n; N), the powers of p and q cancelling.
  const LD total = static_cast<LD>(red) + white;
  if (total == 0.0L) return 1.0L;
  const LD p = n / total;
  const LD q = (total - n) / total;
  const LD a = binomialRaw(k, red, p, q);
  const LD b = binomialRaw(static_cast<LD>(n) - k, white, p, q);
  const LD c = binomialRaw(n, total, p, q);
  return a * (b / c);
}

long double negativeBinomialProbabilityL(double p, double r, double k) {
  // C(k - 1, r - 1) = (r / k) C(k, r).
  return (static_cast<LD>(r) / k) * binomialRaw(r, k, p, 1.0L - static_cast<LD>(p));
}

double binomialProbability(double n, double p, double k) {
  return static_cast<double>(binomialProbabilityL(n, p, k));
}
double poissonProbability(double lambda, double k) {
  return static_cast<double>(poissonProbabilityL(lambda, k));
}
double hypergeometricProbability(double red, double white, double n, double k) {
  return static_cast<double>(hypergeometricProbabilityL(red, white, n, k));
}
double negativeBinomialProbability(double p, double r, double k) {
  return static_cast<double>(negativeBinomialProbabilityL(p, r, k));
}

ProbabilityRange wholeRange(double k, double kprime, double lo, double hi) {
  ProbabilityRange out;
  if (std::isnan(k) || std::floor(k) != k || k == HUGE_VAL || std::isnan(kprime)) return out;
  out.valid = true;
  // From 2^53 on the counter can no longer step; the support's terms there are ignored.
  constexpr double kCounterEnd = 9007199254740992.0;
  out.first = std::fmax(k, lo);
  out.last = std::fmin(std::fmin(std::ceil(kprime + 1.0) - 1.0, hi), kCounterEnd);
  out.empty = !(out.first <= out.last);
  return out;
}

namespace {

// The sum of a log-concave probability over the whole numbers first..last (first <= last),
// outward from `mode`; false, and `out` untouched, once `budget` terms are spent.
bool sumProbabilities(double first, double last, double mode,
                      const std::function<long double(double)>& probability, double* out,
                      std::int64_t budget) {
  const double start = std::fmin(std::fmax(std::floor(mode), first), last);
  std::int64_t evaluated = 0;
  LD sum = 0.0L;
  // Walks one way from `from`; past the mode the ratio of neighbours only shrinks (the
  // probabilities are log-concave), so the rest is below t r / (1 - r).
  auto walk = [&](double from, double to, double step) {
    LD prev = -1.0L;
    for (double j = from; step > 0 ? j <= to : j >= to; j += step) {
      if (++evaluated > budget) return false;
      const LD t = probability(j);
      sum += t;
      if (prev > 0.0L && t < prev) {
        const LD r = t / prev;
        if (t * r / (1.0L - r) <= sum * 0x1p-60L) return true;
      }
      if (t == 0.0L && prev >= 0.0L) return true;  // the support's end was passed
      prev = t;
    }
    return true;
  };
  if (!walk(start, last, 1.0) || !walk(start - 1.0, first, -1.0)) return false;
  *out = static_cast<double>(sum);
  return true;
}

}  // namespace

double trueSumOnOverflow(double formulaSum, const ProbabilityRange& range, bool inSupport,
                         double mode, const std::function<long double(double)>& probability,
                         std::int64_t budget) {
  if (std::isfinite(formulaSum) || !range.valid || !inSupport) return formulaSum;
  if (range.empty) return 0.0;
  double out = formulaSum;
  sumProbabilities(range.first, range.last, mode, probability, &out, budget);
  return out;
}

}  // namespace calc
