// QuickCalc keys at their worst: the largest double through the expression line's pattern,
// and a very long pasted display carried into the expression line.
#include <benchmark/benchmark.h>

#include <string>

#include "quickcalc/engine.h"

namespace {

void BM_FunctionKeyLargestDouble(benchmark::State& st) {
  for (auto _ : st) {
    quickcalc::quickcalcstate s;
    s.maindisplay = "1.7976931348623157e308";
    quickcalc::squareRoot(s);  // "√": the pattern writes all 309 integer digits
    benchmark::DoNotOptimize(s.uppertext);
  }
}
BENCHMARK(BM_FunctionKeyLargestDouble);

void BM_FunctionKeyTypical(benchmark::State& st) {
  for (auto _ : st) {
    quickcalc::quickcalcstate s;
    s.maindisplay = "2.345";
    quickcalc::squareRoot(s);
    benchmark::DoNotOptimize(s.uppertext);
  }
}
BENCHMARK(BM_FunctionKeyTypical);

// A pasted display of a million characters: each key copies it once into the expression line.
void BM_ExpressionWithLongDisplay(benchmark::State& st) {
  const std::string digits(static_cast<std::size_t>(st.range(0)), '7');
  for (auto _ : st) {
    quickcalc::quickcalcstate s;
    s.maindisplay = digits;
    quickcalc::addmethod(s);
    s.maindisplay = digits;
    quickcalc::equals(s);
    benchmark::DoNotOptimize(s.uppertext);
  }
}
BENCHMARK(BM_ExpressionWithLongDisplay)->Arg(10)->Arg(1 << 20);

}  // namespace
