// zulrep end to end: the vendor ledger card and the 1099 forms.
//
// fixtures/vendors.json: group A (Residential), chain A / 100 / 121588.
// Vendors A (Acme Plumbing), B (Brown Electric), B1 (Bolt Hardware), C (City
// Water, no checks, no YTD payments) and D (Dalton Roofing); checks across
// the year, two of B on one day, one of B after today, one of B1 before
// July. Property 100 carries management data for the 1099 forms (its
// management city-state ends with a blank); fixtures/1099.frm is a 1099
// form with CR LF line ends.
// The printer sink is the file "printer.out"; its bytes are compared with
// golden/<name>.prn, written by hand from the report's rules (line ends as
// LF there, CR LF in the sink).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "harness/harness.h"
#include "support/session.h"

namespace {

const std::string FIXTURES = VENDOR_FIXTURES;
const std::string GOLDEN = VENDOR_GOLDEN;
using zt::session::answer;
using zt::session::Answers;
using zt::session::end_report;
using zt::session::leave;
using zt::session::MAINQ;
using zt::session::MENUQ;
using zt::session::RETURN;
using zt::session::run_to;
const std::string BEGIDQ = "Enter Beginning Vendor ID or <Return> for first:";
const std::string ENDIDQ = "Enter Ending Vendor ID or <Return> for last:";
const std::string BEGDATEQ = "Enter beginning date or <Return> for todays date:";
const std::string ENDDATEQ = "Enter ending date or <Return> for todays date:";
const std::string TAXIDQ = "Enter Management Tax ID Number:";
const std::string CURRENTQ = "Use current management information (Y/N)?";
const std::string NAMEQ = "Enter Management Name:";
const std::string ADDRQ = "Enter Management Address:";
const std::string CITYQ = "Enter Management City,State,Zip:";
const std::string FORMQ = "Enter name of form to merge with:";
const std::string SELECTQ = "Do you want to select on one or more fields? (Y/N):";
const std::string FORMDESTQ =
    "Enter <S>creen, <P>rinter, <C>ontinuous, <F>ile, or <Return> to end:";

// Starts zulrep on the installation (after removing the named files of its
// data directory) and enters the vendor menu.
void enter_menu(zt::Term& t, const std::vector<std::string>& remove = {}) {
  zt::session::build(t, FIXTURES, "vendors.json");
  for (const auto& f : remove) ASSERT_EQ(std::remove((t.dir() + "/data/" + f).c_str()), 0) << f;
  zt::session::open_menu(t, "C");
}

std::string golden(const std::string& name) { return zt::session::golden(GOLDEN, name); }

// ---- The vendor ledger card ------------------------------------------------

// Vendor and check ranges: the first and last vendor of the range included,
// B's checks before and after the period left out, two checks of one day,
// checks on the period's first and last day, a vendor without checks (its
// three lines), an empty YTD amount as $0.00.
TEST(VendorLedger, RangesOfVendorsAndDates) {
  const struct {
    const char* name;
    Answers answers;
    std::string dest, file;
  } cases[] = {
      // B to C, July 1 to today, on the printer (page 1 in the heading).
      {"BToC",
       {{BEGIDQ, "B" + RETURN}, {ENDIDQ, "C" + RETURN}, {BEGDATEQ, "070188" + RETURN},
        {ENDDATEQ, RETURN}},
       "P", "venled_b_to_c.prn"},
      // The first vendor to B (B1 left out), the year to today, continuous.
      {"FirstToB",
       {{BEGIDQ, RETURN}, {ENDIDQ, "B" + RETURN}, {BEGDATEQ, "010188" + RETURN},
        {ENDDATEQ, RETURN}},
       "C", "venled_first_to_b.prn"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zt::Term t;
    enter_menu(t);
    t.type("C");
    ASSERT_TRUE(t.wait_text(BEGIDQ));
    EXPECT_EQ(t.reverse_text(0), "VENDOR LEDGER CARD");
    answer(t, c.answers);
    run_to(t, c.dest);
    EXPECT_EQ(t.read_file("printer.out"), golden(c.file));
    end_report(t);
    leave(t);
  }
}

// Without the vendor and check files the card is its heading and footing.
TEST(VendorLedger, MissingFilesGiveAnEmptyCard) {
  zt::Term t;
  enter_menu(t, {"vendorA.fle", "vchecksA.fle"});
  t.type("C");
  answer(t, {{BEGIDQ, RETURN}, {ENDIDQ, RETURN}, {BEGDATEQ, RETURN}, {ENDDATEQ, RETURN}});
  run_to(t, "C");
  EXPECT_EQ(t.read_file("printer.out"), golden("venled_no_files.prn"));
  end_report(t);
  leave(t);
}

// ---- The 1099 forms ----------------------------------------------------------

// The form (fixtures/1099.frm, CR LF lines) merged with every vendor: the
// payer's lines from entries 11-13 and its tax id from entry 14, the
// vendor's own fields beside them, the same payer on every form.
TEST(Vendor1099, ManagementDataTypedOrFromTheProperty) {
  const struct {
    const char* name;
    Answers answers;  // from the tax id question to the form name
    std::string file;
  } cases[] = {
      // Typed: exactly the three lines typed, the typed tax id.
      {"Typed",
       {{TAXIDQ, "37-9999999" + RETURN}, {CURRENTQ, "N"}, {NAMEQ, "Lincoln Realty Trust" + RETURN},
        {ADDRQ, "9 Capitol Avenue" + RETURN}, {CITYQ, "Springfield IL 62701" + RETURN}},
       "ven99_typed.prn"},
      // From the current property (100): its management company and address,
      // the city line from its city-state (with its trailing blank), one
      // blank and the zip; the empty tax id prints empty.
      {"FromProperty", {{TAXIDQ, RETURN}, {CURRENTQ, "Y"}}, "ven99_property.prn"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zt::Term t;
    enter_menu(t);
    t.copy_file(FIXTURES + "/1099.frm", "1099.frm");
    t.type("D");
    answer(t, c.answers);
    answer(t, {{FORMQ, "1099.frm" + RETURN}, {SELECTQ, "N"}});
    run_to(t, "P", FORMDESTQ);
    EXPECT_EQ(t.read_file("printer.out"), golden(c.file));
    end_report(t);
    leave(t);
  }
}

// Without a current property (Set Current Group empties it) the answer Y asks for the management data instead of ending the
// program.
TEST(Vendor1099, NoCurrentPropertyAsksForTheData) {
  zt::Term t;
  enter_menu(t);
  t.press(zt::Return);  // back to the main menu
  ASSERT_TRUE(t.wait_row(21, MAINQ));
  t.type("F");
  ASSERT_TRUE(t.wait_text("Enter Group ID to be Current"));
  t.type("A\r");
  ASSERT_TRUE(t.wait_row(21, MAINQ));
  ASSERT_EQ(t.row(2).find("Property"), std::string::npos);
  t.copy_file(FIXTURES + "/1099.frm", "1099.frm");
  t.type("C");
  ASSERT_TRUE(t.wait_row(21, MENUQ));
  t.type("D");
  answer(t, {{TAXIDQ, "37-9999999" + RETURN}, {CURRENTQ, "Y"}});
  ASSERT_TRUE(t.wait_row(23, "No current property: enter the management information."));
  answer(t, {{NAMEQ, "Lincoln Realty Trust" + RETURN}, {ADDRQ, "9 Capitol Avenue" + RETURN},
             {CITYQ, "Springfield IL 62701" + RETURN}, {FORMQ, "1099.frm" + RETURN},
             {SELECTQ, "N"}});
  run_to(t, "P", FORMDESTQ);
  EXPECT_EQ(t.read_file("printer.out"), golden("ven99_typed.prn"));
  end_report(t);
  leave(t);
}

}  // namespace
