#include "property/feeterms.h"

#include <gtest/gtest.h>

namespace {

TEST(FeeTerms, PercentageAndFixedFeeOfEveryForm) {
  const struct {
    const char* terms;
    double percent, fixed;
  } cases[] = {
      {"5% + $100", 5, 100},
      {"6%", 6, 0},
      {"$250 flat", 0, 250},
      {"4.5% of gross plus $75", 4.5, 75},
      {"$75 plus 4.5%", 4.5, 75},       // either order
      {"gross 7.25%, $1,250.00", 7.25, 1250},  // thousands separator after '$'
      {"5 % + $ 100", 5, 100},          // blanks before '%' and after '$'
      {"3%, then 4% + $10 + $20", 3, 10},  // only the first of each counts
      {"10%$60", 10, 60},
      {"$75, monthly", 0, 75},          // a comma that ends the number
      {"$1,25", 0, 1},                  // not a thousands group
      {"-5% and $-20", 5, -20},         // the sign is no part of a percentage
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.terms);
    EXPECT_DOUBLE_EQ(GETPERCE(c.terms), c.percent);
    EXPECT_DOUBLE_EQ(GETDOLLA(c.terms), c.fixed);
  }
}

// Terms that do not parse give 0 and 0; a mark at the very start or end of
// the text reads nothing outside it.
TEST(FeeTerms, TermsThatDoNotParseGiveZero) {
  for (const char* terms : {"see contract", "%", "$", "% of gross", "five % plus $ten", "..%",
                            "%5 $", "   %"}) {
    SCOPED_TRACE(terms);
    EXPECT_DOUBLE_EQ(GETPERCE(terms), 0);
    EXPECT_DOUBLE_EQ(GETDOLLA(terms), 0);
  }
  EXPECT_DOUBLE_EQ(GETPERCE(nullptr), 0);
  EXPECT_DOUBLE_EQ(GETDOLLA(nullptr), 0);
}

}  // namespace
