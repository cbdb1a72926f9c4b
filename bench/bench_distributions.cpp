// The longest sums of the distribution tools: ranges of 10^12 terms, endless k' ("1e400"),
// counters that cannot step (2^53, -1e300), and the stretches that run into the caps; and the
// true values where the formula leaves the double range: single terms, sums added outward from
// the most likely count, and sums over spreads the walk cannot cover (the integral of the terms
// in extended precision, with exact whole-number arithmetic for the hypergeometric counts), up
// to the largest counts a double holds.
#include <benchmark/benchmark.h>

#include "calculators/binomial.h"
#include "calculators/geometric.h"
#include "calculators/hypergeometric.h"
#include "calculators/negbinomial.h"

namespace {

using calc::kSumFrom;

// Each wrapper times one full result from the tool's text fields, so reading the numbers is part
// of every measured run; DoNotOptimize keeps the result alive so the call is not dropped.
void Binomial(benchmark::State& state, calc::BinomialInputs in) {
  for (auto _ : state) benchmark::DoNotOptimize(calc::binomialResult(in));
}
// The same is done for the hypergeometric tool, whose inputs arrive already as one braced set of
// texts per case.
void Hypergeometric(benchmark::State& state, calc::HypergeometricInputs in) {
  for (auto _ : state) benchmark::DoNotOptimize(calc::hypergeometricResult(in));
}
void Geometric(benchmark::State& state, calc::GeometricInputs in) {
  for (auto _ : state) benchmark::DoNotOptimize(calc::geometricResult(in));
}
void NegativeBinomial(benchmark::State& state, calc::NegativeBinomialInputs in) {
  for (auto _ : state) benchmark::DoNotOptimize(calc::negativeBinomialResult(in));
}

}  // namespace

// Binomial: n, p, k, k', lambda, row, approximation.
BENCHMARK_CAPTURE(Binomial, n170_all_terms, {"170", "0.5", "0", "170", "", kSumFrom, false});
// The upper bound 1e400 is past the largest double (about 1.8e308), so this range has no finite
// end and the lower bound sits 1e300 below zero.
BENCHMARK_CAPTURE(Binomial, k_minus1e300_to_1e400,
                  {"170", "0.5", "-1e300", "1e400", "", kSumFrom, false});
BENCHMARK_CAPTURE(Binomial, range_1e12, {"10", "0.5", "0", "1e12", "", kSumFrom, false});
// 9007199254740992 is 2^53, where the next double is 2^53 + 2, so adding one to the counter gives
// the same value back.
BENCHMARK_CAPTURE(Binomial, k_2pow53,
                  {"10", "0.5", "9007199254740992", "1e400", "", kSumFrom, false});
BENCHMARK_CAPTURE(Binomial, nonwhole_n_1e400,
                  {"300.5", "0.5", "-1e300", "1e400", "", kSumFrom, false});
// With n itself past the doubles, both the count and the range end are read from texts that a
// double cannot hold.
BENCHMARK_CAPTURE(Binomial, n_1e400, {"1e400", "0.5", "0", "1e400", "", kSumFrom, false});
BENCHMARK_CAPTURE(Binomial, negative_n, {"-1e6", "0.5", "-1e12", "1e12", "", kSumFrom, false});
// Here n and p are blank and lambda 2 with the approximation switch on selects the Poisson path.
BENCHMARK_CAPTURE(Binomial, poisson_1e400, {"", "", "0", "1e400", "2", kSumFrom, true});
// A lower bound ending in .5 is not whole, and the span from it to 1e12 is about 2e12 wide.
BENCHMARK_CAPTURE(Binomial, poisson_fraction_capped,
                  {"", "", "-1000000000000.5", "1e12", "2", kSumFrom, true});
// 200! is about 7.9e374, past 170! (about 7.3e306), the largest factorial a double holds, so the
// plain formula overflows here.
BENCHMARK_CAPTURE(Binomial, true_n200_k100, {"200", "0.5", "100", "", "", calc::kJustK, false});
BENCHMARK_CAPTURE(Binomial, true_n1e17_k5e16, {"1e17", "0.5", "5e16", "", "", calc::kJustK, false});
// p^85 is 1e-340, below the smallest positive double (about 4.9e-324), so that factor alone
// underflows to zero.
BENCHMARK_CAPTURE(Binomial, true_underflow_n170_k85,
                  {"170", "0.0001", "85", "", "", calc::kJustK, false});
// The range 0 to n covers every one of the n + 1 terms; the next case stops at 500000, the mean n
// times p.
BENCHMARK_CAPTURE(Binomial, true_sum_n1e6, {"1000000", "0.5", "0", "1000000", "", kSumFrom, false});
BENCHMARK_CAPTURE(Binomial, true_sum_n1e6_half,
                  {"1000000", "0.5", "0", "500000", "", kSumFrom, false});
BENCHMARK_CAPTURE(Binomial, true_sum_n1e9_integral,
                  {"1000000000", "0.5", "0", "500000000", "", kSumFrom, false});
// 3e11 is n times p, 1e12 times 0.3, so this single term sits at the most likely count.
BENCHMARK_CAPTURE(Binomial, true_n1e12_k3e11, {"1e12", "0.3", "3e11", "", "", calc::kJustK, false});
BENCHMARK_CAPTURE(Binomial, true_n1e300_mode,
                  {"1e300", "0.3", "3e299", "", "", calc::kJustK, false});
// The range is 5e9 minus 16383 to 5e9 plus 16383 around the mean n times p, which is 32767 terms
// counted inclusively.
BENCHMARK_CAPTURE(Binomial, true_sum_n1e10_32767_terms,
                  {"1e10", "0.5", "4999983617", "5000016383", "", kSumFrom, false});
BENCHMARK_CAPTURE(Binomial, true_sum_n5e11_half,
                  {"5e11", "0.5", "0", "2.5e11", "", kSumFrom, false});
// 2.99e299 ends just short of the mean 3e299, so the sum is a tail below the peak.
BENCHMARK_CAPTURE(Binomial, true_sum_n1e300_tail,
                  {"1e300", "0.3", "0", "2.99e299", "", kSumFrom, false});
// n is the largest finite double and the range ends at half of it, the mean for p 0.5.
BENCHMARK_CAPTURE(Binomial, true_sum_largest_n_half,
                  {"1.7976931348623157e308", "0.5", "0", "8.988465674311579e307", "", kSumFrom,
                   false});
BENCHMARK_CAPTURE(Binomial, poisson_true_sum_2e9_to_1e12,
                  {"", "", "0", "1e12", "2000000000", kSumFrom, true});
// With lambda 1e300 and k' also 1e300, the sum runs from zero up to the mean.
BENCHMARK_CAPTURE(Binomial, poisson_true_sum_1e300_half,
                  {"", "", "0", "1e300", "1e300", kSumFrom, true});
BENCHMARK_CAPTURE(Binomial, true_sum_n4e11_integral,
                  {"400000000000", "0.5", "0", "200000000000", "", kSumFrom, false});
BENCHMARK_CAPTURE(Binomial, true_sum_n1e17_integral,
                  {"1e17", "0.5", "0", "5e16", "", kSumFrom, false});
// k' 1e300 lies far past n 1e17, so the range takes in the whole support.
BENCHMARK_CAPTURE(Binomial, true_sum_n1e17_whole,
                  {"1e17", "0.5", "0", "1e300", "", kSumFrom, false});
BENCHMARK_CAPTURE(Binomial, poisson_true_sum_1e5, {"", "", "0", "1e400", "100000", kSumFrom, true});
BENCHMARK_CAPTURE(Binomial, poisson_true_sum_1e5_half,
                  {"", "", "0", "100000", "100000", kSumFrom, true});
BENCHMARK_CAPTURE(Binomial, poisson_true_sum_1e9_integral,
                  {"", "", "0", "1000000000", "1000000000", kSumFrom, true});
// e^-745 is below the smallest positive double, so that factor underflows on its own while lambda
// times it does not.
BENCHMARK_CAPTURE(Binomial, poisson_true_745_k1, {"", "", "1", "", "745", calc::kJustK, true});
BENCHMARK_CAPTURE(Binomial, poisson_fraction_budget,
                  {"", "", "-1000000000000.5", "1e12", "1", kSumFrom, true});
// A single term where both n and k are read from 1e400, past the doubles.
BENCHMARK_CAPTURE(Binomial, single_k_1e400, {"1e400", "0.5", "1e400", "", "", calc::kJustK, false});
// A spread narrower than the gap between neighbouring doubles.
BENCHMARK_CAPTURE(Binomial, true_sum_spread_below_double_gap,
                  {"8.0490190558207203e+105", "0.68711018215365738", "-1",
                   "5.5305629496032349e+105", "", kSumFrom, false});
// p is within about 7e-15 of 1, and k' equals n, so nearly all the mass sits at the top end of the
// range.
BENCHMARK_CAPTURE(Binomial, true_sum_near_1_n3e24,
                  {"3.2515391455667594e24", "0.99999999999999289", "2", "3.2515391455667594e24", "",
                   kSumFrom, false});
// The range starts at lambda, the Poisson mean, and runs to 1e308, close to the largest double.
BENCHMARK_CAPTURE(Binomial, poisson_true_sum_8e99_mode_to_1e308,
                  {"", "", "7.659529844957269e+99", "1e+308", "7.659529844957269e+99", kSumFrom,
                   true});

// Hypergeometric: red, white, n, k, k', row.
BENCHMARK_CAPTURE(Hypergeometric, whole_170, {"170", "170", "170", "0", "170", kSumFrom});
// The range from -1e12 to 1e12 reaches far past both ends of the counts 100 and 70.
BENCHMARK_CAPTURE(Hypergeometric, range_1e12, {"100", "70", "150", "-1e12", "1e12", kSumFrom});
BENCHMARK_CAPTURE(Hypergeometric, k_2pow53, {"5", "5", "4", "9007199254740992", "1e400", kSumFrom});
BENCHMARK_CAPTURE(Hypergeometric, nonwhole_1e400,
                  {"5.5", "100.5", "60", "-1e300", "1e400", kSumFrom});
BENCHMARK_CAPTURE(Hypergeometric, counts_1e15, {"1e15", "1e15", "1e15", "0", "1e15", kSumFrom});
BENCHMARK_CAPTURE(Hypergeometric, true_sum_1e6,
                  {"1000000", "1000000", "1000000", "0", "1000000", kSumFrom});
BENCHMARK_CAPTURE(Hypergeometric, true_sum_1e6_half,
                  {"1000000", "1000000", "1000000", "0", "500000", kSumFrom});
BENCHMARK_CAPTURE(Hypergeometric, true_sum_1e9_beyond_walk,
                  {"1000000000", "1000000000", "1000000000", "0", "500000000", kSumFrom});
// white is twice red, n is red plus white less one, and k is red less one.
BENCHMARK_CAPTURE(Hypergeometric, true_term_3_4e6,
                  {"1149294", "2298588", "3447881", "1149293", "", calc::kJustK});
// red plus white is 172, just past the 170 that the largest double factorial allows.
BENCHMARK_CAPTURE(Hypergeometric, true_term_172, {"100", "72", "2", "1", "", calc::kJustK});
BENCHMARK_CAPTURE(Hypergeometric, true_term_white_1e17,
                  {"3", "1e17", "1e17", "1", "", calc::kJustK});
// k 1.2e10 is n 3e10 times red's share, 4e10 out of a total of 1e11.
BENCHMARK_CAPTURE(Hypergeometric, true_term_1e11_chips,
                  {"4e10", "6e10", "3e10", "1.2e10", "", calc::kJustK});
// The total of red and white is 2e8, and the range ends at 5e7, half of n.
BENCHMARK_CAPTURE(Hypergeometric, true_sum_1e8_from_2e8,
                  {"1e8", "1e8", "1e8", "0", "5e7", kSumFrom});
BENCHMARK_CAPTURE(Hypergeometric, true_sum_largest_counts,
                  {"1.7976931348623157e308", "1.7976931348623157e308", "1.7976931348623157e308",
                   "0", "8.988465674311579e307", kSumFrom});
// n - W not a double: the support starts at 1e19 - 1100.
BENCHMARK_CAPTURE(Hypergeometric, true_sum_support_past_the_doubles,
                  {"1e19", "1100", "1e19", "1e19", "1e300", kSumFrom});
// Every count is negative, and the range ends at zero.
BENCHMARK_CAPTURE(Hypergeometric, negative_counts,
                  {"-1e15", "-2e15", "-1e15", "-1e12", "0", kSumFrom});

// Geometric: p, k, k', row.
BENCHMARK_CAPTURE(Geometric, p_half_1e400, {"0.5", "1", "1e400", kSumFrom});
// With p 1e-9, 1 - p differs from 1 only by a hair, so the terms shrink very slowly over the 1e12
// range.
BENCHMARK_CAPTURE(Geometric, slow_decay_closed_form, {"1e-9", "1", "1e12", kSumFrom});
BENCHMARK_CAPTURE(Geometric, slow_growth_closed_form, {"-1e-9", "-1e300", "1e400", kSumFrom});
// p 2 makes 1 - p equal to -1, so successive terms change sign without shrinking.
BENCHMARK_CAPTURE(Geometric, alternating_p2, {"2", "1", "1e400", kSumFrom});
// 1 - p is -0.999999 here, so the terms alternate in sign and shrink slowly.
BENCHMARK_CAPTURE(Geometric, alternating_slow, {"1.999999", "1", "1e12", kSumFrom});
BENCHMARK_CAPTURE(Geometric, counter_top, {"0.5", "9007199254740992", "1e400", kSumFrom});
// p 1e-5 over 1e7 trials gives 100 times the 1e5 mean number of trials.
BENCHMARK_CAPTURE(Geometric, true_sum_1e7, {"0.00001", "1", "10000000", kSumFrom});
BENCHMARK_CAPTURE(Geometric, true_term_1e17, {"1e-17", "1e17", "", calc::kJustK});
BENCHMARK_CAPTURE(Geometric, true_sum_1e12_to_1e12, {"1e-10", "1e12", "1e12", kSumFrom});
// The range from 2000000000 to 2000009999 covers exactly 10000 trials.
BENCHMARK_CAPTURE(Geometric, true_sum_2e9_10000_trials,
                  {"1e-9", "2000000000", "2000009999", kSumFrom});
// p 2^-20: 1 - p is exact, so the sum is the loop of the formula.
BENCHMARK_CAPTURE(Geometric, loop_10000_in_range, {"9.5367431640625e-07", "1", "10000", kSumFrom});

// Negative binomial: p, r, k, k', row.
BENCHMARK_CAPTURE(NegativeBinomial, r3_1e400, {"0.5", "3", "1", "1e400", kSumFrom});
BENCHMARK_CAPTURE(NegativeBinomial, r171_range_1e12, {"0.5", "171", "-1e12", "1e12", kSumFrom});
// The counter starts at 2^53, where adding one no longer changes a double.
BENCHMARK_CAPTURE(NegativeBinomial, k_2pow53, {"0.5", "3", "9007199254740992", "1e400", kSumFrom});
BENCHMARK_CAPTURE(NegativeBinomial, negative_r_1e12, {"0.5", "-1e15", "-1e12", "1e12", kSumFrom});
BENCHMARK_CAPTURE(NegativeBinomial, true_sum_p1e_4, {"0.0001", "100", "1", "1e400", kSumFrom});
// p 0.0001 with r 1 and k' 20000 keeps the sum to a short range.
BENCHMARK_CAPTURE(NegativeBinomial, true_sum_r1_20000, {"0.0001", "1", "1", "20000", kSumFrom});
BENCHMARK_CAPTURE(NegativeBinomial, true_sum_r100_integral,
                  {"0.0001", "100", "1", "1000000", kSumFrom});
BENCHMARK_CAPTURE(NegativeBinomial, true_sum_p1e_6_to_1e6, {"1e-6", "2", "2", "1000000", kSumFrom});
BENCHMARK_CAPTURE(NegativeBinomial, true_sum_p1e_6_to_1e12, {"1e-6", "2", "2", "1e12", kSumFrom});
BENCHMARK_CAPTURE(NegativeBinomial, true_term_r3e10, {"0.3", "3e10", "1e11", "", calc::kJustK});
BENCHMARK_CAPTURE(NegativeBinomial, true_sum_r1e300_tail,
                  {"0.6", "1e300", "1e300", "1.6e300", kSumFrom});
BENCHMARK_CAPTURE(NegativeBinomial, true_term_k172, {"0.5", "10", "172", "", calc::kJustK});
BENCHMARK_CAPTURE(NegativeBinomial, true_sum_r4e10_window_past_the_mean,
                  {"0.3", "38641441336", "128805787047", "128817644122", kSumFrom});
// A negative p and a lower bound ending in .5 make a range that is about 2e12 wide.
BENCHMARK_CAPTURE(NegativeBinomial, r171_fraction_budget,
                  {"-1e-12", "171", "-1000000000000.5", "1e12", kSumFrom});
// Spreads narrower than the spacing of doubles near the mean (p next to 1), and a long tail
// whose end terms are added one by one before the integral.
BENCHMARK_CAPTURE(NegativeBinomial, true_sum_near_1_r1e22,
                  {"0.99999999999999289", "1e22", "0", "1e23", kSumFrom});
// k' 100000 with p 0.0006 reaches far into the tail past the peak.
BENCHMARK_CAPTURE(NegativeBinomial, true_sum_p0_0006_r2_tail,
                  {"0.0006", "2", "3", "100000", kSumFrom});
BENCHMARK_CAPTURE(NegativeBinomial, fraction_capped,
                  {"-1e-12", "2", "-1000000000000.5", "1e12", kSumFrom});
