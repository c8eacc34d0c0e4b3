// zulrep end to end: the vendor and property report menus and the report
// generator's lists, labels and form letters behind the tenant, vendor and
// property menus.
//
// Installations are written by `zuldata build` from fixtures/:
//   residential.json  group A (Residential), chain A / 100 / 121588;
//                     properties 10 (one tenant, two units, one owner),
//                     100 (five tenants, four units, two owners) and 200
//                     (nothing in it); three vendors; item captions "Water",
//                     "" and "Parking"
//   pages.json        group A, property 20 alone with 26 tenants: page breaks
//   condo.json        group B (Condominium), property C1 with two members
// The printer sink is the file "printer.out"; its bytes are compared with
// golden/<name>.prn, written by hand from the generator's rules (line ends
// as LF there, CR LF in the sink).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "harness/harness.h"
#include "support/session.h"
#include "support/tables.h"

namespace {

const std::string FIXTURES = GENERATOR_FIXTURES;
const std::string GOLDEN = GENERATOR_GOLDEN;
using zt::session::answer;
using zt::session::Answers;
using zt::session::end_report;
using zt::session::leave;
using zt::session::MAINQ;
using zt::session::MENUQ;
using zt::session::RETURN;
using zt::session::run_to;
const std::string FDESTQ =
    "Enter <S>creen, <P>rinter, <C>ontinuous, <F>ile, or <Return> to end:";
const std::string SELQ = "Do you want to select on one or more fields? (Y/N):";
const std::string SELFQ = "Enter Field number to select on or <Return> if done:";
const std::string PRTFQ = "Enter Field number to print or <Return> if done:";
const std::string SELTHISQ = "Do you want to select on this field? (Y/N):";
const std::string TOTALQ = "Do you want to total this field? (Y/N):";
const std::string BEGQ = "Enter beginning value or <Return> for start:";
const std::string SAMEQ = "Enter ending value or <Return> for same as beginning:";
const std::string LASTQ = "Enter ending value or <Return> for last:";
const std::string BEGDQ = "Enter beginning date or <Return> for start:";
const std::string SAMEDQ = "Enter ending date or <Return> for same as beginning:";
const std::string LASTDQ = "Enter ending date or <Return> for last:";
const std::string MULTIQ = "Do you want a multiple property report (Y/N)?";
const std::string ALLQ = "Do you want all properties (Y/N)?";
const std::string LISTQ = "Enter Property for report or <Return> if done:";
const std::string BATCHQ = "Do you want to run the reports in a batch (Y/N)?";
const std::string UNITQ = "Do you want the report in unit order (Y/N):?";
const std::string FORMQ = "Enter name of form to merge with:";

void build(zt::Term& t, const std::string& fixture) { zt::session::build(t, FIXTURES, fixture); }

// Starts zulrep on the installation and opens the menu of main-menu letter.
void enter_menu(zt::Term& t, const std::string& letter,
                const std::string& fixture = "residential.json") {
  build(t, fixture);
  zt::session::open_menu(t, letter);
}

std::string golden(const std::string& name, bool crlf = true) {
  return zt::session::golden(GOLDEN, name, crlf);
}

std::string menu_row(char letter, const std::string& text) {
  return std::string(22, ' ') + "<" + letter + ">  " + text;
}

void expect_menu(zt::Term& t, const std::string& title, const std::vector<std::string>& items) {
  EXPECT_EQ(t.reverse_text(0), title);
  for (size_t k = 0; k < items.size(); ++k)
    EXPECT_EQ(t.row(static_cast<int>(k) + 3), menu_row(static_cast<char>('A' + k), items[k]));
  EXPECT_EQ(t.row(static_cast<int>(items.size()) + 3), "");
}

// The unit list over properties 10 and 100 of units_two_properties.prn:
// unit number, size (0 to 1000, totalled), potential rent (totalled).
const Answers UNITS_TWO = {{PRTFQ, "1\r"}, {SELTHISQ, "N"},
                           {PRTFQ, "2\r"}, {SELTHISQ, "Y"}, {BEGQ, RETURN}, {LASTQ, "1000\r"}, {TOTALQ, "Y"},
                           {PRTFQ, "10\r"}, {SELTHISQ, "N"}, {TOTALQ, "Y"},
                           {PRTFQ, RETURN}, {MULTIQ, "Y"}, {ALLQ, "N"}, {LISTQ, "10\r100\r\r"},
                           {BATCHQ, "N"}};

void units_two(zt::Term& t) {
  enter_menu(t, "D");
  t.type("G");
  answer(t, UNITS_TWO);
  run_to(t, "P");
  EXPECT_EQ(t.read_file("printer.out"), golden("units_two_properties.prn"));
  end_report(t);
  leave(t);
}

// The same list as a table (ZULREP_TABLES): a row per unit, a column per
// printed entry named by its caption, the property of each row from its
// "Prop Id:" line; the totals, printed as text, are no row.
TEST(Lists, UserDefinedListAsTable) {
  zt::Term t;
  t.setenv("ZULREP_TABLES", t.dir() + "/units.csv");
  units_two(t);
  std::string fault;
  EXPECT_EQ(zt::read_csv(t.read_file("units.csv"), &fault),
            (std::vector<std::vector<std::string>>{
                {"Property", "Prop Id", "Unit Number", "Size", "Potential Rent"},
                {"10,100", "10", "1", "900", "0.00"},
                {"10,100", "10", "2", "900", "450.00"},
                {"10,100", "100", "102", "1000", "600.00"},
                {"10,100", "100", "103", "1000", "0.00"},
                {"10,100", "100", "104", "900", "0.00"}}));
}

// ---- The menus -------------------------------------------------------------

TEST(Menus, VendorAndPropertyMenusFromMainMenuLettersCAndD) {
  const struct {
    std::string letter, title;
    std::vector<std::string> items;
  } cases[] = {
      {"C", "VENDOR REPORTS",
       {"List of Vendors", "User Defined List of Vendors", "Ledger Card", "1099", "Labels",
        "Forms"}},
      {"D", "PROPERTY REPORTS",
       {"Property List", "User Defined Property List", "Unit List", "Vacant Units",
        "Vacancy Loss", "Future Vacancies", "User Defined Unit List", "Owner List",
        "User Defined Owner List", "Management Fees", "Owner Labels", "Owner Forms",
        "Owner Profit Report 1099 Info"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    zt::Term t;
    enter_menu(t, c.letter);
    expect_menu(t, c.title, c.items);
    // A letter past the last entry shows the menu again.
    t.type(std::string(1, static_cast<char>('A' + c.items.size())));
    ASSERT_TRUE(t.wait_row(21, MENUQ));
    EXPECT_EQ(t.row(3), menu_row('A', c.items[0]));
    leave(t);
  }
}

// ---- Lists -----------------------------------------------------------------

// Every vendor field, more than 79 columns: three lines per vendor, the
// titles wrapped the same way, the spare columns shared; YTD Payments
// totalled. The vendor file is one pass over the whole file.
TEST(Lists, VendorsWrapIntoThreeLinesWithTotal) {
  zt::Term t;
  enter_menu(t, "C");
  t.type("A");
  answer(t, {{SELQ, "N"}});
  run_to(t, "P");
  EXPECT_EQ(t.read_file("printer.out"), golden("vendors.prn"));
  end_report(t);
  leave(t);
}

// A user-defined tenant list with a range of each kind: text (an ending C
// takes in Carter and Czerny), date (an empty date never passes), money (the
// end bound included) and a phone (no test); two money fields totalled,
// two per line.
TEST(Lists, UserDefinedTenantListWithRangesAndTotals) {
  zt::Term t;
  enter_menu(t, "B");
  t.type("B");
  ASSERT_TRUE(t.wait_text(PRTFQ));
  EXPECT_EQ(t.row(0).substr(0, 16), "1  - Unit Number");
  EXPECT_EQ(t.row(19).substr(40), "40 - Received MTD");
  answer(t, {{PRTFQ, "2\r"}, {SELTHISQ, "Y"}, {BEGQ, "B\r"}, {SAMEQ, "C\r"},
             {PRTFQ, "17\r"}, {SELTHISQ, "Y"}, {BEGDQ, "010189\r"}, {SAMEDQ, "123189\r"},
             {PRTFQ, "26\r"}, {SELTHISQ, "Y"}, {BEGQ + " $", "500\r"}, {SAMEQ + " $", "700\r"},
             {TOTALQ, "Y"},
             {PRTFQ, "6\r"}, {SELTHISQ, "Y"},
             {PRTFQ, "22\r"}, {SELTHISQ, "N"}, {TOTALQ, "Y"},
             {PRTFQ, RETURN}, {MULTIQ, "N"}, {UNITQ, "N"}});
  EXPECT_TRUE(t.reverse(0, 1));  // Name chosen: shown in reverse video
  EXPECT_FALSE(t.reverse(0, 2));
  run_to(t, "C");
  EXPECT_EQ(t.read_file("printer.out"), golden("tenants_ranges.prn"));
  end_report(t);
  leave(t);
}

// A number range from the start (0) to 1000, over properties 10 and 100 in
// one listing: every unit after its "Prop Id:" line, the heading naming both
// properties; unit 1 of property 10 is not mixed up with property 100.
TEST(Lists, UserDefinedUnitListOverTwoProperties) {
  zt::Term t;
  units_two(t);
}

// A batch: one complete listing per listed property, in the order typed.
TEST(Lists, OwnerListInABatch) {
  zt::Term t;
  enter_menu(t, "D");
  t.type("H");
  answer(t, {{SELQ, "N"}, {MULTIQ, "Y"}, {ALLQ, "N"}, {LISTQ, "100\r10\r\r"}, {BATCHQ, "Y"}});
  run_to(t, "P");
  EXPECT_EQ(t.read_file("printer.out"), golden("owners_batch.prn"));
  end_report(t);
  EXPECT_EQ(t.row(2).substr(58), "       Property  100");  // put back after the batch
  leave(t);
}

// A key pressed during one listing of a batch ends that listing only: the
// next property's listing follows in full.
TEST(Lists, StopEndsOnlyThatListingOfABatch) {
  zt::Term t;
  enter_menu(t, "D");
  t.type("H");
  answer(t, {{SELQ, "N"}, {MULTIQ, "Y"}, {ALLQ, "N"}, {LISTQ, "100\r10\r\r"}, {BATCHQ, "Y"}});
  run_to(t, "CX");
  EXPECT_EQ(t.read_file("printer.out"), golden("owners_batch_stopped.prn"));
  end_report(t);
  leave(t);
}

// The multiple-item list in unit order: the items without a caption in the
// ledger have no column; the tenant's area is totalled.
TEST(Lists, MultipleItemListInUnitOrder) {
  zt::Term t;
  enter_menu(t, "B");
  t.type("C");
  answer(t, {{SELQ, "N"}, {MULTIQ, "N"}, {UNITQ, "Y"}});
  run_to(t, "C");
  EXPECT_EQ(t.read_file("printer.out"), golden("multi_unit_order.prn"));
  end_report(t);
  leave(t);
}

// In a condominium group the member wording: the titles, the occupant's
// captions beginning with Tenant, the fee captions.
TEST(Lists, MemberListInACondominiumGroup) {
  zt::Term t;
  enter_menu(t, "B", "condo.json");
  t.type("B");
  ASSERT_TRUE(t.wait_text(PRTFQ));
  EXPECT_EQ(t.row(8).substr(0, 16), "9  - Tenant Name");
  EXPECT_EQ(t.row(5).substr(40), "26 - Base Fee");
  answer(t, {{PRTFQ, "9\r"}, {SELTHISQ, "N"}, {PRTFQ, "18\r"}, {SELTHISQ, "N"},
             {PRTFQ, "26\r"}, {SELTHISQ, "N"}, {TOTALQ, "Y"}, {PRTFQ, RETURN}, {MULTIQ, "N"},
             {UNITQ, "N"}});
  run_to(t, "C");
  EXPECT_EQ(t.read_file("printer.out"), golden("members.prn"));
  end_report(t);
  // The labels keep their title.
  t.type("H");
  ASSERT_TRUE(t.wait_text(SELQ));
  EXPECT_EQ(t.reverse_text(0), "TENANT LABELS");
  t.type("N");
  answer(t, {{MULTIQ, "N"}, {UNITQ, "N"}});
  end_report(t);
  leave(t);
}

// ---- Labels ----------------------------------------------------------------

// Each style: tenants of every property (unit "*" has no unit text),
// vendors selected on their payments, owners of two properties (without
// Address 2 the text moves up and the label is still six lines).
TEST(Labels, EachStyle) {
  const struct {
    std::string menu, entry;
    Answers answers;
    std::string dest, file;
  } cases[] = {
      {"B", "H", {{SELQ, "N"}, {MULTIQ, "Y"}, {ALLQ, "Y"}, {UNITQ, "N"}}, "C",
       "tenant_labels.prn"},
      {"C", "E",
       {{SELQ, "Y"}, {SELFQ, "8\r"}, {BEGQ + " $", "1\r"}, {SAMEQ + " $", "9999\r"},
        {SELFQ, RETURN}},
       "P", "vendor_labels.prn"},
      {"D", "K", {{SELQ, "N"}, {MULTIQ, "Y"}, {ALLQ, "N"}, {LISTQ, "10\r100\r\r"}}, "C",
       "owner_labels.prn"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    zt::Term t;
    enter_menu(t, c.menu);
    t.type(c.entry);
    answer(t, c.answers);
    run_to(t, c.dest);
    EXPECT_EQ(t.read_file("printer.out"), golden(c.file));
    end_report(t);
    leave(t);
  }
}

// Owner labels as a table: a row per label, its lines in columns (an
// Address 2 only where the label has one).
TEST(Labels, AsTable) {
  zt::Term t;
  t.setenv("ZULREP_TABLES", t.dir() + "/labels.csv");
  enter_menu(t, "D");
  t.type("K");
  answer(t, {{SELQ, "N"}, {MULTIQ, "Y"}, {ALLQ, "N"}, {LISTQ, "10\r100\r\r"}});
  run_to(t, "C");
  EXPECT_EQ(t.read_file("printer.out"), golden("owner_labels.prn"));
  end_report(t);
  leave(t);
  std::string fault;
  const auto rows = zt::read_csv(t.read_file("labels.csv"), &fault);
  ASSERT_EQ(fault, "");
  ASSERT_GE(rows.size(), 4u);
  using Row = std::vector<std::string>;
  EXPECT_EQ(rows[0], (Row{"Property", "Name", "Address", "Address 2", "City"}));
  EXPECT_EQ(Row(rows[1].begin() + 1, rows[1].end()), (Row{"Oakes, Ann", "5 Grove Lane", "", "Chatham, IL 62629"}));
  EXPECT_EQ(Row(rows[3].begin() + 1, rows[3].end()),
            (Row{"Maple Trust", "PO Box 100", "Suite 4", "Springfield, IL 62705"}));
}

// ---- Form letters ----------------------------------------------------------

// Every marker kind: fields, '~' overlays that keep the text after them in
// its column, arithmetic with constants and fields, "@@", "~@", "@D", "~D",
// and markers that are none ("@x", "@0", "@41" past the catalogue); the
// form's own form feed is the only page break.
TEST(Forms, TenantLetterWithEveryMarker) {
  zt::Term t;
  build(t, "residential.json");
  t.write_file("letter.frm",
               "@D\r\n"
               "Dear @2,\r\n"
               "Your rent of @26 rises to @26*N1.05 (@26+25-N5.50) on @17.\r\n"
               "Deposit held: ~22          | unit ~1  |\r\n"
               "Write to us @@ Maple: ~@ @x @0 @41 ~D------|\r\n"
               "\f");
  t.setenv("ZULREP_PRINTER", "printer.out");
  t.start(ZULREP);
  ASSERT_TRUE(t.wait_row(21, MAINQ));
  t.type("B");
  ASSERT_TRUE(t.wait_row(21, MENUQ));
  t.type("N");
  answer(t, {{FORMQ, "nothing\r"}});
  ASSERT_TRUE(t.wait_text("Form not found. Please re-enter or <Return> to quit"));
  answer(t, {{FORMQ, "letter.frm\r"}});
  ASSERT_TRUE(t.wait_text(SELQ));
  EXPECT_EQ(t.reverse_text(0), "FORM GENERATOR");
  answer(t, {{SELQ, "Y"}, {SELFQ, "1\r"}, {BEGQ, "101\r"}, {SAMEQ, "104\r"}, {SELFQ, RETURN},
             {MULTIQ, "N"}, {UNITQ, "N"}});
  run_to(t, "P", FDESTQ);
  EXPECT_EQ(t.read_file("printer.out"), golden("tenant_letters.prn"));
  end_report(t);
  leave(t);
}

// The file destination: a name with '.' is refused with a message and asked
// again; the file holds the
// merged form exactly (LF line ends stay LF); a second run empties it first.
// The tax id (entry 9) merges although the selection list stops at 8.
// No name, or a name the file cannot be made under, asks for the
// destination again.
TEST(Forms, OwnerFormToAFile) {
  zt::Term t;
  build(t, "residential.json");
  t.write_file("share.frm", "To @1, @4 @5: your share is @8% (@9).\n");
  t.write_file("owners", "old text that goes\n");
  t.start(ZULREP);
  ASSERT_TRUE(t.wait_row(21, MAINQ));
  t.type("D");
  ASSERT_TRUE(t.wait_row(21, MENUQ));
  t.type("L");
  answer(t, {{FORMQ, "share.frm\r"}, {SELQ, "N"}, {MULTIQ, "N"}});
  const std::string want =
      "To Lee, Kim, Decatur, IL 62521: your share is 40% ().\n"
      "To Maple Trust, Springfield, IL 62705: your share is 60% (37-7654321).\n";
  for (int run = 0; run < 2; ++run) {
    answer(t, {{FDESTQ, "F"}, {"Enter file to print to:", "owners.txt\r"}});
    // The name is refused with a word on what a name may hold, and the
    // word goes once a name is taken.
    ASSERT_TRUE(t.wait_text("A file name holds up to 20 characters and no '.'. Please re-enter"));
    answer(t, {{"Enter file to print to:", "owners\r"}});
    ASSERT_TRUE(t.wait_row(21, FDESTQ));
    EXPECT_EQ(t.screen().find("A file name holds"), std::string::npos) << t.screen();
    EXPECT_EQ(t.read_file("owners"), want);
  }
  // No name, or a file that cannot be made (the data directory): back to the
  // destination question, nothing written.
  answer(t, {{FDESTQ, "F"}, {"Enter file to print to:", RETURN}});
  ASSERT_TRUE(t.wait_row(21, FDESTQ));
  t.type("F");
  answer(t, {{"Enter file to print to:", "data\r"}});
  ASSERT_TRUE(t.wait_text("Cannot create file data: Is a directory"));
  ASSERT_TRUE(t.wait_row(21, FDESTQ));
  end_report(t);
  leave(t);
}

// A form no one would write: a line of 500 characters with a marker inside
// and an '@' at its end, control and high bytes, a '~' before the line end,
// a last line without a line feed and a Ctrl-Z with text after it. To a
// file it comes out byte for byte; on the screen the program goes on as
// usual.
TEST(Forms, OddFormFile) {
  zt::Term t;
  build(t, "residential.json");
  const std::string form = std::string(250, 'A') + "@2" + std::string(248, 'B') + "@\n" +
                           "\x01\x02\xff\xfe\x1b[2J@1~\n" + "tail @2" + "\x1a" + "ignored @2\n";
  t.write_file("odd", form);
  t.start(ZULREP);
  ASSERT_TRUE(t.wait_row(21, MAINQ));
  t.type("C");
  ASSERT_TRUE(t.wait_row(21, MENUQ));
  t.type("F");
  answer(t, {{FORMQ, "odd\r"}, {SELQ, "N"}, {FDESTQ, "F"}, {"Enter file to print to:", "out\r"}});
  ASSERT_TRUE(t.wait_row(21, FDESTQ));
  std::string want;
  for (const auto& [id, name] : std::vector<std::pair<std::string, std::string>>{
           {"AC1", "Acme Plumbing"}, {"EL2", "Bright Electric"}, {"GR3", "Green Lawns"}})
    want += std::string(250, 'A') + name + std::string(248, 'B') + "@\n" + "\x01\x02\xff\xfe\x1b[2J" +
            id + "~\n" + "tail " + name;
  EXPECT_EQ(t.read_file("out"), want);
  t.type("S");
  EXPECT_TRUE(t.wait_text("tail Green Lawns"));
  t.redraw();
  ASSERT_TRUE(t.wait_row(21, FDESTQ));
  end_report(t);
  leave(t);
}

// No form: "Unable to continue." and back in the menu.
TEST(Forms, NoFormNoRun) {
  zt::Term t;
  enter_menu(t, "C");
  t.type("F");
  answer(t, {{FORMQ, "missing\r"}, {FORMQ, RETURN}});
  ASSERT_TRUE(t.wait_row(23, "Unable to continue."));
  answer(t, {{"Press <Return> to continue:", RETURN}});
  ASSERT_TRUE(t.wait_row(21, MENUQ));
  leave(t);
}

// A property without units: its headings, the titles and totals of zeros;
// the one property typed is current for the run and put back afterwards.
TEST(Lists, UnitListOfAPropertyWithoutUnits) {
  zt::Term t;
  enter_menu(t, "D");
  t.type("C");
  answer(t, {{SELQ, "N"}, {MULTIQ, "Y"}, {ALLQ, "N"}, {LISTQ, "200\r\r"}});
  run_to(t, "C");
  EXPECT_EQ(t.read_file("printer.out"), golden("units_none.prn"));
  end_report(t);
  EXPECT_EQ(t.row(2).substr(58), "       Property  100");
  leave(t);
}

// ---- Preset lists, the property file, pages ---------------------------------

// Future vacancies: the unit list with its columns and its date range preset,
// over all properties in one listing, the period in the subtitle.
TEST(Lists, FutureVacancies) {
  zt::Term t;
  enter_menu(t, "D");
  t.type("F");
  answer(t, {{"Enter beginning date or <Return> for todays date:", "010189\r"},
             {"Enter ending date or <Return> for todays date:", "013189\r"},
             {MULTIQ, "Y"}, {ALLQ, "Y"}, {BATCHQ, "N"}});
  run_to(t, "P");
  EXPECT_EQ(t.read_file("printer.out"), golden("future_units.prn"));
  end_report(t);
  leave(t);
}

// The property file is one pass over the whole file, headed by the current
// property; a number range and two totals.
TEST(Lists, UserDefinedPropertyList) {
  zt::Term t;
  enter_menu(t, "D");
  t.type("B");
  answer(t, {{PRTFQ, "1\r"}, {SELTHISQ, "N"}, {PRTFQ, "2\r"}, {SELTHISQ, "N"},
             {PRTFQ, "14\r"}, {SELTHISQ, "N"}, {TOTALQ, "Y"},
             {PRTFQ, "16\r"}, {SELTHISQ, "Y"}, {BEGQ, "2\r"}, {SAMEQ, "4\r"}, {TOTALQ, "Y"},
             {PRTFQ, RETURN}});
  run_to(t, "C");
  EXPECT_EQ(t.read_file("printer.out"), golden("properties.prn"));
  end_report(t);
  leave(t);
}

// A record starts a new page when it would end past line 60.
TEST(Lists, PrinterPages) {
  zt::Term t;
  enter_menu(t, "B", "pages.json");
  t.type("B");
  answer(t, {{PRTFQ, "2\r"}, {SELTHISQ, "N"}, {PRTFQ, "26\r"}, {SELTHISQ, "N"}, {TOTALQ, "Y"},
             {PRTFQ, RETURN}, {MULTIQ, "N"}, {UNITQ, "N"}});
  run_to(t, "P");
  EXPECT_EQ(t.read_file("printer.out"), golden("tenant_pages.prn"));
  end_report(t);
  leave(t);
}

// ---- Files that are missing --------------------------------------------------

// A missing unit file is told and the run goes back to the menu; a ledger
// gone since start-up stops the property list (its item captions would be
// stale).
TEST(Missing, FilesAreToldAndTheRunReturns) {
  const struct {
    std::string file, entry, message;
  } cases[] = {
      {"unitA.fle", "C", "Files not found on data drive. Use <I> in Main Menu to set."},
      {"ledgerA.fle", "A", ">> Ledger file not found. Cannot continue!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    zt::Term t;
    enter_menu(t, "D");
    ASSERT_EQ(std::remove((t.dir() + "/data/" + c.file).c_str()), 0);
    t.type(c.entry);
    ASSERT_TRUE(t.wait_text(c.message));
    answer(t, {{"Press <Return> to continue:", RETURN}});
    ASSERT_TRUE(t.wait_row(21, MENUQ));
    leave(t);
  }
}

}  // namespace
