#include "calculators/probrules.h"

#include "calculators/withoutstreams.h"

#include <array>
#include <cmath>
#include <limits>

#include "calculators/exact.h"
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

// A solve's x + y + z: exactly rounded where the three are finite, so that probabilities close
// together leave their true difference (the formula would round a partial sum first and then
// cancel); else the formula's value.
double solved(double formula, double x, double y, double z) {
  if (!(std::isfinite(x) && std::isfinite(y) && std::isfinite(z))) return formula;
  return withoutRoundingNoise(exactSum(x, y, z), x, y, z);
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

// The posterior of a row from the exact products and their exact sum, rounded once: no product
// is rounded into the subnormals or to 0 before the division, so the posteriors are true and add
// up to 1 whatever the sizes of the inputs. Where an input is not finite, the formula's value.
double truePosterior(const std::array<std::string_view, 4>& given,
                     const std::array<std::string_view, 4>& priors, int row) {
  const double formula = (val(given[row]) * val(priors[row])) / sumOfProducts(given, priors);
  // Each product exactly, in units of 2^-2148 (every double is a whole number of 2^-1074).
  std::array<ExactInt, 4> w;
  ExactInt d = 0;
  for (int i = 0; i < 4; ++i) {
    const double c = val(given[i]), q = val(priors[i]);
    if (!(std::isfinite(c) && std::isfinite(q))) return formula;
    w[i] = scaledInt(c, 1074) * scaledInt(q, 1074);
    d += w[i];
  }
  if (d > 0) return nearestDouble(w[row], d, 0);
  if (d < 0) return nearestDouble(-w[row], -d, 0);
  // Nothing to divide by: not-a-number for no numerator either, else an infinity of its sign.
  if (w[row] == 0) return std::numeric_limits<double>::quiet_NaN();
  return w[row] > 0 ? HUGE_VAL : -HUGE_VAL;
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
      out.target = str(solved((U - B) + AB, U, -B, AB));
      out.unionText = probabilityUnion(out.target, b, ab);
      break;
    case RelationTarget::B:
      out.target = str(solved((U - A) + AB, U, -A, AB));
      out.unionText = probabilityUnion(a, out.target, ab);
      break;
    case RelationTarget::AB:
      // Disjoint events give a zero here (the formula's is negative); its text is "0".
      out.target = str(solved(-1.0 * ((U - A) - B), A, B, -U));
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
  if (row < 0 || row > 3) return 0.0;
  return truePosterior(given, priors, row);
}

BayesResult bayes(const std::array<std::string_view, 4>& given,
                  const std::array<std::string_view, 4>& priors, int row) {
  BayesResult out;
  out.result = str(bayesPosterior(given, priors, row));
  if (row >= 0 && row <= 3) out.label = std::string(kBayesRows[row]) + ":";
  return out;
}

}  // namespace calc
