// Data analysis: one value Xi per row of a seven-column list. Each edit recomputes the derived
// columns of every row and ten results: count, sum and average of Xi and of Xi², the sums of
// the deviations and of their squares, the variance, the standard deviation and Sx.
#pragma once

#include <array>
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

// The figures behind the result fields, before they become texts.
struct DataFigures {
  double sum = 0.0, average = 0.0;         // Σx and its mean
  double sum2 = 0.0, average2 = 0.0;       // Σx² and its mean
  double deviations = 0.0, squares = 0.0;  // Σ(x - mean) and Σ(x - mean)²
  double variance = 0.0, deviation = 0.0;  // over n - 1; the standard deviation
  double sx = 0.0;
};

struct DataAnalysisResult {
  // Column 2 ("Xi²") of the selected row; only that row's is written. None when no row is
  // selected.
  std::optional<std::string> selectedSquare;
  // Columns 3 and 4 of every row, as values: deviationText gives their texts.
  std::vector<double> deviation;         // "Xi-Avg"
  std::vector<double> deviationSquared;  // "(Xi-Avg)²"
  // Columns 5 and 6 of every row, as values (percentText gives their texts), only while the
  // compare box is checked; otherwise both are empty vectors and the cells keep what an
  // earlier run wrote into them.
  std::vector<double> percentError;       // "% Error", e.g. "25.000%"
  std::vector<double> percentEfficiency;  // "% Efficiency"
  DataFigures figures;
  // The ten result fields, in the order the tool writes them.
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
};

// The analysis of the data: every row is a data point (an empty Xi counts as 0). Every figure is
// the true one to its last place: the sums exactly rounded from the values as read (not from the
// three-decimal column texts), the means, deviations, variance, standard deviation and Sx from
// the exact sums and the exact mean. With one row the variance, standard deviation and Sx
// divide by zero and show "nan"; a compare value of 0 gives "inf%"/"nan%" in the percent
// columns.
DataAnalysisResult analyseData(const DataAnalysisInput& input);
// The same from the Xi values already read (numbers::val of each Xi text, in row order) in
// place of input.xi, which is not looked at: the recomputation run by every "CellTextChange"
// and "CellAction" of the list, which reads its cells one at a time rather than holding every
// one of them again as text.
DataAnalysisResult analyseValues(const std::vector<double>& x, const DataAnalysisInput& input);

// The "Xi²" text of one row, from its Xi value: what the recomputation writes into the rows
// edited.
std::string squareOf(double x);

// The texts of the computed columns: "Xi-Avg" and "(Xi-Avg)²" with the pattern "-#.000", the
// two percent columns the same followed by "%". A list makes them only for the cells it shows
// or is asked for, so a recomputation formats no more than the ten results.
std::string deviationText(double value);
std::string percentText(double value);

// Create's rows: at most 10000, labels "1", "2", ...
RowCreation createDataRows(std::string_view countText);

// What "Clear All Data and Calculations" empties, in order, after deleting all rows (the
// columns and headings stay; rowint and the compare box are left alone).
inline constexpr std::array<std::string_view, 11> kDataClearedFields{
    "datapoints", "xisumfield", "averagefield", "xi2sumfield", "averagefieldx2", "sumsum",
    "sumsum2",    "variance",   "standarddev",  "sxdisplay",   "comparetothis"};

}  // namespace calc
