#include "calculators/combinatorics.h"

#include "calculators/withoutstreams.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "calculators/exact.h"
#include "numbers/numbertext.h"

namespace calc {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// 2^1024: every count from here on rounds to an infinite double.
const ExactInt& pastEveryDouble() {
  static const ExactInt past = ExactInt(1) << 1024;
  return past;
}

double nearestCount(const ExactInt& count) {
  return count >= pastEveryDouble() ? kInf : nearestDouble(count);
}

// Whole counts where k items cannot be picked from n: the count of ways is 0, not whatever the
// factorial routine makes of a negative argument.
bool noWayToPick(double n, double k) {
  return wholeCountOrInfinite(n) && (whole(k) || std::isinf(k)) && (k < 0.0 || k > n);
}

// Whole counts of things to pick from, k of them: the true count is shown, not the ratio of
// rounded factorials (off in its last digit now and then), nor infinity over infinity past 170.
bool trueCount(double n, double k) {
  return wholeCountOrInfinite(n) && wholeCountOrInfinite(k) && k <= n && k != kInf;
}

}  // namespace

bool wholeCountOrInfinite(double x) { return wholeCount(x) || x == kInf; }

double truePermutations(double n, double k) {
  if (k == 0.0) return 1.0;
  // P(n, k) >= k!, and 171! is past every double.
  if (std::isinf(n) || k >= kFactorialInfinite) return kInf;
  ExactInt count = 1;
  const ExactInt top(n);
  for (int i = 0; i < static_cast<int>(k) && count < pastEveryDouble(); ++i) count *= top - i;
  return nearestCount(count);
}

double trueCombinations(double n, double k) {
  if (std::isinf(n)) return k == 0.0 ? 1.0 : kInf;
  return nearestCount(chooseUpTo(ExactInt(n), ExactInt(k), pastEveryDouble()));
}

double trueFactorial(double n) {
  // Made once: 170 products of whole numbers, then every call is a look-up.
  static const std::array<double, 171> table = [] {
    std::array<double, 171> t{};
    ExactInt f = 1;
    for (int i = 0; i < 171; ++i) {
      if (i > 0) f *= i;
      t[i] = nearestDouble(f);
    }
    return t;
  }();
  return table[static_cast<std::size_t>(n)];
}

double permutations(double n, double k) {
  if (noWayToPick(n, k)) return 0.0;
  if (trueCount(n, k)) return truePermutations(n, k);
  const double a = factorialmethod(n);
  const double b = factorialmethod(n - k);
  return a / b;
}

double combinations(double n, double k) {
  if (noWayToPick(n, k)) return 0.0;
  if (trueCount(n, k)) return trueCombinations(n, k);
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
  const double v = numbers::val(x);
  // Below the count limit a whole count shows its true factorial; other values the routine's.
  return {rule.colour, numbers::str(wholeCount(v) ? trueFactorial(v) : factorialmethod(v))};
}

std::string exponentLawResult(std::string_view base, std::string_view exponent) {
  return numbers::str(std::pow(numbers::val(base), numbers::val(exponent)));
}

}  // namespace calc
