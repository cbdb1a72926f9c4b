#include "calculators/dataanalysis.h"

#include "calculators/withoutstreams.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "calculators/decimal.h"
#include "calculators/exact.h"
#include "numbers/numbertext.h"

namespace calc {

namespace {

constexpr std::string_view kPattern = "-#.000";
constexpr std::string_view kSquarePattern = "#.000";
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// A whole number times 10^(from - to), for from >= to.
ExactInt scaledDown(const ExactInt& v, int from, int to) { return v * powerOfTen(from - to); }

}  // namespace

// The public members' state and work: each of them forwards here.
struct DataAnalysis::State {
  void reset(std::size_t rows);
  void setRow(std::size_t row, std::string_view xi);
  DataResults results(bool compare, std::string_view compareValue);
  std::string square(std::size_t row) const;
  std::string deviation(std::size_t row) const;
  std::string deviationSquared(std::size_t row) const;
  std::string percentError(std::size_t row) const { return percent(row, true); }
  std::string percentEfficiency(std::size_t row) const { return percent(row, false); }

  // x - mean as numerator / n · 10^exponent, for a finite x and mean.
  struct Deviation {
    ExactInt numerator;
    int exponent;
  };
  void add(const TypedNumber& x, int sign);
  Deviation deviationOf(const TypedNumber& x) const;
  // The list holds an infinity or no row: the double formulas.
  bool plain() const;
  std::string percent(std::size_t row, bool error) const;

  std::vector<TypedNumber> rows_;
  // Σx and Σx² of the finite rows, by the powers of ten of their last digits.
  DecimalSum sums_, squares_;
  std::size_t infinite_ = 0;  // rows that read as ±infinity or nan
  // As of the last results(): Σx = sum_ · 10^exponent_, n, the mean as a double where the list
  // holds an infinity, and the compare value.
  ExactInt sum_;
  int exponent_ = 0;
  std::int64_t count_ = 0;
  double plainMean_ = 0.0;
  TypedNumber compare_;
  // The rows edited since the percent columns were last computed, as they were then.
  std::unordered_map<std::size_t, TypedNumber> beforePercents_;
  bool percentsMade_ = false;  // results() with `compare` has run since reset()
};

DataAnalysis::DataAnalysis() : s_(std::make_unique<State>()) {}
DataAnalysis::~DataAnalysis() = default;
std::size_t DataAnalysis::size() const { return s_->rows_.size(); }
void DataAnalysis::reset(std::size_t rows) { s_->reset(rows); }
void DataAnalysis::setRow(std::size_t row, std::string_view xi) { s_->setRow(row, xi); }
DataResults DataAnalysis::results(bool compare, std::string_view compareValue) {
  return s_->results(compare, compareValue);
}
std::string DataAnalysis::square(std::size_t row) const { return s_->square(row); }
std::string DataAnalysis::deviation(std::size_t row) const { return s_->deviation(row); }
std::string DataAnalysis::deviationSquared(std::size_t row) const {
  return s_->deviationSquared(row);
}
std::string DataAnalysis::percentError(std::size_t row) const { return s_->percentError(row); }
std::string DataAnalysis::percentEfficiency(std::size_t row) const {
  return s_->percentEfficiency(row);
}

void DataAnalysis::State::reset(std::size_t rows) {
  rows_.assign(rows, TypedNumber{});
  beforePercents_.clear();
  percentsMade_ = false;
  sums_.clear();
  squares_.clear();
  infinite_ = 0;
}

void DataAnalysis::State::setRow(std::size_t row, std::string_view xi) {
  add(rows_[row], -1);
  if (percentsMade_) beforePercents_.try_emplace(row, rows_[row]);
  rows_[row] = readTyped(xi);
  add(rows_[row], 1);
}

void DataAnalysis::State::add(const TypedNumber& x, int sign) {
  if (!x.finite()) {
    infinite_ = sign > 0 ? infinite_ + 1 : infinite_ - 1;
    return;
  }
  const ExactInt square = x.digits * x.digits;
  if (sign > 0) {
    sums_.add(x.digits, x.exponent);
    squares_.add(square, 2 * x.exponent);
  } else {
    sums_.subtract(x.digits, x.exponent);
    squares_.subtract(square, 2 * x.exponent);
  }
}

DataResults DataAnalysis::State::results(bool compare, std::string_view compareValue) {
  if (compare) {
    compare_ = readTyped(compareValue);
    beforePercents_.clear();
    percentsMade_ = true;
  }
  const std::size_t n = rows_.size();
  count_ = static_cast<std::int64_t>(n);
  DataResults out;
  DataFigures& f = out.figures;
  out.datapoints = numbers::strInt(static_cast<std::int32_t>(n));
  out.sumsum = numbers::format(0.0, "-###.000");  // the deviations from the exact mean add to 0
  if (infinite_ > 0 || n == 0) {
    // The double formulas, whose infinities and not-a-numbers are the true results here; the
    // finite rows add a finite part, which no infinity can be moved by.
    for (const TypedNumber& x : rows_) {
      if (x.finite()) continue;
      f.sum = f.sum + x.value;
      f.sum2 = f.sum2 + x.value * x.value;
    }
    const auto count = static_cast<double>(n);
    f.average = f.sum / count;
    f.average2 = f.sum2 / count;
    plainMean_ = f.average;
    for (const TypedNumber& x : rows_) {
      const double d = x.value - f.average;
      f.deviations = f.deviations + d;
      f.squares = f.squares + d * d;
    }
    f.variance = f.squares / (count - 1.0);
    f.deviation = std::sqrt(f.variance);
    f.sx = std::sqrt(f.sum2 / (count - 1.0) - f.sum * f.sum / (count * (count - 1.0)));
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
  // Σx and Σx² at the lowest power of the rows' last digits (a square never cancels, so Σx²
  // holds every row's power, doubled).
  exponent_ = squares_.empty() ? 0 : squares_.lowestExponent() / 2;
  sum_ = sums_.at(exponent_);
  const ExactInt squares = squares_.at(2 * exponent_);
  const ExactInt count = count_;
  const int e = exponent_, e2 = 2 * exponent_;
  // n Σ(x - mean)² = n Σx² - (Σx)², exactly: no cancellation, never below zero.
  const ExactInt spread = count * squares - sum_ * sum_;
  out.xisumfield = formatExact(sum_, 1, e, kPattern);
  out.averagefield = formatExact(sum_, count, e, kPattern);
  out.xi2sumfield = formatExact(squares, 1, e2, kPattern);
  out.averagefieldx2 = formatExact(squares, count, e2, kPattern);
  out.sumsum2 = formatExact(spread, count, e2, "-####.000");
  f.sum = nearestDecimal(sum_, 1, e);
  f.average = nearestDecimal(sum_, count, e);
  f.sum2 = nearestDecimal(squares, 1, e2);
  f.average2 = nearestDecimal(squares, count, e2);
  f.squares = nearestDecimal(spread, count, e2);
  if (n > 1) {
    // S2 / (n - 1) - S1² / (n (n - 1)), Sx's formula, is the same spread over n (n - 1).
    const ExactInt pairs = count * (count - 1);
    out.variance = formatExact(spread, pairs, e2, kPattern);
    out.standarddev = out.sxdisplay = formatSquareRoot(spread, pairs, e2, kPattern);
    f.variance = nearestDecimal(spread, pairs, e2);
    f.deviation = f.sx = nearestDecimalRoot(spread, pairs, e2);
  } else {  // one value: n - 1 = 0 divides unguarded
    f.variance = f.deviation = f.sx = kNan;
    out.variance = out.standarddev = out.sxdisplay = numbers::format(kNan, kPattern);
  }
  return out;
}

DataAnalysis::State::Deviation DataAnalysis::State::deviationOf(const TypedNumber& x) const {
  // n x - Σx over n, at the lower of the two exponents.
  const ExactInt count = count_;
  if (x.digits == 0) return {-sum_, exponent_};
  if (x.exponent >= exponent_)
    return {count * scaledDown(x.digits, x.exponent, exponent_) - sum_, exponent_};
  return {count * x.digits - scaledDown(sum_, exponent_, x.exponent), x.exponent};
}

bool DataAnalysis::State::plain() const { return infinite_ > 0 || count_ == 0; }

std::string DataAnalysis::State::square(std::size_t row) const {
  if (row >= rows_.size()) return {};
  const TypedNumber& x = rows_[row];
  if (!x.finite()) return numbers::format(x.value * x.value, kSquarePattern);
  return formatExact(x.digits * x.digits, 1, 2 * x.exponent, kSquarePattern);
}

std::string DataAnalysis::State::deviation(std::size_t row) const {
  if (row >= rows_.size()) return {};
  if (plain()) return numbers::format(rows_[row].value - plainMean_, kPattern);
  const Deviation d = deviationOf(rows_[row]);
  return formatExact(d.numerator, count_, d.exponent, kPattern);
}

std::string DataAnalysis::State::deviationSquared(std::size_t row) const {
  if (row >= rows_.size()) return {};
  if (plain()) {
    const double d = rows_[row].value - plainMean_;
    return numbers::format(d * d, kPattern);
  }
  const Deviation d = deviationOf(rows_[row]);
  const ExactInt count = count_;
  return formatExact(d.numerator * d.numerator, count * count, 2 * d.exponent, kPattern);
}

std::string DataAnalysis::State::percent(std::size_t row, bool error) const {
  if (row >= rows_.size()) return {};
  const auto before = beforePercents_.find(row);
  const TypedNumber& x = before != beforePercents_.end() ? before->second : rows_[row];
  const TypedNumber& c = compare_;
  if (!x.finite() || !c.finite() || c.digits == 0) {
    // A compare value of 0 divides by zero unguarded, as do the infinities.
    const double v = error ? ((x.value - c.value) / c.value) * 100.0 : (x.value / c.value) * 100.0;
    return numbers::format(v, kPattern) + "%";
  }
  // (x - c) · 100 / c or x · 100 / c, over the digits of c, at the exponents' difference.
  const int ex = x.digits == 0 ? c.exponent : x.exponent;
  ExactInt numerator;
  int exponent = 0;
  if (error) {
    const int low = std::min(ex, c.exponent);
    numerator = (scaledDown(x.digits, ex, low) - scaledDown(c.digits, c.exponent, low)) * 100;
    exponent = low - c.exponent;
  } else {
    numerator = x.digits * 100;
    exponent = ex - c.exponent;
  }
  if (c.digits < 0) return formatExact(-numerator, -c.digits, exponent, kPattern) + "%";
  return formatExact(numerator, c.digits, exponent, kPattern) + "%";
}

DataAnalysisResult analyseData(const DataAnalysisInput& input) {
  DataAnalysis data;
  const std::size_t n = input.xi.size();
  data.reset(n);
  for (std::size_t i = 0; i < n; ++i) data.setRow(i, input.xi[i]);
  DataAnalysisResult out;
  static_cast<DataResults&>(out) = data.results(input.compare, input.compareValue);
  if (input.selectedRow >= 0 && static_cast<std::size_t>(input.selectedRow) < n)
    out.selectedSquare = data.square(static_cast<std::size_t>(input.selectedRow));
  for (std::size_t i = 0; i < n; ++i) {
    out.deviation.push_back(data.deviation(i));
    out.deviationSquared.push_back(data.deviationSquared(i));
    if (!input.compare) continue;
    out.percentError.push_back(data.percentError(i));
    out.percentEfficiency.push_back(data.percentEfficiency(i));
  }
  return out;
}

RowCreation createDataRows(std::string_view countText) {
  return createRows(countText, kDataRowLimit, numberRowLabel);
}

}  // namespace calc
