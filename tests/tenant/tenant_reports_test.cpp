// zulrep end to end: the tenant (member) reports besides the rent roll.
//
// Installations are written by `zuldata build` from fixtures/, some with a
// changed date or billing style:
//   reports.json        group A (Residential), chain A / 100 / 061288 (12 June
//                       1988); item captions "Water", "Parking";
//                       properties 10 (two tenants, one unit), 100 (eight
//                       tenants: late by due day and by a stamp, marked,
//                       unposted, advance payment, two of one name key;
//                       three units; checks around the month's start) and
//                       20 (44 tenants Oak01 ... Oak44 of one line each:
//                       page breaks), 30 (no tenants); a saved three-line
//                       billing message
//   condo_reports.json  group B (Condominium), chain B / C1 / 061288, two
//                       members
// The printer sink is the file "printer.out"; its bytes are compared with
// golden/<name>.prn, written by hand from the reports' rules (line ends as
// LF there, CR LF in the sink).
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "harness/harness.h"
#include "session.h"

namespace {

using namespace tenant_session;

const std::string BEGMEMQ = "Enter Beginning Member or <Return> for first:";
const std::string ENDMEMQ = "Enter Ending Member or <Return> for last:";
const std::string BEGDATEQ = "Enter beginning date or <Return> for todays date:";
const std::string ENDDATEQ = "Enter ending date or <Return> for todays date:";
const std::string DAYSQ = "Enter minimum days late:";
const std::string FEESQ = "Do you want to include late fees (Y/N)?";
const std::string ACCUMQ = "Do you want to accumulate late fees (Y/N)?";
const std::string FORMQ = "Do you want a custom form (Y/N)?";
const std::string LATEONLYQ = "Do you want only late billings (Y/N)?";
const std::string BILLMONTHQ = "Do you want to bill for the current month (Y/N)?";
const std::string DIFFMSGQ = "Do you want a different message (Y/N)?";
const std::string ENTERMSG = "Enter message to put on statement or <Return> for none";
const std::string SAVEMSGQ = "Do you want to save this message (Y/N)?";

// Runs one report from the tenant menu: its letter, the answers, one run to
// dest, Return; the printer file then holds that run only.
std::string report(zt::Term& t, const std::string& letter, const Answers& answers,
                   const std::string& dest = "C") {
  std::remove((t.dir() + "/printer.out").c_str());
  t.type(letter);
  answer(t, answers);
  run_to(t, dest);
  end_report(t);
  return t.read_file("printer.out");
}

// ---- The tenant file as `zuldata dump` lists it ---------------------------

// One record of the dump: "type TAB key TAB number TAB data", the data's
// zero bytes written as \x00.
struct Record {
  std::vector<std::string> fields;  // the data split at its zero bytes
};
using Dump = std::map<std::string, Record>;  // by "type key number"

Dump dump(zt::Term& t, const std::string& file) {
  zt::Plain p = zt::run_plain(ZULDATA, {"dump", t.dir() + "/data/" + file}, t.dir());
  EXPECT_EQ(p.status, 0) << p.err;
  Dump d;
  std::istringstream in(p.out);
  for (std::string row; std::getline(in, row);) {
    size_t a = row.find('\t'), b = row.find('\t', a + 1), c = row.find('\t', b + 1);
    if (c == std::string::npos) continue;
    Record r;
    std::string data = row.substr(c + 1), field;
    for (size_t i = 0; i < data.size();) {
      if (data.compare(i, 4, "\\x00") == 0) {
        r.fields.push_back(field);
        field.clear();
        i += 4;
      } else {
        field += data[i++];
      }
    }
    if (!field.empty()) r.fields.push_back(field);
    d[row.substr(0, c)] = r;
  }
  return d;
}

// The changes between two dumps of the tenant file: for every record that
// differs, the fields that differ with their new texts (field numbers from
// 1). Records added or gone show as field 0.
using Changes = std::map<std::string, std::map<int, std::string>>;
Changes changes(const Dump& before, const Dump& after) {
  Changes c;
  for (const auto& [key, rec] : after) {
    auto old = before.find(key);
    if (old == before.end()) {
      c[key][0] = "added";
      continue;
    }
    size_t n = std::max(rec.fields.size(), old->second.fields.size());
    for (size_t i = 0; i < n; ++i) {
      std::string now = i < rec.fields.size() ? rec.fields[i] : "(none)";
      std::string was = i < old->second.fields.size() ? old->second.fields[i] : "(none)";
      if (now != was) c[key][static_cast<int>(i) + 1] = now;
    }
  }
  for (const auto& [key, rec] : before)
    if (after.count(key) == 0) c[key][0] = "gone";
  return c;
}

std::string tenant(const std::string& key, int number) {
  return "1\t100       " + key + "\t" + std::to_string(number);
}

// ---- Delinquent tenants and late fees ---------------------------------------

Answers late_answers(const std::string& fees, const std::string& accumulate) {
  Answers a = {{BEGTENQ, RETURN}, {ENDTENQ, RETURN}, {DAYSQ, "10" + RETURN}, {FEESQ, fees}};
  if (fees == "Y") a.push_back({ACCUMQ, accumulate});
  a.push_back({MULTIQ, "N"});
  a.push_back({FORMQ, "N"});
  return a;
}

// Without late fees the list is printed and the tenant file is left as it
// was: listed by the days since the due day (Smith, Jones: 11) or since
// field 42 (Adams 28, Clark 42); not listed: paid ahead, paid up, due too
// recently, due later in the month.
TEST(Delinquency, ListOnlyChangesNothing) {
  zt::Term t;
  enter_menu(t, "reports.json");
  const Dump before = dump(t, "tenantA.fle");
  t.type("E");
  ASSERT_TRUE(t.wait_text(BEGTENQ));
  EXPECT_EQ(t.reverse_text(0), "DELINQUENT TENANTS");
  std::remove((t.dir() + "/printer.out").c_str());
  answer(t, late_answers("N", ""));
  run_to(t, "C");
  EXPECT_EQ(t.read_file("printer.out"), golden("late_list.prn"));
  end_report(t);
  leave(t);
  EXPECT_TRUE(changes(before, dump(t, "tenantA.fle")).empty());
}

// With late fees: exactly fields 19, 41, 42 and 43 of the tenants charged
// change, and nothing else in the file; a second run the same day charges
// nothing more and prints the same list. Accumulate Y also charges the
// tenant whose mark was cleared while field 42 stayed (Clark); the 'L' mark
// blocks every fee (Adams).
TEST(Delinquency, LateFeesChargeOnceAndOnlyTheirFields) {
  const struct {
    std::string accumulate, file;
    Changes want;
  } cases[] = {
      {"N",
       "late_fees_accumulate_n.prn",
       {{tenant("Jones   M", 2), {{19, "1"}, {41, "NL"}, {42, "060188"}, {43, "20.00"}}},
        {tenant("Smith   J", 1), {{19, "1"}, {41, "YL"}, {42, "060188"}, {43, "25.00"}}}}},
      {"Y",
       "late_fees_accumulate_y.prn",
       {{tenant("Clark   D", 5), {{19, "2"}, {41, "YL"}, {43, "20.00"}}},
        {tenant("Jones   M", 2), {{19, "1"}, {41, "NL"}, {42, "060188"}, {43, "20.00"}}},
        {tenant("Smith   J", 1), {{19, "1"}, {41, "YL"}, {42, "060188"}, {43, "25.00"}}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    zt::Term t;
    enter_menu(t, "reports.json");
    const Dump before = dump(t, "tenantA.fle");
    EXPECT_EQ(report(t, "E", late_answers("Y", c.accumulate)), golden(c.file));
    const Dump once = dump(t, "tenantA.fle");  // the report has closed the file
    EXPECT_EQ(changes(before, once), c.want);

    // The same run again, the same day.
    EXPECT_EQ(report(t, "E", late_answers("Y", c.accumulate)), golden(c.file));
    leave(t);
    EXPECT_TRUE(changes(once, dump(t, "tenantA.fle")).empty());
  }
}

// On the 5th nobody is late by the due day: only the tenants late by their
// stamp are listed, and nobody is charged, even with accumulate Y.
TEST(Delinquency, OnTheFifthNothingIsCharged) {
  zt::Term t;
  enter_menu(t, "reports.json", {{"\"date\": \"061288\"", "\"date\": \"060588\""}});
  const Dump before = dump(t, "tenantA.fle");
  EXPECT_EQ(report(t, "E", late_answers("Y", "Y")), golden("late_fifth.prn"));
  leave(t);
  EXPECT_TRUE(changes(before, dump(t, "tenantA.fle")).empty());
}

// Member wording in a condominium group: title, caption, subtitle and the
// current fees of an unposted member.
TEST(Delinquency, CondominiumMembers) {
  zt::Term t;
  enter_menu(t, "condo_reports.json");
  t.type("E");
  ASSERT_TRUE(t.wait_text(BEGMEMQ));
  EXPECT_EQ(t.reverse_text(0), "DELINQUENT MEMBERS");
  std::remove((t.dir() + "/printer.out").c_str());
  answer(t, {{BEGMEMQ, RETURN}, {ENDMEMQ, RETURN}, {DAYSQ, "10" + RETURN}, {FEESQ, "N"},
             {MULTIQ, "N"}, {FORMQ, "N"}});
  run_to(t, "C");
  EXPECT_EQ(t.read_file("printer.out"), golden("late_condo.prn"));
  end_report(t);
  leave(t);
}

// On the printer a new page starts before a tenant when the page holds more
// than 55 lines: after the 8th of ten late tenants of property 20.
TEST(Delinquency, PrinterPageBreak) {
  zt::Term t;
  enter_menu(t, "reports.json");
  EXPECT_EQ(report(t, "E",
                   {{BEGTENQ, RETURN},
                    {ENDTENQ, "Oak11" + RETURN},
                    {DAYSQ, "10" + RETURN},
                    {FEESQ, "N"},
                    {MULTIQ, "Y"},
                    {ALLQ, "N"},
                    {LISTQ, "20\r\r"},
                    {FORMQ, "N"}},
                   "P"),
            golden("late_pages.prn"));
  leave(t);
}

// The custom dunning letter: the form merged once per listed tenant with
// the days late, the rent due (unposted tenants only), the late fees (the
// record's own buffer without late fees) and the total; no heading, no end
// lines, the form feed of the run at the end.
TEST(Delinquency, CustomForm) {
  zt::Term t;
  enter_menu(t, "reports.json");
  t.write_file("dun.txt",
               "Dear @2,\r\nUnit @1 is @41 days late.\r\n"
               "Rent due: @42  Late fees: @43  Total: @44\r\n\f\r\n");
  Answers a = late_answers("N", "");
  a.back().second = "Y";
  a.push_back({"Enter name of form to merge with:", "dun.txt" + RETURN});
  EXPECT_EQ(report(t, "E", a), golden("late_form.prn"));
  leave(t);
}

// Without a form name the report gives up before any output.
TEST(Delinquency, NoFormUnableToContinue) {
  zt::Term t;
  enter_menu(t, "reports.json");
  t.type("E");
  Answers a = late_answers("N", "");
  a.back().second = "Y";
  a.push_back({"Enter name of form to merge with:", RETURN});
  answer(t, a);
  ASSERT_TRUE(t.wait_text("Unable to continue"));
  ASSERT_TRUE(t.wait_row(21, "Press <Return> to continue:"));
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_row(21, MENUQ));
  EXPECT_FALSE(t.has_file("printer.out"));
  leave(t);
}

// ---- Billing register and rent recap ----------------------------------------

// Two typed properties, 10 first: the tenants of "10" are not mixed with
// those of "100". The register lists posted tenants with their balance
// only, leaves out a tenant with neither rent nor balance; the recap counts
// the checks from the first of the month to today and adds the late fees
// due of posted tenants to their balance due.
TEST(RegisterAndRecap, TwoPropertiesTenAndHundred) {
  const struct {
    std::string letter, file;
  } cases[] = {{"M", "register_10_100.prn"}, {"G", "recap_10_100.prn"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    zt::Term t;
    enter_menu(t, "reports.json");
    EXPECT_EQ(report(t, c.letter, {{MULTIQ, "Y"}, {ALLQ, "N"}, {LISTQ, "10\r100\r\r"}}),
              golden(c.file));
    EXPECT_EQ(t.row(2).substr(58), "       Property  100");  // put back after the run
    leave(t);
  }
}

// A property without tenants: its heading, the totals at zero, the end.
TEST(RegisterAndRecap, PropertyWithoutTenants) {
  const struct {
    std::string letter, file;
  } cases[] = {{"M", "register_empty.prn"}, {"G", "recap_empty.prn"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    zt::Term t;
    enter_menu(t, "reports.json");
    EXPECT_EQ(report(t, c.letter, {{MULTIQ, "Y"}, {ALLQ, "N"}, {LISTQ, "30\r\r"}}),
              golden(c.file));
    leave(t);
  }
}

// Property 20's 44 tenants on the printer: the register breaks before the
// 24th tenant; the recap's walk stays on one page and its totals go to a
// page of their own (56 lines are more than the 55 allowed before them).
TEST(RegisterAndRecap, PrinterPageBreaks) {
  const struct {
    std::string letter, file;
  } cases[] = {{"M", "register_pages.prn"}, {"G", "recap_pages.prn"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    zt::Term t;
    enter_menu(t, "reports.json");
    EXPECT_EQ(report(t, c.letter, {{MULTIQ, "Y"}, {ALLQ, "N"}, {LISTQ, "20\r\r"}}, "P"),
              golden(c.file));
    leave(t);
  }
}

TEST(RegisterAndRecap, CondominiumFeeRecap) {
  zt::Term t;
  enter_menu(t, "condo_reports.json");
  t.type("G");
  ASSERT_TRUE(t.wait_text(MULTIQ));
  EXPECT_EQ(t.reverse_text(0), "FEE RECAP");
  std::remove((t.dir() + "/printer.out").c_str());
  answer(t, {{MULTIQ, "N"}});
  run_to(t, "C");
  EXPECT_EQ(t.read_file("printer.out"), golden("recap_condo.prn"));
  end_report(t);
  leave(t);
}

// ---- Ledger card -------------------------------------------------------------

// Every tenant of property 100 gets a card, with or without checks; checks
// dated on the first and on the last day of the range count, those before
// and after do not; the two tenants of one name key see only their own.
TEST(LedgerCard, ChecksOfEachTenantInTheRange) {
  zt::Term t;
  enter_menu(t, "reports.json");
  t.type("D");
  ASSERT_TRUE(t.wait_text(BEGTENQ));
  EXPECT_EQ(t.reverse_text(0), "TENANT LEDGER CARD");
  std::remove((t.dir() + "/printer.out").c_str());
  answer(t, {{BEGTENQ, RETURN},
             {ENDTENQ, RETURN},
             {BEGDATEQ, "060188" + RETURN},
             {ENDDATEQ, RETURN},
             {MULTIQ, "N"}});
  run_to(t, "C");
  EXPECT_EQ(t.read_file("printer.out"), golden("ledger_card.prn"));
  end_report(t);
  leave(t);
}

TEST(LedgerCard, PrinterPagesAndMemberCaption) {
  {
    zt::Term t;
    enter_menu(t, "reports.json");
    EXPECT_EQ(report(t, "D",
                     {{BEGTENQ, RETURN},
                      {ENDTENQ, RETURN},
                      {BEGDATEQ, "060188" + RETURN},
                      {ENDDATEQ, RETURN},
                      {MULTIQ, "Y"},
                      {ALLQ, "N"},
                      {LISTQ, "20\r\r"}},
                     "P"),
              golden("ledger_card_pages.prn"));
    leave(t);
  }
  zt::Term t;
  enter_menu(t, "condo_reports.json");
  t.type("D");
  ASSERT_TRUE(t.wait_text(BEGMEMQ));
  EXPECT_EQ(t.reverse_text(0), "MEMBER LEDGER CARD");
  std::remove((t.dir() + "/printer.out").c_str());
  answer(t, {{BEGMEMQ, RETURN}, {ENDMEMQ, RETURN}, {BEGDATEQ, RETURN}, {ENDDATEQ, RETURN},
             {MULTIQ, "N"}});
  run_to(t, "C");
  EXPECT_EQ(t.read_file("printer.out"), golden("ledger_card_condo.prn"));
  end_report(t);
  leave(t);
}

// ---- Exception report --------------------------------------------------------

// The period from today to 06/30/88: the insurance policy first, a lease
// that both expires and adjusts, an unposted rent falling due, a unit that
// becomes available and vacant; an empty date is never in the period. No
// end footing. From 12/28/88 to 01/05/89 nothing is due: no day of the
// month is at least 28 and at most 5.
TEST(ExceptionReport, ItemsOfThePeriod) {
  const struct {
    std::string from, to, file;
  } cases[] = {{RETURN, "063088" + RETURN, "exception.prn"},
               {"122888" + RETURN, "010589" + RETURN, "exception_dec_jan.prn"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    zt::Term t;
    enter_menu(t, "reports.json");
    t.type("F");
    ASSERT_TRUE(t.wait_text(BEGDATEQ));
    EXPECT_EQ(t.reverse_text(0), "EXCEPTION REPORT");
    std::remove((t.dir() + "/printer.out").c_str());
    answer(t, {{BEGDATEQ, c.from}, {ENDDATEQ, c.to}, {MULTIQ, "N"}});
    run_to(t, "C");
    EXPECT_EQ(t.read_file("printer.out"), golden(c.file));
    end_report(t);
    leave(t);
  }
}

// Property 20's 44 expiring leases on the printer: a new page before the
// 24th, and after the walk a page holding more than 50 lines is ended and a
// new heading printed.
TEST(ExceptionReport, PrinterPages) {
  zt::Term t;
  enter_menu(t, "reports.json");
  EXPECT_EQ(report(t, "F",
                   {{BEGDATEQ, RETURN}, {ENDDATEQ, "063088" + RETURN}, {MULTIQ, "Y"}, {ALLQ, "N"},
                    {LISTQ, "20\r\r"}},
                   "P"),
            golden("exception_pages.prn"));
  leave(t);
}

// ---- Billing statements ---------------------------------------------------------

// The ten 70-byte lines of the saved message, each up to its zero byte.
std::vector<std::string> message(zt::Term& t) {
  Dump d = dump(t, "tenantA.fle");
  auto m = d.find("10\tMESSAGE\t0");
  if (m == d.end()) return {"(no message)"};
  // Rebuild the 700 bytes from the fields split at zero bytes.
  std::string bytes;
  for (const std::string& f : m->second.fields) bytes += f + '\0';
  bytes.resize(700, '\0');
  std::vector<std::string> lines;
  for (int i = 0; i < 10; ++i) lines.push_back(std::string(bytes.c_str() + 70 * i));
  return lines;
}

const std::vector<std::string> SAVED = {"Rent is due on the first of each month.",
                                        "Late fees apply after the 10th.",
                                        "Thank you!", "", "", "", "", "", "", ""};

// The short layout (no style, and "SHORT"), every tenant billed for the
// current month, with the saved message kept.
TEST(Billing, ShortLayoutWithTheSavedMessage) {
  for (const Edits& style : {Edits{}, Edits{{"\"drive\"", "\"bill_type\": \"SHORT\", \"drive\""}}}) {
    SCOPED_TRACE(style.empty() ? "no style" : "SHORT");
    zt::Term t;
    enter_menu(t, "reports.json", style);
    t.type("L");
    ASSERT_TRUE(t.wait_text(BEGTENQ));
    EXPECT_EQ(t.reverse_text(0), "TENANT BILLING");
    std::remove((t.dir() + "/printer.out").c_str());
    answer(t, {{BEGTENQ, RETURN}, {ENDTENQ, RETURN}, {LATEONLYQ, "N"}, {BILLMONTHQ, "Y"}});
    ASSERT_TRUE(t.wait_text(DIFFMSGQ));
    EXPECT_EQ(t.row(8), "   Rent is due on the first of each month.");
    EXPECT_EQ(t.row(10), "   Thank you!");
    t.type("N");
    answer(t, {{MULTIQ, "N"}});
    run_to(t, "C");
    EXPECT_EQ(t.read_file("printer.out"), golden("bill_short.prn"));
    end_report(t);
    leave(t);
    EXPECT_EQ(message(t), SAVED);
  }
}

// Only late billings with a minimum of 20 days: the days count as in the
// delinquency report, late fees due included (Adams 28, Clark 42; the
// others are 11 days late or less).
TEST(Billing, OnlyLateBillings) {
  zt::Term t;
  enter_menu(t, "reports.json");
  EXPECT_EQ(report(t, "L",
                   {{BEGTENQ, RETURN},
                    {ENDTENQ, RETURN},
                    {LATEONLYQ, "Y"},
                    {BILLMONTHQ, "Y"},
                    {DIFFMSGQ, "N"},
                    {DAYSQ, "20" + RETURN},
                    {MULTIQ, "N"}}),
            golden("bill_only_late.prn"));
  leave(t);
}

// A file a report needs is missing: a message, a key, back to the menu,
// nothing printed.
TEST(TenantReports, MissingFiles) {
  const struct {
    std::string letter, file, message;
  } cases[] = {
      {"L", "ledgerA.fle", "Error in opening ledger file. Can't continue."},
      {"G", "tchecksA.fle", "Files not found on data drive. Use <I> in Main Menu to set."},
      {"D", "tchecksA.fle", "Files not found on data drive. Use <I> in Main Menu to set."},
      {"F", "unitA.fle", "Files not found on data drive. Use <I> in Main Menu to set."},
      {"E", "tenantA.fle", "Files not found on data drive. Use <I> in Main Menu to set."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letter + " " + c.file);
    zt::Term t;
    enter_menu(t, "reports.json");
    ASSERT_EQ(std::remove((t.dir() + "/data/" + c.file).c_str()), 0);
    t.type(c.letter);
    ASSERT_TRUE(t.wait_text(c.message));
    ASSERT_TRUE(t.wait_row(21, "Press <Return> to continue:"));
    t.press(zt::Return);
    ASSERT_TRUE(t.wait_row(21, MENUQ));
    EXPECT_FALSE(t.has_file("printer.out"));
    leave(t);
  }
}

// The long layout, two tenants billed for next month (the unposted one
// with last month's charges too), a different message used and not saved.
// With late fees due, billing for next month prints the late fee but no
// "PAYMENT PAST DUE" line (that warning is for the current month's bill).
TEST(Billing, LongLayoutDifferentMessageNotSaved) {
  const struct {
    Edits edits;
    const char* golden;
  } cases[] = {
      {{}, "bill_long.prn"},
      {{{"\"balance\": \"1200.00\",", "\"balance\": \"1200.00\", \"late_fees_due\": \"25.00\","}},
       "bill_long_late.prn"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    Edits edits = c.edits;
    edits.push_back({"\"drive\"", "\"bill_type\": \"LONG\", \"drive\""});
    zt::Term t;
    enter_menu(t, "reports.json", edits);
    t.type("L");
    std::remove((t.dir() + "/printer.out").c_str());
    answer(t, {{BEGTENQ, "Smith" + RETURN},
               {ENDTENQ, "Smith, K" + RETURN},
               {LATEONLYQ, "N"},
               {BILLMONTHQ, "N"},
               {DIFFMSGQ, "Y"},
               {ENTERMSG, "Our office moves on July 1st.\rNew address: 7 Main Street.\r\r"},
               {SAVEMSGQ, "N"},
               {MULTIQ, "N"}});
    run_to(t, "C");
    EXPECT_EQ(t.read_file("printer.out"), golden(c.golden));
    end_report(t);
    leave(t);
    EXPECT_EQ(message(t), SAVED);
  }
}

// Any other style is the pre-printed form; a shorter message saved keeps
// the older lines after its end in the record, where they never show.
TEST(Billing, PrePrintedFormShorterMessageSaved) {
  zt::Term t;
  enter_menu(t, "reports.json", {{"\"drive\"", "\"bill_type\": \"FORM\", \"drive\""}});
  t.type("L");
  std::remove((t.dir() + "/printer.out").c_str());
  answer(t, {{BEGTENQ, RETURN},
             {ENDTENQ, RETURN},
             {LATEONLYQ, "N"},
             {BILLMONTHQ, "Y"},
             {DIFFMSGQ, "Y"},
             {ENTERMSG, "Pay at the office.\r\r"},
             {SAVEMSGQ, "Y"},
             {MULTIQ, "Y"},
             {ALLQ, "N"},
             {LISTQ, "10\r\r"}});
  run_to(t, "C");
  EXPECT_EQ(t.read_file("printer.out"), golden("bill_form.prn"));
  end_report(t);
  leave(t);
  std::vector<std::string> want = SAVED;
  want[0] = "Pay at the office.";
  want[1] = "";
  EXPECT_EQ(message(t), want);
}

// Members of a condominium group, without a saved message (none typed).
TEST(Billing, CondominiumMembersWithoutMessage) {
  zt::Term t;
  enter_menu(t, "condo_reports.json");
  t.type("L");
  ASSERT_TRUE(t.wait_text(BEGMEMQ));
  EXPECT_EQ(t.reverse_text(0), "MEMBER BILLING");
  std::remove((t.dir() + "/printer.out").c_str());
  answer(t, {{BEGMEMQ, RETURN},
             {ENDMEMQ, RETURN},
             {LATEONLYQ, "N"},
             {BILLMONTHQ, "N"},
             {ENTERMSG, RETURN},
             {SAVEMSGQ, "N"},
             {MULTIQ, "N"}});
  run_to(t, "C");
  EXPECT_EQ(t.read_file("printer.out"), golden("bill_condo.prn"));
  end_report(t);
  leave(t);
}

// ---- Lease expiration, rent increases, security deposits -------------------

// The generator's lists with the preset choices, property 100 in name
// order: only the three (four) preset columns, the records of the range,
// the deposits totalled; a tenant without the date is never in the period.
TEST(TenantLists, PresetColumnsAndRanges) {
  const std::string UNITQ = "Do you want the report in unit order (Y/N):?";
  const struct {
    std::string letter, title;
    Answers answers;
    std::string file;
  } cases[] = {
      {"J", "LEASE EXPIRATION",
       {{BEGDATEQ, RETURN}, {ENDDATEQ, "073188" + RETURN}, {MULTIQ, "N"}, {UNITQ, "N"}},
       "lease_expiration.prn"},
      {"K", "RENT INCREASES",
       {{BEGDATEQ, RETURN}, {ENDDATEQ, "073188" + RETURN}, {MULTIQ, "N"}, {UNITQ, "N"}},
       "rent_increases.prn"},
      // An empty beginning and unit 105 as the end: the units up to 105,
      // compared on their first characters; the subtitle as typed.
      {"I", "SECURITY DEPOSITS",
       {{"Enter beginning unit number or <Return> for first:", RETURN},
        {"Enter ending unit number or <Return> for last:", "105" + RETURN},
        {MULTIQ, "N"},
        {UNITQ, "N"}},
       "security_deposits.prn"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    zt::Term t;
    enter_menu(t, "reports.json");
    t.type(c.letter);
    ASSERT_TRUE(t.wait_text(c.answers[0].first));
    EXPECT_EQ(t.reverse_text(0), c.title);
    answer(t, c.answers);
    run_to(t, "C");
    EXPECT_EQ(t.read_file("printer.out"), golden(c.file));
    end_report(t);
    leave(t);
  }
}

}  // namespace
