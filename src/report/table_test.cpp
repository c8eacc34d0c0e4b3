#include "report/table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/printer.h"
#include "output/reptest.h"
#include "report/output.h"
#include "support/files.h"
#include "support/tables.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

class Table : public RepTest {
 protected:
  void SetUp() override {
    RepTest::SetUp();
    TABRESET();
    TABPATH = dir + "/t.csv";
    ASSERT_EQ(PRNOPEN(), 0);
  }
  void TearDown() override {
    PRNCLOSE();
    TABRESET();
    RepTest::TearDown();
  }
  // A run to the printer whose one block prints the lines of body, under
  // a page heading that prints heads.
  Rows run(const std::function<void(REPOUT&)>& body, const std::vector<std::string>& heads = {}) {
    TABSTART('P');
    REPOUT o('P');
    o.heading([&](REPOUT& out) {
      for (const std::string& h : heads) out.print(h.c_str());
    });
    o.start();
    TABBLOCK();
    body(o);
    EXPECT_EQ(TABDONE(), 0);
    std::string fault;
    Rows rows = zt::read_csv(zt::slurp(dir + "/t.csv"), &fault);
    EXPECT_EQ(fault, "");
    return rows;
  }
};

// Values as the page prints them: the decimals shown (further digits
// dropped, as printing drops them), no '$' nor separators, ISO dates, the
// phone through its mask, PC text as UTF-8; nothing for a value the line
// does not print.
TEST_F(Table, ValuesAsPrinted) {
  struct Case {
    const char* tmpl;
    FLDDESC field;
    std::string name, value;  // "" name: no cell
  } cases[] = {
      {"Rent: @", {'$', "1234567.891", 14, 2}, "Rent", "1234567.89"},
      {"Rent: @", {'$', "1.239", 10, 2}, "Rent", "1.23"},
      {"Rent: @", {'$', "", 10, 2}, "Rent", "0.00"},
      {"Rent: @", {'$', "-20", 10, 2}, "Rent", "-20.00"},
      {"Rent: @", {'$', "-0.004", 10, 2}, "Rent", "0.00"},
      {"Count: @", {'N', "12.7", 6, 0}, "Count", "12"},
      {"Share: @", {'N', "007.5", 6, 1}, "Share", "7.5"},
      {"Odd: @", {'$', "12a", 10, 2}, "Odd", "12a"},
      {"Since: @", {'D', "063088", 0, 0}, "Since", "1988-06-30"},
      {"Since: @", {'D', "6388", 0, 0}, "", ""},
      {"Phone: @", {'P', "2175550123", 0, 0}, "Phone", "(217) 555-0123"},
      {"Phone: @", {'P', "", 0, 0}, "", ""},
      {"Name: @", {'A', "  Caf\x82  ", 0, 0}, "Name", "Caf\xc3\xa9"},
      {"Name: @", {'A', "", 0, 0}, "", ""},
      {"Name: @;", {'A', "hidden", 0, 0}, "", ""},   // no room: the '@' stays
      {"Name: @", {'X', "odd type", 0, 0}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tmpl + std::string(" ") + (c.field.value != nullptr ? c.field.value : ""));
    FLDDESC keep[2] = {c.field, {'$', "1", 5, 0}};  // a second value: the table is never empty
    const Rows rows = run([&](REPOUT& o) { o.line((std::string(c.tmpl) + std::string(16, ' ') + "Other: @").c_str(), keep); });
    ASSERT_EQ(rows.size(), 2u);
    if (c.name.empty()) {
      EXPECT_EQ(rows[0], (std::vector<std::string>{"Other"}));
    } else {
      EXPECT_EQ(rows[0], (std::vector<std::string>{c.name, "Other"}));
      EXPECT_EQ(rows[1][0], c.value);
    }
  }
}

// A date that would not fit before the line's end ends the line's values,
// as it ends the filling of the line.
TEST_F(Table, DateThatDoesNotFitEndsTheLine) {
  std::string tmpl = "Rent: @" + std::string(65, ' ') + "@   @";  // the date at column 72
  FLDDESC f[3] = {{'$', "5", 8, 2}, {'D', "063088", 0, 0}, {'$', "6", 3, 0}};
  const Rows rows = run([&](REPOUT& o) { o.line(tmpl.c_str(), f); });
  EXPECT_EQ(rows, (Rows{{"Rent"}, {"5.00"}}));
}

// Names: the caption before the value, led by a heading printed in the
// block above it (in the next block it leads no more); the field's caption; the page heading's words over the
// value; a mark beside two values led by each; the type. The same name
// twice on a line is told apart.
TEST_F(Table, ColumnNames) {
  const Rows rows = run(
      [](REPOUT& o) {
        o.print("         DEBIT SIDE                     CREDIT SIDE");
        FLDDESC t[2] = {{'$', "1", 10, 2}, {'$', "2", 10, 2}};
        o.line("Total:   @                      Total: @", t);
        TABBLOCK();
        FLDDESC d[6] = {{'A', "x", 0, 0, "Caption"}, {'A', "CR", 0, 0}, {'A', "R1", 0, 0},
                        {'$', "3", 10, 2}, {'N', "4", 5, 1}, {'D', "063088", 0, 0}};
        o.line(("@" + std::string(14, ' ') + "@   @" + std::string(11, ' ') + "@" + std::string(10, ' ') + "@" +
                std::string(7, ' ') + "@")
                   .c_str(),
               d);
      },
      {"                SRC REF            AMOUNT   %     "});
  EXPECT_EQ(rows[0], (std::vector<std::string>{"DEBIT SIDE Total", "CREDIT SIDE Total", "Caption", "SRC",
                                               "REF", "AMOUNT", "AMOUNT %", "Date"}));
}

// A caption before two values of a line gives way to their fields' own
// captions, else they are told apart by number; a heading a blank line
// above the captions leads none of them.
TEST_F(Table, CaptionsTwiceOnALineAndHeadingsApart) {
  const Rows rows = run([](REPOUT& o) {
    o.print("     STATEMENT");
    o.print("");
    FLDDESC a[2] = {{'$', "1", 10, 2, "MTD Fee"}, {'$', "2", 10, 2, "YTD Fee"}};
    o.line("Fee: @               Fee: @", a);
    FLDDESC b[2] = {{'$', "3", 10, 2}, {'$', "4", 10, 2}};
    o.line("Due: @               Due: @", b);
  });
  EXPECT_EQ(rows[0], (std::vector<std::string>{"MTD Fee", "YTD Fee", "Due", "Due 2"}));
}

// Rows: a value for a column the row holds begins the next row, the one
// after a rule line is a total; a line with one text value alone is the
// heading of the rows after it; a block's parts carry its first row's text.
TEST_F(Table, RowsKindsSectionsAndParts) {
  const Rows rows = run([](REPOUT& o) {
    FLDDESC h[1] = {{'A', "INCOME", 0, 0}};
    o.line("@", h);
    FLDDESC a[2] = {{'A', "Rent", 0, 0}, {'$', "10", 10, 2}};
    o.line("@              @", a);
    FLDDESC b[2] = {{'A', "Fees", 0, 0}, {'$', "5", 10, 2}};
    o.line("@              @", b);
    o.print("               ----------");
    FLDDESC c[2] = {{'A', "TOTAL", 0, 0}, {'$', "15", 10, 2}};
    o.line("@              @", c);
    TABBLOCK();
    FLDDESC acct[1] = {{'A', "1000 Cash", 0, 0}};
    o.line("@", acct);
    FLDDESC x[1] = {{'$', "7", 10, 2}};
    o.line("Start:    @", x);
    for (const char* v : {"1", "2"}) {
      o.need(0);
      FLDDESC tr[1] = {{'$', v, 10, 2}};
      o.line("Debit:    @", tr);
    }
  });
  // A new column stands after the one before it in its row.
  EXPECT_EQ(rows, (Rows{{"Kind", "Section", "Text", "Start", "Amount", "Debit"},
                        {"detail", "INCOME", "Rent", "", "10.00", ""},
                        {"detail", "INCOME", "Fees", "", "5.00", ""},
                        {"total", "INCOME", "TOTAL", "", "15.00", ""},
                        {"detail", "INCOME", "1000 Cash", "7.00", "", ""},
                        {"detail", "INCOME", "1000 Cash", "", "", "1.00"},
                        {"detail", "INCOME", "1000 Cash", "", "", "2.00"}}));
}

// A block without parts that prints a value again (the checks of a ledger
// card under their tenant): each is a row carrying the block's text; a
// total after a rule line in it is the report's and carries none.
TEST_F(Table, ValueAgainInABlockBeginsARowOfTheSameRecord) {
  const Rows rows = run([](REPOUT& o) {
    FLDDESC who[2] = {{'A', "Carl Adams", 0, 0, "Name"}, {'A', "104", 0, 0}};
    o.line("@                   Unit #@", who);
    for (const char* v : {"10", "20"}) {
      FLDDESC chk[2] = {{'D', "060188", 0, 0}, {'$', v, 10, 2}};
      o.line("     Date: @         Amount: @", chk);
    }
    o.print("-----------------------------");
    FLDDESC tot[1] = {{'$', "30", 10, 2}};
    o.line("                         Amount: @", tot);
  });
  EXPECT_EQ(rows, (Rows{{"Kind", "Name", "Unit #", "Date", "Amount"},
                        {"detail", "Carl Adams", "104", "1988-06-01", "10.00"},
                        {"detail", "Carl Adams", "104", "1988-06-01", "20.00"},
                        {"total", "", "", "", "30.00"}}));
}

// No table for the screen, none for a run stopped by a key (the file of
// the run before stays), and a path that cannot be written is told.
TEST_F(Table, WhenNoTableIsWritten) {
  zt::spill(dir + "/t.csv", "before");
  FLDDESC f[1] = {{'$', "1", 5, 2}};
  TABSTART('S');
  EXPECT_FALSE(TABON);
  EXPECT_EQ(TABDONE(), 0);
  TABSTART('P');
  EXPECT_TRUE(TABON);
  REPOUT o('P');
  TABBLOCK();
  o.line("Rent: @", f);
  TABCUT();
  EXPECT_EQ(TABDONE(), 0);
  EXPECT_EQ(zt::slurp(dir + "/t.csv"), "before");
  TABPATH = dir + "/none/t.csv";
  TABSTART('C');
  TABBLOCK();
  o.line("Rent: @", f);
  EXPECT_EQ(TABDONE(), -1);
  EXPECT_NE(out.find("Cannot write table " + dir + "/none/t.csv"), std::string::npos) << out;
}

}  // namespace
