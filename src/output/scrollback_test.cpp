#include "output/scrollback.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/ansitest.h"
#include "console/shadow.h"
#include "console/terminal.h"

namespace {

const char* const Q = "Enter <S>creen, <P>rinter, <C>ontinuous, or <Return> to end: ";

// The view drawn on the ANSI settings into the screen shadow; the bytes
// written are collected.
class Back : public ::testing::Test {
 protected:
  void SetUp() override {
    SCRANSI();
    SHRESET();
    CONCAPTURE(&out);
    BACKDROP();
  }
  void TearDown() override {
    BACKDROP();
    CONCAPTURE(nullptr);
    SCRRESET();
  }
  static std::string row(int r) {
    std::string s;
    for (int c = 0; c < SHCOLS; ++c) s += static_cast<char>(SHGET(c, r).ch);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  std::string out;
};

std::string numbered(int i) { return "line " + std::to_string(i); }

// A line of 131 columns whose left and right parts say which line they are.
std::string wide(int i) {
  std::string s = "left " + std::to_string(i);
  s.resize(52, '.');
  s += "right " + std::to_string(i);
  s.resize(131, '-');
  return s;
}

// 100 lines of a narrow report: each sequence of keys from the question
// that follows the run, the line on the view's first row and the message.
TEST_F(Back, KeysMoveTheViewOverTheLines) {
  const struct {
    std::vector<int> keys;
    int first;  // line number on row 0
    const char* where;
  } cases[] = {
      {{KEYUP}, 79, "lines 79-99 of 100"},        // from the end as the run left it
      {{KEYDOWN}, 80, "lines 80-100 of 100"},     // at the end already
      {{KEYEND}, 80, "lines 80-100 of 100"},
      {{KEYHOME}, 1, "lines 1-21 of 100"},
      {{KEYHOME, KEYUP}, 1, "lines 1-21 of 100"},
      {{KEYHOME, KEYDOWN, KEYDOWN}, 3, "lines 3-23 of 100"},
      {{KEYHOME, KEYPGDN}, 22, "lines 22-42 of 100"},
      {{KEYPGUP, KEYPGUP}, 38, "lines 38-58 of 100"},
      {{KEYPGUP, KEYPGUP, KEYPGUP, KEYPGUP}, 1, "lines 1-21 of 100"},
      {{KEYHOME, KEYPGDN, KEYPGDN, KEYPGDN, KEYPGDN, KEYPGDN}, 80, "lines 80-100 of 100"},
      {{KEYHOME, KEYEND, KEYUP}, 79, "lines 79-99 of 100"},
      {{KEYRIGHT}, 80, "lines 80-100 of 100"},    // nothing wider than the view
  };
  for (const auto& c : cases) {
    BACKDROP();
    for (int i = 1; i <= 100; ++i) BACKLINE(numbered(i).c_str());
    SHRESET();
    for (int k : c.keys) EXPECT_TRUE(BACKKEY(k, Q));
    const std::string what = "keys " + ::testing::PrintToString(c.keys);
    for (int r = 0; r < BACKROWS; ++r) EXPECT_EQ(row(r), numbered(c.first + r)) << what << ", row " << r;
    EXPECT_EQ(row(21), std::string(Q).substr(0, std::strlen(Q) - 1)) << what;
    EXPECT_EQ(row(22), "") << what;
    EXPECT_EQ(row(23), c.where) << what;
    EXPECT_EQ(row(24), "") << what;
    EXPECT_EQ(SHCOL(), static_cast<int>(std::strlen(Q))) << what;  // after the question
    EXPECT_EQ(SHROW(), 21) << what;
  }
}

// A 132-column report: the view shows 79 columns without wrapping, Right
// the last 79, Left back to the first; fewer lines than rows leave the
// rest of the view blank.
TEST_F(Back, WideLinesAcrossTheColumns) {
  for (int i = 1; i <= 10; ++i) BACKLINE(wide(i).c_str());
  ASSERT_TRUE(BACKKEY(KEYRIGHT, Q));
  for (int r = 0; r < 10; ++r) EXPECT_EQ(row(r), wide(r + 1).substr(52, 79)) << "row " << r;
  for (int r = 10; r < BACKROWS; ++r) EXPECT_EQ(row(r), "") << "row " << r;
  EXPECT_EQ(row(23), "lines 1-10 of 10, columns 53-131 of 131");
  ASSERT_TRUE(BACKKEY(KEYLEFT, Q));
  for (int r = 0; r < 10; ++r) EXPECT_EQ(row(r), wide(r + 1).substr(0, 79)) << "row " << r;
  EXPECT_EQ(row(23), "lines 1-10 of 10, columns 1-79 of 131");
}

// A key that would move past an end is taken and draws nothing; keys that
// are not the view's, and any key without lines, are not taken.
TEST_F(Back, KeysThatDoNothing) {
  EXPECT_FALSE(BACKKEY(KEYUP, Q));
  EXPECT_EQ(out, "");
  for (int i = 1; i <= 30; ++i) BACKLINE(numbered(i).c_str());
  EXPECT_FALSE(BACKKEY(KEYF1, Q));
  EXPECT_FALSE(BACKKEY(KEYDEL, Q));
  EXPECT_EQ(out, "");
  ASSERT_TRUE(BACKKEY(KEYHOME, Q));
  out.clear();
  for (int k : {KEYHOME, KEYUP, KEYPGUP, KEYLEFT, KEYRIGHT}) EXPECT_TRUE(BACKKEY(k, Q)) << k;
  EXPECT_EQ(out, "");
  BACKDROP();
  EXPECT_FALSE(BACKKEY(KEYHOME, Q));
  EXPECT_EQ(BACKCOUNT(), 0);
}

// Past the bound the first lines go; the rest keep their numbers in the run.
TEST_F(Back, ALongerRunKeepsItsLastLines) {
  for (long i = 1; i <= BACKMAX + 5; ++i) BACKLINE(numbered(static_cast<int>(i)).c_str());
  EXPECT_EQ(BACKCOUNT(), BACKMAX);
  EXPECT_STREQ(BACKAT(0), "line 6");
  ASSERT_TRUE(BACKKEY(KEYHOME, Q));
  EXPECT_EQ(row(0), "line 6");
  EXPECT_EQ(row(23), "lines 6-26 of " + std::to_string(BACKMAX + 5));
}

// Control bytes in a line are shown as blanks, so each line keeps its row.
TEST_F(Back, ControlBytesShowAsBlanks) {
  BACKLINE("a\rb\nc\x1b[2Jd\x7f" "e\xc4");
  ASSERT_TRUE(BACKKEY(KEYHOME, Q));
  EXPECT_EQ(row(0), "a b c [2Jd e\xc4");
  EXPECT_EQ(row(1), "");
}

}  // namespace
