/*
 * Checks the exact bytes of the fixed rows and the buffers of the report centring. RowsTest
 * replaces the video and clear settings with readable markers, so an expected string shows where
 * each would be sent. Cursor addresses stay real and count from 1, row before column.
 */
#include "console/messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/ansitest.h"
#include "console/screen.h"
#include "console/terminal.h"

namespace {

TEST(Center, ReportLines) {
  const struct { int size; std::string text; int offset; } cases[] = {
      {80, "", 40},
      {80, "END OF REPORT", 33},
      {80, "ab", 39},
      {80, std::string(79, 'x'), 0},
      {80, std::string(80, 'x'), 0},   // its last character gives way to the terminator
      {80, std::string(81, 'x'), 0},   // too long: blanks only
      {132, "END OF REPORT", 59},
      {132, std::string(133, 'x'), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.size());
    char dest[140];
    // The filler makes a write past the line visible in the check of dest[c.size].
    std::memset(dest, '#', sizeof dest);
    int off = c.size == 80 ? CENTER(dest, c.text.c_str()) : LCENTER(dest, c.text.c_str());
    EXPECT_EQ(off, c.offset);
    std::string want(static_cast<size_t>(c.size - 1), ' ');
    // A text longer than the line leaves want all blanks.
    if (static_cast<int>(c.text.size()) <= c.size)
      want.replace(static_cast<size_t>(c.offset), std::min(c.text.size(), want.size() - c.offset), c.text, 0,
                   std::min(c.text.size(), want.size() - c.offset));
    // want is size - 1 long, so this also proves that the terminator stands in the last byte.
    EXPECT_EQ(std::string(dest), want);
    EXPECT_EQ(dest[c.size], '#') << "nothing written past the line";
  }
}

class RowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the markers are copied in, so that they have the last word over these settings.
    SCRANSI();
    // Markers in place of the sequences the rows send, to read them by.
    std::strcpy(CEL, "<K>");
    std::strcpy(REVRSE, "<R>");
    std::strcpy(NORMAL, "<N>");
    CONCAPTURE(&out);
  }
  void TearDown() override {
    CONCAPTURE(nullptr);
  }
  std::string out;
};

TEST_F(RowsTest, TitleCentring) {
  const struct { const char* title; std::string bytes; } cases[] = {
      {"REPORTS", std::string(10, ' ') + "<R> REPORTS <N>" + std::string(12, ' ')},
      {"SET CURRENT GROUP", std::string(5, ' ') + "<R> SET CURRENT GROUP <N>" + std::string(7, ' ')},
      {"", std::string(14, ' ') + "<R>  <N>" + std::string(16, ' ')},
      {"A TITLE LONGER THAN THIRTY COLUMNS", "<R> A TITLE LONGER THAN THIRTY COLUMNS <N>"},
  };
  for (const auto& c : cases) {
    out.clear();
    DSPTITLE(c.title);
    // Column 25 of row 0 is sent as 1;26. The 34-character title gives p = -2, so no blanks
    // surround it.
    EXPECT_EQ(out, "\x1b[1;26H" + c.bytes) << c.title;
  }
}

TEST_F(RowsTest, HeaderRule) {
  DSPRULE();
  EXPECT_EQ(out, "\x1b[2;1H" + std::string(79, '\xc4') + "\r\n");
}

TEST_F(RowsTest, RightEndedTextAndMessages) {
  DISCOMP("Residential");
  // Clearing starts at column 60, sent as 61; the 11 characters start at 79 - 11 = 68, sent as 69.
  EXPECT_EQ(out, "\x1b[1;61H<K>\x1b[1;69HResidential");
  out.clear();
  DSPREVMS("Press ? for List of Groups");
  EXPECT_EQ(out, "\x1b[24;1H<K><R> Press ? for List of Groups <N>");
  out.clear();
  DSPPLWT();
  EXPECT_EQ(out, "\x1b[22;1H<K>\x1b[24;1H<K>Please wait...");
  out.clear();
  CLRSCREE();
  EXPECT_EQ(out, "\x1b[3;32H          ");
  out.clear();
  CLEARFLD(1, 2);
  EXPECT_EQ(out, "\x1b[4;1H<K>\x1b[5;1H<K>");
}

}  // namespace
