#include "numbers/numbertext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Expected values are the leading decimal number read by hand, and for the extremes the
// limits of a double (largest finite, smallest subnormal) as the C++ library states them.
struct ValCase {
  std::string text;
  double expected;
  friend std::ostream& operator<<(std::ostream& os, const ValCase& c) {
    return os << '"' << c.text.substr(0, 40) << '"';
  }
};

class ValTable : public ::testing::TestWithParam<ValCase> {};

TEST_P(ValTable, ReadsTheLeadingNumber) {
  const ValCase& c = GetParam();
  const double got = numbers::val(c.text);
  EXPECT_EQ(got, c.expected) << "text: \"" << c.text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    NumberText, ValTable,
    ::testing::Values(
        // Ordinary numbers and exponent form.
        ValCase{"6.67e-11", 6.67e-11}, ValCase{"0.1", 0.1}, ValCase{"120", 120.0},
        ValCase{"1e-5", 1e-5}, ValCase{"1E3", 1000.0}, ValCase{"000123", 123.0},
        ValCase{"12345678901234567890", 12345678901234567890.0},
        ValCase{"2598959.9999999995", 2598959.9999999995},
        // Signs.
        ValCase{"+5", 5.0}, ValCase{"-2.5", -2.5}, ValCase{"-", 0.0}, ValCase{"+", 0.0},
        ValCase{"--5", 0.0}, ValCase{"- 5", 0.0},
        // Leading blanks are skipped, trailing rubbish ignored.
        ValCase{" 2abc", 2.0}, ValCase{"  -12.5e1kg", -125.0}, ValCase{"\t7", 7.0},
        ValCase{"1,5", 1.0}, ValCase{"1.2.3", 1.2}, ValCase{"3 4", 3.0},
        // Points without digits on one side.
        ValCase{".", 0.0}, ValCase{"5.", 5.0}, ValCase{".5", 0.5}, ValCase{"-.5", -0.5},
        ValCase{".e5", 0.0},
        // An exponent needs digits; otherwise it is left behind as rubbish.
        ValCase{"1e", 1.0}, ValCase{"1e+", 1.0}, ValCase{"1e-x", 1.0}, ValCase{"1e+3x", 1000.0},
        ValCase{"e5", 0.0}, ValCase{"2E-2", 0.02},
        // No number at all.
        ValCase{"", 0.0}, ValCase{"abc", 0.0}, ValCase{"inf", 0.0}, ValCase{"-inf", 0.0},
        ValCase{"nan", 0.0}, ValCase{"infinity", 0.0}, ValCase{"0x10", 0.0},
        // Overflow to infinity, underflow to zero.
        ValCase{"1e400", kInf}, ValCase{"-1e400", -kInf}, ValCase{"1e-400", 0.0},
        ValCase{"-1e-400", 0.0}, ValCase{"1.8e308", kInf},
        ValCase{"1.7976931348623157e308", std::numeric_limits<double>::max()},
        ValCase{"5e-324", std::numeric_limits<double>::denorm_min()}, ValCase{"4e-320", 4e-320},
        ValCase{"1e999999999999999999999", kInf}, ValCase{"1e-999999999999999999999", 0.0},
        ValCase{"0e999999", 0.0}, ValCase{"1e0000000000000000000003", 1000.0},
        // Long digit strings: the magnitude comes from the digits, not the exponent alone.
        ValCase{"1" + std::string(400, '0'), kInf},
        ValCase{"0." + std::string(400, '0') + "1", 0.0},
        ValCase{"0." + std::string(320, '0') + "1e330", 1e9},
        ValCase{std::string(400, '0') + "7", 7.0},
        // Around 10^309, where a whole part of many digits overflows whatever follows it.
        ValCase{"1" + std::string(308, '0'), 1e308}, ValCase{"1" + std::string(309, '0'), kInf},
        ValCase{"-" + std::string(32000, '9'), -kInf},
        ValCase{"1" + std::string(309, '0') + "e-1", 1e308},
        ValCase{"1" + std::string(309, '0') + "e-2", 1e307},
        ValCase{"12" + std::string(32000, '0') + "e-32000", 12.0},
        ValCase{"17" + std::string(307, '0') + ".5", 1.7e308}, ValCase{"0.5e310", kInf},
        ValCase{"0" + std::string(32000, '0') + "e999", 0.0}));

TEST(NumberText, ValNegativeZeroIsZero) {
  // "-0" reads as a zero; whichever sign it carries, it writes as "0".
  EXPECT_EQ(numbers::val("-0"), 0.0);
  EXPECT_EQ(numbers::str(numbers::val("-0")), "0");
  EXPECT_EQ(numbers::str(numbers::val("-1e-400")), "0");
}

TEST(NumberText, ValUnderflowKeepsNoStrayValue) {
  // Underflow is a zero whatever the mantissa's shape.
  for (const char* t : {"1e-400", "123.456e-400", "0.0001e-320", "99999e-330"}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(numbers::val(t), 0.0) << t;
  }
}

// Expected texts are what "%.15g" writes (checked with the C library by hand), with the
// system's own texts for zero, infinity and not-a-number; for subnormals, the shortest text that
// reads back (Python's repr) where it has at most 15 digits.
struct StrCase {
  double value;
  std::string expected;
  friend std::ostream& operator<<(std::ostream& os, const StrCase& c) { return os << c.expected; }
};

class StrTable : public ::testing::TestWithParam<StrCase> {};

TEST_P(StrTable, WritesFifteenDigits) {
  EXPECT_EQ(numbers::str(GetParam().value), GetParam().expected) << "value: " << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    NumberText, StrTable,
    ::testing::Values(
        StrCase{0.0, "0"}, StrCase{-0.0, "0"}, StrCase{kInf, "inf"}, StrCase{-kInf, "-inf"},
        StrCase{kNaN, "nan"}, StrCase{-kNaN, "nan"}, StrCase{std::sqrt(-1.0), "nan"},
        StrCase{120.0, "120"}, StrCase{-0.375, "-0.375"}, StrCase{2598959.9999999995, "2598960"},
        StrCase{0.1 + 0.2, "0.3"}, StrCase{170.0000000000001, "170"},
        StrCase{1.0 / 3.0, "0.333333333333333"}, StrCase{2.0 / 3.0, "0.666666666666667"},
        StrCase{-6.0 / 197.0, "-0.0304568527918782"}, StrCase{1e20, "1e+20"},
        StrCase{1e-5, "1e-05"}, StrCase{1e-4, "0.0001"}, StrCase{1e15, "1e+15"},
        StrCase{123456789012345.0, "123456789012345"},
        StrCase{1234567890123456.0, "1.23456789012346e+15"},
        StrCase{7.257415615308004e306, "7.257415615308e+306"},
        StrCase{1.5511210043330984e25, "1.5511210043331e+25"}, StrCase{-2.5e-7, "-2.5e-07"},
        // Subnormals show only the digits they hold: the shortest text that reads
        // back as the same double, capped at 15 digits. The smallest normal double
        // keeps its 15.
        StrCase{std::numeric_limits<double>::denorm_min(), "5e-324"},
        StrCase{-std::numeric_limits<double>::denorm_min(), "-5e-324"},
        StrCase{2 * std::numeric_limits<double>::denorm_min(), "1e-323"},
        StrCase{2.1026512942015931e-321, "2.105e-321"},
        StrCase{2.7575381462959088e-316, "2.7575381e-316"}, StrCase{1e-310, "1e-310"},
        StrCase{3e-320, "3e-320"}, StrCase{1.23456789012346e-310, "1.23456789012346e-310"},
        StrCase{2.2250738585072009e-308, "2.2250738585072e-308"},
        StrCase{std::numeric_limits<double>::min(), "2.2250738585072e-308"},
        StrCase{std::nextafter(std::numeric_limits<double>::min(), 1.0), "2.2250738585072e-308"}));

// Across the subnormals, from the smallest to the largest: each text is the shortest that reads
// back as its own double (one digit fewer would not), or, where that needs more than 15 digits,
// the 15-digit text "%.15g" writes.
TEST(NumberText, SubnormalTextsReadBackAsTheirDouble) {
  const double smallest = std::numeric_limits<double>::denorm_min();
  const double largest = std::nextafter(std::numeric_limits<double>::min(), 0.0);
  std::vector<double> values{smallest, largest};
  for (int bits = 1; bits <= 52; ++bits) {
    values.push_back(std::ldexp(1.0, -1074 + bits));                   // one set bit
    values.push_back(std::ldexp(std::ldexp(1.0, bits) - 1.0, -1074));  // all bits below it
    values.push_back(std::ldexp(std::ldexp(1.0, bits) / 3.0, -1074));  // alternating bits
  }
  for (double x : values) {
    if (!(x > 0.0 && x < std::numeric_limits<double>::min())) continue;
    const std::string text = numbers::str(x);
    SCOPED_TRACE(text);
    const std::string mantissa = text.substr(0, text.find('e'));
    const auto digits = std::count_if(mantissa.begin(), mantissa.end(),
                                      [](char c) { return c >= '0' && c <= '9'; });
    EXPECT_LE(digits, 15);
    char shorter[400];
    if (numbers::val(text) == x) {
      std::snprintf(shorter, sizeof shorter, "%.*g", static_cast<int>(digits) - 1, x);
      if (digits > 1) {
        EXPECT_NE(numbers::val(shorter), x) << shorter;
      }
    } else {
      std::snprintf(shorter, sizeof shorter, "%.15g", x);
      EXPECT_EQ(text, shorter);
    }
    EXPECT_EQ(numbers::str(-x), "-" + text);
  }
}

struct SingleCase {
  float value;
  std::string expected;
  friend std::ostream& operator<<(std::ostream& os, const SingleCase& c) {
    return os << c.expected;
  }
};

class StrSingleTable : public ::testing::TestWithParam<SingleCase> {};

TEST_P(StrSingleTable, WritesSevenDigits) {
  EXPECT_EQ(numbers::strSingle(GetParam().value), GetParam().expected);
}

// Expected texts are "%.7g" of the single, worked out by hand.
INSTANTIATE_TEST_SUITE_P(
    NumberText, StrSingleTable,
    ::testing::Values(SingleCase{static_cast<float>(1.0 / 3.0), "0.3333333"},
                      SingleCase{static_cast<float>(2.0 / 3.0), "0.6666667"},
                      SingleCase{0.1f, "0.1"}, SingleCase{0.5f, "0.5"},
                      SingleCase{1234567.0f, "1234567"}, SingleCase{12345678.0f, "1.234568e+07"},
                      SingleCase{16777217.0f, "1.677722e+07"}, SingleCase{1e-5f, "1e-05"},
                      SingleCase{0.0f, "0"}, SingleCase{-0.0f, "0"},
                      SingleCase{std::numeric_limits<float>::infinity(), "inf"},
                      SingleCase{-std::numeric_limits<float>::infinity(), "-inf"},
                      SingleCase{std::numeric_limits<float>::quiet_NaN(), "nan"}));

TEST(NumberText, StrIntIsPlainDecimal) {
  EXPECT_EQ(numbers::strInt(0), "0");
  EXPECT_EQ(numbers::strInt(-5), "-5");
  EXPECT_EQ(numbers::strInt(100), "100");
  EXPECT_EQ(numbers::strInt(2147483647), "2147483647");
  EXPECT_EQ(numbers::strInt(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

// Expected texts worked out by hand from the exact binary value (Python's Decimal(x) shows it):
// 0.0005 is 0.000500000000000000010408..., just above the tie; 1.0005 is 1.000499999999999944...,
// just below it; 0.0625, 0.125 and 0.4375 are exact ties.
struct FormatCase {
  double value;
  std::string pattern;
  std::string expected;
  friend std::ostream& operator<<(std::ostream& os, const FormatCase& c) {
    return os << c.pattern << " -> " << c.expected;
  }
};

class FormatTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTable, WritesThePattern) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(numbers::format(c.value, c.pattern), c.expected)
      << "value " << c.value << " pattern " << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(
    NumberText, FormatTable,
    ::testing::Values(
        // Required decimals, a zero before the point.
        FormatCase{0.5, "#.000", "0.500"}, FormatCase{0.1 + 0.2, "-#.000", "0.300"},
        FormatCase{2.0, "-###.000", "2.000"}, FormatCase{-0.375, "-#.000", "-0.375"},
        FormatCase{-3.28125, "-#.000", "-3.281"}, FormatCase{1e-5, "#.000", "0.000"},
        // Integer digits are never cut.
        FormatCase{12345.5, "-#.000", "12345.500"}, FormatCase{-12345.5, "-#.000", "-12345.500"},
        FormatCase{123456.0, "-####.000", "123456.000"},
        FormatCase{1e20, "#.000", "100000000000000000000.000"},
        FormatCase{999.9996, "-###.000", "1000.000"},
        // Exact ties round away from zero; near-ties follow the exact value.
        FormatCase{0.0625, "#.000", "0.063"}, FormatCase{-0.0625, "-#.000", "-0.063"},
        FormatCase{0.4375, "#.000", "0.438"}, FormatCase{2.0625, "-#.000", "2.063"},
        FormatCase{0.0005, "#.000", "0.001"}, FormatCase{-0.0005, "-#.000", "-0.001"},
        FormatCase{1.0005, "#.000", "1.000"}, FormatCase{-1.0005, "-#.000", "-1.000"},
        FormatCase{9.9995, "#.000", "9.999"}, FormatCase{0.9995, "#.000", "1.000"},
        FormatCase{0.125, "-#.0#", "0.13"}, FormatCase{-0.125, "-#.0#", "-0.13"},
        FormatCase{99.875, "-#.0#", "99.88"}, FormatCase{1.005, "-#.0#", "1.0"},
        FormatCase{2.675, "-#.0#", "2.67"},
        // Values that round to zero lose their minus sign.
        FormatCase{-0.0004, "-#.000", "0.000"}, FormatCase{-0.0, "-#.000", "0.000"},
        FormatCase{0.0, "#.000", "0.000"}, FormatCase{-0.004, "-#.0#", "0.0"},
        FormatCase{-1e-300, "-#.0##", "0.0"},
        // Optional decimals are dropped when zero, down to the required ones.
        FormatCase{0.125, "#.0##", "0.125"}, FormatCase{0.5, "#.0##", "0.5"},
        FormatCase{2.0, "#.0##", "2.0"}, FormatCase{0.12345, "-#.0##", "0.123"},
        FormatCase{0.0625, "#.0##", "0.063"}, FormatCase{0.9999, "#.0##", "1.0"},
        FormatCase{0.1 + 0.2, "-#.0##", "0.3"}, FormatCase{-2.25, "-#.0##", "-2.25"},
        FormatCase{-0.9996, "-#.0#", "-1.0"}, FormatCase{0.05, "-#.0#", "0.05"},
        FormatCase{0.004, "-#.0#", "0.0"}, FormatCase{10.0, "-#.0#", "10.0"},
        // Non-finite values take the default texts.
        FormatCase{kInf, "-#.000", "inf"}, FormatCase{-kInf, "#.000", "-inf"},
        FormatCase{kNaN, "-#.0##", "nan"}, FormatCase{-kNaN, "#.000", "nan"}));

TEST(NumberText, FormatLargestDoubleKeepsEveryDigit) {
  const std::string text = numbers::format(std::numeric_limits<double>::max(), "-#.000");
  ASSERT_EQ(text.size(), 309u + 4u);
  EXPECT_EQ(text.substr(0, 6), "179769");
  EXPECT_EQ(text.substr(309), ".000");
  EXPECT_EQ(numbers::format(-std::numeric_limits<double>::max(), "-#.0#").size(), 1u + 309u + 2u);
}

// Patterns far longer than any field's: the exact decimal expansion, never a cut or a wild byte.
TEST(NumberText, FormatWithAnyNumberOfDecimals) {
  const std::string zeros400 = "-#." + std::string(400, '0');
  const std::string maxText = numbers::format(std::numeric_limits<double>::max(), zeros400);
  ASSERT_EQ(maxText.size(), 309u + 1u + 400u);
  EXPECT_EQ(maxText.substr(0, 6), "179769");
  EXPECT_EQ(maxText.substr(309), "." + std::string(400, '0'));
  // 1/3 as a double is 6004799503160661 / 2^54: 54 decimals, the optional ones past it dropped.
  EXPECT_EQ(numbers::format(1.0 / 3.0, "#.0" + std::string(1200, '#')),
            "0.333333333333333314829616256247390992939472198486328125");
  // The smallest double, 2^-1074, is a tie at 1073 decimals and rounds away from zero.
  const double tiny = std::numeric_limits<double>::denorm_min();
  const std::string tie = numbers::format(-tiny, "-#." + std::string(1073, '0'));
  ASSERT_EQ(tie.size(), 3u + 1073u);
  EXPECT_EQ(tie.substr(0, 3 + 323 + 3), "-0." + std::string(323, '0') + "494");
  EXPECT_EQ(tie.substr(tie.size() - 8), "44726563");  // exactly ...447265625, carried up
  EXPECT_EQ(numbers::format(tiny, "#." + std::string(1074, '0')).substr(2 + 323, 5), "49406");
}

struct ToIntCase {
  double value;
  std::int32_t expected;
  friend std::ostream& operator<<(std::ostream& os, const ToIntCase& c) {
    return os << c.value << " -> " << c.expected;
  }
};

class ToInt32Table : public ::testing::TestWithParam<ToIntCase> {};

TEST_P(ToInt32Table, CutsTowardZeroAndClamps) {
  EXPECT_EQ(numbers::toInt32(GetParam().value), GetParam().expected)
      << "value " << GetParam().value;
}

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

INSTANTIATE_TEST_SUITE_P(
    NumberText, ToInt32Table,
    ::testing::Values(ToIntCase{0.0, 0}, ToIntCase{-0.0, 0}, ToIntCase{7.0, 7}, ToIntCase{-7.0, -7},
                      ToIntCase{3.9, 3}, ToIntCase{-3.9, -3}, ToIntCase{0.9999, 0},
                      ToIntCase{-0.9999, 0}, ToIntCase{kNaN, 0}, ToIntCase{kInf, kMax},
                      ToIntCase{-kInf, kMin}, ToIntCase{2147483647.0, kMax},
                      ToIntCase{2147483646.7, 2147483646}, ToIntCase{2147483648.0, kMax},
                      ToIntCase{1e300, kMax}, ToIntCase{-2147483648.0, kMin},
                      ToIntCase{-2147483647.9, -2147483647}, ToIntCase{-2147483649.0, kMin},
                      ToIntCase{-1e300, kMin}));

// A comma-decimal locale must change nothing: fields read and write the same everywhere.
TEST(NumberText, IgnoresTheLocale) {
  struct Restore {
    std::string saved;
    ~Restore() { std::setlocale(LC_ALL, saved.c_str()); }
  } restore{std::setlocale(LC_ALL, nullptr)};
  const char* chosen = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8",
                           "nl_NL.UTF-8", "ru_RU.UTF-8"}) {
    if (std::setlocale(LC_ALL, name) != nullptr) {
      chosen = name;
      break;
    }
  }
  if (chosen == nullptr) GTEST_SKIP() << "no comma-decimal locale installed";
  ASSERT_EQ(std::localeconv()->decimal_point[0], ',') << chosen;
  EXPECT_EQ(numbers::val("0.5"), 0.5);
  EXPECT_EQ(numbers::val("1,5"), 1.0);
  EXPECT_EQ(numbers::str(0.5), "0.5");
  EXPECT_EQ(numbers::strSingle(0.25f), "0.25");
  EXPECT_EQ(numbers::format(0.0625, "#.000"), "0.063");
  EXPECT_EQ(numbers::format(-12345.5, "-#.0##"), "-12345.5");
}

}  // namespace
