// Probability rules, intervals and the hypothesis test: all constant time, measured on the
// inputs with the most work (every field filled, exponent forms, the longest verdict).
#include <benchmark/benchmark.h>

#include "calculators/hypothesis.h"
#include "calculators/intervals.h"
#include "calculators/probrules.h"

namespace {

// The four texts mix plain decimals with exponent forms ("e0", "e-1"), so every argument goes
// through the text-to-number path; the call is the same each iteration and DoNotOptimize keeps its
// result alive.
void BM_ProbabilityRelationSolve(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(calc::solveProbabilityRelation(
        calc::RelationTarget::AB, "0.512345678901234e0", "0.25", "0.125", "6.25e-1"));
}
BENCHMARK(BM_ProbabilityRelationSolve);

void BM_TotalProbability(benchmark::State& state) {
  // Both arrays hold four entries each; the long fifteen-digit text appears once in each, at
  // different positions.
  const std::array<std::string_view, 4> c{"0.123456789012345", "0.25", "0.75", "1e-3"};
  const std::array<std::string_view, 4> q{"0.25", "0.123456789012345", "0.25", "0.375"};
  for (auto _ : state) benchmark::DoNotOptimize(calc::totalProbability(c, q));
}
BENCHMARK(BM_TotalProbability);

void BM_Bayes(benchmark::State& state) {
  const std::array<std::string_view, 4> c{"0.5", "0.4", "0.3", "0.2"};
  const std::array<std::string_view, 4> q{"0.25", "0.25", "0.25", "0.25"};
  // The four entries of q are equal and those of c sum to 1.4, not 1.
  for (auto _ : state) benchmark::DoNotOptimize(calc::bayes(c, q, 3));
}
BENCHMARK(BM_Bayes);

void BM_MarginOfError(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(calc::marginOfError("1000", "1.96"));
}
BENCHMARK(BM_MarginOfError);

void BM_ConfidenceIntervalPercent(benchmark::State& state) {
  // All six fields are filled here, unlike the huge case below, where the last two are left empty.
  const calc::IntervalInputs in{"25", "10", "50", "1.96", "100", "0.4"};
  for (auto _ : state) {
    // Each iteration times this call together with confidenceInterval, so the reported time is the
    // sum of both.
    benchmark::DoNotOptimize(calc::proportionText("1", "3"));
    benchmark::DoNotOptimize(calc::confidenceInterval(1, in));
  }
}
BENCHMARK(BM_ConfidenceIntervalPercent);

void BM_ConfidenceIntervalHuge(benchmark::State& state) {
  // Bounds of 300 integer digits: the longest texts the pattern can write.
  const calc::IntervalInputs in{"1e-300", "1e10", "-1e300", "1.96", "", ""};
  // Mode 0 with the last two fields empty.
  for (auto _ : state) benchmark::DoNotOptimize(calc::confidenceInterval(0, in));
}
BENCHMARK(BM_ConfidenceIntervalHuge);

void BM_HypothesisTwoSided(benchmark::State& state) {
  // The fourth field is left empty.
  const calc::HypothesisInputs in{"0.5", "60", "100", "", "1.96"};
  for (auto _ : state) benchmark::DoNotOptimize(calc::hypothesisDecision(1, 2, in));
}
BENCHMARK(BM_HypothesisTwoSided);

void BM_HypothesisForms(benchmark::State& state) {
  for (auto _ : state) {
    // The three form lookups are timed as one unit per iteration.
    benchmark::DoNotOptimize(calc::hypothesisTypeForm(1));
    benchmark::DoNotOptimize(calc::directionTexts(1, 2));
    benchmark::DoNotOptimize(calc::hypothesisLevelPick(2, 2));
  }
}
BENCHMARK(BM_HypothesisForms);

}  // namespace
