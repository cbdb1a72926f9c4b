// The rounding of exact values to doubles, at its edges: ties (to the even neighbour), a fraction
// past the kept bits, the subnormals and the top of the range.
#include "calculators/exactround.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using calc::Exact;

constexpr double kLargest = std::numeric_limits<double>::max();

TEST(ExactRound, SumsTiesGoToTheEvenNeighbour) {
  struct Case {
    double x, y, z, want;
  };
  const Case cases[] = {
      {1.0, 0x1p-53, 0.0, 1.0},                      // a tie, 1 is even
      {1.0, 0x1p-53, 0x1p-200, 1.0 + 0x1p-52},       // just past the tie
      {1.0, 0x1p-53, -0x1p-200, 1.0},                // just short of it
      {1.0 + 0x1p-52, 0x1p-53, 0.0, 1.0 + 0x1p-51},  // a tie, the odd one goes up
      {kLargest, 0x1p969, 0.0, kLargest},            // short of the tie at the top
      {kLargest, 0x1p970, 0.0, HUGE_VAL},            // the tie at the top rounds past it
      {0.1, 0.2, -0.3, 2.7755575615628914e-17},      // no partial sum rounded
      {1e300, -1e300, 4.9406564584124654e-324, 4.9406564584124654e-324},
      {0.0, 0.0, 0.0, 0.0},
  };
  for (const Case& c : cases) EXPECT_EQ(calc::exactSum(c.x, c.y, c.z), c.want) << c.x << " " << c.y;
}

TEST(ExactRound, QuotientsIntoTheSubnormals) {
  const Exact one = 1;
  struct Case {
    Exact num, den;
    double want;
  };
  const Case cases[] = {
      {1, 3, 1.0 / 3.0},
      {-1, 3, -1.0 / 3.0},
      {2, -7, -2.0 / 7.0},
      {one, one << 1074, 0x1p-1074},  // the least subnormal
      {one, one << 1075, 0.0},        // half of it: a tie, 0 is even
      {3, one << 1076, 0x1p-1074},    // three quarters of it
      {one << 1000, 3, std::ldexp(1.0 / 3.0, 1000)},
      {one << 1024, 1, HUGE_VAL},
      {(one << 1024) - 1, 1, HUGE_VAL},  // past the largest by more than half a unit
      {0, 5, 0.0},
  };
  for (const Case& c : cases) EXPECT_EQ(calc::roundQuotient(c.num, c.den), c.want) << c.want;
}

TEST(ExactRound, WholeNumbersPast2To53) {
  const Exact two53 = Exact(1) << 53;
  EXPECT_EQ(calc::roundToDouble(two53 + 1), 0x1p53);        // a tie, down to even
  EXPECT_EQ(calc::roundToDouble(two53 + 3), 0x1p53 + 4.0);  // a tie, up to even
  EXPECT_EQ(calc::roundToDouble(-(two53 + 3)), -(0x1p53 + 4.0));
  EXPECT_EQ(calc::roundToDouble(Exact(5), -1076), 0x1p-1074);  // 1.25 of the least subnormal
}

}  // namespace
