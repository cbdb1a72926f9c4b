#include "calculators/intervals.h"

#include "calculators/withoutstreams.h"

#include <cmath>

#include "calculators/decimal.h"
#include "numbers/numbertext.h"

namespace calc {

using numbers::val;

namespace {

constexpr std::string_view kBoundPattern = "-#.000";

// The text of y + √h, or of y − √h, for h >= 0 under the pattern: the exact value rounded once
// to its places. √h is bracketed between two neighbours of a growing number of decimals until
// both ends round alike; a root with a finite decimal expansion is found exactly, and any other
// lies off the halfway points of a decimal pattern, so the brackets come to agree.
std::string offsetRootText(const Rational& y, bool minus, const Rational& h,
                           std::string_view pattern) {
  std::string text;
  for (int digits = 20; digits <= 2560; digits *= 2) {
    const ExactInt scaled = numerator(h) * powerOfTen(2 * digits);
    ExactInt remainder;
    const ExactInt root = boost::multiprecision::sqrt(ExactInt(scaled / denominator(h)), remainder);
    const auto bound = [&](const ExactInt& r) {
      const Rational offset(r, powerOfTen(digits));
      return formatExact(minus ? Rational(y - offset) : Rational(y + offset), pattern);
    };
    text = bound(root);
    const bool exact = remainder == 0 && scaled % denominator(h) == 0;
    if (exact || bound(root + 1) == text) break;
  }
  return text;
}

// ±√v under the pattern, correctly rounded to its places; "inf" past the largest double.
std::string signedRootText(const Rational& v, bool negative, std::string_view pattern) {
  const numbers::PatternPlaces places = numbers::patternPlaces(pattern);
  const std::string all = formatSquareRoot(v, "#." + std::string(places.decimals, '0'));
  if (all == "inf") return negative ? "-inf" : "inf";
  return numbers::patternText(all, negative, places);
}

}  // namespace

std::string marginOfError(std::string_view n, std::string_view z) {
  const TypedNumber nv = readTyped(n), zv = readTyped(z);
  if (!(nv.finite() && zv.finite() && nv.value > 0.0)) {
    const double d = zv.value / (2.0 * std::sqrt(nv.value));
    return numbers::format(100.0 * d, "#.0##") + "%";
  }
  // 100·d = 50·z / √n, the root of 2500·z² / n taken exactly.
  const Rational z2 = zv.rational() * zv.rational();
  return signedRootText(2500 * z2 / nv.rational(), zv.value < 0.0, "#.0##") + "%";
}

std::optional<IntervalBounds> confidenceInterval(int typeRow, const IntervalInputs& in) {
  if (typeRow != 0 && typeRow != 1) return std::nullopt;
  const TypedNumber z = readTyped(in.z);
  // The centre and the square of the offset, exactly; none where a text reads as an infinity,
  // no sample is given, or the proportion's variance is negative: the formula's value.
  TypedNumber centre;
  std::optional<Rational> offset2;
  double formulaOffset = 0.0;
  bool negativeOffset = z.value < 0.0;
  if (typeRow == 0) {
    const TypedNumber n = readTyped(in.n), sigma = readTyped(in.sigma);
    centre = readTyped(in.average);
    formulaOffset = (z.value * sigma.value) / std::sqrt(n.value);
    if (n.finite() && sigma.finite() && centre.finite() && z.finite() && n.value > 0.0)
      offset2 = z.rational() * z.rational() * sigma.rational() * sigma.rational() / n.rational();
    negativeOffset = negativeOffset != (sigma.value < 0.0);
  } else {
    const TypedNumber n = readTyped(in.percentN);
    centre = readTyped(in.proportion);
    const double p = centre.value;
    formulaOffset = z.value * std::sqrt((p * (1.0 - p)) / n.value);
    if (n.finite() && centre.finite() && z.finite() && n.value > 0.0) {
      const Rational exact = centre.rational(), variance = exact * (1 - exact);
      if (variance >= 0) offset2 = z.rational() * z.rational() * variance / n.rational();
    }
  }
  if (!offset2) {
    return IntervalBounds{numbers::format(centre.value - formulaOffset, kBoundPattern),
                          numbers::format(centre.value + formulaOffset, kBoundPattern)};
  }
  // A negative offset (a negative z or σ) puts the first bound above the centre.
  return IntervalBounds{offsetRootText(centre.rational(), !negativeOffset, *offset2, kBoundPattern),
                        offsetRootText(centre.rational(), negativeOffset, *offset2, kBoundPattern)};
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
