// Exact rational arithmetic for the tests, apart from the code under test: the exact value of a
// double, and the double nearest an exact value, found by comparing it with its neighbours.
#pragma once

#include <bit>
#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace exact_reference {

using Integer = boost::multiprecision::cpp_int;
using Rational = boost::multiprecision::cpp_rational;

// The value of a finite double, exactly.
inline Rational exactOf(double x) {
  int e = 0;
  const double m = std::frexp(x, &e);
  const Integer whole(static_cast<std::int64_t>(std::ldexp(m, 53)));
  e -= 53;
  if (e >= 0) return Rational(Integer(whole << e));
  return Rational(whole, Integer(Integer(1) << -e));
}

// |d - num / den| den 2^1126 for den > 0: a whole number (d is a whole multiple of 2^-1074), so
// distances compare without fractions.
inline Integer scaledDistance(double d, const Integer& num, const Integer& den) {
  int e = 0;
  const double m = std::frexp(d, &e);
  const Integer whole(static_cast<std::int64_t>(std::ldexp(m, 53)));
  return abs(Integer((whole * den) << (e - 53 + 1126)) - Integer(num << 1126));
}

// The double nearest num / den (den > 0), ties to the even one (a double whose last bit is 0),
// beyond the largest an infinity; `guess` a double near it (a few units of the last place away).
inline double nearestDouble(const Integer& num, const Integer& den, double guess) {
  auto distance = [&](double d) { return scaledDistance(d, num, den); };
  double d = guess;
  if (std::isinf(d)) d = std::copysign(1.7976931348623157e308, d);
  for (;;) {
    const double up = std::nextafter(d, HUGE_VAL), down = std::nextafter(d, -HUGE_VAL);
    if (std::isfinite(up) && distance(up) < distance(d)) {
      d = up;
    } else if (std::isfinite(down) && distance(down) < distance(d)) {
      d = down;
    } else {
      break;
    }
  }
  // A tie goes to the even neighbour.
  for (double n : {std::nextafter(d, HUGE_VAL), std::nextafter(d, -HUGE_VAL)})
    if (std::isfinite(n) && distance(n) == distance(d) && std::bit_cast<std::uint64_t>(d) % 2 != 0)
      d = n;
  // Past the largest double by half a unit or more of its last place: infinity.
  const Integer limit = ((Integer(1) << 1024) - (Integer(1) << 970)) * den;
  if (abs(num) >= limit) return std::copysign(HUGE_VAL, guess);
  return d;
}

inline double nearestDouble(const Rational& v, double guess) {
  return nearestDouble(numerator(v), denominator(v), guess);
}

// The double nearest a whole number.
inline double nearestDouble(const Integer& v) {
  return nearestDouble(v, Integer(1), v.convert_to<double>());
}

// A double of any size: a random significand, an exponent drawn evenly from the subnormals'
// to the largest, a sign when `signs`.
inline double anyDouble(std::mt19937_64& rng, bool signs) {
  std::uniform_real_distribution<double> significand(1.0, 2.0);
  std::uniform_int_distribution<int> exponent(-1074, 1023);
  const double x = std::ldexp(significand(rng), exponent(rng));
  return signs && rng() % 2 != 0 ? -x : x;
}

// A double with all its digits, as the user would type it to get that double.
inline std::string typed(double x) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", x);
  return buffer;
}

}  // namespace exact_reference
