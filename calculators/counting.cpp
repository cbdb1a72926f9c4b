#include "calculators/counting.h"

#include "calculators/factorial.h"
#include "numbers/numbertext.h"

namespace calc {

CountingResult countingPermutations(std::span<const std::string> values) {
  double total = 0.0;
  for (const std::string& v : values) total = total + numbers::val(v);
  double denominator = 1.0;
  for (const std::string& v : values) denominator = denominator * factorialmethod(numbers::val(v));
  return {numbers::str(total), numbers::str(factorialmethod(total) / denominator)};
}

RowCreation createCountingRows(std::string_view countText) {
  return createRows(countText, kCountingRowLimit, countingRowLabel);
}

}  // namespace calc
