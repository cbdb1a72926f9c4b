// Before the header: it includes Boost.Multiprecision.
#include "calculators/withoutstreams.h"

#include "calculators/exactround.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace calc {

namespace {

// Bits of a double's significand, and the exponent of its least subnormal bit.
constexpr int kDigits = std::numeric_limits<double>::digits;
constexpr int kLeastBit = std::numeric_limits<double>::min_exponent - kDigits;

int bitLength(const Exact& x) { return x == 0 ? 0 : static_cast<int>(msb(x)) + 1; }

// (q + f) 2^exponent for whole q > 0 and a fraction 0 <= f < 1, f > 0 told by `sticky`, rounded
// to the nearest double, ties to the even one. The kept bits are those the double holds at the
// value's size: fewer below the normal range, none far below it.
double roundScaled(const Exact& q, bool sticky, int exponent) {
  const int bits = bitLength(q);
  const int lead = exponent + bits - 1;  // the exponent of the leading bit
  const int keep = std::min(kDigits, lead - kLeastBit + 1);
  const int drop = bits - keep;
  if (drop <= 0) return std::ldexp(static_cast<double>(q), exponent);
  if (drop > bits) return 0.0;  // below half the least subnormal
  Exact kept = q >> drop;
  const Exact rest = q - (kept << drop);
  const Exact half = Exact(1) << (drop - 1);
  if (rest > half || (rest == half && (sticky || bit_test(kept, 0)))) ++kept;
  return std::ldexp(static_cast<double>(kept), exponent + drop);
}

double withSign(double magnitude, bool negative) { return negative ? -magnitude : magnitude; }

}  // namespace

Dyadic dyadicValue(double x) {
  int e = 0;
  const double m = std::frexp(x, &e);  // x = m 2^e, 0.5 <= |m| < 1
  const auto whole = static_cast<std::int64_t>(std::ldexp(m, kDigits));
  return {Exact(whole), e - kDigits};
}

Dyadic dyadicProduct(double x, double y) {
  const Dyadic a = dyadicValue(x), b = dyadicValue(y);
  return {a.whole * b.whole, a.exponent + b.exponent};
}

std::vector<Exact> overCommonExponent(const std::vector<Dyadic>& terms, int* exponent) {
  int least = std::numeric_limits<int>::max();
  for (const Dyadic& t : terms)
    if (t.whole != 0) least = std::min(least, t.exponent);
  if (least == std::numeric_limits<int>::max()) least = 0;
  std::vector<Exact> out;
  out.reserve(terms.size());
  for (const Dyadic& t : terms)
    out.push_back(t.whole == 0 ? Exact(0) : Exact(t.whole << (t.exponent - least)));
  *exponent = least;
  return out;
}

Exact chooseUpTo(const Exact& n, const Exact& k, const Exact& limit) {
  const Exact m = std::min(k, Exact(n - k));
  Exact r = 1;
  // C(n - m + i, i) after step i, at least C(2i, i).
  for (Exact i = 1; i <= m && r < limit; ++i) r = r * (n - m + i) / i;
  return r;
}

double roundToDouble(const Exact& x) { return roundToDouble(x, 0); }

double roundToDouble(const Exact& x, int exponent) {
  if (x == 0) return 0.0;
  return withSign(roundScaled(abs(x), false, exponent), x < 0);
}

double roundQuotient(const Exact& num, const Exact& den) {
  if (num == 0) return 0.0;
  Exact a = abs(num), b = abs(den);
  // Two bits past a double's significand, whatever the sizes, and what is left over beyond.
  const int shift = kDigits + 2 - (bitLength(a) - bitLength(b));
  if (shift > 0) a <<= shift;
  if (shift < 0) b <<= -shift;
  Exact q, r;
  divide_qr(a, b, q, r);
  return withSign(roundScaled(q, r != 0, -shift), (num < 0) != (den < 0));
}

double exactSum(double x, double y, double z) {
  int exponent = 0;
  const std::vector<Exact> w =
      overCommonExponent({dyadicValue(x), dyadicValue(y), dyadicValue(z)}, &exponent);
  return roundToDouble(w[0] + w[1] + w[2], exponent);
}

}  // namespace calc
