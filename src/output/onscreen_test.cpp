/*
 * Checks the exact bytes, escape sequences included, that money figures and dates send to the
 * console. SCRANSI sets up the screen sequences and CONCAPTURE collects the output in out.
 */
#include "output/onscreen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/ansitest.h"
#include "console/screen.h"
#include "console/terminal.h"

namespace {

class OnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    SCRANSI();
    CONCAPTURE(&out);
  }
  // The capture points at out, so it is ended before the fixture and its string are destroyed.
  void TearDown() override { CONCAPTURE(nullptr); }
  std::string out;
};

TEST_F(OnScreen, MoneyAtAPosition) {
  struct Case { const char* text; int decimals; char attr; const char* want; } cases[] = {
      {"1234.5", 2, 'N', "\x1b[24;24H$1,234.50"},
      {"-1234.5", 2, 'N', "\x1b[24;24H-$1,234.50"},
      {"", 2, 'N', "\x1b[24;24H$0.00"},
      {"1234.5", 2, 'R', "\x1b[24;24H\x1b[7m $1,234.50 \x1b[0m"},
      {"123456789012345678901234567890", 0, 'N',  // 29 columns: the left end is lost
       "\x1b[24;24H9,012,345,678,901,234,567,890"},
  };
  for (const auto& c : cases) {
    out.clear();
    // Positions count from 0 but the escape sequence from 1, so 23, 23 is expected as 24;24.
    POSDOLL(c.text, c.decimals, 23, 23, c.attr);
    EXPECT_EQ(out, c.want) << c.text;
  }
  out.clear();
  POSDOLLA("7", 0, 0, 0);
  EXPECT_EQ(out, "\x1b[1;1H$7");
}

TEST_F(OnScreen, DatesAtTheCursor) {
  PRTDATE("121588");
  EXPECT_EQ(out, "Thursday Dec 15 1988");
  out.clear();
  PRTDATE("");  // an empty date writes nothing
  EXPECT_EQ(out, "");
  DISDATE("010587");
  EXPECT_EQ(out, "\x1b[1;1HMonday Jan 5 1987   ");
  // The 17 characters of the date are padded to 20, which leaves the cursor at column 20.
  EXPECT_EQ(ZULCURX, 20);
}

}  // namespace
