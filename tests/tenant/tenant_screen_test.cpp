// zulrep end to end: the tenant (member) report menu and the rent roll.
//
// Installations are written by `zuldata build` from fixtures/:
//   residential.json  group A (Residential), chain A / 100 / 063088;
//                     properties 10 (one tenant, no rentable area),
//                     100 (five tenants: every kind of amount line) and
//                     20 (eight tenants of one rent line each: page breaks);
//                     item captions "Water", "Common Area", "Parking"
//   condo.json        group B (Condominium), chain B / C1, two members
// The printer sink is the file "printer.out"; its bytes are compared with
// golden/<name>.prn, written by hand from the report's rules (line ends as
// LF there, CR LF in the sink).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "harness/harness.h"
#include "session.h"

namespace {

using namespace tenant_session;

const std::string SAMEUNITQ = "Enter ending unit number or <Return> for same as first:";

std::string menu_row(char letter, const std::string& text) {
  return std::string(22, ' ') + "<" + letter + ">  " + text;
}

// The menu on the screen: its title, then its items from row 3 on, lettered
// from A.
void expect_menu(zt::Term& t, const std::string& title, const std::vector<std::string>& items) {
  EXPECT_EQ(t.reverse_text(0), title);
  for (size_t k = 0; k < items.size(); ++k)
    EXPECT_EQ(t.row(static_cast<int>(k) + 3), menu_row(static_cast<char>('A' + k), items[k]));
}

TEST(TenantMenu, TenantWordingLettersWithoutEntryAndReturn) {
  zt::Term t;
  enter_menu(t, "residential.json");
  expect_menu(t, "TENANT REPORTS",
              {"Rent Roll", "User Defined Tenant List", "Tenant Multiple Item List", "Ledger Card",
               "Delinquent Tenants", "Exception Report", "Rent Recap", "Labels", "Security Deposits",
               "Lease Expiration", "Rent Increases", "Billing", "Billing Register", "Forms",
               "Tenant File Listing", "Set Current Property"});
  EXPECT_EQ(t.row(19), "");
  // Q and R are accepted keys without an entry: the menu stays.
  for (const char* key : {"Q", "R"}) {
    t.type(key);
    ASSERT_TRUE(t.wait_row(21, MENUQ));
    EXPECT_EQ(t.row(3), menu_row('A', "Rent Roll"));
  }
  leave(t);
}

TEST(TenantMenu, MemberWordingInCondominiumGroup) {
  zt::Term t;
  enter_menu(t, "condo.json");
  expect_menu(t, "MEMBER REPORTS",
              {"Fee Roll", "User Defined Member List", "Member Multiple Item List", "Ledger Card",
               "Delinquent Members", "Exception Report", "Fee Recap", "Labels", "Security Deposits",
               "Lease Expiration", "Fee Adjustments", "Billing", "Billing Register", "Forms",
               "Member File Listing", "Set Current Property"});
  leave(t);
}

// ---- The rent roll ---------------------------------------------------------

// Two typed properties, 10 first: the tenants of property "10" are not
// mixed with those of "100" although both keys start with "10". Unit order
// over all units, current month Y: every amount line of the entry (past due,
// rent, other fees, the three kinds of item text, late fee), posting flags
// 'N', 'Y', empty and "NL", a zero balance with nothing else, an advance
// payment, other fees of 0 and below, a caption left empty, an area share on
// a property without rentable area, and an advance that cancels the charges.
TEST(RentRoll, TypedPropertiesUnitOrderCurrentMonth) {
  zt::Term t;
  enter_menu(t, "residential.json");
  t.type("A");
  ASSERT_TRUE(t.wait_text(UNITQ));
  EXPECT_EQ(t.reverse_text(0), "RENT ROLL");
  answer(t, {{UNITQ, "Y"}, {BEGUNITQ, RETURN}, {LASTUNITQ, RETURN}, {MONTHQ, "Y"}, {MULTIQ, "Y"},
             {ALLQ, "N"}, {LISTQ, "10\r100\r\r"}});
  run_to(t, "C");
  EXPECT_EQ(t.read_file("printer.out"), golden("list_unit_all_y.prn"));
  end_report(t);
  EXPECT_EQ(t.row(2).substr(58), "       Property  100");  // put back after the run
  leave(t);
}

// Name order over all tenants, current month N: rent is added even where the
// month is posted, late fees never are.
TEST(RentRoll, NameOrderNotCurrentMonth) {
  zt::Term t;
  enter_menu(t, "residential.json");
  t.type("A");
  answer(t, {{UNITQ, "N"}, {BEGTENQ, RETURN}, {ENDTENQ, RETURN}, {MONTHQ, "N"}, {MULTIQ, "N"}});
  run_to(t, "C");
  EXPECT_EQ(t.read_file("printer.out"), golden("name_all_n.prn"));
  end_report(t);
  leave(t);
}

// Changing the group leaves no current property: the rent roll asks for
// one (Return goes back to the menu) and runs on the one given.
TEST(RentRoll, AfterChangingTheGroupAsksForAProperty) {
  const std::string NEEDQ = "Enter property to be current or <Return> to end:";
  zt::Term t;
  build(t, "residential.json");
  t.setenv("ZULREP_PRINTER", "printer.out");
  t.start(ZULREP);
  ASSERT_TRUE(t.wait_row(21, MAINQ));
  t.type("F");
  answer(t, {{"Enter Group ID to be Current or <Return> for no change:", "A\r"}});
  ASSERT_TRUE(t.wait_row(21, MAINQ));
  t.type("B");
  ASSERT_TRUE(t.wait_row(21, MENUQ));
  t.type("A");
  ASSERT_TRUE(t.wait_text(NEEDQ));
  EXPECT_NE(t.screen().find("Must have current property to continue."), std::string::npos);
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_row(21, MENUQ));
  EXPECT_NE(t.reverse_text(0), "RENT ROLL") << "the report did not start";
  t.type("A");
  answer(t, {{NEEDQ, "100\r"}, {UNITQ, "N"}, {BEGTENQ, RETURN}, {ENDTENQ, RETURN}, {MONTHQ, "N"},
             {MULTIQ, "N"}});
  run_to(t, "C");
  EXPECT_EQ(t.read_file("printer.out"), golden("name_all_n.prn"));
  end_report(t);
  EXPECT_EQ(t.row(2).substr(58), "       Property  100");
  leave(t);
}

// A range of units, and a beginning alone: the end is the same unit.
TEST(RentRoll, UnitRanges) {
  const struct {
    std::string from, to, month, file;
  } cases[] = {
      {"102", "104", "Y", "unit_range_y.prn"},
      {"103", "", "N", "unit_same_n.prn"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    zt::Term t;
    enter_menu(t, "residential.json");
    t.type("A");
    answer(t, {{UNITQ, "Y"}, {BEGUNITQ, c.from + RETURN}, {SAMEUNITQ, c.to + RETURN},
               {MONTHQ, c.month}, {MULTIQ, "N"}});
    run_to(t, "C");
    EXPECT_EQ(t.read_file("printer.out"), golden(c.file));
    end_report(t);
    leave(t);
  }
}

// Ranges with an open end, named in the subtitle as "First" or "Last".
TEST(RentRoll, OpenEndedRanges) {
  const struct {
    const char* name;
    Answers answers;  // up to the property list
    std::string file;
  } cases[] = {
      // Unit order, empty beginning, a typed end: units 101 to 104.
      {"UnitFirstTo104",
       {{UNITQ, "Y"}, {BEGUNITQ, RETURN}, {LASTUNITQ, "104" + RETURN}, {MONTHQ, "Y"}, {MULTIQ, "N"}},
       "unit_first_to_104_y.prn"},
      // Name order from a surname to the last tenant: "Clark" sorts before
      // Dana Clark's key, so she is the first.
      {"TenantClarkToLast",
       {{UNITQ, "N"}, {BEGTENQ, "Clark" + RETURN}, {ENDTENQ, RETURN}, {MONTHQ, "N"}, {MULTIQ, "N"}},
       "name_clark_to_last_n.prn"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zt::Term t;
    enter_menu(t, "residential.json");
    t.type("A");
    answer(t, c.answers);
    run_to(t, "C");
    EXPECT_EQ(t.read_file("printer.out"), golden(c.file));
    end_report(t);
    leave(t);
  }
}

// The end block follows the last tenant on its page: tenants 201 to 211
// leave 43 lines on page 2, more than the 42 that break a page before a
// tenant, and still no page of its own is started for "END OF REPORT".
TEST(RentRoll, LastPageOverTheBreakKeepsTheEndBlock) {
  zt::Term t;
  enter_menu(t, "residential.json");
  t.type("A");
  answer(t, {{UNITQ, "N"}, {BEGTENQ, RETURN}, {ENDTENQ, "King, Kay" + RETURN}, {MONTHQ, "Y"},
             {MULTIQ, "Y"}, {ALLQ, "N"}, {LISTQ, "20\r\r"}});
  run_to(t, "P");
  EXPECT_EQ(t.read_file("printer.out"), golden("oak_first_to_king_pages.prn"));
  end_report(t);
  leave(t);
}

// One typed property other than the current one, on the printer: the page is
// broken before the entry that finds more than 42 lines on it, with the page
// footing and a heading carrying page 2; the current property is put back.
TEST(RentRoll, PrinterPagesOfTypedProperty) {
  zt::Term t;
  enter_menu(t, "residential.json");
  t.type("A");
  answer(t, {{UNITQ, "N"}, {BEGTENQ, RETURN}, {ENDTENQ, RETURN}, {MONTHQ, "Y"}, {MULTIQ, "Y"},
             {ALLQ, "N"}, {LISTQ, "20\r\r"}});
  run_to(t, "P");
  EXPECT_EQ(t.read_file("printer.out"), golden("oak_printer_pages.prn"));
  end_report(t);
  EXPECT_EQ(t.row(2).substr(58), "       Property  100");
  leave(t);
}

// Condominium group: fee wording in the title, the heading, the subtitle,
// the prompts and the rent line.
TEST(RentRoll, CondominiumFeeRoll) {
  zt::Term t;
  enter_menu(t, "condo.json");
  t.type("A");
  ASSERT_TRUE(t.wait_text(UNITQ));
  EXPECT_EQ(t.reverse_text(0), "FEES ROLL");
  answer(t, {{UNITQ, "N"},
             {"Enter Beginning Member or <Return> for first:", RETURN},
             {"Enter Ending Member or <Return> for last:", RETURN},
             {MONTHQ, "Y"},
             {MULTIQ, "N"}});
  run_to(t, "C");
  EXPECT_EQ(t.read_file("printer.out"), golden("condo_fee_roll.prn"));
  end_report(t);
  leave(t);
}

// All properties, two keys pressed with the destination: the first stops
// the first property's report before its first tenant (no end footing, no
// form feed), the second ends the walk over the properties; the current
// property is put back.
TEST(RentRoll, KeyPressStopsAllPropertiesRun) {
  zt::Term t;
  enter_menu(t, "residential.json");
  t.type("A");
  answer(t, {{UNITQ, "Y"}, {BEGUNITQ, RETURN}, {LASTUNITQ, RETURN}, {MONTHQ, "Y"}, {MULTIQ, "Y"},
             {ALLQ, "Y"}});
  run_to(t, "CXX");
  EXPECT_EQ(t.read_file("printer.out"), golden("all_stopped.prn"));
  EXPECT_EQ(t.row(23), "") << "the please-wait message is cleared";
  end_report(t);
  EXPECT_EQ(t.row(2).substr(58), "       Property  100");
  leave(t);
}

// Without the group's ledger file or tenant file the report stops before its
// questions, with a message and a key press, and the menu comes back.
TEST(RentRoll, MissingFiles) {
  const struct {
    std::string file, message;
  } cases[] = {
      {"ledgerA.fle", "Error in opening ledger file. Can't continue."},
      {"tenantA.fle", "Files not found on data drive. Use <I> in Main Menu to set."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    zt::Term t;
    build(t, "residential.json");
    t.setenv("ZULREP_PRINTER", "printer.out");
    t.start(ZULREP);
    ASSERT_TRUE(t.wait_row(21, MAINQ));
    ASSERT_EQ(std::remove((t.dir() + "/data/" + c.file).c_str()), 0);
    t.type("B");
    ASSERT_TRUE(t.wait_row(21, MENUQ));
    t.type("A");
    ASSERT_TRUE(t.wait_text(c.message));
    ASSERT_TRUE(t.wait_row(21, "Press <Return> to continue:"));
    t.press(zt::Return);
    ASSERT_TRUE(t.wait_row(21, MENUQ));
    EXPECT_EQ(t.row(3), menu_row('A', "Rent Roll"));
    EXPECT_FALSE(t.has_file("printer.out"));
    leave(t);
  }
}

// Entry P: the current property changes and stays changed.
TEST(TenantMenu, SetCurrentProperty) {
  zt::Term t;
  enter_menu(t, "residential.json");
  t.type("P");
  ASSERT_TRUE(t.wait_text("Press ? for List of Properties"));
  t.type("20\r");
  ASSERT_TRUE(t.wait_row(21, MENUQ));
  EXPECT_EQ(t.row(2).substr(58), "        Property  20");
  leave(t);
}

}  // namespace
