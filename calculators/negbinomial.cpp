#include "calculators/negbinomial.h"

#include <cmath>
#include <limits>

#include "calculators/factorial.h"
#include "numbers/numbertext.h"

namespace calc {

namespace {

constexpr double kFactorialInfinite = 171.0;  // F(x) is infinite from here on

bool wholeSuccesses(double r) { return std::isfinite(r) && r >= 1.0 && std::floor(r) == r; }

}  // namespace

double negativeBinomialTerm(double p, double r, double j) {
  if (wholeSuccesses(r) && std::floor(j) == j && j < r) return 0.0;
  const double a = j - 1.0;
  const double b = r - 1.0;
  const double c = factorialmethod(a) / (factorialmethod(b) * factorialmethod(a - b));
  return (c * std::pow(p, r)) * std::pow(1.0 - p, j - r);
}

ProbabilityText negativeBinomialResult(const NegativeBinomialInputs& in) {
  const double r = numbers::val(in.r);
  const double p = numbers::val(in.p);
  const double k = numbers::val(in.k);
  const double kprime = numbers::val(in.kprime);
  if (in.row == kJustK) return probabilityText(negativeBinomialTerm(p, r, k));
  if (in.row != kSumFrom) return ProbabilityText{false, "", kBlack};
  SumShape shape;
  if (wholeSuccesses(r)) {
    shape.hasSupport = true;
    shape.lo = r;
    shape.hi = std::numeric_limits<double>::infinity();
  }
  // While F(j - 1) is finite, an infinite F(r - 1) or F(j - r) makes the term +-0 or
  // not-a-number; both stay so until j - 1 reaches the factorial's infinite range.
  const bool rInfinite = std::isinf(factorialmethod(r - 1.0));
  shape.zeroRunEnd = [=](double j) {
    if (j < kFactorialInfinite && (rInfinite || (j - 1.0) - (r - 1.0) >= kFactorialInfinite))
      return kFactorialInfinite;
    return j;
  };
  const double s =
      sumTerms(k, kprime, [=](double j) { return negativeBinomialTerm(p, r, j); }, shape);
  return probabilityText(s);
}

}  // namespace calc
