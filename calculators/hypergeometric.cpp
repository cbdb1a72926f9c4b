#include "calculators/hypergeometric.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calculators/factorial.h"
#include "calculators/pmf.h"
#include "numbers/numbertext.h"

namespace calc {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kFactorialInfinite = 171.0;  // F(x) is infinite from here on

bool whole(double x) { return std::isfinite(x) && std::floor(x) == x; }

double choose(double a, double b) {
  return factorialmethod(a) / (factorialmethod(b) * factorialmethod(a - b));
}

}  // namespace

double hypergeometricFormulaTerm(double red, double white, double n, double j) {
  if (whole(red) && whole(white) && whole(n) && std::floor(j) == j &&
      (j < 0.0 || j > n || j > red || n - j > white))
    return 0.0;
  return (choose(red, j) * choose(white, n - j)) / choose(red + white, n);
}

double hypergeometricTerm(double red, double white, double n, double j) {
  const double t = hypergeometricFormulaTerm(red, white, n, j);
  if (std::isfinite(t) || !hypergeometricInSupport(red, white, n, j)) return t;
  return hypergeometricProbability(red, white, n, j);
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
    SumShape shape;
    if (whole(red) && whole(white) && whole(n)) {
      shape.hasSupport = true;
      shape.lo = std::max(0.0, n - white);
      shape.hi = std::min(n, red);
    }
    // With F(j), F(R - j), F(n - j) or F(W - (n - j)) infinite one of the two upper quotients
    // is +-0 or not-a-number, and so is the term.
    shape.zeroRunEnd = [=](double j) {
      if (j >= kFactorialInfinite || white - (n - j) >= kFactorialInfinite) return kInf;
      double end = j;
      auto margin = [](double x) { return x - (kFactorialInfinite + 1.0) - std::abs(x) * 0x1p-50; };
      if (red - j >= kFactorialInfinite) end = std::max(end, margin(red));
      if (n - j >= kFactorialInfinite) end = std::max(end, margin(n));
      return end;
    };
    r = sumTerms(
        k, kprime, [=](double j) { return hypergeometricFormulaTerm(red, white, n, j); }, shape);
    const double mode = (n + 1.0) * (red + 1.0) / (red + white + 2.0);
    r = trueSumOnOverflow(
        r, wholeRange(k, kprime, shape.lo, shape.hi),
        shape.hasSupport && hypergeometricInSupport(red, white, n, shape.lo), mode,
        [=](double j) { return hypergeometricProbabilityL(red, white, n, j); },
        kProbabilityTermBudget / 4);  // three costlier binomial terms each
  }
  return probabilityText(r);
}

}  // namespace calc
