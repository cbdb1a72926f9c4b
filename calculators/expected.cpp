#include "calculators/expected.h"

#include <cmath>
#include <vector>

#include "numbers/numbertext.h"

namespace calc {

namespace {

constexpr std::string_view kPattern = "-#.000";

// The spread E(X²) − E(X)² of the values times `unit` (a power of two, so every product and sum
// scales exactly), or the weighted squared deviations from the mean where the two agree to
// rounding: E(X²) − E(X)² cancels for values far from zero; the deviations do not. E(X) is
// itself rounded, by up to half a unit of its last place, which far from zero is no small part
// of the spread: the deviations are taken from E(X) plus the weighted mean of the values'
// differences from it.
double spreadOf(std::span<const double> xs, std::span<const double> ps, double unit) {
  double e = 0.0, e2 = 0.0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const double x = xs[i] * unit;
    e = e + x * ps[i];
    e2 = e2 + (x * x) * ps[i];
  }
  const double ee = e * e;
  const double scale = std::fmax(std::fabs(e2), ee);
  const auto terms = static_cast<std::int64_t>(xs.size());
  double offset = 0.0;
  for (std::size_t i = 0; i < xs.size(); ++i) offset = offset + (xs[i] * unit - e) * ps[i];
  double deviations = 0.0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const double d = (xs[i] * unit - e) - offset;
    deviations = deviations + (d * d) * ps[i];
  }
  return truerSpread(e2 - ee, deviations, scale, terms);
}

}  // namespace

ExpectedResult expectedValues(std::span<const ExpectedRow> rows) {
  double e = 0.0, e2 = 0.0, p = 0.0;
  std::vector<double> xs, ps;
  for (const ExpectedRow& row : rows) {
    const double x = numbers::val(row.value);
    const double prob = numbers::val(row.probability);
    xs.push_back(x);
    ps.push_back(prob);
    e = e + x * prob;
    const double square = x * x;
    e2 = e2 + square * prob;
    p = p + prob;
  }
  double sd = std::sqrt(spreadOf(xs, ps, 1.0));
  // Values whose squares leave the double range (from about 1e154 on) still have a spread: the
  // same sums over the values brought near 1 by a power of two.
  if (!std::isfinite(sd) && std::isfinite(p)) {
    const int power = powerNearOne(xs);
    sd = std::ldexp(std::sqrt(spreadOf(xs, ps, std::ldexp(1.0, -power))), power);
  }
  const double var = sd * sd;
  return {numbers::format(e, kPattern), numbers::format(e2, kPattern),
          numbers::format(sd, kPattern), numbers::format(var, kPattern),
          numbers::format(p, kPattern)};
}

facts::Rgb probabilitySumColour(std::string_view probfieldText) {
  return numbers::val(probfieldText) > 1.0 ? facts::kRed : facts::kBlack;
}

RowCreation createExpectedRows(std::string_view countText) {
  return createRows(countText, kExpectedRowLimit, numberRowLabel);
}

}  // namespace calc
