#include "calculators/combinatorics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numbers/numbertext.h"

namespace calc {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// 2^1024: every count from here on rounds to an infinite double.
constexpr long double kPastEveryDouble = 0x1p1024L;

// Whole counts where k items cannot be picked from n: the count of ways is 0, not whatever the
// factorial routine makes of a negative argument.
bool noWayToPick(double n, double k) {
  return wholeCountOrInfinite(n) && (whole(k) || std::isinf(k)) && (k < 0.0 || k > n);
}

// Whole counts whose n! the factorial routine cannot hold: the formula would give infinity over
// infinity, so the true count is shown instead.
bool pastTheFormula(double n, double k) {
  return wholeCountOrInfinite(n) && n >= kFactorialInfinite && wholeCountOrInfinite(k) && k <= n &&
         k != kInf;
}

}  // namespace

bool wholeCountOrInfinite(double x) { return wholeCount(x) || x == kInf; }

long double truePermutations(long double n, long double k) {
  if (k == 0.0L) return 1.0L;
  // P(n, k) >= k!, and 171! is past every double.
  if (std::isinf(n) || k >= kFactorialInfinite) return kInf;
  long double r = 1.0L;
  for (long double i = 0.0L; i < k; i += 1.0L) {
    r *= n - i;
    if (r >= kPastEveryDouble) return kInf;
  }
  return r;
}

long double trueCombinations(long double n, long double k) {
  // C(n, k) = C(n, n - k): the shorter product.
  const long double m = std::min(k, n - k);
  if (m == 0.0L) return 1.0L;
  if (std::isinf(n)) return kInf;
  // Each step leaves C(n - m + i, i), a whole number, so the division is exact while the product
  // is below 2^64. C(n - m + i, i) >= C(2i, i): past every double within about 515 steps.
  long double r = 1.0L;
  for (long double i = 1.0L; i <= m; i += 1.0L) {
    r = r * (n - m + i) / i;
    if (r >= kPastEveryDouble) return kInf;
  }
  return r;
}

double permutations(double n, double k) {
  if (noWayToPick(n, k)) return 0.0;
  if (pastTheFormula(n, k)) return static_cast<double>(truePermutations(n, k));
  const double a = factorialmethod(n);
  const double b = factorialmethod(n - k);
  return a / b;
}

double combinations(double n, double k) {
  if (noWayToPick(n, k)) return 0.0;
  if (pastTheFormula(n, k)) return static_cast<double>(trueCombinations(n, k));
  const double a = factorialmethod(n);
  const double b = factorialmethod(n - k);
  const double c = factorialmethod(k);
  return a / (b * c);
}

std::string permutationsResult(std::string_view n, std::string_view k) {
  return numbers::str(permutations(numbers::val(n), numbers::val(k)));
}

std::string combinationsResult(std::string_view n, std::string_view k) {
  return numbers::str(combinations(numbers::val(n), numbers::val(k)));
}

FactorialOutcome factorialResult(std::string_view x) {
  const CountField rule = countFieldRule(x);
  if (!rule.computes) return {rule.colour, std::string()};
  return {rule.colour, numbers::str(factorialmethod(numbers::val(x)))};
}

std::string exponentLawResult(std::string_view base, std::string_view exponent) {
  return numbers::str(std::pow(numbers::val(base), numbers::val(exponent)));
}

}  // namespace calc
