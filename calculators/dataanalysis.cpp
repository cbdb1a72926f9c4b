#include "calculators/dataanalysis.h"

#include "calculators/withoutstreams.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "calculators/exact.h"
#include "numbers/numbertext.h"

namespace calc {

namespace {
constexpr std::string_view kPattern = "-#.000";
}  // namespace

std::string deviationText(double value) { return numbers::format(value, kPattern); }

std::string percentText(double value) { return numbers::format(value, kPattern) + "%"; }

std::string squareOf(double x) { return numbers::format(x * x, "#.000"); }

namespace {

struct TwoDoubles {
  double hi, lo;
};

// a + b exactly, as the rounded sum and what the rounding left out.
TwoDoubles twoSum(double a, double b) {
  const double s = a + b;
  const double bPart = s - a;
  return {s, (a - (s - bPart)) + (b - bPart)};
}

// The mean S / n as three doubles, each the nearest to what the ones before it leave: the mean
// to about 160 bits, or down to half the smallest double. `s` is S · 2^1074.
std::array<double, 3> meanParts(const ExactInt& s, const ExactInt& n) {
  std::array<double, 3> parts{};
  ExactInt rest = s;
  for (double& part : parts) {
    part = nearestDouble(rest, n, -1074);
    rest -= scaledInt(part, 1074) * n;
  }
  return parts;
}

// x - mean, carried as two doubles. A value equal to the mean in its 53 bits differs from it
// only in the parts below, which the three parts hold; any other value lies at least a quarter
// of a unit of the mean's last place away, far above what the parts leave out.
TwoDoubles deviationFrom(double x, const std::array<double, 3>& mean) {
  const TwoDoubles first = twoSum(x, -mean[0]);
  if (!std::isfinite(first.hi)) return {first.hi, 0.0};  // past the largest double
  const TwoDoubles second = twoSum(first.hi, -mean[1]);
  return twoSum(second.hi, (first.lo + second.lo) - mean[2]);
}

// Every figure from the exact sums, rounded once: Σx and Σx² exactly as added, the means
// from them, n Σ(x - mean)² = n Σx² - (Σx)² as a whole number (no cancellation, never below
// zero), and the deviations of the rows from the exact mean. Values near the largest double or
// below the smallest normal one are no special case: overflow only where a true result passes
// the largest double.
DataFigures exactFigures(std::span<const double> x, std::vector<double>& deviation,
                         std::vector<double>& squared) {
  ExactSum sum, sum2;
  for (const double v : x) {
    sum.add(v);
    sum2.addProduct(v, v);
  }
  const ExactInt s = sum.scaled(1074), q = sum2.scaled(2148);
  const ExactInt n = static_cast<std::int64_t>(x.size());
  const ExactInt spread = n * q - s * s;  // units of 2^-2148
  DataFigures f;
  f.sum = nearestDouble(s, 1, -1074);
  f.average = nearestDouble(s, n, -1074);
  f.sum2 = nearestDouble(q, 1, -2148);
  f.average2 = nearestDouble(q, n, -2148);
  f.deviations = 0.0;  // the deviations from the exact mean add to exactly 0
  f.squares = nearestDouble(spread, n, -2148);
  if (x.size() > 1) {
    f.variance = nearestDouble(spread, n * (n - 1), -2148);
    f.deviation = nearestSquareRoot(spread, n * (n - 1), -2148);
  } else {  // one value: n - 1 = 0 divides unguarded
    f.variance = f.deviation = std::numeric_limits<double>::quiet_NaN();
  }
  // S2 / (n - 1) - S1² / (n (n - 1)) is the same spread over n (n - 1).
  f.sx = f.deviation;

  const std::array<double, 3> mean = meanParts(s, n);
  for (std::size_t i = 0; i < x.size(); ++i) {
    const TwoDoubles d = deviationFrom(x[i], mean);
    deviation[i] = d.hi;
    // (hi + lo)² to the last place; where hi² alone is past the largest double, so is it.
    const double square = d.hi * d.hi;
    squared[i] = std::isfinite(square) ? std::fma(d.hi, d.hi, d.hi * (2.0 * d.lo)) : square;
  }
  return f;
}

// The figures in plain double arithmetic, for data that holds an infinity or no value at all:
// their infinities and not-a-numbers are what exact sums would give too.
DataFigures plainFigures(std::span<const double> x, std::vector<double>& deviation,
                         std::vector<double>& squared) {
  DataFigures f;
  for (const double v : x) {
    f.sum = f.sum + v;
    f.sum2 = f.sum2 + v * v;
  }
  const double n = static_cast<double>(x.size());
  f.average = f.sum / n;
  f.average2 = f.sum2 / n;
  for (std::size_t i = 0; i < x.size(); ++i) {
    deviation[i] = x[i] - f.average;
    squared[i] = deviation[i] * deviation[i];
    f.deviations = f.deviations + deviation[i];
    f.squares = f.squares + squared[i];
  }
  f.variance = f.squares / (n - 1.0);
  f.deviation = std::sqrt(f.variance);
  f.sx = std::sqrt(f.sum2 / (n - 1.0) - f.sum * f.sum / (n * (n - 1.0)));
  return f;
}

}  // namespace

DataAnalysisResult analyseData(const DataAnalysisInput& input) {
  std::vector<double> x(input.xi.size());
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = numbers::val(input.xi[i]);
  return analyseValues(x, input);
}

DataAnalysisResult analyseValues(const std::vector<double>& x, const DataAnalysisInput& input) {
  DataAnalysisResult out;
  const double c = numbers::val(input.compareValue);
  const auto n = static_cast<std::int32_t>(x.size());

  if (input.selectedRow >= 0 && input.selectedRow < n) {
    out.selectedSquare = squareOf(x[static_cast<std::size_t>(input.selectedRow)]);
  }

  out.deviation.resize(x.size());
  out.deviationSquared.resize(x.size());
  const bool finite = std::all_of(x.begin(), x.end(), [](double v) { return std::isfinite(v); });
  const DataFigures f = finite && !x.empty() ? exactFigures(x, out.deviation, out.deviationSquared)
                                             : plainFigures(x, out.deviation, out.deviationSquared);
  if (input.compare) {
    out.percentError.resize(x.size());
    out.percentEfficiency.resize(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
      out.percentError[i] = ((x[i] - c) / c) * 100.0;
      out.percentEfficiency[i] = (x[i] / c) * 100.0;
    }
  }

  out.figures = f;
  out.datapoints = numbers::strInt(n);
  out.xisumfield = numbers::format(f.sum, kPattern);
  out.averagefield = numbers::format(f.average, kPattern);
  out.xi2sumfield = numbers::format(f.sum2, kPattern);
  out.averagefieldx2 = numbers::format(f.average2, kPattern);
  out.sumsum = numbers::format(f.deviations, "-###.000");
  out.sumsum2 = numbers::format(f.squares, "-####.000");
  out.standarddev = numbers::format(f.deviation, kPattern);
  out.variance = numbers::format(f.variance, kPattern);
  out.sxdisplay = numbers::format(f.sx, kPattern);
  return out;
}

RowCreation createDataRows(std::string_view countText) {
  return createRows(countText, kDataRowLimit, numberRowLabel);
}

}  // namespace calc
