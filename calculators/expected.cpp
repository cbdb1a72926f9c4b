#include "calculators/expected.h"

#include "calculators/withoutstreams.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calculators/exact.h"

#include "numbers/numbertext.h"

namespace calc {

namespace {

constexpr std::string_view kPattern = "-#.000";

// The spread of the values in units of 2^exponent, exactly. Probabilities that add to 1 but for
// the rounding of their texts to doubles (0.2 five times is 1 + 5.6e-17) make a distribution:
// its variance is that of the probabilities taken as they add, (P E2 - E²) / P², which such a
// rounding moves by no more than it moves the probabilities themselves. E2 - E² differs from it
// by E²(1 - P) / P, which next to values of 1e15 is not a rounding but the whole spread. Any
// other probabilities keep E2 - E², whatever its sign.
struct Spread {
  ExactInt numerator, denominator;
  int exponent;
};

Spread spreadOf(const ExactInt& p, const ExactInt& e, const ExactInt& e2, std::size_t rows) {
  // p, e and e2 are P, E and E2 times 2^1074, 2^2148 and 2^3222.
  const ExactInt one = ExactInt(1) << 1074;
  const ExactInt rounding = ExactInt(rows) << (1074 - 52);  // a unit of 2^-52 a probability
  if (abs(p - one) <= rounding) return {p * e2 - e * e, p * p, -2148};
  return {(e2 << 1074) - e * e, 1, -4296};
}

// The results from sums taken exactly and rounded once: E(X), E(X²) and the probability sum are
// the nearest doubles of the true sums of the rows' products, and the spread is exact before
// its one rounding (no cancellation of E2 against E²).
ExpectedFigures exactFigures(std::span<const double> xs, std::span<const double> ps) {
  ExactSum p, e, e2;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    p.add(ps[i]);
    e.addProduct(xs[i], ps[i]);
    e2.addProduct(xs[i], xs[i], ps[i]);
  }
  const Spread s = spreadOf(p.scaled(1074), e.scaled(2148), e2.scaled(3222), xs.size());
  const double sd = nearestSquareRoot(s.numerator, s.denominator, s.exponent);
  // The variance is the square of the standard deviation: not a number where it is not one.
  const double var = std::isnan(sd) ? sd : nearestDouble(s.numerator, s.denominator, s.exponent);
  return {e.nearest(), e2.nearest(), sd, var, p.nearest()};
}

// Rows holding an infinity: the sums in plain double arithmetic, whose infinities and
// not-a-numbers are the true results there.
ExpectedFigures plainFigures(std::span<const double> xs, std::span<const double> ps) {
  double e = 0.0, e2 = 0.0, p = 0.0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    e = e + xs[i] * ps[i];
    e2 = e2 + (xs[i] * xs[i]) * ps[i];
    p = p + ps[i];
  }
  const double sd = std::sqrt(e2 - e * e);
  return {e, e2, sd, sd * sd, p};
}

bool allFinite(std::span<const double> v) {
  return std::all_of(v.begin(), v.end(), [](double d) { return std::isfinite(d); });
}

}  // namespace

ExpectedResult expectedValues(std::span<const ExpectedRow> rows) {
  std::vector<double> xs, ps;
  xs.reserve(rows.size());
  ps.reserve(rows.size());
  for (const ExpectedRow& row : rows) {
    xs.push_back(numbers::val(row.value));
    ps.push_back(numbers::val(row.probability));
  }
  const ExpectedFigures f =
      allFinite(xs) && allFinite(ps) ? exactFigures(xs, ps) : plainFigures(xs, ps);
  return {numbers::format(f.expectation, kPattern),
          numbers::format(f.expectationSquared, kPattern),
          numbers::format(f.standardDeviation, kPattern),
          numbers::format(f.variance, kPattern),
          numbers::format(f.probabilitySum, kPattern),
          f};
}

facts::Rgb probabilitySumColour(std::string_view probfieldText) {
  return numbers::val(probfieldText) > 1.0 ? facts::kRed : facts::kBlack;
}

RowCreation createExpectedRows(std::string_view countText) {
  return createRows(countText, kExpectedRowLimit, numberRowLabel);
}

}  // namespace calc
