#include "calculators/binomial.h"

#include <cmath>
#include <limits>

#include "calculators/factorial.h"
#include "calculators/sums.h"
#include "calculators/truevalues.h"
#include "numbers/numbertext.h"

namespace calc {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Infinite counts lie beyond every support, so they count as whole here.
bool wholeIndex(double j) { return std::floor(j) == j; }

// The binomial formula, each step watched, a 1 - p that is not exact included.
double binomialFormula(double n, double p, double j, RangeWatch& w) {
  if (wholeCount(n) && wholeIndex(j) && (j < 0.0 || j > n)) return 0.0;
  const double c = watchedChoose(n, j, w);
  return w(w(c * w(std::pow(p, j))) * w(std::pow(w(watchedComplement(p, w)), n - j)));
}

// The Poisson formula, each step watched.
double poissonFormula(double lambda, double j, RangeWatch& w) {
  if (wholeIndex(j) && j < 0.0) return 0.0;
  return w(w(w(std::exp(-lambda)) * w(std::pow(lambda, j))) / w(factorialmethod(j)));
}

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
  // Only an n up to 170 keeps the formula's factorials finite, and only an exact 1 - p its
  // powers' digits.
  return sumOrTrueProbability(
      k, kprime, binomialInSupport(n, p, 0.0),
      [n, p](const ProbabilityRange&) { return n < kFactorialInfinite && complementExact(p); },
      [&](RangeWatch& watch) {
        return sumTerms(
            k, kprime, [&](double j) { return binomialFormula(n, p, j, watch); }, shape);
      },
      [n, p](double first, double last) { return binomialInterval(n, p, first, last); });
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
  // Only counts up to 170 keep the formula's factorials finite.
  return sumOrTrueProbability(
      k, kprime, poissonInSupport(lambda, 0.0),
      [](const ProbabilityRange& range) { return range.last < kFactorialInfinite; },
      [&](RangeWatch& watch) {
        return sumTerms(
            k, kprime, [&](double j) { return poissonFormula(lambda, j, watch); }, shape);
      },
      [lambda](double first, double last) { return poissonInterval(lambda, first, last); });
}

}  // namespace

double binomialFormulaTerm(double n, double p, double j) {
  RangeWatch watch;
  return binomialFormula(n, p, j, watch);
}

double poissonFormulaTerm(double lambda, double j) {
  RangeWatch watch;
  return poissonFormula(lambda, j, watch);
}

double binomialTerm(double n, double p, double j) {
  RangeWatch watch;
  const double t = binomialFormula(n, p, j, watch);
  return termOrTrueProbability(t, watch, binomialInSupport(n, p, j),
                               [=] { return binomialProbability(n, p, j); });
}

double poissonTerm(double lambda, double j) {
  RangeWatch watch;
  const double t = poissonFormula(lambda, j, watch);
  return termOrTrueProbability(t, watch, poissonInSupport(lambda, j),
                               [=] { return poissonProbability(lambda, j); });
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
  out.result = rule.computes ? binomialResult(in) : ProbabilityText{true, "", facts::kBlack};
  return out;
}

}  // namespace calc
