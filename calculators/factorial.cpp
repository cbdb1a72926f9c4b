#include "calculators/factorial.h"

#include <cmath>
#include <limits>

#include "numbers/numbertext.h"

double factorialmethod(double x) {
  double r = x;
  if (x > 1.0) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Beyond 2^53 the counter can no longer step; the product is infinite long before.
    if (x >= 9007199254740992.0) return inf;
    const bool whole = std::floor(x) == x;
    double i = 0.0;
    double b = x;
    while (i < x) {
      i += 1.0;
      b -= 1.0;
      if (b == 0.0) b = 1.0;
      r *= b;
      // The remaining factors are positive, then one last negative one for a fraction.
      if (std::isinf(r)) return whole ? inf : -inf;
    }
    return r;
  }
  if (x == 1.0) return 1.0;
  if (x == 0.0) return 1.0;
  return x;
}

namespace calc {

CountField countFieldRule(std::string_view text) {
  if (numbers::val(text) > kCountLimit) return {facts::kBlue, false};
  return {facts::kBlack, true};
}

}  // namespace calc
