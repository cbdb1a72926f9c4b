#include "calculators/combinatorics.h"

#include <cmath>

#include "numbers/numbertext.h"

namespace calc {

namespace {

// Whole counts where k items cannot be picked from n: the count of ways is 0, not whatever the
// factorial routine makes of a negative argument.
bool noWayToPick(double n, double k) {
  return whole(n) && n >= 0.0 && whole(k) && (k < 0.0 || k > n);
}

}  // namespace

double permutations(double n, double k) {
  if (noWayToPick(n, k)) return 0.0;
  const double a = factorialmethod(n);
  const double b = factorialmethod(n - k);
  return a / b;
}

double combinations(double n, double k) {
  if (noWayToPick(n, k)) return 0.0;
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
