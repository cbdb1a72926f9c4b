#include "calculators/binomial.h"

#include <cmath>
#include <limits>

#include "calculators/factorial.h"
#include "calculators/pmf.h"
#include "numbers/numbertext.h"

namespace calc {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

bool wholeCount(double x) { return whole(x) && x >= 0.0; }

// Infinite counts lie beyond every support, so they count as whole here.
bool wholeIndex(double j) { return std::floor(j) == j; }

// The binomial formula, each step watched.
double binomialFormula(double n, double p, double j, RangeWatch& w) {
  if (wholeCount(n) && wholeIndex(j) && (j < 0.0 || j > n)) return 0.0;
  const double c =
      w(w(factorialmethod(n)) / w(w(factorialmethod(j)) * w(factorialmethod(n - j))));
  return w(w(c * w(std::pow(p, j))) * w(std::pow(w(1.0 - p), n - j)));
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
  RangeWatch watch;
  auto loop = [&] {
    return sumTerms(
        k, kprime, [&](double j) { return binomialFormula(n, p, j, watch); }, shape);
  };
  // Whole counts of a true distribution: the formula's sum where each of its steps stays in
  // range (only an n up to 170 can), else the true probability of the range.
  const ProbabilityRange range = wholeRange(k, kprime);
  if (range.valid && binomialInSupport(n, p, 0.0)) {
    if (range.empty) return 0.0;
    if (n < kFactorialInfinite) {
      const double s = loop();
      if (watch.inRange) return s;
    }
    const double t = binomialInterval(n, p, range.first, range.last);
    if (!std::isnan(t)) return t;
  }
  return loop();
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
  RangeWatch watch;
  auto loop = [&] {
    return sumTerms(
        k, kprime, [&](double j) { return poissonFormula(lambda, j, watch); }, shape);
  };
  // As for the binomial sum: only counts up to 170 keep the formula's factorials finite.
  const ProbabilityRange range = wholeRange(k, kprime);
  if (range.valid && poissonInSupport(lambda, 0.0)) {
    if (range.empty) return 0.0;
    if (range.last < kFactorialInfinite) {
      const double s = loop();
      if (watch.inRange) return s;
    }
    const double t = poissonInterval(lambda, range.first, range.last);
    if (!std::isnan(t)) return t;
  }
  return loop();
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
  if (watch.inRange || !binomialInSupport(n, p, j)) return t;
  return binomialProbability(n, p, j);
}

double poissonTerm(double lambda, double j) {
  RangeWatch watch;
  const double t = poissonFormula(lambda, j, watch);
  if (watch.inRange || !poissonInSupport(lambda, j)) return t;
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
