/*
 * Runs a REPOUT through its page cycle (start, print, need, endpage, end) and checks the line
 * count, the page number and the text that reached the printer file. The fixture supplies that
 * file and the helpers that read it back. Each test opens the printer before o.start(), because
 * the heading goes out there, and closes it before it reads the lines. Expected counts build on
 * the 10 lines of the standard heading.
 */
#include "report/output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/destination.h"
#include "output/heading.h"
#include "output/printer.h"
#include "output/reptest.h"
#include "report/headings.h"

namespace {

using Output = RepTest;

// An output whose heading is the standard one (10 lines without subtitle).
REPOUT standard(char dest, bool wide = false, bool contheads = false) {
  REPOUT o(dest, wide, contheads);
  // Prints to the REPOUT it is handed and captures nothing, since a reference to the local o could
  // dangle once o is returned.
  o.heading([](REPOUT& out) {
    if (out.wide())
      REPLHEAD(out, "T I T L E", "");
    else
      REPHEAD(out, "T I T L E", "");
  });
  return o;
}

// The heading gives 10, then print, line, wideline and the plain REPPRT add one each: 10 + 4 = 14.
// The second heading adds its 9 for 23.
TEST_F(Output, CountsEveryLineFromTheHeadingOn) {
  ASSERT_EQ(PRNOPEN(), 0);
  REPOUT o = standard('P');
  o.start();
  EXPECT_EQ(o.page(), 1);
  EXPECT_EQ(o.lines(), 10) << "the heading's lines, counted as they are printed";
  o.print("one");
  FLDDESC f[1] = {{'A', "two", 0, 0}};
  o.line("@", f);
  o.wideline("@", f);
  REPPRT("a line printed the plain way", 'P');
  EXPECT_EQ(o.lines(), 14);
  DOMHEADN(o, "X", "sub", nullptr, -1);  // a heading of 9 lines
  EXPECT_EQ(o.lines(), 23);
}

TEST_F(Output, NeedBreaksThePageOnlyWhereThePageIsBroken) {
  const struct {
    char dest;
    bool contheads;
    int body;   // lines printed after the heading
    int n;      // the block's lines
    bool breaks;
  } cases[] = {
      {'P', false, 40, 6, false},  // 10 + 40 + 6 = 56: fits
      {'P', false, 40, 7, true},   // 57: does not
      {'P', false, 47, 0, true},   // already past the page
      {'C', false, 60, 7, false},
      {'C', true, 40, 7, true},
      {'S', false, 60, 7, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.dest) + " body " + std::to_string(c.body) + " need " +
                 std::to_string(c.n));
    std::remove(prnfile.c_str());
    ASSERT_EQ(PRNOPEN(), 0);
    REPOUT o = standard(c.dest, false, c.contheads);
    o.start();
    for (int i = 0; i < c.body; ++i) o.print("x");
    EXPECT_EQ(o.need(c.n), c.breaks);
    EXPECT_EQ(o.page(), c.breaks ? 2 : 1);
    EXPECT_EQ(o.lines(), c.breaks ? 10 : 10 + c.body);
    ASSERT_EQ(PRNCLOSE(), 0);
    const std::string p = printed();
    EXPECT_EQ(p.find(CONTMSG) != std::string::npos, c.breaks && c.dest == 'P')
        << "the footing is printed on the printer only";
    // Continuous paper with contheads does move to page 2, yet its heading shows no "page 2".
    EXPECT_EQ(p.find("page 2") != std::string::npos, c.breaks && c.dest == 'P');
  }
}

TEST_F(Output, AForcedBreakHasNoHeadingAndKeepsThePageNumber) {
  for (char dest : {'P', 'S'}) {
    SCOPED_TRACE(dest);
    std::remove(prnfile.c_str());
    ASSERT_EQ(PRNOPEN(), 0);
    REPOUT o = standard(dest);
    o.start();
    o.print("x");
    o.endpage();
    EXPECT_EQ(o.lines(), 0);
    EXPECT_EQ(o.page(), 1);
    ASSERT_EQ(PRNCLOSE(), 0);
    const std::vector<std::string> lines = printed_lines();
    if (dest == 'P') {
      // Ten heading lines and the x fill indices 0 to 10; the footing takes the other four, its
      // message at 12 and the form feed at 14.
      ASSERT_EQ(lines.size(), 15u);
      EXPECT_EQ(lines[12], centred(CONTMSG));
      EXPECT_EQ(lines[14], "\f");
    } else {
      EXPECT_TRUE(lines.empty());
    }
  }
}

TEST_F(Output, WideLinesAndWideFootings) {
  ASSERT_EQ(PRNOPEN(), 0);
  REPOUT o = standard('P', true);
  o.start();
  FLDDESC f[2] = {{'A', "left", 0, 0}, {'A', "right", 0, 0}};
  o.wideline(("@" + std::string(124, ' ') + "@").c_str(), f);
  o.line(("@" + std::string(124, ' ') + "@").c_str(), f);
  o.end();
  ASSERT_EQ(PRNCLOSE(), 0);
  const std::vector<std::string> lines = printed_lines();
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], std::string(131, '='));
  EXPECT_EQ(lines[10], padded(padded("left", 125) + "right", 131));
  EXPECT_EQ(lines[11].size(), 79u) << "an 80-column line stops at column 79";
  EXPECT_EQ(lines[13], centred(ENDMSG, 131));
}

}  // namespace
