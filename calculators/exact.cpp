// Before the header: it includes Boost.Multiprecision.
#include "calculators/withoutstreams.h"

#include "calculators/exact.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace calc {

namespace {

__extension__ using Wide = unsigned __int128;

// A finite double as ± mantissa · 2^exponent, the mantissa a whole number below 2^53.
struct Parts {
  std::uint64_t mantissa;
  int exponent;
};

Parts partsOf(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const auto field = static_cast<int>((bits >> 52) & 0x7ff);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (field == 0) return {fraction, -1074};  // subnormal
  return {fraction | (std::uint64_t{1} << 52), field - 1075};
}

// (q + f) · 2^exponent to the nearest double, f in [0, 1) and above 0 exactly when `inexact`.
// Where f may be above 0, q holds at least two bits below the last one kept (its callers give
// it 55 or more), so f only ever breaks a tie.
double roundBits(const ExactInt& q, bool inexact, int exponent) {
  if (q == 0) return 0.0;
  const int top = static_cast<int>(boost::multiprecision::msb(q)) + exponent;
  if (top > 1023) return std::numeric_limits<double>::infinity();
  const int last = std::max(top - 52, -1074);  // the exponent of the last bit kept
  const int dropped = last - exponent;
  if (dropped <= 0) return std::ldexp(q.convert_to<double>(), exponent);  // at most 53 bits
  auto kept = static_cast<std::uint64_t>(q >> dropped);
  const bool half = boost::multiprecision::bit_test(q, static_cast<unsigned>(dropped - 1));
  const bool below = inexact || static_cast<int>(boost::multiprecision::lsb(q)) < dropped - 1;
  if (half && (below || (kept & 1) != 0)) ++kept;
  return std::ldexp(static_cast<double>(kept), last);  // 2^1024 and more: infinity
}

// numerator / denominator · 2^shift, truncated, for numerator ≥ 0 and any shift; `inexact`
// tells whether anything was cut off.
ExactInt shiftedQuotient(const ExactInt& numerator, const ExactInt& denominator, long shift,
                         bool& inexact) {
  ExactInt a = numerator;
  inexact = false;
  if (shift >= 0) {
    a <<= static_cast<unsigned>(shift);
  } else {
    // floor(floor(a / 2^s) / d) = floor(a / (2^s d)): the bits cut here only mark it inexact.
    const auto cut = static_cast<unsigned>(-shift);
    inexact = a != 0 && boost::multiprecision::lsb(a) < cut;
    a >>= cut;
  }
  ExactInt q, r;
  boost::multiprecision::divide_qr(a, denominator, q, r);
  inexact = inexact || r != 0;
  return q;
}

long msbOf(const ExactInt& v) { return static_cast<long>(boost::multiprecision::msb(v)); }

}  // namespace

void ExactSum::add(double x) {
  if (x == 0.0) return;
  const Parts p = partsOf(x);
  addWords(&p.mantissa, 1, p.exponent, std::signbit(x));
}

void ExactSum::addProduct(double a, double b) {
  if (a == 0.0 || b == 0.0) return;
  const Parts pa = partsOf(a), pb = partsOf(b);
  const Wide product = Wide{pa.mantissa} * pb.mantissa;
  const std::uint64_t words[2] = {static_cast<std::uint64_t>(product),
                                  static_cast<std::uint64_t>(product >> 64)};
  addWords(words, 2, pa.exponent + pb.exponent, std::signbit(a) != std::signbit(b));
}

void ExactSum::addProduct(double a, double b, double c) {
  if (a == 0.0 || b == 0.0 || c == 0.0) return;
  const Parts pa = partsOf(a), pb = partsOf(b), pc = partsOf(c);
  const Wide ab = Wide{pa.mantissa} * pb.mantissa;
  const Wide low = Wide{static_cast<std::uint64_t>(ab)} * pc.mantissa;
  const Wide high = Wide{static_cast<std::uint64_t>(ab >> 64)} * pc.mantissa;
  const Wide middle = (low >> 64) + static_cast<std::uint64_t>(high);
  const std::uint64_t words[3] = {static_cast<std::uint64_t>(low),
                                  static_cast<std::uint64_t>(middle),
                                  static_cast<std::uint64_t>((high >> 64) + (middle >> 64))};
  const bool negative = (std::signbit(a) != std::signbit(b)) != std::signbit(c);
  addWords(words, 3, pa.exponent + pb.exponent + pc.exponent, negative);
}

void ExactSum::addWords(const std::uint64_t* value, int count, int exponent, bool negative) {
  Words& sum = negative ? negative_ : positive_;
  const int offset = exponent - kLowest;
  const int shift = offset % 64;
  auto at = static_cast<std::size_t>(offset / 64);
  std::uint64_t carry = 0;
  for (int i = 0; i <= count; ++i, ++at) {
    const std::uint64_t here = i < count ? value[i] << shift : 0;
    const std::uint64_t fromBelow = (i > 0 && shift > 0) ? value[i - 1] >> (64 - shift) : 0;
    const Wide total = Wide{sum[at]} + (here | fromBelow) + carry;
    sum[at] = static_cast<std::uint64_t>(total);
    carry = static_cast<std::uint64_t>(total >> 64);
  }
  for (; carry != 0; ++at) carry = ++sum[at] == 0 ? 1 : 0;
}

ExactInt ExactSum::scaled(int scale) const {
  ExactInt positive, negative;
  import_bits(positive, positive_.begin(), positive_.end(), 64, false);
  import_bits(negative, negative_.begin(), negative_.end(), 64, false);
  const auto cut = static_cast<unsigned>(-kLowest - scale);
  return (positive >> cut) - (negative >> cut);
}

double ExactSum::nearest() const { return nearestDouble(scaled(-kLowest), kLowest); }

double nearestDouble(const ExactInt& whole, int exponent) {
  const double v = roundBits(abs(whole), false, exponent);
  return whole < 0 ? -v : v;
}

double exactSum(double x, double y, double z) {
  ExactSum sum;
  sum.add(x);
  sum.add(y);
  sum.add(z);
  return sum.nearest();
}

double nearestDouble(const ExactInt& numerator, const ExactInt& denominator, int exponent) {
  if (numerator == 0) return 0.0;
  const ExactInt a = abs(numerator);
  // A quotient of 55 bits or more: two below the 53 kept.
  const long shift = 55 + msbOf(denominator) - msbOf(a);
  bool inexact = false;
  const ExactInt q = shiftedQuotient(a, denominator, shift, inexact);
  const double v = roundBits(q, inexact, exponent - static_cast<int>(shift));
  return numerator < 0 ? -v : v;
}

double nearestSquareRoot(const ExactInt& numerator, const ExactInt& denominator, int exponent) {
  if (numerator < 0) return std::numeric_limits<double>::quiet_NaN();
  if (numerator == 0) return 0.0;
  // A quotient of 112 bits or more, at an even power of two, so that its whole square root
  // has 56 or more.
  long shift = 112 + msbOf(denominator) - msbOf(numerator);
  if ((exponent - shift) % 2 != 0) ++shift;
  bool inexact = false;
  const ExactInt q = shiftedQuotient(numerator, denominator, shift, inexact);
  ExactInt remainder;
  const ExactInt root = boost::multiprecision::sqrt(q, remainder);
  return roundBits(root, inexact || remainder != 0, static_cast<int>((exponent - shift) / 2));
}

ExactInt scaledInt(double x, int scale) {
  if (x == 0.0) return 0;
  const Parts p = partsOf(x);
  ExactInt v = p.mantissa;
  const int power = p.exponent + scale;
  if (power >= 0) {
    v <<= static_cast<unsigned>(power);
  } else {
    v >>= static_cast<unsigned>(-power);
  }
  return std::signbit(x) ? ExactInt(-v) : v;
}

ExactInt chooseUpTo(const ExactInt& n, const ExactInt& k, const ExactInt& limit) {
  const ExactInt m = std::min(k, ExactInt(n - k));
  ExactInt r = 1;
  // C(n - m + i, i) after step i, at least C(2i, i).
  for (ExactInt i = 1; i <= m && r < limit; ++i) r = r * (n - m + i) / i;
  return r;
}

}  // namespace calc
