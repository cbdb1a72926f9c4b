// Before the header: it includes Boost.Multiprecision.
#include "calculators/withoutstreams.h"

#include "calculators/decimal.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

#include "numbers/numbertext.h"

namespace calc {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The significant digits of a text's number and the power of ten of its last one, read by the
// grammar of numbers::val: blanks, a sign, digits with at most one point, an exponent.
struct DigitText {
  std::string digits;  // without leading zeros; empty for zero
  long long exponent = 0;
  bool negative = false;
  bool below = false;  // a non-zero digit left out past the digits kept
};

// The digits kept of a text: one past kTypedDigits, for the rounding; a text of thousands of
// digits is not copied.
constexpr std::size_t kKeptDigits = kTypedDigits + 1;

DigitText digitTextOf(std::string_view t) {
  DigitText out;
  std::size_t i = 0;
  const std::size_t n = t.size();
  while (i < n && (t[i] == ' ' || t[i] == '\t')) ++i;
  if (i < n && (t[i] == '+' || t[i] == '-')) out.negative = t[i++] == '-';
  long long shift = 0;  // digits left out, less the digits after the point
  bool point = false;
  for (; i < n; ++i) {
    if (t[i] == '.' && !point) {
      point = true;
      continue;
    }
    if (!isDigit(t[i])) break;
    if (point) --shift;
    if (out.digits.empty() && t[i] == '0') continue;
    if (out.digits.size() < kKeptDigits) {
      out.digits.push_back(t[i]);
    } else {
      ++shift;
      out.below = out.below || t[i] != '0';
    }
  }
  long long exponent = 0;
  if (i < n && (t[i] == 'e' || t[i] == 'E')) {
    std::size_t j = i + 1;
    bool negative = false;
    if (j < n && (t[j] == '+' || t[j] == '-')) negative = t[j++] == '-';
    // The reader stops counting at the same size: such a number is 0 or infinite anyway.
    for (; j < n && isDigit(t[j]); ++j)
      if (exponent < 100000000) exponent = exponent * 10 + (t[j] - '0');
    if (negative) exponent = -exponent;
  }
  out.exponent = exponent + shift;
  return out;
}

// Rounds the digits to kTypedDigits significant ones, ties to even, and drops trailing zeros.
void roundAndTrim(DigitText& d) {
  auto size = static_cast<long long>(d.digits.size());
  if (size > kTypedDigits) {
    const char next = d.digits[kTypedDigits];
    const bool below =
        d.below || d.digits.find_first_not_of('0', kTypedDigits + 1) != std::string::npos;
    d.exponent += size - kTypedDigits;
    d.digits.resize(kTypedDigits);
    const bool odd = (d.digits.back() - '0') % 2 != 0;
    if (next > '5' || (next == '5' && (below || odd))) {
      std::size_t k = d.digits.size();
      while (k > 0 && d.digits[k - 1] == '9') d.digits[--k] = '0';
      if (k == 0)
        d.digits.insert(d.digits.begin(), '1');
      else
        ++d.digits[k - 1];
    }
  }
  const std::size_t last = d.digits.find_last_not_of('0');
  size = static_cast<long long>(d.digits.size());
  const auto kept = static_cast<long long>(last == std::string::npos ? 0 : last + 1);
  d.exponent += size - kept;
  d.digits.resize(static_cast<std::size_t>(kept));
}

ExactInt wholeOf(const std::string& digits) {
  if (digits.size() <= 19) {
    std::uint64_t v = 0;
    for (const char c : digits) v = v * 10 + static_cast<std::uint64_t>(c - '0');
    return ExactInt(v);
  }
  return ExactInt(digits);
}

// numerator / denominator · 10^exponent as a fraction of two whole numbers, sign dropped.
struct Magnitude {
  ExactInt numerator, denominator;
};

Magnitude magnitudeOf(const ExactInt& numerator, const ExactInt& denominator, int exponent) {
  if (exponent >= 0) return {abs(numerator) * powerOfTen(exponent), denominator};
  return {abs(numerator), denominator * powerOfTen(-exponent)};
}

bool pastLargestDouble(const Magnitude& m) {
  return std::isinf(nearestDouble(m.numerator, m.denominator, 0));
}

// A whole number's digits with a point before the last `decimals` of them, and a 0 before the
// point where no whole digit is left.
std::string withPoint(const ExactInt& whole, int decimals) {
  std::string text = whole.str();
  if (decimals <= 0) return text;
  const auto places = static_cast<std::size_t>(decimals);
  if (text.size() <= places) text.insert(0, places + 1 - text.size(), '0');
  text.insert(text.size() - places, 1, '.');
  return text;
}

// round(n / d), ties away from zero, for n >= 0 and d > 0.
ExactInt roundedQuotient(const ExactInt& n, const ExactInt& d) {
  ExactInt q, r;
  boost::multiprecision::divide_qr(n, d, q, r);
  if (2 * r >= d) ++q;
  return q;
}

// The power of ten E with 10^E <= n / d < 10^(E + 1), for n, d above 0.
int decimalExponent(const ExactInt& n, const ExactInt& d) {
  const auto bits = static_cast<long>(boost::multiprecision::msb(n)) -
                    static_cast<long>(boost::multiprecision::msb(d));
  int e = static_cast<int>(std::floor(static_cast<double>(bits) * 0.30102999566398120));
  const auto atLeast = [&](int power) {  // n / d >= 10^power
    return power >= 0 ? n >= d * powerOfTen(power) : n * powerOfTen(-power) >= d;
  };
  while (!atLeast(e)) --e;
  while (atLeast(e + 1)) ++e;
  return e;
}

}  // namespace

Rational decimalFraction(const ExactInt& whole, int exponent) {
  if (exponent >= 0) return Rational(whole * powerOfTen(exponent));
  return Rational(whole, powerOfTen(-exponent));
}

Rational TypedNumber::rational() const { return decimalFraction(digits, exponent); }

void DecimalSum::add(const ExactInt& whole, int exponent) {
  if (whole == 0) return;
  const auto [at, made] = byPower_.try_emplace(exponent, whole);
  if (!made && (at->second += whole) == 0) byPower_.erase(at);
}

void DecimalSum::subtract(const ExactInt& whole, int exponent) { add(-whole, exponent); }

ExactInt DecimalSum::at(int exponent) const {
  ExactInt whole = 0;
  int power = byPower_.empty() ? exponent : byPower_.rbegin()->first;
  // Highest power first, each step a whole-number product and sum.
  for (auto p = byPower_.rbegin(); p != byPower_.rend(); ++p) {
    whole = whole * powerOfTen(power - p->first) + p->second;
    power = p->first;
  }
  return whole * powerOfTen(power - exponent);
}

Rational DecimalSum::value() const {
  if (empty()) return 0;
  return decimalFraction(at(lowestExponent()), lowestExponent());
}

TypedNumber readTyped(std::string_view text) {
  TypedNumber out;
  out.value = numbers::val(text);
  if (!std::isfinite(out.value) || out.value == 0.0) return out;
  DigitText d = digitTextOf(text);
  roundAndTrim(d);
  out.digits = wholeOf(d.digits);
  if (d.negative) out.digits = -out.digits;
  out.exponent = static_cast<int>(d.exponent);  // a finite, non-zero double's: a few hundred
  return out;
}

const ExactInt& powerOfTen(int power) {
  // Never destroyed: the powers are kept for the whole run, and no exit has to free them.
  static auto* const powers = new std::vector<ExactInt>{ExactInt(1)};
  while (static_cast<int>(powers->size()) <= power) powers->push_back(powers->back() * 10);
  return (*powers)[static_cast<std::size_t>(power)];
}

double nearestDouble(const Rational& v) { return nearestDouble(numerator(v), denominator(v), 0); }

std::string formatExact(const Rational& v, std::string_view pattern) {
  return formatExact(numerator(v), denominator(v), 0, pattern);
}

std::string formatExact(const ExactInt& numerator, const ExactInt& denominator, int exponent,
                        std::string_view pattern) {
  const bool negative = numerator < 0;
  const Magnitude m = magnitudeOf(numerator, denominator, exponent);
  if (pastLargestDouble(m)) return negative ? "-inf" : "inf";
  const numbers::PatternPlaces places = numbers::patternPlaces(pattern);
  const ExactInt q = roundedQuotient(m.numerator * powerOfTen(places.decimals), m.denominator);
  return numbers::patternText(withPoint(q, places.decimals), negative, places);
}

std::string formatSquareRoot(const Rational& v, std::string_view pattern) {
  return formatSquareRoot(numerator(v), denominator(v), 0, pattern);
}

std::string formatSquareRoot(const ExactInt& numerator, const ExactInt& denominator, int exponent,
                             std::string_view pattern) {
  if (numerator < 0) return "nan";
  const numbers::PatternPlaces places = numbers::patternPlaces(pattern);
  // k = floor(sqrt(v) · 10^d); the root is at least k + 1/2 exactly when
  // 4 · v · 10^(2d) >= (2k + 1)².
  const Magnitude m = magnitudeOf(numerator, denominator, exponent + 2 * places.decimals);
  const ExactInt& n = m.numerator;
  const ExactInt& d = m.denominator;
  ExactInt k = boost::multiprecision::sqrt(ExactInt(n / d));
  const ExactInt odd = 2 * k + 1;
  if (4 * n >= odd * odd * d) ++k;
  if (pastLargestDouble({k, powerOfTen(places.decimals)})) return "inf";
  return numbers::patternText(withPoint(k, places.decimals), false, places);
}

double nearestDecimal(const ExactInt& numerator, const ExactInt& denominator, int exponent) {
  const Magnitude m = magnitudeOf(numerator, denominator, exponent);
  const double v = nearestDouble(m.numerator, m.denominator, 0);
  return numerator < 0 ? -v : v;
}

double nearestDecimalRoot(const ExactInt& numerator, const ExactInt& denominator, int exponent) {
  const Magnitude m = magnitudeOf(numerator, denominator, exponent);
  return nearestSquareRoot(m.numerator, m.denominator, 0);
}

std::string strExact(const Rational& v) {
  if (v == 0) return "0";
  const bool negative = v < 0;
  const Magnitude m{abs(numerator(v)), denominator(v)};
  if (pastLargestDouble(m)) return negative ? "-inf" : "inf";
  constexpr int kDigits = 15;
  int e = decimalExponent(m.numerator, m.denominator);
  const int shift = kDigits - 1 - e;  // v · 10^shift has 15 whole digits
  ExactInt q = shift >= 0 ? roundedQuotient(m.numerator * powerOfTen(shift), m.denominator)
                          : roundedQuotient(m.numerator, m.denominator * powerOfTen(-shift));
  if (q == powerOfTen(kDigits)) {  // rounded up to the next power of ten
    q = powerOfTen(kDigits - 1);
    ++e;
  }
  std::string digits = q.str();
  digits.erase(digits.find_last_not_of('0') + 1);
  std::string text;
  if (e < -4 || e >= kDigits) {
    text = digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    const int size = e < 0 ? -e : e;
    text += e < 0 ? "e-" : "e+";
    if (size < 10) text += '0';
    text += std::to_string(size);
  } else if (e >= 0) {
    const auto whole = static_cast<std::size_t>(e) + 1;
    if (digits.size() < whole) digits.append(whole - digits.size(), '0');
    text = digits.substr(0, whole);
    if (digits.size() > whole) text += "." + digits.substr(whole);
  } else {
    text = "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + digits;
  }
  return negative ? "-" + text : text;
}

}  // namespace calc
