#include "numbers/numbertext.h"

#include <gtest/gtest.h>

TEST(NumberText, ReadsLeadingNumber) {
  EXPECT_EQ(numbers::val(" 2abc"), 2.0);
  EXPECT_EQ(numbers::val("6.67e-11"), 6.67e-11);
}
