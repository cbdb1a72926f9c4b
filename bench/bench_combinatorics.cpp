// Worst cases of the combinatorics tools and the number texts: the longest factorial stepping,
// arguments that would step for ever without the stop at infinity, and long field texts.
#include <benchmark/benchmark.h>

#include <string>

#include <vector>

#include "calculators/combinatorics.h"
#include "calculators/counting.h"
#include "calculators/factorial.h"
#include "numbers/numbertext.h"

namespace {

void Factorial(benchmark::State& state, double x) {
  volatile double source = x;  // read afresh each time, so nothing is folded away
  for (auto _ : state) benchmark::DoNotOptimize(factorialmethod(source));
}
BENCHMARK_CAPTURE(Factorial, 170, 170.0);
BENCHMARK_CAPTURE(Factorial, 170_5, 170.5);
BENCHMARK_CAPTURE(Factorial, 1e9, 1e9);
BENCHMARK_CAPTURE(Factorial, 1e300, 1e300);
BENCHMARK_CAPTURE(Factorial, inf, 1.0 / 0.0);
BENCHMARK_CAPTURE(Factorial, 2p53_minus_half, 9007199254740992.0 - 0.5);
BENCHMARK_CAPTURE(Factorial, 2p52_plus_half, 4503599627370496.5);

void Permutations(benchmark::State& state, std::string n, std::string k) {
  for (auto _ : state) benchmark::DoNotOptimize(calc::permutationsResult(n, k));
}
BENCHMARK_CAPTURE(Permutations, n170_k1, "170", "1");
BENCHMARK_CAPTURE(Permutations, n5_kminus1e300, "5", "-1e300");
BENCHMARK_CAPTURE(Permutations, n5_5_kminus1e300, "5.5", "-1e300");
BENCHMARK_CAPTURE(Permutations, n170_5_kminus0_5, "170.5", "0.5");
BENCHMARK_CAPTURE(Permutations, n1e400_k3, "1e400", "3");
// Past 170: the true count's product, at its longest (170 factors) and where it overflows.
BENCHMARK_CAPTURE(Permutations, n200_k3, "200", "3");
BENCHMARK_CAPTURE(Permutations, n171_k170, "171", "170");
BENCHMARK_CAPTURE(Permutations, n1e15_k1e15, "1e15", "1e15");

void Combinations(benchmark::State& state, std::string n, std::string k) {
  for (auto _ : state) benchmark::DoNotOptimize(calc::combinationsResult(n, k));
}
BENCHMARK_CAPTURE(Combinations, n170_k85, "170", "85");
BENCHMARK_CAPTURE(Combinations, n170_5_k85_5, "170.5", "85.5");
BENCHMARK_CAPTURE(Combinations, n0_5_kminus1e300, "0.5", "-1e300");
// Past 170: the true count's product; 1029 over 514 is the longest that stays finite, 1e15 over
// 5e14 stops where the product leaves the doubles.
BENCHMARK_CAPTURE(Combinations, n200_k3, "200", "3");
BENCHMARK_CAPTURE(Combinations, n1029_k514, "1029", "514");
BENCHMARK_CAPTURE(Combinations, n1e15_k5e14, "1e15", "5e14");

void CountingPermutations(benchmark::State& state, std::vector<std::string> values) {
  for (auto _ : state) benchmark::DoNotOptimize(calc::countingPermutations(values));
}
BENCHMARK_CAPTURE(CountingPermutations, 10_and_171, std::vector<std::string>{"10", "171"});
BENCHMARK_CAPTURE(CountingPermutations, 90_and_90, std::vector<std::string>{"90", "90"});
// 100 rows of 5: the true count, each factor its own coefficient (about 1.4e349: infinite).
BENCHMARK_CAPTURE(CountingPermutations, 100_rows_of_5, std::vector<std::string>(100, "5"));
BENCHMARK_CAPTURE(CountingPermutations, 100_rows_of_2, std::vector<std::string>(100, "2"));

void FactorialTool(benchmark::State& state, std::string x) {
  for (auto _ : state) benchmark::DoNotOptimize(calc::factorialResult(x));
}
BENCHMARK_CAPTURE(FactorialTool, 170, "170");
BENCHMARK_CAPTURE(FactorialTool, 14_digits, "99999999999999");

void Val(benchmark::State& state, std::string text) {
  for (auto _ : state) benchmark::DoNotOptimize(numbers::val(text));
}
BENCHMARK_CAPTURE(Val, short, "6.67e-11");
BENCHMARK_CAPTURE(Val, digits_100k, std::string(100000, '7'));
BENCHMARK_CAPTURE(Val, fraction_100k, "0." + std::string(100000, '3') + "e5");
BENCHMARK_CAPTURE(Val, exponent_100k, "1e" + std::string(100000, '9'));
BENCHMARK_CAPTURE(Val, zeros_then_rubbish_100k, std::string(100000, '0') + "1x");

void Format(benchmark::State& state, double value, std::string pattern) {
  for (auto _ : state) benchmark::DoNotOptimize(numbers::format(value, pattern));
}
BENCHMARK_CAPTURE(Format, largest, 1.7976931348623157e308, "-####.000");
BENCHMARK_CAPTURE(Format, tie, 0.0625, "#.000");
BENCHMARK_CAPTURE(Format, tiny, 4.9406564584124654e-324, "-#.0##");

void Str(benchmark::State& state, double value) {
  for (auto _ : state) benchmark::DoNotOptimize(numbers::str(value));
}
BENCHMARK_CAPTURE(Str, largest, 1.7976931348623157e308);
BENCHMARK_CAPTURE(Str, near_whole, 2598959.9999999995);

}  // namespace
