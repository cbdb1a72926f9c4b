#include "calculators/hypothesis.h"

#include "calculators/withoutstreams.h"

#include <cmath>

#include "calculators/decimal.h"
#include "numbers/numbertext.h"

namespace calc {

using numbers::val;

namespace {

// ±√v for v >= 0, the root of the exact value rounded once.
double signedRoot(const Rational& v, bool negative) {
  const double root = nearestSquareRoot(numerator(v), denominator(v), 0);
  return negative ? -root : root;
}

// A number in the verdict, with the pattern "-#.0##". One whose whole part has more digits than
// a double holds (from 1e15 on) is written in exponent form instead: its digits past the
// fifteenth say nothing, and three hundred of them would push the verdict's words out of view.
std::string verdictNumber(double x) {
  std::string text = numbers::format(x, "-#.0##");
  if (!std::isfinite(x)) return text;
  const std::size_t wholeDigits = text.find('.') - (text.front() == '-' ? 1 : 0);
  return wholeDigits > 15 ? numbers::str(x) : text;
}

}  // namespace

HypothesisTypeForm hypothesisTypeForm(int typeRow) {
  if (typeRow == 0)
    return {true, "= μo", "Ho: μo =", kMeanTestRows, "σ:", "y-avg:", "zscoregraphic"};
  return {
      false, "= po", "Ho: po =", kProportionTestRows, std::nullopt, "k:", "zscorepercentgraphic"};
}

std::optional<DirectionTexts> directionTexts(int typeRow, int testRow) {
  static constexpr std::array<DirectionTexts, 3> kMean{{
      {"H1: μ > ",
       "To test Ho: μ = μo versus H1: μ > μo at the level of significance, reject Ho if z ≥ zα",
       "Z:"},
      {"H1: μ < ",
       "To test Ho: μ = μo versus H1: μ < μo at the level of significance, reject Ho if z ≤ -zα",
       "Z:"},
      {"H1: μ ≠ ",
       "To test Ho: μ = μo versus H1: μ ≠ μo at the level of significance, reject Ho if "
       "z ≤ -zα/2 or z ≥ zα/2 ",
       "Z(α/2):"},
  }};
  static constexpr std::array<DirectionTexts, 3> kProportion{{
      {"H1: p > ",
       "To test Ho: p = po versus H1: p > po at the level of significance, reject Ho if z ≥ zα",
       "Z:"},
      {"H1: p < ",
       "To test Ho: p = po versus H1: p < po at the level of significance, reject Ho if z ≤ -zα",
       "Z:"},
      {"H1: p ≠ ",
       "To test Ho: p = po versus H1: p ≠ po at the level of significance, reject Ho if "
       "z ≤ -zα/2 or z ≥ zα/2 ",
       "Z(α/2):"},
  }};
  if (testRow < 0 || testRow > 2) return std::nullopt;
  if (typeRow == 0) return kMean[testRow];
  if (typeRow == 1) return kProportion[testRow];
  return std::nullopt;
}

double zStatistic(int typeRow, std::string_view hnought, std::string_view yavg, std::string_view n,
                  std::string_view sigma) {
  const TypedNumber h = readTyped(hnought), nv = readTyped(n), y = readTyped(yavg);
  if (typeRow == 0) {
    const TypedNumber s = readTyped(sigma);
    if (!(h.finite() && nv.finite() && y.finite() && s.finite()))
      return (y.value - h.value) / (s.value / std::sqrt(nv.value));
    const Rational diff = y.rational() - h.rational();
    // No sample or no spread: the formula's infinity, zero or not-a-number.
    if (!(nv.value > 0.0) || s.value == 0.0)
      return nearestDouble(diff) / (s.value / std::sqrt(nv.value));
    // z² = diff² · n / σ², exactly; its root rounded once, whatever the sizes.
    const Rational sigma2 = s.rational() * s.rational();
    return signedRoot(diff * diff * nv.rational() / sigma2, (diff < 0) != (s.value < 0.0));
  }
  if (!(h.finite() && nv.finite() && y.finite())) {
    const double expected = nv.value * h.value;
    return (y.value - expected) / std::sqrt(expected * (1.0 - h.value));
  }
  const Rational expected = nv.rational() * h.rational();
  const Rational diff = y.rational() - expected;
  const Rational variance = expected * (1 - h.rational());
  if (variance <= 0) return nearestDouble(diff) / std::sqrt(nearestDouble(variance));
  // z² = diff² / variance, exactly; its root rounded once.
  return signedRoot(diff * diff / variance, diff < 0);
}

HypothesisDecision hypothesisDecision(int typeRow, int testRow, const HypothesisInputs& in) {
  const double n = val(in.n), zc = val(in.zc);
  const double z = zStatistic(typeRow, in.hnought, in.yavg, in.n, in.sigma);
  HypothesisDecision out;
  out.zText = "z = " + numbers::str(z);
  if (testRow < 0 || testRow > 2) return out;
  // A sample of no size decides nothing. An infinite z is decided like any other; one that is
  // not a number passes none of the comparisons and so is not rejected.
  if (!(n > 0.0)) {
    out.verdict = std::string();
    return out;
  }
  const std::string fz = verdictNumber(z), fzc = verdictNumber(zc), fminus = verdictNumber(-zc);
  std::string v;
  if (testRow == 0) {
    if (z >= zc)
      v = " z ≥ zα :  " + fz + " ≥ " + fzc + " and thus Ho is rejected";
    else
      v = " z ≤ zα :  " + fz + " ≤ " + fzc + " and thus Ho is NOT rejected";
  } else if (testRow == 1) {
    if (z <= -zc)
      v = " z ≤ -zα :  " + fz + " ≤ " + fminus + " and thus Ho is rejected";
    else
      v = " z ≥ -zα :  " + fz + " ≥ " + fminus + " and thus Ho is NOT rejected";
  } else {
    if (z <= -zc || z >= zc)
      v = "If z ≤ -zα/2 or z ≥ -zα/2:  " + fz + " ≤ " + fminus + " or " + fz + " ≥ " + fzc +
          " and thus Ho is rejected";
    else
      v = "If z ≥ -zα/2 or z ≤ -zα/2:  " + fz + " ≥ " + fminus + " or " + fz + " ≤ " + fzc +
          " and thus Ho is NOT rejected";
  }
  out.verdict = std::move(v);
  return out;
}

}  // namespace calc
