#include "calculators/intervals.h"

#include <cmath>

#include "numbers/numbertext.h"

namespace calc {

using numbers::val;

std::string marginOfError(std::string_view n, std::string_view z) {
  const double nv = val(n), zv = val(z);
  const double s = std::sqrt(nv);
  const double d = zv / (2.0 * s);
  return numbers::format(100.0 * d, "#.0##") + "%";
}

std::optional<IntervalBounds> confidenceInterval(int typeRow, const IntervalInputs& in) {
  const double n = val(in.n), sigma = val(in.sigma), average = val(in.average), z = val(in.z),
               percentN = val(in.percentN), p = val(in.proportion);
  double lower = 0.0, upper = 0.0;
  if (typeRow == 0) {
    const double h = (z * sigma) / std::sqrt(n);
    lower = average - h;
    upper = average + h;
  } else if (typeRow == 1) {
    const double r = std::sqrt((p * (1.0 - p)) / percentN);
    lower = p - z * r;
    upper = p + z * r;
  } else {
    return std::nullopt;
  }
  return IntervalBounds{numbers::format(lower, "-#.000"), numbers::format(upper, "-#.000")};
}

std::string proportionText(std::string_view k, std::string_view n) {
  const float kf = static_cast<float>(val(k));
  const float nf = static_cast<float>(val(n));
  const float q = kf / nf;
  return numbers::strSingle(q);
}

std::optional<IntervalTypeForm> intervalTypeForm(int typeRow) {
  if (typeRow == 0) return IntervalTypeForm{"confidenceintervalgraphic", true, false};
  if (typeRow == 1) return IntervalTypeForm{"confidenceintervalpgraphic", false, true};
  return std::nullopt;
}

}  // namespace calc
