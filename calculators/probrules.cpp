#include "calculators/probrules.h"

#include <cmath>
#include <limits>

#include "numbers/numbertext.h"

namespace calc {

using numbers::str;
using numbers::val;

namespace {

// Two additions of three operands, each operand itself a rounded decimal: a result no larger
// than this rounding carries is no difference at all and counts as 0.
double withoutRoundingNoise(double r, double x, double y, double z) {
  constexpr double eps = std::numeric_limits<double>::epsilon();
  if (!std::isfinite(r)) return r;
  const double noise = 2.0 * (eps * std::fabs(x) + eps * std::fabs(y) + eps * std::fabs(z));
  return std::fabs(r) <= noise ? 0.0 : r;
}

double unionValue(double a, double b, double ab) {
  return withoutRoundingNoise((a + b) - ab, a, b, ab);
}

double sumOfProducts(const std::array<std::string_view, 4>& given,
                     const std::array<std::string_view, 4>& priors) {
  // Each product rounded on its own, added in the order 1, 2, 3, 4.
  double sum = val(given[0]) * val(priors[0]);
  for (int i = 1; i < 4; ++i) sum = sum + val(given[i]) * val(priors[i]);
  return sum;
}

}  // namespace

std::string probabilityUnion(std::string_view a, std::string_view b, std::string_view ab) {
  return str(unionValue(val(a), val(b), val(ab)));
}

RelationSolve solveProbabilityRelation(RelationTarget target, std::string_view a,
                                       std::string_view b, std::string_view ab,
                                       std::string_view u) {
  const double A = val(a), B = val(b), AB = val(ab), U = val(u);
  RelationSolve out;
  switch (target) {
    case RelationTarget::A:
      out.target = str(withoutRoundingNoise((U - B) + AB, U, B, AB));
      out.unionText = probabilityUnion(out.target, b, ab);
      break;
    case RelationTarget::B:
      out.target = str(withoutRoundingNoise((U - A) + AB, U, A, AB));
      out.unionText = probabilityUnion(a, out.target, ab);
      break;
    case RelationTarget::AB:
      // Disjoint events give a negative zero here; its text is "0".
      out.target = str(withoutRoundingNoise(-1.0 * ((U - A) - B), U, A, B));
      out.unionText = probabilityUnion(a, b, out.target);
      break;
  }
  return out;
}

std::optional<std::string> totalProbability(const std::array<std::string_view, 4>& given,
                                            const std::array<std::string_view, 4>& priors,
                                            int donothing) {
  // The inputs are read first in any case; only the write waits for the window to be open.
  const double p = sumOfProducts(given, priors);
  if (donothing != 1) return std::nullopt;
  return str(p);
}

double bayesPosterior(const std::array<std::string_view, 4>& given,
                      const std::array<std::string_view, 4>& priors, int row) {
  const double d = sumOfProducts(given, priors);
  double r = 0.0;
  if (row >= 0 && row <= 3) r = (val(given[row]) * val(priors[row])) / d;
  return r;
}

BayesResult bayes(const std::array<std::string_view, 4>& given,
                  const std::array<std::string_view, 4>& priors, int row) {
  BayesResult out;
  out.result = str(bayesPosterior(given, priors, row));
  if (row >= 0 && row <= 3) out.label = std::string(kBayesRows[row]) + ":";
  return out;
}

}  // namespace calc
