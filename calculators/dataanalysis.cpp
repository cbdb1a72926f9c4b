#include "calculators/dataanalysis.h"

#include <cmath>
#include <cstdint>

#include "numbers/numbertext.h"

namespace calc {

namespace {
constexpr std::string_view kPattern = "-#.000";
}  // namespace

std::string deviationText(double value) { return numbers::format(value, kPattern); }

std::string percentText(double value) { return numbers::format(value, kPattern) + "%"; }

std::string squareOf(double x) { return numbers::format(x * x, "#.000"); }

namespace {

// The sums of the data, each value taken times `unit` (a power of two, so that every product
// and sum scales exactly: ordinary data gives the sums it gives unscaled).
struct DataSums {
  double s1 = 0.0, s2 = 0.0;  // sum of the values and of their squares
  double mean = 0.0;          // the average, corrected as below
  double s3 = 0.0, s4 = 0.0;  // sum of the deviations from the mean and of their squares
};

// S1 / n is rounded, by up to half a unit of its last place, which far from zero is no small
// part of the spread (ten values of 1e300 average to 1.0000000000000002e300): the mean is S1 / n
// plus the mean of the values' differences from it, so equal values give exactly themselves and
// deviations of 0.
DataSums sumsAt(const std::vector<double>& x, double unit, std::vector<double>& deviation) {
  DataSums out;
  for (const double xi : x) {
    const double v = xi * unit;
    out.s1 = out.s1 + v;
    out.s2 = out.s2 + v * v;
  }
  const double count = static_cast<double>(x.size());
  const double rough = out.s1 / count;
  double offset = 0.0;
  for (const double xi : x) offset = offset + (xi * unit - rough);
  out.mean = rough + offset / count;
  deviation.resize(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double d = x[i] * unit - out.mean;
    deviation[i] = d;
    out.s3 = out.s3 + d;
    out.s4 = out.s4 + d * d;
  }
  return out;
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

  // Values whose squares or sum leave the double range (from about 1e154 on) still have an
  // average and a spread: the sums are taken over the values brought near 1, and only the
  // results are brought back, so a result past the double range shows "inf" and no other does.
  const int power = powerNearOne(x);
  std::vector<double> d;
  const DataSums sums = sumsAt(x, std::ldexp(1.0, -power), d);
  // Back to the values' own size, rounded once.
  const auto back = [power](double v) { return std::ldexp(v, power); };
  const auto back2 = [power](double v) { return std::ldexp(v, 2 * power); };
  const double count = static_cast<double>(n);
  const double n1 = static_cast<double>(n - 1);

  out.deviation.resize(x.size());
  out.deviationSquared.resize(x.size());
  if (input.compare) {
    out.percentError.resize(x.size());
    out.percentEfficiency.resize(x.size());
  }
  for (std::size_t i = 0; i < x.size(); ++i) {
    out.deviation[i] = back(d[i]);
    out.deviationSquared[i] = back2(d[i] * d[i]);
    if (input.compare) {
      out.percentError[i] = ((x[i] - c) / c) * 100.0;
      out.percentEfficiency[i] = (x[i] / c) * 100.0;
    }
  }

  const double variance = sums.s4 / n1;  // at the scale of the sums
  out.datapoints = numbers::strInt(n);
  out.xisumfield = numbers::format(back(sums.s1), kPattern);
  out.averagefield = numbers::format(back(sums.mean), kPattern);
  out.xi2sumfield = numbers::format(back2(sums.s2), kPattern);
  out.averagefieldx2 = numbers::format(back2(sums.s2 / count), kPattern);
  out.sumsum = numbers::format(back(sums.s3), "-###.000");
  out.sumsum2 = numbers::format(back2(sums.s4), "-####.000");
  out.standarddev = numbers::format(back(std::sqrt(variance)), kPattern);
  out.variance = numbers::format(back2(variance), kPattern);
  // n * (n - 1) in 64 bits: 10000 rows and more stay exact.
  const std::int64_t pairs = static_cast<std::int64_t>(n) * (static_cast<std::int64_t>(n) - 1);
  const double a = sums.s2 / n1;
  const double b = (sums.s1 * sums.s1) / static_cast<double>(pairs);
  // S2 / (n - 1) - S1² / (n (n - 1)) is never below zero with exact sums.
  const double scale = std::fmax(std::fabs(a), std::fabs(b));
  const double spread = truerSpread(a - b, variance, scale, n);
  out.sxdisplay = numbers::format(back(std::sqrt(spread)), kPattern);
  return out;
}

RowCreation createDataRows(std::string_view countText) {
  return createRows(countText, kDataRowLimit, numberRowLabel);
}

}  // namespace calc
