#include "console/shadow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/ansitest.h"
#include "console/screen.h"

namespace {

void feed(const std::string& bytes) {
  for (char c : bytes) SHFEED(static_cast<unsigned char>(c));
}

// The row's bytes, trailing blanks cut.
std::string row(int r) {
  std::string s;
  for (int c = 0; c < SHCOLS; ++c) s.push_back(static_cast<char>(SHGET(c, r).ch));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The row's video as one letter per cell up to the last non-normal one:
// '.' normal, 'b' bright, 'r' reverse, 'B' both.
std::string video(int r) {
  std::string s;
  for (int c = 0; c < SHCOLS; ++c) s.push_back(".brB"[SHGET(c, r).video & 3]);
  while (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

class ShadowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SCRANSI();
    SHRESET();
  }
  void TearDown() override {
    SCRRESET();
    SHRESET();
  }
};

// What the terminal shows after the bytes, with the initialiser's settings.
TEST_F(ShadowTest, FollowsTheAnsiSettings) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::pair<int, std::string>> rows;  // row number, its text
    int col, row;
    std::vector<std::pair<int, std::string>> videos = {};
  };
  const std::string ESC = "\x1b";
  const Case cases[] = {
      {"text, CR overwrites", "ab\rc", {{0, "cb"}}, 1, 0},
      {"address is row;column, 1-based", ESC + "[3;5Hxy", {{2, "    xy"}}, 6, 2},
      {"two-digit address", ESC + "[25;80HZ", {{24, std::string(79, ' ') + "Z"}}, 80, 24},
      {"clear blanks all and homes", "abc" + ESC + "[3;1Hdef" + ESC + "[2Jg", {{0, "g"}, {2, ""}}, 1, 0},
      {"clear to end of line", "abcdef" + ESC + "[1;3H" + ESC + "[K", {{0, "ab"}}, 2, 0},
      {"video: reverse, bright, both, back to normal",
       ESC + "[7mR" + ESC + "[0mn" + ESC + "[1mb" + ESC + "[7mB" + ESC + "[0mn",
       {{0, "RnbBn"}}, 5, 0, {{0, "r.bB"}}},
      {"clear leaves the video as it is", ESC + "[7m" + ESC + "[2Jx", {{0, "x"}}, 1, 0, {{0, "r"}}},
      {"other escape sequences draw nothing", ESC + "[=3h" + ESC + "[37;44m" + ESC + "(B" + ESC + "7x",
       {{0, "x"}}, 1, 0},
      {"bell draws nothing", "a\x07" "b", {{0, "ab"}}, 2, 0},
      {"bytes from 128 are cells", "\xc4\xb3\x80", {{0, "\xc4\xb3\x80"}}, 3, 0},
      {"column 80 wraps at the next byte", std::string(80, 'a') + "b", {{0, std::string(80, 'a')}, {1, "b"}}, 1, 1},
      {"line feed at the bottom moves the rows up", "top" + ESC + "[25;1Hz\r\n", {{0, ""}, {23, "z"}, {24, ""}}, 0, 24},
      {"backspace and tab", "abc\b\bX\tY", {{0, "aXc     Y"}}, 9, 0},
      {"an address off the screen is held at its edge", ESC + "[40;99Hq", {{24, std::string(79, ' ') + "q"}}, 80, 24},
      {"a broken address is taken as the terminal takes it",
       ESC + "[3;x" + "k", {{0, "k"}}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SHRESET();
    feed(c.bytes);
    for (const auto& [r, text] : c.rows) EXPECT_EQ(row(r), text) << "row " << r;
    for (const auto& [r, v] : c.videos) EXPECT_EQ(video(r), v) << "video of row " << r;
    EXPECT_EQ(SHCOL(), c.col);
    EXPECT_EQ(SHROW(), c.row);
  }
}

// Byte-addressed terminals: lead-in, then column and row (scheme 1) or row
// and column (scheme 2) as bytes with their offsets.
TEST_F(ShadowTest, ByteAddressingSchemes) {
  ASSERT_TRUE(SCRSET("leadin", "\x1b=", 0));
  OFFCOL = OFFROW = 32;
  for (int scheme : {1, 2}) {
    SCOPED_TRACE(scheme);
    TER_TYP = static_cast<int16_t>(scheme);
    SHRESET();
    // Column 5, row 2: bytes 37 and 34.
    feed(scheme == 1 ? "\x1b=%\"x" : "\x1b=\"%x");
    EXPECT_EQ(row(2), "     x");
    EXPECT_EQ(SHCOL(), 6);
    EXPECT_EQ(SHROW(), 2);
    // EN_PSCR's own bytes land where they say.
    char buf[CURADDRMAX];
    const int n = CURADDR(buf, 70, 20);
    feed(std::string(buf, static_cast<size_t>(n)) + "y");
    EXPECT_EQ(SHGET(70, 20).ch, 'y');
  }
}

// Settings that begin with a printable byte or with no escape: such a byte
// starts a sequence like an escape does, and stands for itself when what
// follows makes no sequence of it.
TEST_F(ShadowTest, SequencesThatBeginWithoutAnEscape) {
  ASSERT_TRUE(SCRSET("clear", "~C", 0));
  ASSERT_TRUE(SCRSET("cel", "~K", 0));
  ASSERT_TRUE(SCRSET("brite", "#", 0));
  ASSERT_TRUE(SCRSET("leadin", "=", 0));
  TER_TYP = 1;
  OFFCOL = OFFROW = 32;
  SHRESET();
  // Cleared after "ab"; "~x" is no sequence; '#' brightens "y"; then "z" at
  // column 5 of row 2, row 2 erased from column 0, and "w".
  feed("ab~Cc~x#y=%\"z= \"~Kw");
  EXPECT_EQ(row(0), "c~xy");
  EXPECT_EQ(video(0), "...b");
  EXPECT_EQ(row(2), "w");
  EXPECT_EQ(SHCOL(), 1);
  EXPECT_EQ(SHROW(), 2);
}

// Draws a screen that uses every kind of cell.
void draw_sample() {
  std::string s;
  auto at = [&](int c, int r) {
    char buf[CURADDRMAX];
    s.append(buf, static_cast<size_t>(CURADDR(buf, c, r)));
  };
  s += CLR;
  at(0, 0);
  s += "Thursday Jun 30 1988";
  at(35, 0);
  s += std::string(REVRSE) + " REPORTS " + NORMAL;
  at(0, 1);
  s += std::string(79, '\xc4');
  at(10, 5);
  s += std::string(BRITE) + "bright" + REVRSE + "both" + NORMAL + " plain";
  at(0, 24);
  s += std::string(79, '-') + "+";
  at(44, 21);
  s += REVRSE;
  for (char c : s) SHFEED(static_cast<unsigned char>(c));
}

struct Snapshot {
  std::vector<SHCELL> cells;
  int col, row;
  uint8_t video;
};

Snapshot snap() {
  Snapshot s{{}, SHCOL(), SHROW(), SHVIDEO()};
  for (int r = 0; r < SHROWS; ++r)
    for (int c = 0; c < SHCOLS; ++c) s.cells.push_back(SHGET(c, r));
  return s;
}

void expect_same(const Snapshot& a, const Snapshot& b) {
  for (size_t i = 0; i < a.cells.size(); ++i) {
    EXPECT_EQ(a.cells[i].ch, b.cells[i].ch) << "cell " << i % SHCOLS << "," << i / SHCOLS;
    EXPECT_EQ(a.cells[i].video, b.cells[i].video) << "video " << i % SHCOLS << "," << i / SHCOLS;
  }
  EXPECT_EQ(a.col, b.col);
  EXPECT_EQ(a.row, b.row);
  EXPECT_EQ(a.video, b.video);
}

// What SHPAINT sends draws the same screen again over a garbled one, with
// every addressing scheme, and without a clear sequence too.
TEST_F(ShadowTest, PaintDrawsTheSameScreenAgain) {
  struct Case {
    const char* name;
    void (*settings)();
  };
  const Case cases[] = {
      {"ANSI", [] {}},
      {"scheme 1 with offsets", [] {
         SCRSET("leadin", "\x1b=", 0);
         TER_TYP = 1;
         OFFCOL = OFFROW = 32;
       }},
      {"scheme 2", [] { TER_TYP = 2; }},
      {"no clear sequence", [] { SCRSET("clear", nullptr, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SCRANSI();
    c.settings();
    SHRESET();
    draw_sample();
    const Snapshot before = snap();
    std::string paint;
    ASSERT_TRUE(SHPAINT(paint));
    // The terminal shows something else meanwhile, in another video.
    SHRESET();
    for (int r = 0; r < SHROWS; ++r) {
      char buf[CURADDRMAX];
      feed(std::string(buf, static_cast<size_t>(CURADDR(buf, 0, r))) + REVRSE + std::string(80, '#'));
    }
    feed(paint);
    expect_same(before, snap());
  }
}

// SHFEED tells which bytes were drawn as cells: those a character-set
// translation may change. Bytes of control sequences never are.
TEST_F(ShadowTest, FeedTellsTheCells) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string drawn;  // per byte: 'c' drawn at once, '.' not
  };
  const Case cases[] = {
      {"text and high bytes", "a\xc4\xff", "ccc"},
      {"line ends and bell", "\r\n\x07", "..."},
      {"an address and a clear", "\x1b[2;3H\x1b[2J", ".........."},
      {"video around a high byte", "\x1b[7m\xb3\x1b[0m", "....c...."},
      {"another escape, then text", "\x1b[=3hz", ".....c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SHRESET();
    std::string got;
    for (char b : c.bytes) got += SHFEED(static_cast<unsigned char>(b)) ? 'c' : '.';
    EXPECT_EQ(got, c.drawn);
  }
  // A byte held as the start of a setting, drawn once it is none: the byte
  // that shows it is none is drawn at once.
  ASSERT_TRUE(SCRSET("bell", "#!", 0));
  SHRESET();
  EXPECT_FALSE(SHFEED('#'));
  EXPECT_TRUE(SHFEED('a'));
  EXPECT_EQ(row(0), "#a");
}

// The cell writer of SHPAINT sees every cell's byte and nothing else.
TEST_F(ShadowTest, PaintWritesCellsThroughTheWriter) {
  draw_sample();
  std::string plain, mapped;
  ASSERT_TRUE(SHPAINT(plain));
  ASSERT_TRUE(SHPAINT(mapped, [](std::string& out, unsigned char ch) {
    if (ch == 0xc4)
      out += "<->";
    else
      out += static_cast<char>(ch);
  }));
  std::string want;
  for (char c : plain) want += c == '\xc4' ? std::string("<->") : std::string(1, c);
  EXPECT_EQ(mapped, want);
  EXPECT_NE(mapped, plain);
}

TEST_F(ShadowTest, NoPaintWithoutCursorAddressing) {
  for (int scheme : {0, 4}) {
    TER_TYP = static_cast<int16_t>(scheme);
    std::string out = "kept";
    EXPECT_FALSE(SHPAINT(out)) << scheme;
    EXPECT_EQ(out, "kept");
  }
  TER_TYP = 3;
  SCRSET("leadin", nullptr, 0);
  std::string out;
  EXPECT_FALSE(SHPAINT(out));
  EXPECT_EQ(out, "");
}

}  // namespace
