// Independent references for the distribution tests: counts and coefficients taken from
// logarithms in extended precision, not from the code under test.
#pragma once

#include <cmath>

// A finite whole number.
inline bool wholeNumber(double x) { return std::isfinite(x) && std::floor(x) == x; }

// log C(a, b) in extended precision: right to about 1e-15 for counts up to a few thousand.
inline long double logChoose(long double a, long double b) {
  return std::lgamma(a + 1.0L) - std::lgamma(b + 1.0L) - std::lgamma(a - b + 1.0L);
}
