// Numbers at the digits the user typed. A typed decimal is an exact fraction: 0.1 is one tenth,
// not the double nearest it, so sums, products and quotients of typed numbers are taken exactly
// and rounded once, to the pattern or the digits shown. A text with more significant digits than
// any measurement has is first rounded to kTypedDigits of them, which keeps the arithmetic of a
// list of 32,767-character cells within a frame. A source file of the program includes
// calculators/withoutstreams.h before it.
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include <boost/multiprecision/cpp_int.hpp>

#include "calculators/exact.h"

namespace calc {

// Fractions of whole numbers of any size, always in lowest terms.
using Rational = boost::multiprecision::cpp_rational;

// Significant digits a typed text keeps: far past any measurement, and past the 17 of a double.
inline constexpr int kTypedDigits = 40;

// What a number text means: digits · 10^exponent exactly (rounded to kTypedDigits significant
// digits, ties to even), read as numbers::val reads the text, leniently ("12abc" is 12). A text
// that val reads as ±infinity, or as 0 below the smallest double, keeps that meaning: such a
// number is `value` alone, and its digits are 0.
struct TypedNumber {
  ExactInt digits;     // signed; no trailing zeros, 0 for zero
  int exponent = 0;    // the power of ten of the last digit
  double value = 0.0;  // numbers::val of the text
  bool finite() const { return std::isfinite(value); }
  Rational rational() const;  // the exact value; finite numbers only
};

TypedNumber readTyped(std::string_view text);

// 10^power, for 0 <= power; kept from one call to the next for the powers of typed numbers.
const ExactInt& powerOfTen(int power);

// whole · 10^exponent as a fraction.
Rational decimalFraction(const ExactInt& whole, int exponent);

// A sum of whole numbers times powers of ten, each term added into the total of its own power,
// so that adding or taking back a typed number is a whole-number sum and no fraction is reduced
// per term; the powers are joined when the sum is read.
class DecimalSum {
 public:
  void add(const ExactInt& whole, int exponent);
  void subtract(const ExactInt& whole, int exponent);
  void clear() { byPower_.clear(); }
  bool empty() const { return byPower_.empty(); }
  // The lowest power held; the sum is empty.
  int lowestExponent() const { return byPower_.begin()->first; }
  // The sum as a whole number times 10^exponent, for an exponent at or below every power held.
  ExactInt at(int exponent) const;
  Rational value() const;

 private:
  std::map<int, ExactInt> byPower_;  // none of them 0
};

// The double nearest an exact value, ties to even; ±inf past the largest double.
double nearestDouble(const Rational& v);

// The text of an exact value under a pattern such as "-#.000", as numbers::format writes a
// double: rounded once to the pattern's places, ties away from zero, no minus sign on a value
// that rounds to zero. A value past the largest double is "inf" or "-inf", as a double is.
std::string formatExact(const Rational& v, std::string_view pattern);
// The same for numerator / denominator · 10^exponent, denominator above 0, without reducing
// the fraction first.
std::string formatExact(const ExactInt& numerator, const ExactInt& denominator, int exponent,
                        std::string_view pattern);
// The square root of v, correctly rounded to the pattern's places (ties away from zero);
// "nan" below zero, "inf" past the largest double.
std::string formatSquareRoot(const Rational& v, std::string_view pattern);

// The same for numerator / denominator · 10^exponent, denominator above 0, without reducing
// the fraction first.
std::string formatSquareRoot(const ExactInt& numerator, const ExactInt& denominator, int exponent,
                             std::string_view pattern);

// The double nearest numerator / denominator · 10^exponent (denominator above 0), ties to even.
double nearestDecimal(const ExactInt& numerator, const ExactInt& denominator, int exponent);
// The double nearest its square root, for a numerator of 0 or more.
double nearestDecimalRoot(const ExactInt& numerator, const ExactInt& denominator, int exponent);

// The default text of an exact value, as numbers::str writes a double: rounded once to 15
// significant digits (ties away from zero), fixed or exponent form as "%.15g" chooses, no
// trailing zeros; "inf" or "-inf" past the largest double.
std::string strExact(const Rational& v);

}  // namespace calc
