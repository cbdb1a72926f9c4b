#include "calculators/counting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "calculators/combinatorics.h"
#include "calculators/factorial.h"
#include "calculators/sums.h"
#include "numbers/numbertext.h"

namespace calc {

namespace {

// The true count of orderings of whole multiplicities, m1 + ... + mr over m1! ... mr!, as the
// product of the binomial coefficients C(m1 + ... + mi, mi) = C(m1 + ... + mi, m1 + ... + m(i-1)),
// each in extended precision; above the largest double it is infinite. The shorter side of each
// coefficient is taken from the multiplicities themselves, never from a difference of sums, so a
// small count beside a huge one is not lost.
double multinomial(const std::vector<double>& counts) {
  long double product = 1.0L;
  long double before = 0.0L;
  for (const double m : counts) {
    const long double sum = before + m;
    product *= trueCombinations(sum, std::min(static_cast<long double>(m), before));
    if (std::isinf(product)) break;
    before = sum;
  }
  return static_cast<double>(product);
}

}  // namespace

CountingResult countingPermutations(std::span<const std::string> values) {
  std::vector<double> counts;
  counts.reserve(values.size());
  for (const std::string& v : values) counts.push_back(numbers::val(v));
  double total = 0.0;
  for (const double m : counts) total = total + m;
  // The formula, each step watched: where one leaves the double range (a total above 170), whole
  // multiplicities show their true count.
  RangeWatch watch;
  double denominator = 1.0;
  for (const double m : counts) denominator = watch(denominator * watch(factorialmethod(m)));
  double orderings = watch(watch(factorialmethod(total)) / denominator);
  bool wholeCounts = true;
  for (const double m : counts) wholeCounts = wholeCounts && wholeCountOrInfinite(m);
  if (!watch.inRange && wholeCounts) orderings = multinomial(counts);
  return {numbers::str(total), numbers::str(orderings)};
}

RowCreation createCountingRows(std::string_view countText) {
  return createRows(countText, kCountingRowLimit, countingRowLabel);
}

}  // namespace calc
