/*
 * Compares whole headings and footings, line by line, with what the screen or the printer file
 * received. The fixture stores one property and makes it current, since the heading routines take
 * it from PROPERTY and not from an argument. Printer and continuous output must go through PRNOPEN
 * first and be closed before it is read, which lines() does.
 */
#include "output/heading.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "output/destination.h"
#include "output/printer.h"
#include "output/reptest.h"

namespace {

class Heading : public RepTest {
 protected:
  void SetUp() override {
    RepTest::SetUp();
    add_property("P1", "Sunset Apartments", "12 Main St", "Springfield, IL", "62701");
    std::strcpy(PROPERTY, "P1");
  }
  // What the destination received.
  std::vector<std::string> lines(char dest) {
    if (dest == 'S') return screen_lines();
    // The sink buffers its bytes; closing writes them out, so the file is complete before it is
    // read.
    EXPECT_EQ(PRNCLOSE(), 0);
    return printed_lines();
  }
};

std::string rule(char c, int cols) { return std::string(static_cast<std::size_t>(cols), c); }

TEST_F(Heading, PrinterAndOtherDestinations) {
  const std::string title = "V E N D O R   L E D G E R   C A R D";
  // The date takes 8 columns, so 61 blanks put "page" at column 69 and the number at 74; 113
  // blanks put them at 121 and 126.
  const struct {
    char dest;
    bool wide;
    const char* subtitle;
    int page;
    std::string dateline;
  } cases[] = {
      {'P', false, "", 1, padded("01/05/88" + std::string(61, ' ') + "page 1")},
      {'P', false, "  Sub", 12, padded("01/05/88" + std::string(61, ' ') + "page 12")},
      {'S', false, "", 3, padded("01/05/88")},
      {'C', false, "  Sub", 2, padded("01/05/88")},
      {'P', true, "  Sub", 7, padded("01/05/88" + std::string(113, ' ') + "page 7", 131)},
      {'C', true, "", 1, padded("01/05/88")},  // the date line is the 80-column one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.dest) + (c.wide ? " wide " : " ") + c.subtitle);
    out.clear();
    // The sink appends, so a file left by the case before would put its lines in front of this
    // one's.
    std::remove(prnfile.c_str());
    if (c.dest != 'S') {
      ASSERT_EQ(PRNOPEN(), 0);
    }
    if (c.wide)
      REPLHEAD(title.c_str(), c.subtitle, c.page, c.dest);
    else
      REPHEAD(title.c_str(), c.subtitle, c.page, c.dest);
    int cols = c.wide ? 131 : 79;
    std::vector<std::string> want = {
        rule('=', cols), c.dateline, "", centred(title, cols), "",
        centred("Sunset Apartments", cols), centred("12 Main St", cols),
        centred("Springfield, IL 62701", cols), ""};
    if (c.subtitle[0] != '\0') want.push_back(c.subtitle);
    want.push_back(rule('=', cols));
    EXPECT_EQ(lines(c.dest), want);
  }
}

TEST_F(Heading, TitleTooLongIsBlankSubtitleTooLongIsKept) {
  // One character more than the 80-column line, so the title comes out blank. The subtitle skips
  // the centring and goes to REPPRT as it is, so its 100 characters survive.
  std::string longtitle(81, 'T');
  std::string longsub(100, 's');
  std::strcpy(PROPERTY, "NONE");  // no such property: three empty centred lines
  REPHEAD(longtitle.c_str(), longsub.c_str(), 1, 'S');
  std::vector<std::string> want = {rule('=', 79), padded("01/05/88"), "",
                                   padded(""),    "",                 padded(""),
                                   padded(""),    padded(""),         "",
                                   longsub,       rule('=', 79)};
  EXPECT_EQ(screen_lines(), want);
}

TEST_F(Heading, Footings) {
  // One open sink serves all the calls below. The page footings for 'C' and 'S' write nothing, so
  // the printer gets 4 + 3 + 4 + 3 = 14 lines, and the screen just the three of DOEND('S').
  ASSERT_EQ(PRNOPEN(), 0);
  DOBOTTOM('P');
  DOBOTTOM('C');
  DOBOTTOM('S');
  DOEND('C');
  DOLBOTTO('P');
  DOLEND('P');
  DOEND('S');
  DOLBOTTO('S');
  std::vector<std::string> want = {
      rule('=', 79),  centred("REPORT CONTINUED ON NEXT PAGE"), rule('=', 79),  "\f",
      rule('=', 79),  centred("END OF REPORT"),                 rule('=', 79),
      rule('=', 131), centred("REPORT CONTINUED ON NEXT PAGE", 131), rule('=', 131), "\f",
      rule('=', 131), centred("END OF REPORT", 131),           rule('=', 131)};
  EXPECT_EQ(lines('P'), want);
  EXPECT_EQ(screen_lines(),
            (std::vector<std::string>{rule('=', 79), centred("END OF REPORT"), rule('=', 79)}));
}

}  // namespace
