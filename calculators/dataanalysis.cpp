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

namespace {
std::string squareOf(double x) { return numbers::format(x * x, "#.000"); }
}  // namespace

std::string squareText(std::string_view xiText) { return squareOf(numbers::val(xiText)); }

DataAnalysisResult analyseData(const DataAnalysisInput& input) {
  DataAnalysisResult out;
  const double c = numbers::val(input.compareValue);
  const auto n = static_cast<std::int32_t>(input.xi.size());

  std::vector<double> x(input.xi.size());
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = numbers::val(input.xi[i]);

  if (input.selectedRow >= 0 && input.selectedRow < n) {
    out.selectedSquare = squareOf(x[static_cast<std::size_t>(input.selectedRow)]);
  }

  double s1 = 0.0, s2 = 0.0;
  for (double xi : x) {
    s1 = s1 + xi;
    s2 = s2 + xi * xi;
  }
  const double count = static_cast<double>(n);
  const double avg = s1 / count;
  const double avg2 = s2 / count;

  out.deviation.resize(x.size());
  out.deviationSquared.resize(x.size());
  if (input.compare) {
    out.percentError.resize(x.size());
    out.percentEfficiency.resize(x.size());
  }
  double s3 = 0.0, s4 = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double xi = x[i];
    const double d = xi - avg;
    const double d2 = d * d;
    out.deviation[i] = d;
    out.deviationSquared[i] = d2;
    if (input.compare) {
      out.percentError[i] = ((xi - c) / c) * 100.0;
      out.percentEfficiency[i] = (xi / c) * 100.0;
    }
    s3 = s3 + d;
    s4 = s4 + d2;
  }

  const double n1 = static_cast<double>(n - 1);
  out.datapoints = numbers::strInt(n);
  out.xisumfield = numbers::format(s1, kPattern);
  out.averagefield = numbers::format(avg, kPattern);
  out.xi2sumfield = numbers::format(s2, kPattern);
  out.averagefieldx2 = numbers::format(avg2, kPattern);
  out.sumsum = numbers::format(s3, "-###.000");
  out.sumsum2 = numbers::format(s4, "-####.000");
  out.standarddev = numbers::format(std::sqrt(s4 / n1), kPattern);
  out.variance = numbers::format(s4 / n1, kPattern);
  // n * (n - 1) in 64 bits: 10000 rows and more stay exact.
  const std::int64_t pairs = static_cast<std::int64_t>(n) * (static_cast<std::int64_t>(n) - 1);
  const double a = s2 / n1;
  const double b = (s1 * s1) / static_cast<double>(pairs);
  // S2 / (n - 1) - S1² / (n (n - 1)) is never below zero with exact sums.
  const double scale = std::fmax(std::fabs(a), std::fabs(b));
  const double spread = truerSpread(a - b, s4 / n1, scale, n);
  out.sxdisplay = numbers::format(std::sqrt(spread), kPattern);
  return out;
}

RowCreation createDataRows(std::string_view countText) {
  return createRows(countText, kDataRowLimit, numberRowLabel);
}

}  // namespace calc
