// Exact arithmetic on the values of doubles, and its correct rounding back to a double: for the
// figures a user reads to their last digit, where the double formula would round a product or a
// ratio first and then cancel or leave the range. A source file of the program includes
// calculators/withoutstreams.h before it.
#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <vector>

namespace calc {

// Whole numbers of any size, exactly.
using Exact = boost::multiprecision::cpp_int;

// A finite double as it is: whole * 2^exponent.
struct Dyadic {
  Exact whole;
  int exponent = 0;
};
Dyadic dyadicValue(double x);
// x y without rounding.
Dyadic dyadicProduct(double x, double y);
// The terms over their least exponent: whole numbers that keep their ratios and their sum; that
// exponent in `exponent`.
std::vector<Exact> overCommonExponent(const std::vector<Dyadic>& terms, int* exponent);

// C(n, k) for whole 0 <= k <= n; or, where it reaches `limit`, the first step of its product at
// or past it (the coefficient itself is past it too). Each step leaves a whole coefficient, so
// the product goes on from the shorter side and stops within a few hundred steps of `limit` =
// 2^1024 however large n and k are.
Exact chooseUpTo(const Exact& n, const Exact& k, const Exact& limit);

// The double nearest x (ties to the even one), infinite past the largest.
double roundToDouble(const Exact& x);
// The double nearest x 2^exponent, subnormals and 0 included.
double roundToDouble(const Exact& x, int exponent);
// The double nearest num / den, for den not 0.
double roundQuotient(const Exact& num, const Exact& den);
// The double nearest x + y + z.
double exactSum(double x, double y, double z);

}  // namespace calc
