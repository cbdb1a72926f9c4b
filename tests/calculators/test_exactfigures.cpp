// The figures of Data Analysis and Expected Values against exact rational arithmetic, over random
// lists: every magnitude, subnormals, cancelling pairs, equal values, values one spacing apart,
// values next to the largest double. Each figure is compared with the exact value of its
// formula at the doubles read, in whole numbers: sums and means exactly rounded, the rest within
// one unit in the last place. The largest error found is printed.
#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_int.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "calculators/dataanalysis.h"
#include "calculators/expected.h"
#include "numbers/numbertext.h"

namespace {

using Int = boost::multiprecision::cpp_int;
constexpr double kLargest = std::numeric_limits<double>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();

// x · 2^scale as a whole number: x must be a multiple of 2^-scale. ±infinity counts as ±2^1024,
// the next step past the largest double.
Int whole(double x, int scale) {
  if (std::isinf(x)) return x > 0 ? Int(1) << (1024 + scale) : -(Int(1) << (1024 + scale));
  if (x == 0.0) return 0;
  int e = 0;
  const double f = std::frexp(std::fabs(x), &e);  // |x| = f · 2^e, 0.5 <= f < 1
  Int v = static_cast<std::int64_t>(std::ldexp(f, 53));
  const int power = e - 53 + scale;
  v = power >= 0 ? Int(v << power) : Int(v >> -power);
  return x < 0 ? Int(-v) : v;
}

// The largest error seen of each figure, in units of the last place, and where.
struct Worst {
  double units = 0.0;
  std::string where;
};
std::map<std::string, Worst> worst;

void printWorst() {
  for (const auto& [figure, w] : worst)
    std::cout << "largest error of " << figure << ": " << w.units << " units in the last place"
              << (w.units > 0 ? " (" + w.where + ")" : std::string()) << "\n";
}

// |a / b| as a double, for 0 <= |a| <= |b| (b not 0).
double ratio(const Int& a, const Int& b) {
  const Int scaled = (abs(a) << 40) / abs(b);
  return scaled.convert_to<double>() / std::ldexp(1.0, 40);
}

enum class Rounding { Nearest, WithinOneUnit };

// The double r against the exact value v = num / den in units of 2^-scale (den > 0); with
// `square`, r² against v (r a square root, scale then twice the scale of r). An infinite r
// stands for ±2^1024: right where v lies past the largest double.
testing::AssertionResult agrees(double r, const Int& num, const Int& den, int scale,
                                Rounding rounding, const std::string& list,
                                const std::string& figure, bool square = false) {
  const std::string what = list + " " + figure;
  if (std::isnan(r)) return testing::AssertionFailure() << what << " is nan";
  const int rScale = square ? scale / 2 : scale;
  const auto at = [&](double c) {
    if (square) c = std::max(c, 0.0);
    const Int w = whole(c, rScale);
    return Int((square ? Int(w * w) : w) * den);
  };
  const Int here = at(r);
  const Int error = here - num;
  // The step to the neighbour on v's side; none past an infinity.
  const Int step = error > 0 ? Int(here - at(std::nextafter(r, -kInf)))
                             : Int(at(std::nextafter(r, kInf)) - here);
  const double units = error == 0 || step == 0 ? 0.0 : ratio(error, step);
  Worst& w = worst[figure];
  if (units > w.units) w = {units, list};
  const double limit = rounding == Rounding::Nearest ? 0.5 : 1.0;
  if (units > limit || (rounding == Rounding::WithinOneUnit && units == 1.0))
    return testing::AssertionFailure()
           << what << " = " << r << " is " << units << " units from the exact value";
  if (rounding == Rounding::Nearest && units == 0.5 && (std::bit_cast<std::uint64_t>(r) & 1) != 0)
    return testing::AssertionFailure() << what << " = " << r << " breaks a tie to odd";
  return testing::AssertionSuccess();
}

// --- the random lists ---------------------------------------------------------------------

using Rng = std::mt19937_64;

double anyFinite(Rng& rng) {
  for (;;) {
    const double v = std::bit_cast<double>(rng());
    if (std::isfinite(v)) return v;
  }
}

double atMagnitude(Rng& rng, int exponent) {
  std::uniform_real_distribution<double> f(0.5, 1.0);
  return std::ldexp(f(rng), exponent);
}

double ulpsAway(double v, int steps) {
  for (int i = 0; i < steps; ++i) v = std::nextafter(v, kInf);
  for (int i = 0; i > steps; --i) v = std::nextafter(v, -kInf);
  return v;
}

// One list of the given kind and length.
std::vector<double> randomList(Rng& rng, int kind, std::size_t n) {
  std::uniform_int_distribution<int> exponent(-1074, 1023), coin(0, 1), small(-3, 3);
  std::vector<double> x(n);
  const int band = exponent(rng);
  const double base = atMagnitude(rng, band);
  for (std::size_t i = 0; i < n; ++i) {
    const double sign = coin(rng) != 0 ? 1.0 : -1.0;
    switch (kind) {
      case 0:
        x[i] = anyFinite(rng);
        break;  // every magnitude
      case 1:
        x[i] = atMagnitude(rng, band + small(rng));
        break;  // one magnitude
      case 2:
        x[i] = sign * std::bit_cast<double>(rng() >> 12);
        break;  // subnormals
      case 3:
        x[i] = i % 2 != 0 ? -x[i - 1] : sign * anyFinite(rng);
        break;  // cancelling pairs
      case 4:
        x[i] = base;
        break;  // equal values
      case 5:
        x[i] = ulpsAway(base, small(rng));
        break;  // a spacing apart
      case 6:
        x[i] = sign * ulpsAway(kLargest, -std::abs(small(rng)));
        break;  // near the largest
      default:
        x[i] = sign * atMagnitude(rng, std::array{-1000, -20, 0, 40, 900}[i % 5]);
        break;
    }
  }
  if (kind == 4 && n > 1 && coin(rng) != 0) x[n / 2] = std::nextafter(base, kInf);
  if (kind == 3) std::shuffle(x.begin(), x.end(), rng);
  return x;
}

std::size_t randomLength(Rng& rng) {
  std::uniform_real_distribution<double> logLength(0.0, std::log(10000.0));
  return std::clamp<std::size_t>(static_cast<std::size_t>(std::exp(logLength(rng))), 1, 10000);
}

// --- Data Analysis ------------------------------------------------------------------------

// Every figure of one list against its exact value. With more rows than `rowsChecked`, the rows
// checked are spread over the list.
void checkData(const std::vector<double>& x, const std::string& name) {
  const calc::DataAnalysisResult r = calc::analyseValues(x, {});
  const calc::DataFigures& f = r.figures;
  const auto n = static_cast<std::int64_t>(x.size());
  Int s = 0, q = 0;  // Σx · 2^1074, Σx² · 2^2148
  for (const double v : x) {
    const Int w = whole(v, 1074);
    s += w;
    q += w * w;
  }
  const Int spread = n * q - s * s;  // n Σ(x - mean)², units of 2^-2148
  const auto nearest = Rounding::Nearest;
  EXPECT_TRUE(agrees(f.sum, s, 1, 1074, nearest, name, "sum"));
  EXPECT_TRUE(agrees(f.average, s, n, 1074, nearest, name, "average"));
  EXPECT_TRUE(agrees(f.sum2, q, 1, 2148, nearest, name, "sum of squares"));
  EXPECT_TRUE(agrees(f.average2, q, n, 2148, nearest, name, "average of squares"));
  EXPECT_EQ(f.deviations, 0.0) << name;
  EXPECT_TRUE(agrees(f.squares, spread, n, 2148, nearest, name, "squared deviations"));
  if (n > 1) {
    const Int pairs = Int(n) * (n - 1);
    EXPECT_TRUE(agrees(f.variance, spread, pairs, 2148, nearest, name, "variance"));
    EXPECT_TRUE(agrees(f.deviation, spread, pairs, 2148, nearest, name, "sd", true));
    EXPECT_EQ(f.sx, f.deviation) << name;
  }
  constexpr std::size_t rowsChecked = 400;
  const std::size_t stride = std::max<std::size_t>(1, x.size() / rowsChecked);
  for (std::size_t i = 0; i < x.size(); i += stride) {
    const Int d = n * whole(x[i], 1074) - s;  // n (x - mean), units of 2^-1074
    const std::string row = name + " row " + std::to_string(i);
    const auto one = Rounding::WithinOneUnit;
    ASSERT_TRUE(agrees(r.deviation[i], d, n, 1074, one, row, "deviation"));
    ASSERT_TRUE(
        agrees(r.deviationSquared[i], d * d, Int(n) * n, 2148, one, row, "squared deviation"));
  }
}

TEST(ExactFigures, DataAnalysisAgreesWithExactArithmetic) {
  Rng rng(20261215);
  constexpr int kKinds = 8;
  for (int list = 0; list < 12 * kKinds; ++list) {
    const int kind = list % kKinds;
    const std::size_t n = list < kKinds       ? 10000
                          : list < 2 * kKinds ? 1 + list % 2
                                              : randomLength(rng);
    const std::vector<double> x = randomList(rng, kind, n);
    const std::string name = "list " + std::to_string(list) + " (kind " + std::to_string(kind) +
                             ", " + std::to_string(n) + " values)";
    SCOPED_TRACE(name);
    checkData(x, name);
  }
  printWorst();
}

// --- Expected Values ----------------------------------------------------------------------

// A row's text for a double: 17 significant digits. The exact values are taken from the
// doubles the tool reads back from the texts.
std::string text(double v) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

// Probabilities of three kinds: any doubles; small ones adding to well below 1; 1/n each, adding
// to 1 but for their rounding.
std::vector<double> randomProbabilities(Rng& rng, int kind, std::size_t n) {
  std::uniform_real_distribution<double> share(0.0, 1.0 / static_cast<double>(n));
  std::vector<double> p(n);
  for (double& v : p) {
    v = kind == 0 ? anyFinite(rng) : kind == 1 ? share(rng) : 1.0 / static_cast<double>(n);
  }
  return p;
}

TEST(ExactFigures, ExpectedValuesAgreeWithExactArithmetic) {
  Rng rng(151226);
  std::uniform_int_distribution<std::size_t> rows(1, 100);
  for (int list = 0; list < 96; ++list) {
    const std::size_t n = rows(rng);
    const std::vector<double> xs = randomList(rng, list % 8, n);
    const std::vector<double> ps = randomProbabilities(rng, list % 3, n);
    std::vector<calc::ExpectedRow> texts;
    for (std::size_t i = 0; i < n; ++i) texts.push_back({text(xs[i]), text(ps[i])});
    const std::string name = "list " + std::to_string(list);
    SCOPED_TRACE(name);
    const calc::ExpectedFigures f = calc::expectedValues(texts).figures;
    Int sp = 0, se = 0, se2 = 0;  // units of 2^-1074, 2^-2148, 2^-3222
    for (const calc::ExpectedRow& row : texts) {
      const Int x = whole(numbers::val(row.value), 1074);
      const Int p = whole(numbers::val(row.probability), 1074);
      sp += p;
      se += x * p;
      se2 += x * x * p;
    }
    const auto nearest = Rounding::Nearest;
    EXPECT_TRUE(agrees(f.probabilitySum, sp, 1, 1074, nearest, name, "probability sum"));
    EXPECT_TRUE(agrees(f.expectation, se, 1, 2148, nearest, name, "E(X)"));
    EXPECT_TRUE(agrees(f.expectationSquared, se2, 1, 3222, nearest, name, "E(X²)"));
    if (abs(sp - (Int(1) << 1074)) <= (Int(n) << 1022)) {
      // Probabilities adding to 1 but for rounding: the variance of the distribution they make.
      const Int spread = sp * se2 - se * se, p2 = sp * sp;  // over P², units of 2^-2148
      EXPECT_TRUE(agrees(f.variance, spread, p2, 2148, nearest, name, "expected variance"));
      EXPECT_TRUE(
          agrees(f.standardDeviation, spread, p2, 2148, nearest, name, "expected sd", true));
      continue;
    }
    const Int spread = (se2 << 1074) - se * se;  // E2 - E², units of 2^-4296
    if (spread < 0) {
      EXPECT_TRUE(std::isnan(f.standardDeviation) && std::isnan(f.variance)) << name;
      continue;
    }
    EXPECT_TRUE(agrees(f.variance, spread, 1, 4296, nearest, name, "expected variance"));
    EXPECT_TRUE(agrees(f.standardDeviation, spread, 1, 4296, nearest, name, "expected sd", true));
  }
  printWorst();
}

}  // namespace
