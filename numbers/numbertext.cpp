#include "numbers/numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace numbers {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The out-of-range case of from_chars: decide between overflow and underflow from the text.
double outOfRange(std::string_view mantissa, long long exponent, bool negative) {
  // Decimal position of the first significant digit relative to the point.
  long long lead = 0;
  bool seenPoint = false, seenNonZero = false;
  long long intDigits = 0, leadingFracZeros = 0;
  for (char c : mantissa) {
    if (c == '.') {
      seenPoint = true;
      continue;
    }
    if (!seenPoint) {
      if (seenNonZero || c != '0') {
        seenNonZero = true;
        ++intDigits;
      }
    } else if (!seenNonZero) {
      if (c == '0')
        ++leadingFracZeros;
      else
        seenNonZero = true;
    }
  }
  lead = intDigits > 0 ? intDigits : -leadingFracZeros;
  double mag = (lead + exponent > 0) ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -mag : mag;
}

}  // namespace

double val(std::string_view t) {
  std::size_t i = 0;
  const std::size_t n = t.size();
  while (i < n && (t[i] == ' ' || t[i] == '\t')) ++i;
  bool negative = false;
  if (i < n && (t[i] == '+' || t[i] == '-')) {
    negative = t[i] == '-';
    ++i;
  }
  const std::size_t start = i;
  std::size_t digits = 0;
  while (i < n && isDigit(t[i])) {
    ++i;
    ++digits;
  }
  // Integer digits from the first that is not 0 on.
  std::size_t firstNonZero = start;
  while (firstNonZero < i && t[firstNonZero] == '0') ++firstNonZero;
  const auto lead = static_cast<long long>(i - firstNonZero);
  if (i < n && t[i] == '.') {
    ++i;
    while (i < n && isDigit(t[i])) {
      ++i;
      ++digits;
    }
  }
  if (digits == 0) return 0.0;
  std::string_view mantissa = t.substr(start, i - start);
  long long exponent = 0;
  std::size_t end = i;
  if (i < n && (t[i] == 'e' || t[i] == 'E')) {
    std::size_t j = i + 1;
    bool expNegative = false;
    if (j < n && (t[j] == '+' || t[j] == '-')) {
      expNegative = t[j] == '-';
      ++j;
    }
    if (j < n && isDigit(t[j])) {
      while (j < n && isDigit(t[j])) {
        if (exponent < 100000000) exponent = exponent * 10 + (t[j] - '0');
        ++j;
      }
      if (expNegative) exponent = -exponent;
      end = j;
    }
  }
  // A whole part of `lead` digits times 10^exponent reaching 10^309 overflows whatever the
  // other digits: a number of thousands of digits is not read a second time.
  if (lead > 0 && lead + exponent > 309) {
    const double inf = std::numeric_limits<double>::infinity();
    return negative ? -inf : inf;
  }
  std::string_view number = t.substr(start, end - start);
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec == std::errc::result_out_of_range) return outOfRange(mantissa, exponent, negative);
  if (ec != std::errc()) return 0.0;
  (void)ptr;
  return negative ? -value : value;
}

std::string str(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  if (value == 0.0) return "0";
  char buf[64];
  if (!std::isnormal(value)) {
    // A subnormal holds fewer digits than 15, down to one for the smallest: its shortest text
    // that reads back as the same double shows only those. Below 1e-4, as "%g" writes it.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    (void)ec;
    const std::string shortest(buf, end);
    const std::string_view mantissa(shortest.data(), shortest.find('e'));
    const auto digits = std::count_if(mantissa.begin(), mantissa.end(), isDigit);
    if (digits <= 15) return shortest;
  }
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  (void)ec;
  return std::string(buf, ptr);
}

std::string strSingle(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  if (value == 0.0f) return "0";
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
  (void)ec;
  return std::string(buf, ptr);
}

std::string strInt(std::int64_t value) { return std::to_string(value); }

namespace {

// Whether |magnitude| lies exactly halfway between two texts with the given decimals. The exact
// decimal expansion of a double M * 2^-e (M odd, e > 0) has exactly e decimals, the last one a 5,
// so a tie is a double whose lowest set bit is 2^-(decimals + 1). Near-ties such as 1.0005
// (really 1.000499999...) are not ties and round by their exact value.
bool isExactTie(double magnitude, int decimals) {
  // The smallest double's lowest bit is 2^-1074: from 1074 decimals on there is no tie.
  if (decimals >= 1074) return false;
  const double scaled = std::ldexp(magnitude, decimals + 1);  // exact: a power of two
  if (!std::isfinite(scaled) || std::floor(scaled) != scaled) return false;
  return std::fmod(scaled, 2.0) == 1.0;
}

// Fixed text of |value| with the given decimals, ties rounded away from zero.
std::string fixedAwayFromZero(double magnitude, int decimals) {
  auto fixed = [&](int precision) {
    // Room for the 309 integer digits of the largest double, the point and every decimal.
    std::string buf(static_cast<std::size_t>(precision) + 320, '\0');
    auto [ptr, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude,
                                   std::chars_format::fixed, precision);
    if (ec != std::errc()) return std::string();
    buf.resize(static_cast<std::size_t>(ptr - buf.data()));
    return buf;
  };
  // The library rounds the exact value correctly, ties to even; only ties need a hand.
  if (!isExactTie(magnitude, decimals)) return fixed(decimals);
  // A tie is written exactly with one more decimal, ending in 5: drop it and carry one up.
  std::string longer = fixed(decimals + 1);
  longer.pop_back();
  if (decimals == 0) longer.pop_back();  // the point
  int pos = static_cast<int>(longer.size()) - 1;
  while (pos >= 0) {
    char& c = longer[pos];
    if (c == '.') {
      --pos;
      continue;
    }
    if (c == '9') {
      c = '0';
      --pos;
      continue;
    }
    ++c;
    break;
  }
  if (pos < 0) longer.insert(longer.begin(), '1');
  return longer;
}

}  // namespace

PatternPlaces patternPlaces(std::string_view pattern) {
  PatternPlaces places;
  const std::size_t point = pattern.find('.');
  if (point == std::string_view::npos) return places;
  // A pattern longer than a field can hold is cut at a count no text needs.
  constexpr int kMostDecimals = 1 << 20;
  for (std::size_t i = point + 1; i < pattern.size() && places.decimals < kMostDecimals; ++i) {
    if (pattern[i] == '0' || pattern[i] == '#') ++places.decimals;
    if (pattern[i] == '0') ++places.required;
  }
  return places;
}

std::string patternText(std::string text, bool negative, PatternPlaces places) {
  if (places.decimals > places.required) {
    while (text.size() > 1 && text.back() == '0' &&
           static_cast<int>(text.size() - text.find('.') - 1) > places.required)
      text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  const bool zero = text.find_first_not_of("0.") == std::string::npos;
  if (negative && !zero) text.insert(text.begin(), '-');
  return text;
}

std::string format(double value, std::string_view pattern) {
  if (!std::isfinite(value)) return str(value);
  const PatternPlaces places = patternPlaces(pattern);
  return patternText(fixedAwayFromZero(std::fabs(value), places.decimals), value < 0, places);
}

std::int32_t toInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace numbers
