#include "calculators/binomial.h"

#include <cmath>
#include <limits>

#include "calculators/factorial.h"
#include "calculators/pmf.h"
#include "numbers/numbertext.h"

namespace calc {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

bool wholeCount(double x) { return std::isfinite(x) && x >= 0.0 && std::floor(x) == x; }

// Infinite counts lie beyond every support, so they count as whole here.
bool wholeIndex(double j) { return std::floor(j) == j; }

// From 171 on the factorial routine gives an infinity.
constexpr double kFactorialInfinite = 171.0;

double binomialSum(double n, double p, double k, double kprime) {
  SumShape shape;
  if (wholeCount(n)) {
    shape.hasSupport = true;
    shape.lo = 0.0;
    shape.hi = n;
  }
  // Once F(j) or F(n - j) is infinite the quotient is +-0 or not-a-number.
  shape.zeroRunEnd = [n](double j) {
    if (j >= kFactorialInfinite) return kInf;
    if (n - j >= kFactorialInfinite) return n - (kFactorialInfinite + 1.0) - std::abs(n) * 0x1p-50;
    return j;
  };
  const double s = sumTerms(
      k, kprime, [n, p](double j) { return binomialFormulaTerm(n, p, j); }, shape);
  const ProbabilityRange range = wholeRange(k, kprime, 0.0, n);
  return trueSumOnOverflow(s, range, binomialInSupport(n, p, range.first), (n + 1.0) * p,
                           [=](double j) { return binomialProbabilityL(n, p, j); });
}

double poissonSum(double lambda, double k, double kprime) {
  SumShape shape;
  shape.hasSupport = true;
  shape.lo = 0.0;
  shape.hi = kInf;
  // From 171 on k! is infinite: each term is +-0 or not-a-number. With e^-lambda 0 every term
  // is 0 times a power: 0, or not-a-number once the power overflows, and so it stays. For a
  // rate above 1, lambda^j is 0 far below 0 (under 2^-1100), where k! is j itself: the terms
  // are 0 up to there.
  const bool noWeight = std::exp(-lambda) == 0.0;
  const double powerZeroBelow = lambda > 1.0 ? -1100.0 / std::log2(lambda) : -kInf;
  shape.zeroRunEnd = [=](double j) {
    if (j >= kFactorialInfinite || noWeight) return kInf;
    if (j < powerZeroBelow) return powerZeroBelow;
    return j;
  };
  const double s = sumTerms(
      k, kprime, [lambda](double j) { return poissonFormulaTerm(lambda, j); }, shape);
  const ProbabilityRange range = wholeRange(k, kprime, 0.0, kInf);
  return trueSumOnOverflow(s, range, poissonInSupport(lambda, range.first), lambda,
                           [=](double j) { return poissonProbabilityL(lambda, j); });
}

}  // namespace

double binomialFormulaTerm(double n, double p, double j) {
  if (wholeCount(n) && wholeIndex(j) && (j < 0.0 || j > n)) return 0.0;
  const double c = factorialmethod(n) / (factorialmethod(j) * factorialmethod(n - j));
  return (c * std::pow(p, j)) * std::pow(1.0 - p, n - j);
}

double poissonFormulaTerm(double lambda, double j) {
  if (wholeIndex(j) && j < 0.0) return 0.0;
  return (std::exp(-lambda) * std::pow(lambda, j)) / factorialmethod(j);
}

double binomialTerm(double n, double p, double j) {
  const double t = binomialFormulaTerm(n, p, j);
  if (std::isfinite(t) || !binomialInSupport(n, p, j)) return t;
  return binomialProbability(n, p, j);
}

double poissonTerm(double lambda, double j) {
  const double t = poissonFormulaTerm(lambda, j);
  if (std::isfinite(t) || !poissonInSupport(lambda, j)) return t;
  return poissonProbability(lambda, j);
}

ProbabilityText binomialResult(const BinomialInputs& in) {
  const double n = numbers::val(in.n);
  const double p = numbers::val(in.p);
  const double k = numbers::val(in.k);
  const double lambda = numbers::val(in.lambda);
  const double kprime = numbers::val(in.kprime);
  double r = 0.0;
  if (in.row == kJustK) {
    r = in.approx ? poissonTerm(lambda, k) : binomialTerm(n, p, k);
  } else if (in.row == kSumFrom) {
    r = in.approx ? poissonSum(lambda, k, kprime) : binomialSum(n, p, k, kprime);
  }
  return probabilityText(r);
}

std::string binomialRate(std::string_view n, std::string_view p) {
  return numbers::str(numbers::val(n) * numbers::val(p));
}

BinomialCountChange binomialCountFieldChange(std::string_view fieldText, const BinomialInputs& in) {
  BinomialCountChange out;
  const CountField rule = countFieldRule(fieldText);
  out.fieldColour = rule.colour;
  // Above the limit the result no longer belongs to the fields shown: empty it, as the counting
  // tools do.
  out.result = rule.computes ? binomialResult(in) : ProbabilityText{true, "", kBlack};
  return out;
}

}  // namespace calc
