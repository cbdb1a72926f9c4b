// The exact value of a number text as typed, apart from the code under test, and a check that a
// shown text is an exact value rounded once to the fifteen significant digits of the default
// text.
#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

namespace typed_reference {

using Integer = boost::multiprecision::cpp_int;
using Rational = boost::multiprecision::cpp_rational;

inline Rational powerOfTen(int power) {
  const Integer p =
      boost::multiprecision::pow(Integer(10), static_cast<unsigned>(power < 0 ? -power : power));
  return power < 0 ? Rational(Integer(1), p) : Rational(p);
}

// digits · 10^exponent, exactly.
inline Rational decimal(const Integer& digits, int exponent) {
  return Rational(digits) * powerOfTen(exponent);
}

// 2^1024 - 2^970: from here on a value's nearest double is infinite.
inline const Rational& infinityLimit() {
  static const Rational limit(Integer((Integer(1) << 1024) - (Integer(1) << 970)));
  return limit;
}

// A plain decimal text ("-12.5e-3"): its digits times its power of ten, exactly.
inline Rational decimalOf(std::string_view text) {
  std::string digits;
  int exponent = 0;
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++i;
  bool point = false;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      point = true;
    } else {
      digits += text[i];
      if (point) --exponent;
    }
  }
  if (i < text.size()) exponent += std::stoi(std::string(text.substr(i + 1)));
  digits.erase(0, digits.find_first_not_of('0'));  // a leading 0 would read as octal
  if (digits.empty()) return 0;
  const Rational v = Rational(Integer(digits)) * powerOfTen(exponent);
  return negative ? Rational(-v) : v;
}

// Whether `shown` has at most 15 significant digits and lies within half a unit of its 15th
// digit of `exact`: the exact value rounded once; "inf" past the largest double.
inline bool roundedOnceTo15Digits(const std::string& shown, const Rational& exact) {
  if (exact == 0) return shown == "0";
  if (shown == "inf" || shown == "-inf") {
    // Past the largest double by half a unit of its last place.
    return (shown == "inf" ? exact : Rational(-exact)) >= infinityLimit();
  }
  const std::string mantissa = shown.substr(0, shown.find('e'));
  std::string digits;
  for (const char c : mantissa)
    if (c >= '0' && c <= '9') digits += c;
  digits.erase(0, digits.find_first_not_of('0'));
  if (digits.size() > 15) return false;
  // 10^e <= |exact| < 10^(e + 1), from an estimate by the sizes in bits.
  const Rational size = abs(exact);
  const auto bits = static_cast<double>(boost::multiprecision::msb(numerator(size))) -
                    static_cast<double>(boost::multiprecision::msb(denominator(size)));
  int e = static_cast<int>(std::floor(bits * 0.30102999566398120));
  while (size >= powerOfTen(e + 1)) ++e;
  while (size < powerOfTen(e)) --e;
  return abs(decimalOf(shown) - exact) * 2 <= powerOfTen(e - 14);
}

}  // namespace typed_reference
