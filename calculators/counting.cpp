#include "calculators/counting.h"

#include "calculators/withoutstreams.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "calculators/decimal.h"
#include "calculators/factorial.h"
#include "numbers/numbertext.h"

namespace calc {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A count as typed: whole and not below 0, or +infinity.
bool wholeTypedCount(const TypedNumber& m) {
  if (!m.finite()) return m.value > 0.0;
  return m.digits >= 0 && m.exponent >= 0;
}

// The true count of orderings of whole multiplicities, m1 + ... + mr over m1! ... mr!, as the
// exact product of the binomial coefficients C(m1 + ... + mi, mi), rounded once. The shorter side
// of each coefficient is taken from the multiplicities themselves, never from a difference of
// sums, so a small count beside a huge one is not lost. Past 2^1024 (and for a count beyond every
// double beside another that is not 0) it is infinite.
double multinomial(const std::vector<TypedNumber>& counts) {
  const ExactInt past = ExactInt(1) << 1024;
  ExactInt product = 1, before = 0;
  bool infiniteBefore = false;
  for (const TypedNumber& m : counts) {
    if (m.value == 0.0) continue;
    if (infiniteBefore || !m.finite()) {
      if (infiniteBefore || before != 0) return kInfinity;
      infiniteBefore = true;  // C(infinity, 0) = 1
      continue;
    }
    const ExactInt mine = m.digits * powerOfTen(m.exponent);
    product *= chooseUpTo(before + mine, std::min(mine, before), past);
    if (product >= past) return kInfinity;
    before += mine;
  }
  return nearestDouble(product);
}

}  // namespace

CountingResult countingPermutations(std::span<const std::string> values) {
  std::vector<TypedNumber> counts;
  counts.reserve(values.size());
  for (const std::string& v : values) counts.push_back(readTyped(v));
  // The total of the typed counts, exactly; where one reads as an infinity, the doubles' sum.
  bool finite = true, wholeCounts = true;
  Rational exactTotal = 0;
  double total = 0.0;
  for (const TypedNumber& m : counts) {
    finite = finite && m.finite();
    wholeCounts = wholeCounts && wholeTypedCount(m);
    total = total + m.value;
    if (finite) exactTotal += m.rational();
  }
  if (finite) total = nearestDouble(exactTotal);
  const std::string totalText = finite ? strExact(exactTotal) : numbers::str(total);
  if (wholeCounts) return {totalText, numbers::str(multinomial(counts))};
  // Other multiplicities go through the factorial routine.
  double denominator = 1.0;
  for (const TypedNumber& m : counts) denominator = denominator * factorialmethod(m.value);
  return {totalText, numbers::str(factorialmethod(total) / denominator)};
}

RowCreation createCountingRows(std::string_view countText) {
  return createRows(countText, kCountingRowLimit, countingRowLabel);
}

}  // namespace calc
