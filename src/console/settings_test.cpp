/*
 * Saves settings entries to a temporary file, lets SETSCREE load them, and compares the terminal
 * variables and the bytes that screen calls then send. Tests that need a file go through make,
 * which writes it, closes it and reopens it in f for SETSCREE. The variables outlive a test, so
 * the fixture resets them before and after, and the console's output collects in out while the
 * capture is on.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/screen.h"
#include "console/terminal.h"
#include "engine/cfile.h"
#include "support/tempdir.h"

namespace {

struct Entry {
  int type;
  std::string key;
  int32_t number;
  std::string data;  // with its terminator where the settings file has one
};

// A settings file in a fresh temporary directory, opened into `f`.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SCRRESET();
    CONCAPTURE(&out);
  }
  void TearDown() override {
    CONCAPTURE(nullptr);
    // A test that never called make still has a zeroed f, so there is nothing to close.
    if (f.status == 'O') CCLOSE(&f);
    SCRRESET();
  }
  void make(const std::vector<Entry>& entries) {
    CFILE w{};
    ASSERT_EQ(CCREATE(&w, path.c_str()), COK);
    for (const auto& e : entries)
      ASSERT_EQ(CSAVE(&w, e.type, e.key.c_str(), e.number, e.data.data(), static_cast<int>(e.data.size())), COK)
          << e.key;
    ASSERT_EQ(CCLOSE(&w), COK);
    ASSERT_EQ(COPEN(&f, path.c_str()), COK);
  }
  // std::string(s) stops before the zero, so it is added back to be counted in the size CSAVE is
  // given.
  static std::string z(const char* s) { return std::string(s) + '\0'; }

  zt::TempDir tmp{"settings"};
  // Members are built in this order: dir and path call tmp, so it has to stay above them.
  std::string dir = tmp.path(), path = tmp.file("system.fle"), out;
  CFILE f{};
};

TEST_F(SettingsTest, LoadsTheInitialisersAnsiSettings) {
  make({{1, "MASTER", 0, ""},
        {2, "clear", 0, z("\x1b[2J")},   {2, "cel", 0, z("\x1b[K")},     {2, "leadin", 0, z("\x1b[")},
        {2, "bell", 0, z("\x07")},       {2, "normal", 0, z("\x1b[0m")}, {2, "brite", 0, z("\x1b[1m")},
        {2, "reverse", 0, z("\x1b[7m")}, {2, "curfor", 0, z("\x1b[1C")}, {2, "curbak", 0, z("\x1b[1D")},
        {2, "cursave", 0, z("\x1b[s")},  {2, "restore", 0, z("\x1b[u")}, {2, "tertype", 3, ""},
        {2, "curint", 59, ""},           {2, "curend", 72, ""},          {2, "offcol", 0, ""},
        {2, "offrow", 0, ""}});
  SETSCREE(&f);
  const struct { const char* var; const char* want; } texts[] = {
      {CLR, "\x1b[2J"},    {CEL, "\x1b[K"},     {CUR_LDN, "\x1b["},  {BELL, "\x07"},
      {NORMAL, "\x1b[0m"}, {BRITE, "\x1b[1m"},  {REVRSE, "\x1b[7m"}, {CFOR, "\x1b[1C"},
      {CBAK, "\x1b[1D"},   {SAVE, "\x1b[s"},    {RESTORE, "\x1b[u"},
  };
  for (const auto& t : texts) EXPECT_STREQ(t.var, t.want);
  EXPECT_EQ(TER_TYP, 3);
  EXPECT_EQ(CUR_INT, 59);
  EXPECT_EQ(CUR_END, 72);
  EXPECT_EQ(out, "") << "loading sends nothing without a colour screen";
  // Row 23 and column 0 go out as 24 and 1, with CUR_INT 59 sent as ';' and CUR_END 72 as 'H'.
  EN_PSCR(0, 23);
  EXPECT_EQ(out, "\x1b[24;1H");
}

// The 12 characters of clear are cut to 9, 0x10002 & 0xffff leaves 2, and 0xffff read as a signed
// 16-bit number is -1.
TEST_F(SettingsTest, LongSequenceCutMissingNamesKeptEmptyNumbersLow16Bits) {
  make({{2, "clear", 0, z("0123456789AB")},
        {2, "ceb", 0, z("wrong")},        // neighbours of the missing "cel"
        {2, "cem", 0, z("wrong")},
        {2, "leadin", 0, "\x1b["},        // stored without a terminator
        {2, "bell", 7, z("\x07")},        // a number beside the data: still this entry
        {2, "tertype", 0x10002, ""},
        {2, "offcol", 0x1ffff, ""},     // low 16 bits 0xffff
        {2, "offrox", 5, ""}});            // "offrow" itself is missing
  SETSCREE(&f);
  EXPECT_STREQ(CLR, "012345678");
  EXPECT_STREQ(CEL, "");
  EXPECT_STREQ(CUR_LDN, "\x1b[");
  EXPECT_STREQ(BELL, "\x07");
  EXPECT_EQ(TER_TYP, 2);
  EXPECT_EQ(OFFCOL, -1);
  EXPECT_EQ(OFFROW, 0);
  EXPECT_EQ(CUR_INT, 0);
}

TEST_F(SettingsTest, ColourScreenType) {
  const struct { const char* data; bool colour; } cases[] = {
      {"COLOR", true}, {"MONO", false}, {"COLORS", false}, {"color", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    // The cases share one path and one f, so the previous file is closed and removed and the
    // settings are reset before make runs again.
    if (f.status == 'O') CCLOSE(&f);
    unlink(path.c_str());
    SCRRESET();
    make({{2, "normal", 0, z("\x1b[0m")}, {3, "SCRTYPE", 0, z(c.data)}});
    out.clear();
    SETSCREE(&f);
    EXPECT_EQ(out, c.colour ? "\x1b[=3h\x1b[37;44m" : "");
    out.clear();
    EN_NOR();
    EXPECT_EQ(out, c.colour ? "\x1b[37;44m" : "\x1b[0m");
  }
}

TEST_F(SettingsTest, NoSettingsFileLeavesEverythingEmpty) {
  CFILE none{};
  EXPECT_NE(COPEN(&none, (dir + "/missing.fle").c_str()), COK);
  // Nothing was opened, so no lookup hits and the variables stay as SCRRESET left them.
  SETSCREE(&none);
  EXPECT_STREQ(CLR, "");
  EXPECT_EQ(TER_TYP, 0);
  out.clear();
  EN_PSCR(5, 5);
  OUTSTR("x");
  EXPECT_EQ(out, "x") << "plain text without cursor movement";
}

}  // namespace
