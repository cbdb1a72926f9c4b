// Worst cases of the list tools' recomputations after one cell edit: the largest row counts
// Create allows and values that drive the factorial routine furthest.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "calculators/counting.h"
#include "calculators/dataanalysis.h"
#include "calculators/expected.h"

namespace {

std::vector<std::string> dataValues() {
  std::vector<std::string> xi;
  xi.reserve(calc::kDataRowLimit);
  for (int i = 0; i < calc::kDataRowLimit; ++i) xi.push_back(std::to_string(i * 7.25 - 3e4));
  return xi;
}

// Every row read and the results computed (a paste of the whole column), or one row's edit and
// the results (a keystroke); the rows' cells are made only when shown, and are not here.
void DataAnalysis10000Rows(benchmark::State& state) {
  const std::vector<std::string> xi = dataValues();
  const bool oneRow = state.range(0) != 0;
  calc::DataAnalysis data;
  data.reset(xi.size());
  for (std::size_t i = 0; i < xi.size(); ++i) data.setRow(i, xi[i]);
  bool odd = false;
  for (auto _ : state) {
    if (oneRow) {
      data.setRow(5000, (odd = !odd) ? "123.25" : xi[5000]);
    } else {
      data.reset(xi.size());
      for (std::size_t i = 0; i < xi.size(); ++i) data.setRow(i, xi[i]);
    }
    auto r = data.results(true, "123.5");
    benchmark::DoNotOptimize(r);
  }
  state.SetLabel(oneRow ? "one row edited" : "every row read");
}
BENCHMARK(DataAnalysis10000Rows)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void ExpectedValues100Rows(benchmark::State& state) {
  std::vector<calc::ExpectedRow> rows;
  for (int i = 0; i < calc::kExpectedRowLimit; ++i)
    rows.push_back({std::to_string(i * 13.7 - 400), "0.01"});
  for (auto _ : state) {
    auto r = calc::expectedValues(rows);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(ExpectedValues100Rows)->Unit(benchmark::kMicrosecond);

// 100 rows of 170: every factorial runs its full 170 steps; the total (17000) steps until
// the product overflows.
void CountingPermutations100x170(benchmark::State& state) {
  const std::vector<std::string> values(calc::kCountingRowLimit, "170");
  for (auto _ : state) {
    auto r = calc::countingPermutations(values);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(CountingPermutations100x170)->Unit(benchmark::kMicrosecond);

// Fractions just under the overflow: 170.5 runs 171 steps and ends on a negative factor.
void CountingPermutationsHugeValues(benchmark::State& state) {
  std::vector<std::string> values;
  for (int i = 0; i < calc::kCountingRowLimit; ++i)
    values.push_back(i % 2 ? "170.5" : "9007199254740991");
  for (auto _ : state) {
    auto r = calc::countingPermutations(values);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(CountingPermutationsHugeValues)->Unit(benchmark::kMicrosecond);

void CreateRowsLimits(benchmark::State& state) {
  for (auto _ : state) {
    auto most = calc::createDataRows("10000");
    auto refused = calc::createDataRows("1e9");
    benchmark::DoNotOptimize(most);
    benchmark::DoNotOptimize(refused);
  }
}
BENCHMARK(CreateRowsLimits)->Unit(benchmark::kMicrosecond);

}  // namespace
