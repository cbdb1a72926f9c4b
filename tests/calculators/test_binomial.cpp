#include "calculators/binomial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "log_reference.h"
#include "numbers/numbertext.h"

using facts::kBlack;
using facts::kBlue;
using facts::kRed;
using facts::Rgb;

namespace {

using calc::BinomialInputs;
using calc::binomialResult;
using calc::kJustK;
using calc::kSumFrom;

BinomialInputs inputs(const char* n, const char* p, const char* k, const char* kprime, int row,
                      bool approx = false, const char* lambda = "") {
  return BinomialInputs{n, p, k, kprime, lambda, row, approx};
}

double value(const BinomialInputs& in) { return numbers::val(binomialResult(in).text); }

TEST(Binomial, SingleAndSummedProbabilities) {
  struct Case {
    BinomialInputs in;
    const char* text;
    Rgb colour;
  };
  const Case cases[] = {
      // 63/256 and the whole distribution, both exact in binary.
      {inputs("10", "0.5", "5", "", kJustK), "0.24609375", kBlack},
      {inputs("10", "0.5", "0", "10", kSumFrom), "1", kBlack},
      // All fields empty: 0! and 0^0 are 1, with either formula.
      {inputs("", "", "", "", kJustK), "1", kBlack},
      {inputs("", "", "", "", kJustK, true), "1", kBlack},
      // "Sum from" with an empty k': k of 1 or more sums nothing, k 0 gives the term of 0.
      {inputs("4", "0.5", "1", "", kSumFrom), "0", kBlack},
      {inputs("4", "0.5", "0", "", kSumFrom), "0.0625", kBlack},
      // No row selected yet.
      {inputs("10", "0.5", "5", "", -1), "0", kBlack},
      // p outside [0, 1] is used as it is: 3 * 2 * (-1)^2 = 6.
      {inputs("3", "2", "1", "", kJustK), "6", kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "n " << c.in.n << " p " << c.in.p << " k " << c.in.k);
    const calc::ProbabilityText r = binomialResult(c.in);
    EXPECT_TRUE(r.written);
    EXPECT_EQ(r.text, c.text) << c.in.n << " " << c.in.p << " " << c.in.k << " " << c.in.kprime;
    EXPECT_EQ(r.colour, c.colour) << c.text;
  }
}

TEST(Binomial, PoissonApproximationReadsTheRateText) {
  EXPECT_EQ(calc::binomialRate("100", "0.02"), "2");
  EXPECT_EQ(calc::binomialRate("3", "0.1"), "0.3");  // 0.30000000000000004 as written
  EXPECT_EQ(calc::binomialRate("", "0.5"), "0");
  const std::string rate = calc::binomialRate("100", "0.02");
  // e^-2 2^k / k!, textbook values.
  EXPECT_EQ(binomialResult(inputs("100", "0.02", "0", "", kJustK, true, rate.c_str())).text,
            numbers::str(std::exp(-2.0)));
  EXPECT_NEAR(value(inputs("100", "0.02", "2", "", kJustK, true, rate.c_str())), 0.2706705665,
              1e-10);
  EXPECT_NEAR(value(inputs("100", "0.02", "0", "3", kSumFrom, true, rate.c_str())), 0.8571234605,
              1e-10);
  // A typed rate is used, whatever n and p say.
  EXPECT_EQ(binomialResult(inputs("100", "0.02", "0", "", kJustK, true, "4")).text,
            numbers::str(std::exp(-4.0)));
}

TEST(Binomial, OutOfSupportIsZeroForWholeCounts) {
  struct Case {
    BinomialInputs in;
    std::string text;
  };
  const Case cases[] = {
      {inputs("3", "0.5", "5", "", kJustK), "0"},      // was -0.003125
      {inputs("3", "0.5", "-1", "", kJustK), "0"},     // F(-1) would give -1
      {inputs("3", "0.5", "-2", "5", kSumFrom), "1"},  // only 0..3 count
      {inputs("3", "0.5", "4", "9", kSumFrom), "0"},
      {inputs("3", "0.5", "1e400", "", kJustK), "0"},
      {inputs("", "", "-1", "", kJustK, true), "0"},  // a Poisson count below 0
      {inputs("", "", "-3", "0", kSumFrom, true, "2"), numbers::str(std::exp(-2.0))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "n " << c.in.n << " k " << c.in.k << " k' " << c.in.kprime);
    EXPECT_EQ(binomialResult(c.in).text, c.text) << c.in.n << " " << c.in.k << " " << c.in.kprime;
  }
  // A non-whole n keeps the factorial routine's rules: F(2.5) / (F(3) F(-0.5)) = 0.3125,
  // times 0.5^3 and 0.5^-0.5.
  EXPECT_EQ(calc::binomialTerm(2.5, 0.5, 3), (0.3125 * 0.125) * std::pow(0.5, -0.5));
  // So does a fractional k: k = n - k = 1.5, F(1.5) = -0.375, so 3! / (F(1.5) F(1.5)) = 6 /
  // 0.140625.
  EXPECT_EQ(calc::binomialTerm(3, 0.5, 1.5),
            ((6.0 / 0.140625) * std::pow(0.5, 1.5)) * std::pow(0.5, 1.5));
}

double loopSum(double n, double p, double k, double kprime) {
  double s = 0.0;
  for (double j = k; j < kprime + 1.0; j += 1.0) s += calc::binomialFormulaTerm(n, p, j);
  return s;
}

// Independent references for whole counts, summed in extended precision from logarithms (right
// to about 15 digits for counts up to a few thousand).
long double binomialReference(double n, double p, double k, double kprime) {
  long double s = 0.0L;
  for (double j = std::max(k, 0.0); j <= std::min(kprime, n); j += 1.0) {
    if (p == 0.0 || p == 1.0) {
      s += (p == 0.0 ? j == 0.0 : j == n) ? 1.0L : 0.0L;
      continue;
    }
    s += std::exp(logChoose(n, j) + j * std::log(static_cast<long double>(p)) +
                  (n - j) * std::log1p(-static_cast<long double>(p)));
  }
  return s;
}
long double poissonReference(double lambda, double k, double kprime) {
  long double s = 0.0L;
  for (double j = std::max(k, 0.0); j <= kprime; j += 1.0) {
    s += lambda == 0.0 ? (j == 0.0 ? 1.0L : 0.0L)
                       : std::exp(j * std::log(static_cast<long double>(lambda)) - lambda -
                                  std::lgamma(j + 1.0L));
  }
  return s;
}

// The loop's value is kept to the bit, except for whole counts of a true distribution where a
// step of the formula left the double range: there the true sum.
void expectLoopOrTrueSum(const std::string& got, double loop, bool trueDistribution,
                         long double reference, const std::string& what) {
  if (got == numbers::str(loop)) return;
  ASSERT_TRUE(trueDistribution) << what << ": " << got << " for the loop's " << loop;
  const double v = numbers::val(got);
  EXPECT_TRUE(v >= 0.0 && v <= 1.0) << what << ": " << got;
  EXPECT_LE(std::abs(v - reference), 1e-13L * reference) << what << ": " << got;
}

TEST(Binomial, SumsEqualTheTermByTermLoop) {
  const double ns[] = {0, 1, 10, 50, 170, 171, 200, 2.5, 300.5, -3, -7.25};
  const double ps[] = {0, 0.3, 0.5, 1, 1.5, -0.2};
  const double ks[][2] = {{0, 10}, {-5, 400}, {2.5, 180}, {-0.5, 1200}, {100, 90}, {165, 175}};
  for (double n : ns)
    for (double p : ps)
      for (const auto& k : ks) {
        const std::string got =
            binomialResult(inputs(numbers::str(n).c_str(), numbers::str(p).c_str(),
                                  numbers::str(k[0]).c_str(), numbers::str(k[1]).c_str(), kSumFrom))
                .text;
        const bool whole = wholeNumber(n) && n >= 0.0 && p >= 0.0 && p <= 1.0 && wholeNumber(k[0]);
        expectLoopOrTrueSum(got, loopSum(n, p, k[0], k[1]), whole,
                            whole ? binomialReference(n, p, k[0], k[1]) : 0.0L,
                            "n " + numbers::str(n) + " p " + numbers::str(p) + " k " +
                                numbers::str(k[0]) + ".." + numbers::str(k[1]));
      }
  for (double lambda : {0.0, 2.0, 30.0, 700.0, -3.0})
    for (const auto& k : ks) {
      double loop = 0.0;
      for (double j = k[0]; j < k[1] + 1.0; j += 1.0) loop += calc::poissonFormulaTerm(lambda, j);
      const std::string got =
          binomialResult(inputs("", "", numbers::str(k[0]).c_str(), numbers::str(k[1]).c_str(),
                                kSumFrom, true, numbers::str(lambda).c_str()))
              .text;
      const bool whole = lambda >= 0.0 && wholeNumber(k[0]);
      expectLoopOrTrueSum(got, loop, whole, whole ? poissonReference(lambda, k[0], k[1]) : 0.0L,
                          "lambda " + numbers::str(lambda) + " k " + numbers::str(k[0]) + ".." +
                              numbers::str(k[1]));
    }
}

TEST(Binomial, HugeRangesEndWithTheLoopsValue) {
  struct Case {
    BinomialInputs in;
    const char* text;
  };
  const Case cases[] = {
      {inputs("10", "0.5", "0", "1e400", kSumFrom), "1"},
      {inputs("10", "0.5", "-1e300", "1e12", kSumFrom), "1"},
      {inputs("10", "0.5", "9007199254740992", "1e400", kSumFrom), "0"},
      {inputs("10", "0.5", "-1e400", "1e400", kSumFrom), "1"},
      // Non-whole n: beyond 171 the terms are 0 until 0.5^(n - j) overflows (j near 1086).
      {inputs("10.5", "0.5", "0", "1e12", kSumFrom), "nan"},
      {inputs("10.5", "0.5", "0", "1e400", kSumFrom), "nan"},
      {inputs("1e400", "0.5", "0", "1e12", kSumFrom), "nan"},
      // Poisson: past 170 each term is e^-2 2^j / infinity = 0, until 2^j overflows at 1024.
      {inputs("", "", "0", "1000", kSumFrom, true, "2"), "1"},
      // The loop's terms overflow from 1024 on; the true sum of all whole counts is 1.
      {inputs("", "", "0", "1e12", kSumFrom, true, "2"), "1"},
      {inputs("", "", "0", "1e400", kSumFrom, true, "0.5"), "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "n " << c.in.n << " k " << c.in.k << " k' " << c.in.kprime);
    EXPECT_EQ(binomialResult(c.in).text, c.text) << c.in.n << " " << c.in.k << ".." << c.in.kprime;
  }
  // The non-whole n sum is the loop's up to where the terms turn to not-a-number.
  EXPECT_EQ(binomialResult(inputs("10.5", "0.5", "0", "1000", kSumFrom)).text,
            numbers::str(loopSum(10.5, 0.5, 0, 1000)));
  EXPECT_TRUE(std::isnan(loopSum(10.5, 0.5, 0, 1200)));
}

TEST(Binomial, CountFieldAbove170EmptiesTheResult) {
  const BinomialInputs in = inputs("10", "0.5", "5", "", kJustK);
  struct Case {
    const char* field;
    Rgb colour;
    const char* result;
  };
  const Case cases[] = {
      {"170", kBlack, "0.24609375"}, {"171", kBlue, ""},         {"170.5", kBlue, ""},
      {"17", kBlack, "0.24609375"},  {"", kBlack, "0.24609375"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const calc::BinomialCountChange r = calc::binomialCountFieldChange(c.field, in);
    EXPECT_EQ(r.fieldColour, c.colour) << c.field;
    EXPECT_TRUE(r.result.written);
    EXPECT_EQ(r.result.text, c.result) << c.field;
    EXPECT_EQ(r.result.colour, kBlack) << c.field;
  }
  // Other changes still compute with a k above 170: C(200, 171) 0.5^200 is a probability.
  EXPECT_GT(value(inputs("200", "0.5", "171", "", kJustK)), -1.0);
}

// A Poisson sum started thousands of steps below 0 with a fractional k: lambda^j is 0 there, and
// the terms that follow near 0 still count. With e^-lambda 0 every term is 0 until lambda^j
// overflows.
TEST(Binomial, PoissonSumsFarBelowZeroKeepTheTermsThatCount) {
  struct Case {
    const char *lambda, *k, *kprime;
  };
  const Case cases[] = {
      {"2", "-5100.5", "10"},  {"2", "-20000.5", "10"},   {"1e300", "-9000.5", "0"},
      {"800", "-9000.5", "3"}, {"800", "-9000.5", "300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lambda);
    double want = 0.0;
    for (double j = numbers::val(c.k); j < numbers::val(c.kprime) + 1.0; j += 1.0)
      want += calc::poissonFormulaTerm(numbers::val(c.lambda), j);
    EXPECT_EQ(binomialResult(inputs("", "", c.k, c.kprime, kSumFrom, true, c.lambda)).text,
              numbers::str(want))
        << "lambda " << c.lambda << " k " << c.k << ".." << c.kprime;
  }
}

}  // namespace

// Past the double range of a factorial or a power the true probability shows; references are
// exact (rational arithmetic, the double p taken exactly). Where the formula is finite, even 0
// through underflow, it stays to the bit.
TEST(Binomial, TrueProbabilitiesWhereTheFormulaOverflows) {
  struct Case {
    const char *n, *p, *k, *kprime;
    int row;
    bool approx;
    const char* lambda;
    double want;
  };
  const Case cases[] = {
      {"200", "0.5", "100", "", kJustK, false, "", 0.0563484790092564},  // was nan
      {"300", "0.5", "150", "", kJustK, false, "", 0.0460275144190344},
      {"1000", "0.3", "300", "", kJustK, false, "", 0.0275210038212684},
      {"171", "0.5", "85", "", kJustK, false, "", 0.0607497646261655},  // first n past 170
      {"5000", "0.001", "3", "", kJustK, false, "", 0.14035982165876},
      {"10000", "0.5", "5000", "", kJustK, false, "", 0.00797864613938215},
      {"200", "0.5", "0", "", kJustK, false, "", 6.22301527786114e-61},
      {"200", "0.5", "200", "", kJustK, false, "", 6.22301527786114e-61},
      {"400", "0.99", "396", "", kJustK, false, "", 0.196350623538044},
      {"200", "0.5", "0", "100", kSumFrom, false, "", 0.528174239504628},
      {"300", "0.5", "140", "160", kSumFrom, false, "", 0.774714432115535},
      {"1000", "0.3", "0", "1000", kSumFrom, false, "", 1.0},
      {"200", "0.5", "190", "200", kSumFrom, false, "", 1.47385380214843e-44},
      {"", "", "155", "", kJustK, true, "100", 7.76772807277083e-08},  // was inf
      {"", "", "100", "", kJustK, true, "100", 0.0398609968091471},
      {"", "", "180", "", kJustK, true, "200", 0.0105567786140805},
      {"", "", "1000", "", kJustK, true, "1000", 0.0126146113487215},
      {"", "", "0", "160", kSumFrom, true, "100", 0.999999987383362},  // was inf
      {"", "", "150", "250", kSumFrom, true, "200", 0.999618592379762},
      // Outside the support, or with p 0: no chance at all.
      {"200", "0", "5", "", kJustK, false, "", 0.0},
      {"200", "0.5", "201", "", kJustK, false, "", 0.0},
      {"200", "0", "5", "300", kSumFrom, false, "", 0.0},
      {"200", "0.5", "201", "300", kSumFrom, false, "", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    const std::string text =
        binomialResult(inputs(c.n, c.p, c.k, c.kprime, c.row, c.approx, c.lambda)).text;
    const double got = numbers::val(text);
    EXPECT_LE(std::abs(got - c.want), 1e-13 * c.want)
        << c.n << " " << c.p << " " << c.k << " " << c.lambda << ": " << text;
  }
  // The largest whole n whose formula is finite keeps the formula's double.
  for (double k : {0.0, 1.0, 85.0, 170.0}) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(std::isfinite(calc::binomialFormulaTerm(170, 0.5, k)));
    EXPECT_EQ(calc::binomialTerm(170, 0.5, k), calc::binomialFormulaTerm(170, 0.5, k));
  }
  // 2^200 / 200! divides by an infinite 200!: the true value, 2.7575381462959088e-316 (mpmath),
  // a subnormal double that keeps about 8 digits.
  EXPECT_NEAR(calc::poissonTerm(2, 200), 2.7575381462959088e-316, 1e-323);
  // Shown with the digits a subnormal holds: e^-745 is 2.82e-324 (mpmath), whose nearest double
  // is the smallest, which holds one digit; e^-745 745 is 2.1026512942015931e-321.
  EXPECT_EQ(binomialResult(inputs("", "", "0", "", kJustK, true, "745")).text, "5e-324");
  EXPECT_EQ(binomialResult(inputs("", "", "1", "", kJustK, true, "745")).text, "2.105e-321");
  // Fractional or negative arguments, or p outside [0, 1], keep the formula's result.
  EXPECT_EQ(binomialResult(inputs("200.5", "0.5", "100", "", kJustK)).text, "nan");
  EXPECT_EQ(binomialResult(inputs("200", "1.5", "100", "", kJustK)).text, "nan");
  EXPECT_EQ(binomialResult(inputs("200", "0.5", "100.5", "", kJustK)).text, "nan");
  EXPECT_EQ(binomialResult(inputs("", "", "155.5", "", kJustK, true, "100")).text, "-inf");
  EXPECT_EQ(binomialResult(inputs("", "", "155", "", kJustK, true, "-100")).text,
            numbers::str(calc::poissonFormulaTerm(-100, 155)));
}

// A sum without an exact shortcut keeps all its terms while they fit the work budget.
TEST(Binomial, LongSumsKeepTheirTerms) {
  double want = 0.0;
  for (double j = -5100.5; j < 0.0 + 1.0; j += 1.0) want += calc::poissonFormulaTerm(1, j);
  EXPECT_EQ(numbers::str(want), "-3.12723346657716");
  EXPECT_EQ(binomialResult(inputs("", "", "-5100.5", "0", kSumFrom, true, "1")).text,
            "-3.12723346657716");  // was -1.44284791853593 after 5,000 terms
}
