// The figures of Data Analysis and Expected Values against exact rational arithmetic over random
// typed decimal texts: money amounts, ten-digit whole numbers, magnitudes mixed from 1e-300 to
// 1e300, lenient texts ("12abc"), cancelling pairs, equal values, values next to the largest
// double. Each text is made from a whole number and a power of ten, whose fraction is the
// reference; every figure must be that exact value rounded once to its pattern (ties away from
// zero), a square root rounded correctly.
#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_int.hpp>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "calculators/dataanalysis.h"
#include "calculators/expected.h"
#include "typed_reference.h"

namespace {

using Int = boost::multiprecision::cpp_int;
using Fraction = boost::multiprecision::cpp_rational;

using typed_reference::decimal;

const Fraction& infinity() { return typed_reference::infinityLimit(); }

// v rounded to three decimals, ties away from zero, as "-#.000" writes it; "inf" or "-inf" where
// v's nearest double is infinite.
std::string threePlaces(const Fraction& v) {
  if (abs(v) >= infinity()) return v < 0 ? "-inf" : "inf";
  const Fraction scaled = abs(v) * 1000;
  Int q = numerator(scaled) / denominator(scaled);
  if (2 * (scaled - Fraction(q)) >= 1) ++q;
  std::string digits = q.str();
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  digits.insert(digits.size() - 3, ".");
  return (v < 0 && q != 0 ? "-" : "") + digits;
}

// A square root shown to three places: k/1000 with (k - 1/2)² <= 10^6 v < (k + 1/2)².
testing::AssertionResult rootShown(const std::string& text, const Fraction& v) {
  if (v < 0)
    return text == "nan" ? testing::AssertionSuccess()
                         : testing::AssertionFailure() << text << " for a negative";
  const auto point = text.find('.');
  if (point == std::string::npos || text.size() != point + 4)
    return testing::AssertionFailure() << "not three places: " << text;
  const Int k(text.substr(0, point) + text.substr(point + 1));
  const Fraction x = v * 1000000;
  const Fraction low = Fraction(2 * k - 1, 2), high = Fraction(2 * k + 1, 2);
  if ((k == 0 || low * low <= x) && x < high * high) return testing::AssertionSuccess();
  return testing::AssertionFailure() << text << " is not the rounded root";
}

// A typed text and the number it stands for.
struct Typed {
  std::string text;
  Fraction value;
};

using Rng = std::mt19937_64;

Typed typed(const Int& digits, int exponent, const std::string& tail = "") {
  return {digits.str() + "e" + std::to_string(exponent) + tail, decimal(digits, exponent)};
}

// One text of the given kind.
Typed randomText(Rng& rng, int kind) {
  std::uniform_int_distribution<std::int64_t> cents(-10'000'000'000, 10'000'000'000),
      whole(1'000'000'000, 9'999'999'999), mantissa(-99'999'999, 99'999'999);
  std::uniform_int_distribution<int> power(-300, 292);
  switch (kind) {
    case 0: {  // a money amount, typed as such
      const std::int64_t c = cents(rng);
      const std::int64_t a = c < 0 ? -c : c;
      std::string text = (c < 0 ? "-" : "") + std::to_string(a / 100) + "." +
                         (a % 100 < 10 ? "0" : "") + std::to_string(a % 100);
      return {text, Fraction(Int(c), 100)};
    }
    case 1: {  // a ten-digit whole number
      const std::int64_t w = whole(rng);
      return {std::to_string(w), Fraction(Int(w))};
    }
    case 2:  // any magnitude
      return typed(Int(mantissa(rng)), power(rng));
    case 3:  // lenient: the number its digits start
      return typed(Int(mantissa(rng)), power(rng) / 10, "abc");
    default:  // at the largest doubles
      return typed(Int(17976931348623157) * (mantissa(rng) < 0 ? -1 : 1), 292);
  }
}

std::vector<Typed> randomList(Rng& rng, int kind, std::size_t n) {
  std::vector<Typed> rows;
  for (std::size_t i = 0; i < n; ++i) {
    if (kind == 5 && i % 2 == 1) {  // cancelling pairs
      const std::string& t = rows.back().text;
      rows.push_back({t[0] == '-' ? t.substr(1) : "-" + t, -rows.back().value});
    } else if (kind == 6 && i > 0) {  // equal values
      rows.push_back(rows.front());
    } else {
      rows.push_back(randomText(rng, kind % 5));
    }
  }
  return rows;
}

TEST(ExactFigures, DataAnalysisFromTheTypedDigits) {
  Rng rng(20261215);
  std::uniform_int_distribution<std::size_t> length(1, 400);
  for (int list = 0; list < 70; ++list) {
    const int kind = list % 7;
    const std::size_t n = list < 7 ? 2000 : length(rng);
    const std::vector<Typed> rows = randomList(rng, kind, n);
    Typed compare = randomText(rng, kind % 4);
    while (compare.value == 0) compare = randomText(rng, kind % 4);
    SCOPED_TRACE(testing::Message() << "list " << list << ", kind " << kind << ", " << n);
    calc::DataAnalysisInput input{{}, 0, true, compare.text};
    Fraction s = 0, q = 0;
    for (const Typed& t : rows) {
      input.xi.push_back(t.text);
      s += t.value;
      q += t.value * t.value;
    }
    const calc::DataAnalysisResult r = calc::analyseData(input);
    const Fraction count(static_cast<std::int64_t>(n));
    const Fraction mean = s / count, squares = q - s * mean;
    EXPECT_EQ(r.xisumfield, threePlaces(s));
    EXPECT_EQ(r.averagefield, threePlaces(mean));
    EXPECT_EQ(r.xi2sumfield, threePlaces(q));
    EXPECT_EQ(r.averagefieldx2, threePlaces(q / count));
    EXPECT_EQ(r.sumsum2, threePlaces(squares));
    if (n > 1) {
      const Fraction variance = squares / (count - 1);
      EXPECT_EQ(r.variance, threePlaces(variance));
      if (variance < infinity() * infinity()) {
        EXPECT_TRUE(rootShown(r.standarddev, variance));
      }
      EXPECT_EQ(r.sxdisplay, r.standarddev);
    }
    EXPECT_EQ(r.selectedSquare, threePlaces(rows[0].value * rows[0].value));
    for (std::size_t i = 0; i < n; i += 1 + n / 50) {
      const Fraction d = rows[i].value - mean;
      ASSERT_EQ(r.deviation[i], threePlaces(d)) << rows[i].text;
      ASSERT_EQ(r.deviationSquared[i], threePlaces(d * d)) << rows[i].text;
      const Fraction& c = compare.value;
      ASSERT_EQ(r.percentError[i], threePlaces((rows[i].value - c) / c * 100) + "%");
      ASSERT_EQ(r.percentEfficiency[i], threePlaces(rows[i].value / c * 100) + "%");
    }
  }
}

TEST(ExactFigures, ExpectedValuesFromTheTypedDigits) {
  Rng rng(151226);
  std::uniform_int_distribution<std::size_t> length(1, 100);
  std::uniform_int_distribution<int> share(0, 1000);
  for (int list = 0; list < 60; ++list) {
    const std::size_t n = length(rng);
    const std::vector<Typed> xs = randomList(rng, list % 7, n);
    SCOPED_TRACE(testing::Message() << "list " << list << ", " << n << " rows");
    // Probabilities in thousandths: every third list adds to exactly 1 (the last row takes the
    // rest), the others to what they draw.
    std::vector<calc::ExpectedRow> rows;
    Fraction p = 0, e = 0, e2 = 0;
    int left = 1000;
    for (std::size_t i = 0; i < n; ++i) {
      const int k = list % 3 != 0 ? share(rng) : i + 1 == n ? left : share(rng) % (left + 1);
      left -= k;
      const Fraction pk(k, 1000);
      rows.push_back({xs[i].text, std::to_string(k) + "e-3"});
      p += pk;
      e += xs[i].value * pk;
      e2 += xs[i].value * xs[i].value * pk;
    }
    const calc::ExpectedResult r = calc::expectedValues(rows);
    EXPECT_EQ(r.probabilitySum, threePlaces(p));
    EXPECT_EQ(r.expectation, threePlaces(e));
    EXPECT_EQ(r.expectationSquared, threePlaces(e2));
    // E2 - E²: a distribution's variance where the probabilities add to 1; thousandths that do
    // not are at least 0.001 away from 1, far from a rounding.
    const Fraction spread = e2 - e * e;
    if (spread >= 0) {
      EXPECT_EQ(r.variance, threePlaces(spread));
    } else {
      EXPECT_EQ(r.variance, "nan");
    }
    if (spread < infinity() * infinity()) {
      EXPECT_TRUE(rootShown(r.standardDeviation, spread));
    }
  }
}

}  // namespace
