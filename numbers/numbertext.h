// Number texts: how every tool reads a number from a field and writes one back.
// Locale-independent on purpose: a field reads the same on every machine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace numbers {

// The leading decimal number of a text: optional blanks, optional sign, digits with at most
// one '.', optional exponent. The rest of the text is ignored. No number gives 0; a number too
// large for a double gives +/-infinity ("1e400").
double val(std::string_view text);

// Default text of a double: up to 15 significant digits as "%.15g" chooses, no trailing zeros.
// A subnormal shows no digit it does not hold: its shortest text that reads back as the same
// double, at most 15 significant digits ("5e-324" for the smallest).
// "inf", "-inf", "nan"; negative zero is "0".
std::string str(double value);

// Default text of a single: 7 significant digits, otherwise as str().
std::string strSingle(float value);

// Default text of an integer: plain decimal.
std::string strInt(std::int64_t value);

// Text of a double under a pattern such as "-#.000", "#.0##" or "-#.0#": '#' an optional digit,
// '0' a required one. Integer digits are never cut, a value below 1 gets a zero before the point,
// ties round away from zero on the exact value, a value that rounds to zero has no minus sign.
// Non-finite values give the default texts.
std::string format(double value, std::string_view pattern);

// The places a pattern asks for after its point: how many, and how many of them are required.
struct PatternPlaces {
  int decimals = 0, required = 0;
};
PatternPlaces patternPlaces(std::string_view pattern);
// The pattern's text of a value from its magnitude written with all `places.decimals` decimals
// (already rounded): the optional zeros dropped, and a minus sign before a negative value that
// does not round to zero.
std::string patternText(std::string magnitude, bool negative, PatternPlaces places);

// The one double -> 32-bit integer conversion: toward zero; NaN gives 0; out of range gives
// the nearest limit.
std::int32_t toInt32(double value);

}  // namespace numbers
