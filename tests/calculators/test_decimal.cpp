// Numbers at their typed digits, and the exact values' texts, checked against fractions built
// here from the digits by hand.
#include "calculators/decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "numbers/numbertext.h"

namespace {

using calc::Rational;
using Int = boost::multiprecision::cpp_int;

// Builds an exact fraction from decimal digit strings, so references far past 64 bits, such as
// 10^320, stay exact; the denominator defaults to "1" for whole numbers.
Rational fraction(const char* numerator, const char* denominator = "1") {
  return Rational(Int(numerator), Int(denominator));
}

TEST(Decimal, ATextMeansItsDigitsExactly) {
  struct Case {
    const char* text;
    Rational value;
  };
  // These cases expect readTyped to take only the leading number: spaces before it and letters
  // after it are skipped, a bare "e" adds no exponent, and a second point ends the number, so
  // "3.2.1" reads as 32/10.
  const Case cases[] = {
      {"0.1", fraction("1", "10")},
      {"11955131.48", fraction("1195513148", "100")},
      {"  -2.50e3xyz", fraction("-2500")},
      {"12abc", fraction("12")},
      {"+.5", fraction("1", "2")},
      {"1234567891", fraction("1234567891")},
      {"1e-320", fraction("1", ("1" + std::string(320, '0')).c_str())},
      {"000123.4500e-2", fraction("12345", "10000")},
      {"1e", fraction("1")},
      {"3.2.1", fraction("32", "10")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const calc::TypedNumber t = calc::readTyped(c.text);
    ASSERT_TRUE(t.finite());
    EXPECT_EQ(t.rational(), c.value);
    // The double reading must equal numbers::val of the same text, so the exact fraction and the
    // plain double come from one parse.
    EXPECT_EQ(t.value, numbers::val(c.text));
  }
}

TEST(Decimal, ATextBeyondTheDoublesKeepsTheReadersMeaning) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {{"1e400", inf}, {"-1e400", -inf}, {"1e-400", 0.0},
                        {"abc", 0.0},   {"-0", 0.0},      {"", 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const calc::TypedNumber t = calc::readTyped(c.text);
    EXPECT_EQ(t.value, c.value);
    // Every case here, whether infinite, underflowing, without digits, empty or the zero "-0",
    // expects digits to be 0.
    EXPECT_EQ(t.digits, 0);
  }
}

TEST(Decimal, ALongTextKeepsFortySignificantDigitsRoundedToEven) {
  const std::string forty = "1234567890123456789012345678901234567890";
  struct Case {
    std::string text;
    Rational value;
  };
  // Each case keeps 40 significant digits. "4999" is below half and drops. "5000" is a tie kept at
  // forty because its last digit 0 is even. The 0.99… case has forty 9s then a 5, a tie on an odd
  // digit, so it carries up to 1. Thirty thousand 7s keep forty and round the last up to 8.
  const Case cases[] = {
      {forty + "4999", fraction(forty.c_str()) * 10000},
      {forty + "5000", fraction(forty.c_str()) * 10000},  // tie, even last digit stays
      {forty + "5001", (fraction(forty.c_str()) + 1) * 10000},
      {"0." + std::string(39, '9') + "95", fraction("1")},  // carries into a new digit
      {"0." + std::string(30000, '7'),
       fraction((std::string(39, '7') + "8").c_str(), ("1" + std::string(40, '0')).c_str())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    EXPECT_EQ(calc::readTyped(c.text).rational(), c.value);
  }
}

TEST(Decimal, ExactValuesRoundOnceToThePattern) {
  struct Case {
    Rational value;
    const char* pattern;
    const char* text;
  };
  // 17976931348623159·10^292 lies past the midpoint between the largest double and 2^1024, so its
  // nearest double is infinite and the text is "inf". In "-#.000", -1/2001 rounds to zero and so
  // shows no minus.
  const Case cases[] = {
      // 11955131.48² and 1234567891², whose doubles show other digits.
      {fraction("1195513148") * fraction("1195513148") / 10000, "#.000", "142925168704086.990"},
      {fraction("1234567891") * fraction("1234567891"), "#.000", "1524157877488187881.000"},
      {fraction("1", "2000"), "-#.000", "0.001"},    // a tie goes away from zero
      {fraction("-1", "2000"), "-#.000", "-0.001"},  // on both sides
      {fraction("-1", "2001"), "-#.000", "0.000"},   // rounds to zero: no minus
      {fraction("5", "2"), "#.0##", "2.5"},          // optional places dropped
      {fraction("1", "3"), "-###.000", "0.333"},
      {fraction("17976931348623159") * Rational(Int(calc::powerOfTen(292))), "#.000", "inf"},
      {fraction("-17976931348623159") * Rational(Int(calc::powerOfTen(292))), "#.000", "-inf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(calc::formatExact(c.value, c.pattern), c.text);
  }
}

TEST(Decimal, SquareRootsAreRoundedCorrectlyToThePattern) {
  struct Case {
    Rational value;
    const char* text;
  };
  // 0.5005² is 1002001/4000000 exactly, so its root is a true tie at the third place and goes to
  // 0.501. One millionth less stays at 0.500.
  const Case cases[] = {
      {fraction("2"), "1.414"},
      {fraction("4"), "2.000"},
      {fraction("2500000000000000000000000000000000000001", "10000000000"), "500000000000000.000"},
      {fraction("1002001", "4000000"), "0.501"},  // 0.5005 exactly: away from zero
      {fraction("1002000", "4000000"), "0.500"},  // just below the tie
      {fraction("-1", "1000000000"), "nan"},
      {fraction("0"), "0.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(calc::formatSquareRoot(c.value, "-#.000"), c.text);
  }
}

TEST(Decimal, TheDefaultTextHasFifteenDigitsRoundedOnce) {
  struct Case {
    Rational value;
    const char* text;
  };
  // The text has at most 15 significant digits with trailing zeros dropped. 999999999999999.5 ties
  // upward to 1e+15. Exponents below -4 switch to the e-form, as 1e-05 shows against 0.0001.
  const Case cases[] = {
      {fraction("9007199254741002"), "9.007199254741e+15"},
      {fraction("1", "10") + fraction("2", "10") - fraction("3", "10"), "0"},
      {fraction("1", "10000000000000000"), "1e-16"},
      {fraction("1", "1000000000000000"), "1e-15"},
      {fraction("841619580826008", "100000000000000000000000000"), "8.41619580826008e-12"},
      {fraction("1", "3"), "0.333333333333333"},
      {fraction("-2", "3"), "-0.666666666666667"},
      {fraction("9999999999999995", "10"), "1e+15"},  // rounds up into the next power
      {fraction("999999999999999"), "999999999999999"},
      {fraction("1", "10000"), "0.0001"},
      {fraction("1", "100000"), "1e-05"},
      {fraction("123456789012345678"), "1.23456789012346e+17"},
      {fraction("5", "4"), "1.25"},
      {fraction("17976931348623159") * Rational(Int(calc::powerOfTen(292))), "inf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(calc::strExact(c.value), c.text);
  }
}

TEST(Decimal, TheDefaultTextOfAnExactDoubleIsTheDoublesText) {
  // Where no tie is in play, rounding the exact value of a double once gives numbers::str.
  for (const double x : {0.1, 1.0 / 3.0, 2598959.9999999995, 6.02214076e23, -1e-300,
                         1.7976931348623157e308, 123456.789}) {
    SCOPED_TRACE(x);
    int e = 0;
    // frexp gives a mantissa in [0.5, 1), so m·2^53 is a whole number below 2^53 and keeps x's
    // sign. Multiplied by 2^(e-53), it equals x exactly.
    const double m = std::frexp(x, &e);
    const Int whole(static_cast<long long>(std::ldexp(m, 53)));
    e -= 53;
    // A nonnegative exponent, as for 6.02214076e23, shifts the whole number left. A negative one,
    // as for -1e-300, becomes a power-of-two denominator.
    const Rational exact = e >= 0 ? Rational(Int(whole << e)) : Rational(whole, Int(Int(1) << -e));
    EXPECT_EQ(calc::strExact(exact), numbers::str(x));
    // Rounding the exact value back must give x itself.
    EXPECT_EQ(calc::nearestDouble(exact), x);
  }
}

}  // namespace
