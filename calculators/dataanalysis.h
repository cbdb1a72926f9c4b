// Data analysis: one value Xi per row of a seven-column list. Each edit updates the exact totals
// from the rows edited and recomputes ten results: count, sum and average of Xi and of Xi², the
// sums of the deviations and of their squares, the variance, the standard deviation and Sx; the
// derived cells of a row are made from its Xi and the totals when shown.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calculators/lists.h"

namespace calc {

struct DataAnalysisInput {
  std::vector<std::string> xi;  // column 1 ("Xi") of every row, in row order
  int selectedRow = -1;         // the row being edited; -1 (or out of range) for none
  bool compare = false;         // comparevaluecheck
  std::string compareValue;     // comparetothis
};

// The figures behind the result fields, each the double nearest its exact value (not what the
// texts are made from).
struct DataFigures {
  double sum = 0.0, average = 0.0;         // Σx and its mean
  double sum2 = 0.0, average2 = 0.0;       // Σx² and its mean
  double deviations = 0.0, squares = 0.0;  // Σ(x - mean) and Σ(x - mean)²
  double variance = 0.0, deviation = 0.0;  // over n - 1; the standard deviation
  double sx = 0.0;
};

// The ten result fields, in the order the tool writes them, and their figures.
struct DataResults {
  std::string datapoints;
  std::string xisumfield;
  std::string averagefield;
  std::string xi2sumfield;
  std::string averagefieldx2;
  std::string sumsum;
  std::string sumsum2;
  std::string standarddev;
  std::string variance;
  std::string sxdisplay;
  DataFigures figures;
};

// The data of the list, each row's Xi at its typed digits (an empty Xi counts as 0), with the
// exact sums of the values and of their squares kept as they go: setting a row changes them by
// what that row adds, and results() makes the figures from them. Every figure and row text is
// the true value of the typed numbers rounded once to its pattern; a square root correctly
// rounded. The sums are kept by the power of ten of the values' last digits, so that adding a
// row is a small whole-number sum however far apart the magnitudes of the list are. With one row
// the variance, standard deviation and Sx divide by zero and show "nan". A list holding a text
// that reads as ±infinity keeps the double formulas, on the infinite rows alone where a finite
// row's part cannot matter: 1.7976931348623157e308 twice and -1e400 add to -inf.
class DataAnalysis {
 public:
  DataAnalysis();
  ~DataAnalysis();
  DataAnalysis(const DataAnalysis&) = delete;
  DataAnalysis& operator=(const DataAnalysis&) = delete;
  // `rows` rows, every one of them empty.
  void reset(std::size_t rows);
  std::size_t size() const;
  // Row `row` now holds the text xi.
  void setRow(std::size_t row, std::string_view xi);
  // The results of the rows as they are now; the rows' texts below follow them from here on.
  // With `compare`, the percent columns follow too, against compareValue; without it they keep
  // what they were at the last results() with it, whatever rows change meanwhile.
  DataResults results(bool compare = false, std::string_view compareValue = {});

  // A row's texts, as of the last results(): "Xi²" with the pattern "#.000", "Xi-Avg" and
  // "(Xi-Avg)²" with "-#.000", the two percent columns the same followed by "%" ((x - c) / c ·
  // 100 and x / c · 100; a compare value of 0 gives "inf%", "nan%" or "-inf%").
  std::string square(std::size_t row) const;
  std::string deviation(std::size_t row) const;
  std::string deviationSquared(std::size_t row) const;
  std::string percentError(std::size_t row) const;
  std::string percentEfficiency(std::size_t row) const;

 private:
  // The rows' typed numbers and their exact totals, in the source file: their whole numbers are
  // Boost's, whose headers would bring <iostream> into every window that includes this one.
  struct State;
  std::unique_ptr<State> s_;
};

struct DataAnalysisResult : DataResults {
  // Column 2 ("Xi²") of the selected row; only that row's is written. None when no row is
  // selected.
  std::optional<std::string> selectedSquare;
  // Columns 3 and 4 of every row.
  std::vector<std::string> deviation;         // "Xi-Avg"
  std::vector<std::string> deviationSquared;  // "(Xi-Avg)²"
  // Columns 5 and 6 of every row, only while the compare box is checked; otherwise both are
  // empty and the cells keep what an earlier run wrote into them.
  std::vector<std::string> percentError;       // "% Error", e.g. "25.000%"
  std::vector<std::string> percentEfficiency;  // "% Efficiency"
};

// The analysis of a whole list at once, every row's texts made.
DataAnalysisResult analyseData(const DataAnalysisInput& input);

// Create's rows: at most 10000, labels "1", "2", ...
RowCreation createDataRows(std::string_view countText);

// What "Clear All Data and Calculations" empties, in order, after deleting all rows (the
// columns and headings stay; rowint and the compare box are left alone).
inline constexpr std::array<std::string_view, 11> kDataClearedFields{
    "datapoints", "xisumfield", "averagefield", "xi2sumfield", "averagefieldx2", "sumsum",
    "sumsum2",    "variance",   "standarddev",  "sxdisplay",   "comparetothis"};

}  // namespace calc
