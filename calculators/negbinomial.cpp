#include "calculators/negbinomial.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calculators/factorial.h"
#include "calculators/sums.h"
#include "calculators/truevalues.h"
#include "numbers/numbertext.h"

namespace calc {

namespace {

bool wholeSuccesses(double r) { return whole(r) && r >= 1.0; }

// The formula, each step watched, a 1 - p that is not exact included.
double negativeBinomialFormula(double p, double r, double j, RangeWatch& w) {
  if (wholeSuccesses(r) && std::floor(j) == j && j < r) return 0.0;
  const double c = watchedChoose(j - 1.0, r - 1.0, w);
  return w(w(c * w(std::pow(p, r))) * w(std::pow(w(watchedComplement(p, w)), j - r)));
}

double negativeBinomialSum(double p, double r, double k, double kprime) {
  SumShape shape;
  if (wholeSuccesses(r)) {
    shape.hasSupport = true;
    shape.lo = r;
    shape.hi = std::numeric_limits<double>::infinity();
  }
  // While F(j - 1) is finite, an infinite F(r - 1) or F(j - r), or a p^r of 0, makes the term
  // +-0 or not-a-number; each stays so until j - 1 reaches the factorial's infinite range.
  const bool rInfinite = std::isinf(factorialmethod(r - 1.0));
  const bool weightZero = std::pow(p, r) == 0.0;
  // With |1 - p| above 1, (1 - p)^(j - r) is 0 (under 2^-1100) far below r, where the
  // factorials are finite: the terms are 0 up to there (not-a-number for a negative 1 - p and
  // a fractional power).
  const double base = std::fabs(1.0 - p);
  const double powerZeroBelow =
      base > 1.0 ? r - 1100.0 / std::log2(base) : -std::numeric_limits<double>::infinity();
  // Each term runs F(r - 1): up to 171 factorial steps.
  shape.termWork =
      kPlainTermWork + static_cast<std::int64_t>(std::clamp(r - 1.0, 0.0, kFactorialInfinite));
  shape.zeroRunEnd = [=](double j) {
    double end = j;
    if (j < kFactorialInfinite &&
        (rInfinite || weightZero || (j - 1.0) - (r - 1.0) >= kFactorialInfinite))
      end = kFactorialInfinite;
    if (j < powerZeroBelow) end = std::max(end, powerZeroBelow);
    return end;
  };
  // Only trials up to 171 keep the formula's factorials finite, and only an exact 1 - p its
  // powers' digits.
  return sumOrTrueProbability(
      k, kprime, negativeBinomialInSupport(p, r, r),
      [p](const ProbabilityRange& range) {
        return range.last <= kFactorialInfinite && complementExact(p);
      },
      [&](RangeWatch& watch) {
        return sumTerms(
            k, kprime, [&](double j) { return negativeBinomialFormula(p, r, j, watch); }, shape);
      },
      [p, r](double first, double last) { return negativeBinomialInterval(p, r, first, last); });
}

}  // namespace

double negativeBinomialFormulaTerm(double p, double r, double j) {
  RangeWatch watch;
  return negativeBinomialFormula(p, r, j, watch);
}

double negativeBinomialTerm(double p, double r, double j) {
  RangeWatch watch;
  const double t = negativeBinomialFormula(p, r, j, watch);
  return termOrTrueProbability(t, watch, negativeBinomialInSupport(p, r, j),
                               [=] { return negativeBinomialProbability(p, r, j); });
}

ProbabilityText negativeBinomialResult(const NegativeBinomialInputs& in) {
  const double r = numbers::val(in.r);
  const double p = numbers::val(in.p);
  const double k = numbers::val(in.k);
  const double kprime = numbers::val(in.kprime);
  if (in.row == kJustK) return probabilityText(negativeBinomialTerm(p, r, k));
  if (in.row != kSumFrom) return ProbabilityText{false, "", facts::kBlack};
  return probabilityText(negativeBinomialSum(p, r, k, kprime));
}

}  // namespace calc
