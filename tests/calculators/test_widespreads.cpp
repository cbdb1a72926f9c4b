// The true sums of the distributions whose spread runs from 1e15 counts to 1e300, at
// probabilities from the smallest to next to 1: properties that need no reference, checked on
// random inputs (a fixed seed). A range split at any count adds up to the whole, each half of
// the support is 1 less the other, and a sum never falls as its range widens at either end.
// Above 2^53 the count after m is typed as m + 1, which reads back as m: the two parts then share
// the one count m, whose probability (below 1 / spread) lies far under the tolerance.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "calculators/binomial.h"
#include "calculators/geometric.h"
#include "calculators/hypergeometric.h"
#include "calculators/negbinomial.h"
#include "numbers/numbertext.h"

namespace {

using calc::kSumFrom;

// A double written with all its digits, so that it reads back the same; infinity as a number
// past the largest.
std::string digits(double x) {
  if (x == HUGE_VAL) return "1e400";
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", x);
  return buffer;
}

// A tool's "Sum from" over its first and last count, as it shows it.
struct Tool {
  std::string what;
  std::function<calc::ProbabilityText(const std::string&, const std::string&)> sum;
  double start, end;  // the support's first count, and its last (or infinity)
  double centre, spread;
};

Tool binomial(double n, double p) {
  const std::string ns = digits(n), ps = digits(p);
  return {"binomial n " + ns + " p " + ps,
          [=](const std::string& k, const std::string& kp) {
            return calc::binomialResult({ns, ps, k, kp, "", kSumFrom, false});
          },
          0.0,
          n,
          std::floor(n * p),
          std::sqrt(n * p) * std::sqrt(1.0 - p)};
}

Tool poisson(double lambda) {
  const std::string ls = digits(lambda);
  return {"Poisson " + ls,
          [=](const std::string& k, const std::string& kp) {
            return calc::binomialResult({"", "", k, kp, ls, kSumFrom, true});
          },
          0.0,
          HUGE_VAL,
          std::floor(lambda),
          std::sqrt(lambda)};
}

Tool hypergeometric(double red, double white, double n) {
  const std::string rs = digits(red), ws = digits(white), ns = digits(n);
  const double total = red + white, mean = n * (red / total);
  return {"hyper R " + rs + " W " + ws + " n " + ns,
          [=](const std::string& k, const std::string& kp) {
            return calc::hypergeometricResult({rs, ws, ns, k, kp, kSumFrom});
          },
          0.0,
          std::min(n, red),
          std::floor(mean),
          std::sqrt(mean * (white / total) * std::max(1.0 - n / total, 0.0))};
}

Tool negativeBinomial(double p, double r) {
  const std::string ps = digits(p), rs = digits(r);
  return {"negative binomial p " + ps + " r " + rs,
          [=](const std::string& k, const std::string& kp) {
            return calc::negativeBinomialResult({ps, rs, k, kp, kSumFrom});
          },
          r,
          HUGE_VAL,
          std::floor(r / p),
          std::sqrt(r) * (std::sqrt(1.0 - p) / p)};
}

Tool geometric(double p) {
  const std::string ps = digits(p);
  return {"geometric p " + ps,
          [=](const std::string& k, const std::string& kp) {
            return calc::geometricResult({ps, k, kp, kSumFrom});
          },
          1.0,
          HUGE_VAL,
          std::floor(1.0 / p),
          std::sqrt(1.0 - p) / p};
}

// The count typed after x.
double after(double x) { return x + 1.0; }

class WideSpreads : public ::testing::Test {
 protected:
  std::mt19937_64 rng{20261216};
  std::uniform_real_distribution<double> unit{0.0, 1.0};
  int inputs = 0, sums = 0;
  double worst = 0.0;  // the largest gap between a whole and its parts met

  double logUniform(double lo, double hi) { return std::pow(10.0, lo + (hi - lo) * unit(rng)); }

  double sum(const Tool& t, double a, double b) {
    ++sums;
    const calc::ProbabilityText r = t.sum(digits(a), digits(b));
    const double s = numbers::val(r.text);
    EXPECT_TRUE(s >= 0.0 && s <= 1.0) << digits(a) << ".." << digits(b) << ": " << r.text;
    return s;
  }

  void expectClose(double got, double want, const std::string& what) {
    worst = std::max(worst, std::fabs(got - want));
    EXPECT_NEAR(got, want, 1e-13) << what;
  }

  // Counts in order within 8 spreads of the centre, the doubles beside it among them.
  std::vector<double> countsNear(const Tool& t) {
    std::vector<double> xs{t.centre, std::nextafter(t.centre, -HUGE_VAL),
                           std::nextafter(t.centre, HUGE_VAL)};
    for (int i = 0; i < 7; ++i) xs.push_back(t.centre + (16.0 * unit(rng) - 8.0) * t.spread);
    for (double& x : xs) x = std::clamp(std::floor(x), t.start, t.end);
    std::sort(xs.begin(), xs.end());
    return xs;
  }

  void check(const Tool& t) {
    SCOPED_TRACE(t.what + ", spread " + digits(t.spread));
    ++inputs;
    const std::vector<double> xs = countsNear(t);
    // Each half of the support against 1 less the other, and from either end of the support
    // a sum that never falls as its range takes in more counts.
    double fromStart = 0.0, toEnd = 2.0;
    for (const double m : xs) {
      const double lower = sum(t, t.start, m), upper = sum(t, after(m), t.end);
      expectClose(lower, 1.0 - upper, "halves at " + digits(m));
      EXPECT_GE(lower, fromStart * (1.0 - 1e-14)) << "from the start to " << digits(m);
      EXPECT_LE(upper, toEnd * (1.0 + 1e-14)) << "from " << digits(m) << " to the end";
      fromStart = lower;
      toEnd = upper;
    }
    // Splits of ranges inside the bell, and sums from its lowest count to each count above (the
    // upper end growing) and to its highest from each count below (the lower end growing).
    const double a = xs.front(), b = xs.back();
    const double whole = sum(t, a, b);
    double grown = 0.0, shrunk = 2.0;
    for (std::size_t i = 1; i + 1 < xs.size(); ++i) {
      const double m = xs[i];
      const double left = sum(t, a, m), right = sum(t, after(m), b);
      expectClose(left + right, whole, digits(a) + ".." + digits(m) + ".." + digits(b));
      EXPECT_GE(left, grown * (1.0 - 1e-14)) << digits(a) << ".." << digits(m);
      EXPECT_LE(right, shrunk * (1.0 + 1e-14)) << digits(m) << "+1.." << digits(b);
      grown = left;
      shrunk = right;
    }
  }
};

// Probabilities of every size: from the smallest that still leaves a spread of 1e15 in a double,
// through the middle, to next to 1.
TEST_F(WideSpreads, NegativeBinomialSumsSplitAndComplementAtEveryP) {
  const auto started = std::chrono::steady_clock::now();
  for (int i = 0; i < 48; ++i) {
    // The spread is sqrt(r q) / p and the mean r / p: r of at least 1 and a mean within the
    // doubles (with room for the bell) bound the spreads each p allows.
    const double p = i % 3 == 0   ? logUniform(-300, -15)
                     : i % 3 == 1 ? logUniform(-15, -1)
                                  : 1.0 - std::ldexp(1.0, -1 - static_cast<int>(unit(rng) * 52));
    const double q = 1.0 - p;
    const double logP = std::log10(p), logQ = std::log10(q);
    const double lo = std::max(15.0, logQ / 2.0 - logP);
    double hi = std::min(300.0, (305.0 + logQ - logP) / 2.0);
    // Every other input keeps a spread wider than the spacing of the doubles at the mean,
    // 2^-52 of it: there the sums are no longer all or nothing.
    if (i % 2 == 0) hi = std::min(hi, std::log10(0x1p52) + logQ - logP);
    if (!(lo < hi)) continue;
    const double logSpread = lo + (hi - lo) * unit(rng);
    const double r = std::floor(std::pow(10.0, 2.0 * (logSpread + logP) - logQ));
    check(negativeBinomial(p, r));
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%d inputs, %d sums, largest gap %.2g, %.2f s\n", inputs, sums, worst, seconds);
}

// The other tools: spreads from 1e15 to the widest a double holds (about 1e154 for the
// binomial, Poisson and the boxes of chips, 1e300 for the geometric).
TEST_F(WideSpreads, OtherToolsSumsSplitAndComplement) {
  for (int i = 0; i < 6; ++i) {
    const double spread = logUniform(15, 150);
    // p from tiny to next to 1, n = spread^2 / (p q) inside the doubles.
    const double p = i % 3 == 0   ? logUniform(std::log10(spread * spread / 1e305), -1)
                     : i % 3 == 1 ? 0.05 + 0.9 * unit(rng)
                                  : 1.0 - logUniform(std::log10(spread * spread / 1e305), -1);
    const double n = std::floor(spread * spread / (p * (1.0 - p)));
    if (std::isfinite(n)) check(binomial(n, p));
    check(poisson(std::floor(spread * spread)));
    const double red = std::floor(4.0 * spread * spread * (1.0 + unit(rng)));
    const double white = std::floor(red * logUniform(-1, 1));
    check(hypergeometric(red, white, std::floor((red + white) * (0.1 + 0.8 * unit(rng)))));
    check(geometric(logUniform(-300, -15)));
  }
  std::printf("%d inputs, %d sums, largest gap %.2g\n", inputs, sums, worst);
}

}  // namespace
