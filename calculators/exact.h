// Exact arithmetic on the values of doubles, rounded once back to a double: for the figures a
// user reads to their last digit, where the double formula would round a sum, a product or a
// ratio first and then cancel or leave the range. The exact sum of any doubles and of products
// of two or three of them, over the whole double range (subnormals included); whole counts; and
// the double nearest a quotient or a square root of such exact values. A source file of the
// program includes calculators/withoutstreams.h before it.
#pragma once

#include <array>
#include <cstdint>

#include <boost/multiprecision/cpp_int.hpp>

namespace calc {

// Whole numbers of any size, exactly.
using ExactInt = boost::multiprecision::cpp_int;

// The exact sum of its terms, held as a whole number of units of 2^-3222 (the smallest part of
// a product of three doubles), positive and negative terms apart so that adding one is a
// carry through a few words whatever the signs. Non-finite terms are the caller's to keep out.
class ExactSum {
 public:
  void add(double x);
  void addProduct(double a, double b);
  void addProduct(double a, double b, double c);

  // The sum times 2^scale, a whole number when every term is a multiple of 2^-scale: 1074 for
  // doubles, 2148 for products of two, 3222 for products of three.
  ExactInt scaled(int scale) const;
  // The sum rounded once, to the nearest double (ties to even); ±inf past the largest double.
  double nearest() const;

 private:
  static constexpr int kWords = 101;
  static constexpr int kLowest = -3222;  // the exponent of the lowest bit
  using Words = std::array<std::uint64_t, kWords>;

  // Adds `count` words of `value` (lowest first) times 2^exponent.
  void addWords(const std::uint64_t* value, int count, int exponent, bool negative);

  Words positive_{};
  Words negative_{};
};

// The double nearest numerator / denominator · 2^exponent (denominator above 0), ties to even;
// ±inf past the largest double, 0 below half the smallest one.
double nearestDouble(const ExactInt& numerator, const ExactInt& denominator, int exponent);
// The same for whole · 2^exponent, without a division.
double nearestDouble(const ExactInt& whole, int exponent = 0);
// The double nearest x + y + z, for finite x, y and z.
double exactSum(double x, double y, double z);
// The double nearest the square root of the same quotient; not-a-number below zero.
double nearestSquareRoot(const ExactInt& numerator, const ExactInt& denominator, int exponent);
// A finite double times 2^scale, a whole number when x is a multiple of 2^-scale (every double
// is one of 2^-1074).
ExactInt scaledInt(double x, int scale);

// C(n, k) for whole 0 <= k <= n; or, where it reaches `limit`, the first step of its product at
// or past it (the coefficient itself is past it too). Each step leaves a whole coefficient, so
// the product goes on from the shorter side and stops within a few hundred steps of `limit` =
// 2^1024 however large n and k are.
ExactInt chooseUpTo(const ExactInt& n, const ExactInt& k, const ExactInt& limit);

}  // namespace calc
