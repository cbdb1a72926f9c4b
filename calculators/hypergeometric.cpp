#include "calculators/hypergeometric.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calculators/factorial.h"
#include "calculators/sums.h"
#include "calculators/truevalues.h"
#include "numbers/numbertext.h"

namespace calc {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// a - b rounded toward minus infinity: the rounding error of the difference is exact (Knuth's
// two-sum), and says on which side the rounded value lies.
double differenceRoundedDown(double a, double b) {
  const double s = a - b;
  const double bb = s - a;
  const double error = (a - (s - bb)) + (-b - bb);
  return error < 0.0 ? std::nextafter(s, -kInf) : s;
}

// The formula, each step watched, with `whiteDrawn` white chips among the n drawn: n - j for a
// single term, |n - j| for the terms of a sum (the two differ only for a j above n).
double hypergeometricFormula(double red, double white, double n, double j, double whiteDrawn,
                             RangeWatch& w) {
  if (whole(red) && whole(white) && whole(n) && std::floor(j) == j &&
      (j < 0.0 || j > n || j > red || n - j > white))
    return 0.0;
  return w(w(watchedChoose(red, j, w) * watchedChoose(white, whiteDrawn, w)) /
           watchedChoose(red + white, n, w));
}

double hypergeometricSum(double red, double white, double n, double k, double kprime) {
  SumShape shape;
  if (whole(red) && whole(white) && whole(n)) {
    shape.hasSupport = true;
    // n - W rounded down: the loop may start below the support (whose terms are 0), never
    // above it.
    shape.lo = std::max(0.0, differenceRoundedDown(n, white));
    shape.hi = std::min(n, red);
  }
  // With F(j), F(R - j), F(|n - j|) or F(W - |n - j|) infinite one of the two upper quotients
  // is +-0 or not-a-number, and so is the term.
  shape.zeroRunEnd = [=](double j) {
    if (j >= kFactorialInfinite || j - n >= kFactorialInfinite) return kInf;
    double end = j;
    auto margin = [](double x) { return x - (kFactorialInfinite + 1.0) - std::abs(x) * 0x1p-50; };
    if (red - j >= kFactorialInfinite) end = std::max(end, margin(red));
    if (n - j >= kFactorialInfinite) end = std::max(end, margin(n));
    if (white - std::abs(n - j) >= kFactorialInfinite) end = std::max(end, margin(white + n));
    return end;
  };
  // Only a box of at most 170 chips keeps the formula's factorials finite.
  return sumOrTrueProbability(
      k, kprime, hypergeometricIsDistribution(red, white, n),
      [=](const ProbabilityRange&) { return red + white < kFactorialInfinite; },
      [&](RangeWatch& watch) {
        return sumTerms(
            k, kprime,
            [&](double j) {
              return hypergeometricFormula(red, white, n, j, std::abs(n - j), watch);
            },
            shape);
      },
      [=](double first, double last) {
        return hypergeometricInterval(red, white, n, first, last);
      });
}

}  // namespace

double hypergeometricFormulaTerm(double red, double white, double n, double j) {
  RangeWatch watch;
  return hypergeometricFormula(red, white, n, j, n - j, watch);
}

double hypergeometricSumFormulaTerm(double red, double white, double n, double j) {
  RangeWatch watch;
  return hypergeometricFormula(red, white, n, j, std::abs(n - j), watch);
}

double hypergeometricTerm(double red, double white, double n, double j) {
  RangeWatch watch;
  const double t = hypergeometricFormula(red, white, n, j, n - j, watch);
  return termOrTrueProbability(t, watch, hypergeometricInSupport(red, white, n, j),
                               [=] { return hypergeometricProbability(red, white, n, j); });
}

ProbabilityText hypergeometricResult(const HypergeometricInputs& in) {
  const double red = numbers::val(in.red);
  const double white = numbers::val(in.white);
  const double n = numbers::val(in.n);
  const double k = numbers::val(in.k);
  const double kprime = numbers::val(in.kprime);
  double r = 0.0;
  if (in.row == kJustK) {
    r = hypergeometricTerm(red, white, n, k);
  } else if (in.row == kSumFrom) {
    r = hypergeometricSum(red, white, n, k, kprime);
  }
  return probabilityText(r);
}

}  // namespace calc
