#include "calculators/counting.h"

#include <algorithm>
#include <boost/math/special_functions/factorials.hpp>
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "calculators/factorial.h"
#include "calculators/sums.h"
#include "calculators/quietmath.h"
#include "numbers/numbertext.h"

namespace calc {

namespace {

// The true count of orderings of whole multiplicities, m1 + ... + mr over m1! ... mr!, as the
// product of the binomial coefficients C(m1 + ... + mi, mi), each in extended precision
// (right to about 18 digits); above the largest double it is infinite.
double multinomial(const std::vector<double>& counts) {
  using LD = long double;
  constexpr double kInf = std::numeric_limits<double>::infinity();
  LD product = 1.0L;
  LD sum = 0.0L;
  for (const double m : counts) {
    sum += m;
    const LD k = std::min(static_cast<LD>(m), sum - m);
    if (k == 0.0L) continue;
    // C(s, k) >= C(2k, k) > 4^k / (2 sqrt(k)): from k = 600 on above 10^358.
    if (k >= 600.0L) return kInf;
    const auto ku = static_cast<unsigned>(k);
    product *= boost::math::falling_factorial(sum, ku, QuietMath()) /
               boost::math::factorial<LD>(ku, QuietMath());
    if (!(product <= DBL_MAX)) return kInf;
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
  for (const double m : counts) wholeCounts = wholeCounts && whole(m) && m >= 0.0;
  if (!watch.inRange && wholeCounts) orderings = multinomial(counts);
  return {numbers::str(total), numbers::str(orderings)};
}

RowCreation createCountingRows(std::string_view countText) {
  return createRows(countText, kCountingRowLimit, countingRowLabel);
}

}  // namespace calc
