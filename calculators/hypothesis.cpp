#include "calculators/hypothesis.h"

#include <cmath>

#include "numbers/numbertext.h"

namespace calc {

using numbers::val;

namespace {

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
  const double h = val(hnought), nv = val(n), s = val(sigma), y = val(yavg);
  if (typeRow == 0) {
    const double diff = y - h;
    const double se = s / std::sqrt(nv);
    return diff / se;
  }
  const double expected = nv * h;
  if (!std::isfinite(expected)) return (y - expected) / std::sqrt(expected * (1.0 - h));
  // k − n·po from the exact product: a k close to n·po keeps its true difference, where the
  // rounded product would cancel to a few digits. The rest in extended precision, so that z is
  // right to its last digit.
  const long double diff = (static_cast<long double>(y) - expected) - std::fma(nv, h, -expected);
  const long double root = std::sqrt(static_cast<long double>(nv) * h * (1.0L - h));
  return static_cast<double>(diff / root);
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
