#include "calculators/expected.h"

#include "calculators/withoutstreams.h"

#include <cmath>
#include <limits>

#include "calculators/decimal.h"
#include "calculators/exact.h"

#include "numbers/numbertext.h"

namespace calc {

namespace {

constexpr std::string_view kPattern = "-#.000";

// The spread of the values. Probabilities that add to 1 make a distribution: the variance is
// E2 - E². Where they add to 1 but for the rounding of their texts to doubles (within a unit of
// 2^-52 a row: 0.2 five times, read as doubles, was 1 + 5.6e-17), the variance is that of the
// probabilities taken as they add, (P E2 - E²) / P², which such a rounding moves by no more than
// it moves the probabilities themselves; next to values of 1e15 E2 - E² would differ from it by
// the whole spread. Any other probabilities keep E2 - E², whatever its sign.
Rational spreadOf(const Rational& p, const Rational& e, const Rational& e2, std::size_t rows) {
  const Rational rounding(ExactInt(rows), ExactInt(1) << 52);
  if (abs(p - 1) <= rounding) return (p * e2 - e * e) / (p * p);
  return e2 - e * e;
}

// A sum of the rows' terms: the finite ones exactly, gathered by their power of ten so that
// adding one is a whole-number sum (no fraction reduced at each row); the others (a row reading as
// ±infinity) in double arithmetic, which the finite part cannot move.
struct Total {
  DecimalSum finite;
  Rational exact;
  double plain = 0.0;
  bool infinite = false;
  void add(const ExactInt& digits, int exponent) { finite.add(digits, exponent); }
  // Joins the powers into `exact`.
  void join() { exact = finite.value(); }
  void addPlain(double v) {
    plain = plain + v;
    infinite = true;
  }
  double nearest() const { return infinite ? plain : nearestDouble(exact); }
  std::string text() const {
    return infinite ? numbers::format(plain, kPattern) : formatExact(exact, kPattern);
  }
};

}  // namespace

ExpectedResult expectedValues(std::span<const ExpectedRow> rows) {
  Total p, e, e2;
  for (const ExpectedRow& row : rows) {
    const TypedNumber x = readTyped(row.value), q = readTyped(row.probability);
    if (q.finite()) {
      p.add(q.digits, q.exponent);
    } else {
      p.addPlain(q.value);
    }
    if (x.finite() && q.finite()) {
      const ExactInt xq = x.digits * q.digits;
      e.add(xq, x.exponent + q.exponent);
      e2.add(xq * x.digits, 2 * x.exponent + q.exponent);
    } else {
      e.addPlain(x.value * q.value);
      e2.addPlain((x.value * x.value) * q.value);
    }
  }
  for (Total* t : {&p, &e, &e2}) t->join();
  ExpectedResult out;
  ExpectedFigures& f = out.figures;
  f.expectation = e.nearest();
  f.expectationSquared = e2.nearest();
  f.probabilitySum = p.nearest();
  out.expectation = e.text();
  out.expectationSquared = e2.text();
  out.probabilitySum = p.text();
  if (p.infinite || e.infinite || e2.infinite) {
    f.standardDeviation = std::sqrt(f.expectationSquared - f.expectation * f.expectation);
    f.variance = f.standardDeviation * f.standardDeviation;
    out.standardDeviation = numbers::format(f.standardDeviation, kPattern);
    out.variance = numbers::format(f.variance, kPattern);
    return out;
  }
  const Rational spread = spreadOf(p.exact, e.exact, e2.exact, rows.size());
  // The variance is the square of the standard deviation: not a number where it is not one.
  out.standardDeviation = formatSquareRoot(spread, kPattern);
  if (spread < 0) {
    f.standardDeviation = f.variance = std::numeric_limits<double>::quiet_NaN();
    out.variance = numbers::format(f.variance, kPattern);
    return out;
  }
  out.variance = formatExact(spread, kPattern);
  f.variance = nearestDouble(spread);
  f.standardDeviation = nearestSquareRoot(numerator(spread), denominator(spread), 0);
  return out;
}

facts::Rgb probabilitySumColour(std::string_view probfieldText) {
  return numbers::val(probfieldText) > 1.0 ? facts::kRed : facts::kBlack;
}

RowCreation createExpectedRows(std::string_view countText) {
  return createRows(countText, kExpectedRowLimit, numberRowLabel);
}

}  // namespace calc
