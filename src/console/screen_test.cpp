/*
 * Compares the captured bytes of the screen operations with exact strings and follows the cursor
 * shadow. SetUp restores the ANSI settings before each ScreenTest, so a test may overwrite or
 * empty them freely. ITOASCII needs no terminal and is tested without the fixture.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/ansitest.h"
#include "console/terminal.h"

namespace {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SCRANSI();
    CONCAPTURE(&out);
  }
  void TearDown() override { CONCAPTURE(nullptr); }
  std::string out;
};

struct AddrCase {
  int scheme, offcol, offrow, column, row;
  std::string bytes;  // after the lead-in
};

// With offsets of 32, column 5 becomes 37 (0x25) and row 2 becomes 34 (0x22); schemes 1 and 2
// differ only in their order. Schemes 0 and 7 send the lead-in alone.
TEST_F(ScreenTest, CursorAddressBytesPerScheme) {
  const AddrCase cases[] = {
      {3, 0, 0, 0, 23, "24;1H"},
      {3, 0, 0, 79, 24, "25;80H"},
      {3, 0, 0, 8, 0, "1;9H"},
      {3, 0, 0, 9, 9, "10;10H"},
      {1, 32, 32, 5, 2, "\x25\x22"},
      {2, 32, 32, 5, 2, "\x22\x25"},
      {1, 0, 0, 0, 0, std::string("\0\0", 2)},
      {0, 32, 32, 5, 2, ""},
      {7, 32, 32, 5, 2, ""},
  };
  for (const auto& c : cases) {
    TER_TYP = static_cast<int16_t>(c.scheme);
    OFFCOL = static_cast<int16_t>(c.offcol);
    OFFROW = static_cast<int16_t>(c.offrow);
    out.clear();
    // A position no case uses, so a shadow left unset would show.
    ZULCURX = ZULCURY = -5;
    EN_PSCR(c.column, c.row);
    EXPECT_EQ(out, "\x1b[" + c.bytes) << "scheme " << c.scheme << " at " << c.column << "," << c.row;
    EXPECT_EQ(ZULCURX, c.column);
    EXPECT_EQ(ZULCURY, c.row);
  }
}

TEST_F(ScreenTest, ShadowMovesWithOutputAndOneColumnSteps) {
  EN_PSCR(10, 4);
  OUTSTR("abc");
  // Three characters written from column 10 leave the shadow at 13.
  EXPECT_EQ(ZULCURX, 13);
  out.clear();
  EN_CRBAK();
  EXPECT_EQ(out, "\x1b[5;13H");
  EXPECT_EQ(ZULCURX, 12);
  out.clear();
  EN_CRFOR();
  EXPECT_EQ(out, "\x1b[5;14H");
  EN_PSCR(0, 23);
  out.clear();
  EN_CRBAK();  // column -1 is addressed as column 0 + 1 - 1
  EXPECT_EQ(out, "\x1b[24;0H");
  EXPECT_EQ(ZULCURX, -1);
}

TEST_F(ScreenTest, OperationsSendTheirSettingUnchanged) {
  // Control bytes and bytes above 127 must pass through unaltered.
  std::strcpy(CEL, "\xff\x01\x80");
  struct { void (*op)(); const char* setting; } cases[] = {
      {EN_HCR, CLR}, {EN_CEL, CEL}, {EN_NOR, NORMAL}, {EN_REV, REVRSE}, {EN_BRT, BRITE}, {BEEP, BELL},
  };
  for (const auto& c : cases) {
    out.clear();
    c.op();
    EXPECT_EQ(out, c.setting);
  }
  // This clears the lead-in and TER_TYP as well, so even EN_PSCR sends nothing.
  SCRRESET();
  out.clear();
  EN_HCR();
  EN_PSCR(3, 3);
  EN_REV();
  EXPECT_EQ(out, "") << "empty settings send nothing";
}

TEST_F(ScreenTest, ColorSwitchesSchemeAndReplacesNormal) {
  COLOR();
  EXPECT_EQ(out, "\x1b[=3h\x1b[37;44m");
  out.clear();
  EN_NOR();
  EXPECT_EQ(out, "\x1b[37;44m");
}

TEST_F(ScreenTest, PositionAddressesThenWrites) {
  POSITION("Hi", 4, 2);
  EXPECT_EQ(out, "\x1b[3;5HHi");
  EXPECT_EQ(ZULCURX, 6);
}

TEST(Itoascii, OneOrTwoDigits) {
  const struct { int n; const char* text; } cases[] = {
      {0, "0"}, {7, "7"}, {9, "9"}, {10, "10"}, {25, "25"}, {99, "99"}, {-1, "0"}, {100, "99"}, {4000, "99"},
  };
  for (const auto& c : cases) {
    // Three bytes are just enough for two digits and the terminator.
    char buf[3] = {'x', 'x', 'x'};
    ITOASCII(c.n, buf);
    EXPECT_STREQ(buf, c.text) << c.n;
  }
}

}  // namespace
