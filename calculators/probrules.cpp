#include "calculators/probrules.h"

#include "calculators/withoutstreams.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "calculators/decimal.h"
#include "numbers/numbertext.h"

namespace calc {

using numbers::str;
using numbers::val;

namespace {

bool allFinite(std::initializer_list<const TypedNumber*> numbers) {
  for (const TypedNumber* n : numbers)
    if (!n->finite()) return false;
  return true;
}

// x + y − z of three typed texts, from their digits as typed and rounded once; where one of them
// reads as an infinity, the doubles' (x + y) − z.
std::string sumText(std::string_view x, std::string_view y, std::string_view z) {
  const TypedNumber a = readTyped(x), b = readTyped(y), c = readTyped(z);
  if (!allFinite({&a, &b, &c})) return str((a.value + b.value) - c.value);
  return strExact(a.rational() + b.rational() - c.rational());
}

// The four products c·q of the typed digits, as whole numbers times one power of ten (held
// apart, so that the fractions are reduced once, at the end); none where a text reads as an
// infinity.
struct Products {
  std::array<ExactInt, 4> whole;
  int exponent = 0;
  Rational value(const ExactInt& w) const { return decimalFraction(w, exponent); }
};

std::optional<Products> typedProducts(const std::array<std::string_view, 4>& given,
                                      const std::array<std::string_view, 4>& priors) {
  std::array<TypedNumber, 4> c, q;
  Products out;
  out.exponent = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < 4; ++i) {
    c[i] = readTyped(given[i]);
    q[i] = readTyped(priors[i]);
    if (!allFinite({&c[i], &q[i]})) return std::nullopt;
    out.exponent = std::min(out.exponent, c[i].exponent + q[i].exponent);
  }
  for (std::size_t i = 0; i < 4; ++i)
    out.whole[i] =
        c[i].digits * q[i].digits * powerOfTen(c[i].exponent + q[i].exponent - out.exponent);
  return out;
}

double sumOfProducts(const std::array<std::string_view, 4>& given,
                     const std::array<std::string_view, 4>& priors) {
  // Each product rounded on its own, added in the order 1, 2, 3, 4.
  double sum = val(given[0]) * val(priors[0]);
  for (std::size_t i = 1; i < 4; ++i) sum = sum + val(given[i]) * val(priors[i]);
  return sum;
}

// The posterior of a row, exactly: the row's product over the sum of the four, or, with
// nothing to divide by, not-a-number for no numerator either and else an infinity of its sign.
// None where an input reads as an infinity.
std::optional<Rational> typedPosterior(const std::array<std::string_view, 4>& given,
                                       const std::array<std::string_view, 4>& priors, int row,
                                       double& unbounded) {
  const std::optional<Products> w = typedProducts(given, priors);
  if (!w) {
    unbounded = (val(given[row]) * val(priors[row])) / sumOfProducts(given, priors);
    return std::nullopt;
  }
  const ExactInt d = w->whole[0] + w->whole[1] + w->whole[2] + w->whole[3];
  const ExactInt& mine = w->whole[static_cast<std::size_t>(row)];
  if (d > 0) return Rational(mine, d);
  if (d < 0) return Rational(-mine, -d);
  if (mine == 0)
    unbounded = std::numeric_limits<double>::quiet_NaN();
  else
    unbounded = mine > 0 ? HUGE_VAL : -HUGE_VAL;
  return std::nullopt;
}

}  // namespace

std::string probabilityUnion(std::string_view a, std::string_view b, std::string_view ab) {
  return sumText(a, b, ab);
}

RelationSolve solveProbabilityRelation(RelationTarget target, std::string_view a,
                                       std::string_view b, std::string_view ab,
                                       std::string_view u) {
  RelationSolve out;
  switch (target) {
    case RelationTarget::A:
      out.target = sumText(u, ab, b);
      out.unionText = probabilityUnion(out.target, b, ab);
      break;
    case RelationTarget::B:
      out.target = sumText(u, ab, a);
      out.unionText = probabilityUnion(a, out.target, ab);
      break;
    case RelationTarget::AB:
      out.target = sumText(a, b, u);
      out.unionText = probabilityUnion(a, b, out.target);
      break;
  }
  return out;
}

std::optional<std::string> totalProbability(const std::array<std::string_view, 4>& given,
                                            const std::array<std::string_view, 4>& priors,
                                            int donothing) {
  if (donothing != 1) return std::nullopt;
  const std::optional<Products> w = typedProducts(given, priors);
  if (!w) return str(sumOfProducts(given, priors));
  return strExact(w->value(w->whole[0] + w->whole[1] + w->whole[2] + w->whole[3]));
}

double bayesPosterior(const std::array<std::string_view, 4>& given,
                      const std::array<std::string_view, 4>& priors, int row) {
  if (row < 0 || row > 3) return 0.0;
  double unbounded = 0.0;
  const std::optional<Rational> exact = typedPosterior(given, priors, row, unbounded);
  return exact ? nearestDouble(*exact) : unbounded;
}

BayesResult bayes(const std::array<std::string_view, 4>& given,
                  const std::array<std::string_view, 4>& priors, int row) {
  BayesResult out;
  if (row < 0 || row > 3) {
    out.result = str(0.0);
    return out;
  }
  double unbounded = 0.0;
  const std::optional<Rational> exact = typedPosterior(given, priors, row, unbounded);
  out.result = exact ? strExact(*exact) : str(unbounded);
  out.label = std::string(kBayesRows[static_cast<std::size_t>(row)]) + ":";
  return out;
}

}  // namespace calc
