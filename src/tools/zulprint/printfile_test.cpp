#include "tools/zulprint/printfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Pages = std::vector<std::vector<std::string>>;

Pages pages(const PRNREAD& r) {
  Pages p;
  for (const PRNPAGE& page : r.pages) p.push_back(page.lines);
  return p;
}

TEST(PrinterFile, CutsPagesAtFormFeeds) {
  struct Case {
    const char* what;
    std::string bytes;
    Pages want;
  } cases[] = {
      {"one report of two pages", "a\r\nb\r\n\f\r\nc\r\n\f\r\n", {{"a", "b"}, {"c"}}},
      {"two reports one after another", "a\r\n\f\r\nb\r\n\f\r\n", {{"a"}, {"b"}}},
      {"empty lines kept", "a\r\n\r\n\r\nb\r\n\f\r\n", {{"a", "", "", "b"}}},
      {"no form feed at the end", "a\r\nb", {{"a", "b"}}},
      {"bare line feeds", "a\nb\n\f\nc\n", {{"a", "b"}, {"c"}}},
      {"a blank sheet between two form feeds", "a\r\n\f\r\n\f\r\nb\r\n", {{"a"}, {}, {"b"}}},
      {"text before the form feed on its line", "a\r\nb\f\r\nc\r\n", {{"a", "b"}, {"c"}}},
      {"tabs to the next eighth column", "a\tb\r\n", {{"a       b"}}},
      {"a bare carriage return draws nothing", "ab\rc\r\n", {{"abc"}}},
      {"PC bytes kept as they are", "\xC4\xC4\xB3\x82\r\n", {{"\xC4\xC4\xB3\x82"}}},
  };
  for (const Case& c : cases) {
    const PRNREAD r = PRNPAGES(c.bytes);
    EXPECT_EQ(r.fault, "") << c.what;
    EXPECT_EQ(pages(r), c.want) << c.what;
    EXPECT_TRUE(r.notes.empty()) << c.what;
  }
}

TEST(PrinterFile, WidthOfAPage) {
  const PRNREAD r = PRNPAGES(std::string(80, 'x') + "\r\n\f\r\n" + std::string(81, 'y') + "\r\n");
  ASSERT_EQ(r.pages.size(), 2u);
  EXPECT_EQ(r.pages[0].width(), 80u);
  EXPECT_EQ(r.pages[1].width(), 81u);
}

TEST(PrinterFile, LongLinesWrapAndLongPagesGoOnAndBothAreTold) {
  const PRNREAD r = PRNPAGES(std::string(10000, 'x') + "\r\nend\r\n", 132, 66);
  ASSERT_EQ(r.fault, "");
  // 10 000 characters are 75 full lines of 132 and one of 100; with "end"
  // that is 77 lines: a sheet of 66 and one of 11.
  ASSERT_EQ(r.pages.size(), 2u);
  EXPECT_EQ(r.pages[0].lines.size(), 66u);
  EXPECT_EQ(r.pages[1].lines.size(), 11u);
  for (const std::string& l : r.pages[0].lines) EXPECT_EQ(l.size(), 132u);
  EXPECT_EQ(r.pages[1].lines[9], std::string(100, 'x'));
  EXPECT_EQ(r.pages[1].lines[10], "end");
  ASSERT_EQ(r.notes.size(), 2u);
  EXPECT_EQ(r.notes[0], "page 1, line 1: 10000 characters, wrapped at 132 columns");
  EXPECT_EQ(r.notes[1], "page 1, line 67: page of more than 66 lines, continued on a new page");
}

TEST(PrinterFile, RefusesWhatIsNotAPrinterFile) {
  struct Case {
    std::string bytes;
    const char* fault;
  } cases[] = {
      {"", "empty file, nothing to print"},
      {std::string("ab\0cd", 5), "not a printer file (a zero byte at offset 2)"},
      {std::string(100, '\x01'), "not a printer file (mostly control bytes)"},
      {"\f\r\n", "nothing to print"},
      {"   \r\n\r\n\f\r\n", "nothing to print"},
  };
  for (const Case& c : cases) {
    const PRNREAD r = PRNPAGES(c.bytes);
    EXPECT_EQ(r.fault, c.fault);
    EXPECT_TRUE(r.pages.empty());
  }
  // The odd control byte of a form letter is printed, not refused.
  EXPECT_EQ(PRNPAGES("Dear \x01 Smith,\r\n" + std::string(100, 'x') + "\r\n").fault, "");
}

}  // namespace

namespace {

// The pages and notes of bytes fed to the cutter in pieces of `piece`.
PRNREAD fed(const std::string& bytes, size_t piece) {
  PRNREAD r;
  PRNCUT cut([&](const PRNPAGE& p) { r.pages.push_back(p); });
  bool ok = true;
  for (size_t i = 0; ok && i < bytes.size(); i += piece) ok = cut.feed(std::string_view(bytes).substr(i, piece));
  ok = ok && cut.finish();
  r.fault = cut.fault();
  r.notes = cut.take_notes();
  return r;
}

}  // namespace

// Fed in pieces of any size, a file gives the pages and notes it gives
// whole: a CR LF or a form feed's line end split between two pieces, a line
// longer than is kept in memory (handed out in wrapped pieces as it comes).
TEST(PrinterFile, FedInPiecesGivesThePagesOfTheWholeFile) {
  std::string report;
  for (int i = 0; i < 200; ++i) report += "line " + std::to_string(i) + (i % 70 == 69 ? "\r\n\f\r\n" : "\r\n");
  const std::string huge = "x\t" + std::string(200000, 'y') + "\r\nend\r\n\f\r\n";
  for (const std::string& bytes : {report, huge, std::string("a\r\n\f\r\nb\f\nc")}) {
    const PRNREAD whole = PRNPAGES(bytes);
    ASSERT_EQ(whole.fault, "");
    for (size_t piece : {size_t{1}, size_t{3}, size_t{4096}, size_t{70000}}) {
      const PRNREAD r = fed(bytes, piece);
      EXPECT_EQ(r.fault, "") << piece;
      EXPECT_EQ(pages(r), pages(whole)) << piece;
      EXPECT_EQ(r.notes, whole.notes) << piece;
    }
  }
  // The huge line: its note comes first, with its whole length.
  const PRNREAD h = PRNPAGES(huge);
  ASSERT_GE(h.notes.size(), 2u);
  EXPECT_EQ(h.notes[0], "page 1, line 1: 200008 characters, wrapped at 132 columns");
  EXPECT_EQ(h.pages[0].lines[0], "x       " + std::string(124, 'y'));
}

// Nothing is handed out before the first bytes show a printer file; a zero
// byte later on is a fault where it lies.
TEST(PrinterFile, FirstBytesDecideBeforeAnyPage) {
  std::string text;
  while (text.size() < PRNHEAD - 10) text += "abc\r\n\f\r\n";
  text.resize(PRNHEAD - 10);
  int pages = 0;
  PRNCUT cut([&](const PRNPAGE&) { ++pages; });
  ASSERT_TRUE(cut.feed(text));
  EXPECT_EQ(pages, 0);
  EXPECT_FALSE(cut.feed(std::string("abcdef") + std::string(20, '\0')));
  EXPECT_EQ(cut.fault(), "not a printer file (a zero byte at offset " + std::to_string(PRNHEAD - 4) + ")");
  EXPECT_EQ(pages, 0);
}
