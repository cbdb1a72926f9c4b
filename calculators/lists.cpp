/*
 * Turns a list tool's typed row count into either a limit message or the labels of its new rows,
 * and answers each row's paint and the message shown for an empty list.
 */
#include "calculators/lists.h"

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
  // The double is tested before it becomes whole, so a count just above the limit, such as 100.5
  // under 100, is refused.
  if (count > static_cast<double>(limit)) {
    out.message = rowLimitMessage(limit);
    return out;
  }
  // A count below 1 gives neither a message nor labels.
  if (n < 1) return out;
  out.labels.reserve(static_cast<std::size_t>(n));
  for (std::int32_t i = 1; i <= n; ++i) out.labels.push_back(label(i));
  return out;
}

}  // namespace calc
