#include "calculators/counting.h"

#include "calculators/withoutstreams.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "calculators/combinatorics.h"
#include "calculators/exact.h"
#include "calculators/factorial.h"
#include "numbers/numbertext.h"

namespace calc {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The true count of orderings of whole multiplicities, m1 + ... + mr over m1! ... mr!, as the
// exact product of the binomial coefficients C(m1 + ... + mi, mi), rounded once. The shorter side
// of each coefficient is taken from the multiplicities themselves, never from a difference of
// sums, so a small count beside a huge one is not lost. Past 2^1024 (and for a count beyond every
// double beside another that is not 0) it is infinite.
double multinomial(const std::vector<double>& counts) {
  const ExactInt past = ExactInt(1) << 1024;
  ExactInt product = 1, before = 0;
  bool infiniteBefore = false;
  for (const double m : counts) {
    if (m == 0.0) continue;
    if (infiniteBefore || std::isinf(m)) {
      if (infiniteBefore || before != 0) return kInfinity;
      infiniteBefore = true;  // C(infinity, 0) = 1
      continue;
    }
    const ExactInt mine(m);
    product *= chooseUpTo(before + mine, std::min(mine, before), past);
    if (product >= past) return kInfinity;
    before += mine;
  }
  return nearestDouble(product);
}

}  // namespace

CountingResult countingPermutations(std::span<const std::string> values) {
  std::vector<double> counts;
  counts.reserve(values.size());
  for (const std::string& v : values) counts.push_back(numbers::val(v));
  double total = 0.0;
  for (const double m : counts) total = total + m;
  bool wholeCounts = true;
  for (const double m : counts) wholeCounts = wholeCounts && wholeCountOrInfinite(m);
  if (wholeCounts) return {numbers::str(total), numbers::str(multinomial(counts))};
  // Other multiplicities go through the factorial routine.
  double denominator = 1.0;
  for (const double m : counts) denominator = denominator * factorialmethod(m);
  return {numbers::str(total), numbers::str(factorialmethod(total) / denominator)};
}

RowCreation createCountingRows(std::string_view countText) {
  return createRows(countText, kCountingRowLimit, countingRowLabel);
}

}  // namespace calc
