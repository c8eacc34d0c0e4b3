#include "output/templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Fills tmpl into a guarded buffer and checks that nothing was written past
// the line's terminator.
std::string line(const char* tmpl, std::vector<FLDDESC> fields, bool wide = false) {
  // Larger than LONGSIZE, so both line lengths leave marked bytes behind the terminator to
  // inspect.
  char out[200];
  std::memset(out, '#', sizeof out);
  if (wide)
    MAKLONLI(tmpl, out, fields.data(), static_cast<int>(fields.size()));
  else
    MAKELINE(tmpl, out, fields.data(), static_cast<int>(fields.size()));
  int size = wide ? LONGSIZE : LINESIZE;
  EXPECT_EQ(out[size - 1], '\0');
  for (int k = size; k < static_cast<int>(sizeof out); ++k)
    if (out[k] != '#') {
      // One failure is enough; without the break a single overrun could report every byte after
      // it.
      ADD_FAILURE() << "wrote past the line at " << k;
      break;
    }
  return out;
}

std::string at(const std::string& s, int col) { return s.substr(static_cast<std::size_t>(col)); }

TEST(Templates, PrinterHeadingLine) {
  // The date's '@' and 68 blanks fill columns 0 to 68, "page " takes 69 to 73, and the page
  // number's '@' stands at 74. Its text has columns 74 to 77, with 78 left blank.
  std::string tmpl = "@" + std::string(68, ' ') + "page @";
  std::string got = line(tmpl.c_str(), {{'D', "010587", 0, 0}, {'A', "12", 0, 0}});
  EXPECT_EQ(got.size(), 79u);
  EXPECT_EQ(got.substr(0, 8), "01/05/87");
  EXPECT_EQ(got.substr(69, 4), "page");
  EXPECT_EQ(at(got, 73), " 12   ");
}

TEST(Templates, FieldsByType) {
  struct Case {
    const char* tmpl;
    FLDDESC f;
    const char* want;  // the line up to its last non-blank column
  } cases[] = {
      {"@         |", {'A', "Smith, John", 0, 0}, "Smith, Jo |"},  // column before '|' blank
      {"@   @", {'A', "ABCDEFG", 0, 0}, "ABC @"},
      {"@@", {'A', "XYZ", 0, 0}, "@@"},                      // width 0: '@' stays visible
      {"x@", {'A', "", 0, 0}, "x"},
      {"@", {'N', "1234.5", 10, 2}, "  1,234.50"},
      {"@", {'N', "", 6, 2}, "  0.00"},
      {"@", {'$', "", 12, 2}, "       $0.00"},
      {"@", {'$', "-1234.5", 12, 2}, "  -$1,234.50"},
      {"@", {'N', "1.239", 6, 2}, "  1.23"},
      {"@", {'D', "123199", 0, 0}, "12/31/99"},
      {"@        |", {'D', "", 0, 0}, "         |"},        // not six characters: 8 blanks
      {"@        |", {'D', "12319", 0, 0}, "         |"},
      {"@", {'P', "5551234", 0, 0}, "555-1234"},
      {"@", {'Q', "zz", 0, 0}, "@"},                          // unknown type leaves the '@'
      {"@", {'A', nullptr, 0, 0}, ""},
  };
  for (const auto& c : cases) {
    std::string got = line(c.tmpl, {c.f});
    // Trailing blanks go, so the cases need not spell out 79 columns. For an all-blank line
    // find_last_not_of gives npos, npos + 1 wraps to 0, and the whole string is erased, which
    // matches the expected "".
    got.erase(got.find_last_not_of(' ') + 1);
    EXPECT_EQ(got, c.want) << c.tmpl << " type " << c.f.type;
  }
}

TEST(Templates, TextFieldTakesTheBlanksAfterItsAt) {
  // Gaps of every length up to past a few words, starting at every
  // alignment, texts shorter, as long as and longer than the gap, empty;
  // the column before the next non-blank stays blank.
  const std::string x(60, 'x');
  for (int start = 0; start < 9; ++start)
    for (int gap = 0; gap <= 40; ++gap)
      for (const int len : {0, 1, gap - 1, gap, gap + 1, 60}) {
        if (len < 0) continue;
        const std::string text = x.substr(0, static_cast<std::size_t>(len));
        const std::string lead(static_cast<std::size_t>(start), '-');
        const std::string tmpl = lead + "@" + std::string(static_cast<std::size_t>(gap), ' ') + "|";
        std::string got = line(tmpl.c_str(), {{'A', text.c_str(), 0, 0}}, true);
        const std::size_t shown = static_cast<std::size_t>(std::min(len, gap));
        const std::string want =
            gap == 0 ? tmpl : lead + text.substr(0, shown) + std::string(static_cast<std::size_t>(gap) + 1 - shown, ' ') + "|";
        got.erase(got.find_last_not_of(' ') + 1);
        EXPECT_EQ(got, want) << "start " << start << " gap " << gap << " text " << len;
      }
  // A text at the end of the line stops before its last column.
  for (const int len : {0, 5, 200}) {
    const std::string text(static_cast<std::size_t>(len), 'y');
    const std::string got = line((std::string(125, '-') + "@").c_str(), {{'A', text.c_str(), 0, 0}}, true);
    EXPECT_EQ(at(got, 125), text.substr(0, std::min<std::size_t>(text.size(), 5)) +
                                std::string(6 - std::min<std::size_t>(text.size(), 5), ' '))
        << len;
  }
  // A number wider than its gap runs into the next field's: the text takes
  // the blanks left on the line, not those of the template.
  std::string got = line("@   @          |", {{'$', "123", 10, 2}, {'A', "abcdefgh", 0, 0}});
  got.erase(got.find_last_not_of(' ') + 1);
  EXPECT_EQ(got, "   $123.00     |");  // no blank after the text's column: nothing written
}

TEST(Templates, LastTextFieldStopsBeforeTheLastColumn) {
  std::string tmpl = std::string(70, '-') + "@";
  std::string got = line(tmpl.c_str(), {{'A', "ABCDEFGHIJ", 0, 0}});
  // Eight blanks follow the '@' at column 70, so eight letters fit and column 78 stays blank. The
  // wide line has 60 blanks there, hence 60 letters below.
  EXPECT_EQ(at(got, 70), "ABCDEFGH ");
  std::string longer(70, 'x');
  got = line(tmpl.c_str(), {{'A', longer.c_str(), 0, 0}}, true);
  EXPECT_EQ(at(got, 70), std::string(60, 'x') + " ");
}

TEST(Templates, DatesPastTheEndStopTheLine) {
  for (bool wide : {false, true}) {
    // The last column where eight characters still fit: 79 - 8 = 71, or 131 - 8 = 123 on the wide
    // line.
    int fits = wide ? 123 : 71;
    std::string ok = std::string(static_cast<std::size_t>(fits), ' ') + "@";
    EXPECT_EQ(at(line(ok.c_str(), {{'D', "070488", 0, 0}}, wide), fits), "07/04/88");

    // One column further the date is refused and the line stops there:
    // later fields are not filled.
    std::string late = "@ " + std::string(static_cast<std::size_t>(fits - 1), ' ') + "@ @";
    std::string got = line(late.c_str(), {{'A', "x", 0, 0}, {'D', "070488", 0, 0}, {'A', "y", 0, 0}},
                           wide);
    // The field before the refused date is still filled; stopping does not undo earlier values.
    EXPECT_EQ(got[0], 'x');
    EXPECT_EQ(got.substr(static_cast<std::size_t>(fits + 1), 3), "@ @");
  }
}

TEST(Templates, NumberWidthsAreCutAtTheLineEnd) {
  // The amount 12345.678 is cut, not rounded, to two decimals. In a width too small for it the
  // leftmost characters are lost: nine columns drop the '$', four leave "5.67".
  struct Case { int col, width; bool wide; int16_t cut; const char* tail; } cases[] = {
      {70, 14, false, 9, "12,345.67"},
      {75, 12, false, 4, "5.67"},
      {60, 10, false, 10, "$12,345.67"},   // fits: unchanged
      {125, 10, true, 6, "345.67"},
      {0, 200, true, 131, nullptr},
  };
  for (const auto& c : cases) {
    std::string tmpl = std::string(static_cast<std::size_t>(c.col), ' ') + "@";
    std::vector<FLDDESC> f = {{'$', "12345.678", static_cast<int16_t>(c.width), 2}};
    // The buffer is filled here and not through line(), which takes its descriptors by value: the
    // cut width would end up in a copy and could not be checked.
    char out[200];
    std::memset(out, '#', sizeof out);
    if (c.wide)
      MAKLONLI(tmpl.c_str(), out, f.data(), 1);
    else
      MAKELINE(tmpl.c_str(), out, f.data(), 1);
    EXPECT_EQ(f[0].width, c.cut) << "col " << c.col;  // the descriptor keeps the cut width
    int cols = c.wide ? LONGCOLS : LINECOLS;
    EXPECT_EQ(out[cols], '\0');
    EXPECT_EQ(out[cols + 1], '#');
    // The row of width 200 has no expected text; it checks the cut to 131 and the bytes around the
    // line end.
    if (c.tail) {
      EXPECT_EQ(std::string(out + c.col, static_cast<std::size_t>(c.cut)), c.tail);
    }
  }
}

TEST(Templates, TemplateWithoutFieldsOrLongerThanTheLine) {
  char out[LINESIZE];
  MAKELINE("Total for the property", out, nullptr, 0);  // no descriptor is read
  // The 22 characters of text and 57 blanks make up the 79 usable columns.
  EXPECT_EQ(std::string(out), "Total for the property" + std::string(57, ' '));

  std::string tmpl = std::string(79, '=') + "@@@";
  FLDDESC f[1] = {{'A', "x", 0, 0}};
  // The array overload supplies the count of 1. All three '@' lie beyond column 78, so the
  // descriptor is not used.
  MAKELINE(tmpl.c_str(), out, f);
  EXPECT_EQ(std::string(out), std::string(79, '='));

  // Fewer descriptors than '@': the rest stay as they are.
  FLDDESC g[1] = {{'N', "7", 3, 0}};
  // The number takes columns 0 to 2, right-aligned; the second '@' finds no descriptor left and
  // stays.
  MAKELINE("@   @", out, g);
  EXPECT_EQ(std::string(out, 5), "  7 @");
}

TEST(Templates, PhoneMasks) {
  // The counts sit on both sides of each mask change: 7 and 8 digits, then 10 and 11. Short
  // numbers show that unused mask blanks and the dash are kept.
  struct Case { const char* digits; const char* want; } cases[] = {
      {"5551234", "555-1234"},
      {"55512345", "(555) 123-45"},
      {"555123456", "(555) 123-456"},
      {"2125551234", "(212) 555-1234"},
      {"21255512349", "(212) 555-1234 ext.9"},
      {"212555123498", "(212) 555-1234 ext.98"},
      {"", "   -"},
      {"555", "555-"},
      {"5", "5  -"},
  };
  for (const auto& c : cases) {
    char out[40];
    std::memset(out, '#', sizeof out);
    int n = PUTPHONE(out, c.digits, 30);
    EXPECT_EQ(std::string(out, static_cast<std::size_t>(n)), c.want) << c.digits;
    // The byte after the returned count must still be the marker.
    EXPECT_EQ(out[n], '#') << "no terminator is written";
  }
  // A phone field near the line end is cut there.
  std::string tmpl = std::string(70, ' ') + "@";
  // Columns 70 to 78 hold nine characters, so the fourteen of the full number are cut after the
  // second group.
  EXPECT_EQ(at(line(tmpl.c_str(), {{'P', "2125551234", 0, 0}}), 70), "(212) 555");
}

TEST(Templates, MakepatMasks) {
  struct Case { const char* text; const char* mask; const char* want; } cases[] = {
      {"123456", "  /  /", "12/34/56"},
      {"1234", "  /  /", "12/34/"},
      {"12", "(   )*x", "(12 ) x"},
      {"ABC", "\\ units", "ABC units"},
      {"12345", "", "12345"},
  };
  for (const auto& c : cases) {
    char out[40];
    MAKEPAT(c.text, c.mask, out, sizeof out);
    EXPECT_STREQ(out, c.want) << c.text << " / " << c.mask;
  }
  // Five bytes leave room for four characters and the terminator.
  char small[5];
  MAKEPAT("2125551234", "(   )*   -", small, sizeof small);
  EXPECT_STREQ(small, "(212");
}

TEST(Money, TwoDecimalsAndNeverMinusZero) {
  const struct {
    double amount;
    const char* want;
  } cases[] = {
      {-1.1 + 1.0 + 0.1, "0.00"},  // a tiny negative remainder
      {-0.004, "0.00"},
      {0, "0.00"},
      {-0.0, "0.00"},  // a negative zero
      {-0.01, "-0.01"},
      {842.5, "842.50"},
      {-650.1, "-650.10"},
  };
  // Amounts that round to zero must lose their sign, while -0.01 has to keep it.
  for (const auto& c : cases) {
    char text[MONEYLEN];
    MONEY(c.amount, text);
    EXPECT_STREQ(text, c.want) << c.amount;
  }
}

}  // namespace
