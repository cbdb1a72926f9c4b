#include "calculators/lists.h"

#include <cmath>
#include <limits>

#include "numbers/numbertext.h"

namespace calc {

RowPaint listRowPaint(int row) { return {row % 2 == 0 ? kListTint : facts::kWhite, kListLine}; }

std::optional<std::string> emptyListMessage(int rowCount) {
  if (rowCount < 1) return std::string(kEmptyListMessage);
  return std::nullopt;
}

std::string countingRowLabel(std::int32_t i) { return "n" + numbers::strInt(i) + " ="; }

std::string numberRowLabel(std::int32_t i) { return numbers::strInt(i); }

std::string rowLimitMessage(int limit) {
  return "You cannot create more than " + numbers::strInt(limit) + " rows";
}

RowCreation createRows(std::string_view countText, int limit, RowLabel label) {
  RowCreation out;
  const double count = numbers::val(countText);
  const std::int32_t n = numbers::toInt32(count);
  if (count > static_cast<double>(limit)) {
    out.message = rowLimitMessage(limit);
    return out;
  }
  if (n < 1) return out;
  out.labels.reserve(static_cast<std::size_t>(n));
  for (std::int32_t i = 1; i <= n; ++i) out.labels.push_back(label(i));
  return out;
}

double withoutRoundingBelowZero(double difference, double scale, std::int64_t terms) {
  // Rounding leaves a finite difference; an overflow to -infinity is no rounding.
  if (!(difference < 0.0) || std::isinf(difference)) return difference;
  return -difference <= roundingAllowance(scale, terms) ? 0.0 : difference;
}

double truerSpread(double difference, double fromDeviations, double scale, std::int64_t terms) {
  const double spread = withoutRoundingBelowZero(difference, scale, terms);
  if (std::isfinite(spread) && std::isfinite(fromDeviations) &&
      std::fabs(spread - fromDeviations) <= roundingAllowance(scale, terms))
    return fromDeviations;
  return spread;
}

int powerNearOne(std::span<const double> values) {
  double largest = 0.0;
  for (const double v : values) {
    if (!std::isfinite(v)) return 0;
    largest = std::fmax(largest, std::fabs(v));
  }
  if (largest == 0.0) return 0;
  return std::ilogb(largest);
}

double roundingAllowance(double scale, std::int64_t terms) {
  constexpr double eps = std::numeric_limits<double>::epsilon();
  return 4.0 * static_cast<double>(terms + 2) * eps * std::fabs(scale);
}

}  // namespace calc
