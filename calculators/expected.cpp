#include "calculators/expected.h"

#include <cmath>

#include "numbers/numbertext.h"

namespace calc {

namespace {
constexpr std::string_view kPattern = "-#.000";
}

ExpectedResult expectedValues(std::span<const ExpectedRow> rows) {
  double e = 0.0, e2 = 0.0, p = 0.0;
  for (const ExpectedRow& row : rows) {
    const double x = numbers::val(row.value);
    const double prob = numbers::val(row.probability);
    e = e + x * prob;
    const double square = x * x;
    e2 = e2 + square * prob;
    p = p + prob;
  }
  const double ee = e * e;
  const double scale = std::fmax(std::fabs(e2), ee);
  const auto terms = static_cast<std::int64_t>(rows.size());
  // E(X²) − E(X)² cancels for values far from zero; the weighted squared deviations from the
  // mean do not. E(X) is itself rounded, by up to half a unit of its last place, which far from
  // zero is no small part of the spread: the deviations are taken from E(X) plus the weighted
  // mean of the values' differences from it.
  double offset = 0.0;
  for (const ExpectedRow& row : rows)
    offset = offset + (numbers::val(row.value) - e) * numbers::val(row.probability);
  double deviations = 0.0;
  for (const ExpectedRow& row : rows) {
    const double d = (numbers::val(row.value) - e) - offset;
    deviations = deviations + (d * d) * numbers::val(row.probability);
  }
  const double spread =
      truerSpread(withoutRoundingBelowZero(e2 - ee, scale, terms), deviations, scale, terms);
  const double sd = std::sqrt(spread);
  const double var = sd * sd;
  return {numbers::format(e, kPattern), numbers::format(e2, kPattern),
          numbers::format(sd, kPattern), numbers::format(var, kPattern),
          numbers::format(p, kPattern)};
}

Rgb probabilitySumColour(std::string_view probfieldText) {
  return numbers::val(probfieldText) > 1.0 ? kRed : kBlack;
}

RowCreation createExpectedRows(std::string_view countText) {
  return createRows(countText, kExpectedRowLimit, numberRowLabel);
}

}  // namespace calc
