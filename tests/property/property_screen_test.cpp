// zulrep end to end: the vacant-unit and vacancy-loss reports, the
// management fees and the owner profit report.
//
// Installations are written by `zuldata build` from fixtures/:
//   units.json       group A, chain A / 100 / 121588; properties 10 (seven
//                    units: vacant with and without dates, occupied, status
//                    O), 100 (one vacant unit of two), 200 (fifty vacant
//                    units without a date vacated: page breaks) and 300 (no
//                    units)
//   fees.json        group A, fiscal year from January, chain A / 10 /
//                    121588; PM1 4100 and PM2 4300; terms "4.5% of gross
//                    plus $75" (10), "6%" (100), "$250 flat" (200) and "see
//                    contract" (300); stored totals, January and February,
//                    March transactions of 10; owners of 10, 100, 200 (13)
//                    and 300 (12)
//   fees_total.json  the same without PM1-PM9: fees on the total income
//   fees_fiscal7.json  fiscal year from July: the stored months July and
//                    August, September transactions of 10
// The printer sink is the file "printer.out"; its bytes are compared with
// golden/<name>.prn, written by hand from the reports' rules (line ends as
// LF there, CR LF in the sink).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "harness/harness.h"
#include "support/session.h"
#include "support/tables.h"

namespace {

const std::string FIXTURES = PROPERTY_FIXTURES;
const std::string GOLDEN = PROPERTY_GOLDEN;
using zt::session::answer;
using zt::session::Answers;
using zt::session::end_report;
using zt::session::leave;
using zt::session::RETURN;
using zt::session::run_to;
const std::string MULTIQ = "Do you want a multiple property report (Y/N)?";
const std::string ALLQ = "Do you want all properties (Y/N)?";
const std::string LISTQ = "Enter Property for report or <Return> if done:";
const std::string ENDDATEQ = "Enter ending date or <Return> for todays date:";
const std::string PROFITQ = "Enter Profit:";

// Starts zulrep on the installation (without the named file of its data
// directory) and enters the property menu.
void enter_menu(zt::Term& t, const std::string& fixture, const std::string& remove = "") {
  zt::session::build(t, FIXTURES, fixture);
  if (!remove.empty()) {
    ASSERT_EQ(std::remove((t.dir() + "/data/" + remove).c_str()), 0) << remove;
  }
  zt::session::open_menu(t, "D");
}

std::string golden(const std::string& name) { return zt::session::golden(GOLDEN, name); }

// One report run: the menu letter, the answers, the destination, the
// expected printer file.
struct Case {
  const char* name;
  std::string fixture, letter;
  Answers answers;
  std::string dest, file;
  std::string remove = "";  // a file of the data directory removed first
};

// The run of c; with table, its table written there and read back (CSV).
std::vector<std::vector<std::string>> run(const Case& c, const std::string& table = "") {
  SCOPED_TRACE(c.name);
  zt::Term t;
  if (!table.empty()) t.setenv("ZULREP_TABLES", t.dir() + "/" + table);
  enter_menu(t, c.fixture, c.remove);
  t.type(c.letter);
  answer(t, c.answers);
  run_to(t, c.dest);
  EXPECT_EQ(t.read_file("printer.out"), golden(c.file));
  end_report(t);
  leave(t);
  if (table.empty()) return {};
  std::string fault;
  auto rows = zt::read_csv(t.read_file(table), &fault);
  EXPECT_EQ(fault, "");
  return rows;
}

// ---- Vacant units and vacancy loss ------------------------------------------

TEST(VacancyReports, Reports) {
  const Case runs[] = {
      // Properties 10 and 100 typed: each its own report, page 1 and end
      // footing; 10 lists its V units with and without a date available,
      // not the occupied unit nor status O, and none of 100's.
      {"VacantTyped", "units.json", "D",
       {{MULTIQ, "Y"}, {ALLQ, "N"}, {LISTQ, "10\r100\r\r"}}, "P", "unitvac_10_100.prn"},
      // Fifty vacant units on the printer: the page is broken before the
      // unit that finds 57 lines on it, with footing, form feed and page 2.
      {"VacantPrinterPages", "units.json", "D",
       {{MULTIQ, "Y"}, {ALLQ, "N"}, {LISTQ, "200\r\r"}}, "P", "unitvac_200_printer.prn"},
      // The same on continuous paper: the heading is repeated, without
      // footing or form feed.
      {"VacantContinuousHeadings", "units.json", "D",
       {{MULTIQ, "Y"}, {ALLQ, "N"}, {LISTQ, "200\r\r"}}, "C", "unitvac_200_continuous.prn"},
      // All properties in key order (10, 100, 200, 300), loss up to
      // 12/16/88: 900.00 over 45 days is 1,350.00, a unit vacated after the
      // end date still loses, the total adds the unrounded losses; units
      // without a date vacated and a property without units show the
      // total 0.00.
      {"LossAllProperties", "units.json", "E",
       {{ENDDATEQ, "121688" + RETURN}, {MULTIQ, "Y"}, {ALLQ, "Y"}}, "C", "unitloss_all.prn"},
      // Without the unit file the current property's report is empty.
      {"VacantWithoutUnitFile", "units.json", "D", {{MULTIQ, "N"}}, "P", "unitvac_no_file.prn",
       "unitA.fle"},
  };
  for (const auto& r : runs) run(r);
}

// ---- Management fees ----------------------------------------------------------

const std::string FYREFUSED = ">> Date must be in this fiscal year: 01/01/88 to 12/31/88";

TEST(MgtFeeReport, Reports) {
  const Case runs[] = {
      // As of today from the stored totals, every property: a percentage
      // with a fixed fee, a percentage alone, a fixed fee alone, and terms
      // that give neither (and a property without management address).
      {"AllToday", "fees.json", "J",
       {{ENDDATEQ, RETURN}, {MULTIQ, "Y"}, {ALLQ, "Y"}}, "C", "mgtfee_all_today.prn"},
      // Up to 03/15/88: January and February stored, March's transactions
      // to the 15th; the year's fixed fee three times the monthly one.
      // A date in the next year is refused first.
      {"ThirdMonthOfTheYear", "fees.json", "J",
       {{ENDDATEQ, "010189" + RETURN}, {FYREFUSED, "031588" + RETURN}, {MULTIQ, "N"}}, "P",
       "mgtfee_10_third_month.prn"},
      // The fiscal year from July: up to 09/15/88 is its third month too,
      // with July and August stored and September's transactions; the
      // stored January and February are not this fiscal year's months
      // before September.
      {"ThirdMonthOfAJulyYear", "fees_fiscal7.json", "J",
       {{ENDDATEQ, "091588" + RETURN}, {MULTIQ, "N"}}, "P", "mgtfee_10_third_month.prn"},
      // Without PM1-PM9 the fees are taken on the property's total income.
      {"TotalIncome", "fees_total.json", "J", {{ENDDATEQ, RETURN}, {MULTIQ, "N"}}, "C",
       "mgtfee_10_total_income.prn"},
  };
  for (const auto& r : runs) run(r);
}

// ---- Owner profit -------------------------------------------------------------

TEST(OwnerProfit, Reports) {
  const Case runs[] = {
      // A profit of 10,000.00 split by interest: 33 % gets 3,300.00; the
      // owners of 10 and of 100 each under their own property.
      {"TwoProperties", "fees.json", "M",
       {{PROFITQ, "10000.00" + RETURN}, {MULTIQ, "Y"}, {ALLQ, "N"}, {LISTQ, "10\r100\r\r"}}, "P",
       "ownrep_10_100.prn"},
      // 13 owners of 200: the page is broken before the owner that would
      // take it past 56 lines; 12 owners of 300 leave 49 lines, not more than
      // the 50 that would give the end a page of its own.
      {"PageBreaks", "fees.json", "M",
       {{PROFITQ, "10000" + RETURN}, {MULTIQ, "Y"}, {ALLQ, "N"}, {LISTQ, "200\r300\r\r"}}, "P",
       "ownrep_200_300_pages.prn"},
  };
  for (const auto& r : runs) run(r);
}

// ---- As tables --------------------------------------------------------------

// Management fees: a row per property, each amount of its block a column
// (the month's and the year's fixed fee apart); owner profits: a row per
// owner with both lines of the owner.
TEST(Tables, FeesAndOwnerProfits) {
  using Row = std::vector<std::string>;
  const auto fees = run({"AllToday", "fees.json", "J", {{ENDDATEQ, RETURN}, {MULTIQ, "Y"}, {ALLQ, "Y"}}, "C",
                         "mgtfee_all_today.prn"},
                        "fees.csv");
  ASSERT_EQ(fees.size(), 5u);
  EXPECT_EQ(fees[0], (Row{"Property", "Manager", "Manager Address", "Manager City", "MTD Income", "YTD Income",
                          "MTD Percent", "MTD Percent Fee", "YTD Percent", "YTD Percent Fee", "MTD Fixed Fee",
                          "YTD Fixed Fee", "MTD Fees", "YTD Fees"}));
  EXPECT_EQ(fees[1], (Row{"10", "Prairie Property Management", "400 Main Street", "Springfield, IL 62704",
                          "8150.00", "97200.00", "4.50%", "366.75", "4.50%", "4374.00", "75.00", "900.00", "441.75",
                          "5274.00"}));
  const auto owners = run({"TwoProperties", "fees.json", "M",
                           {{PROFITQ, "10000.00" + RETURN}, {MULTIQ, "Y"}, {ALLQ, "N"}, {LISTQ, "10\r100\r\r"}},
                           "P", "ownrep_10_100.prn"},
                          "owners.csv");
  ASSERT_GE(owners.size(), 3u);
  EXPECT_EQ(owners[0], (Row{"Property", "Owner", "Profit", "% Interest", "Owners Profit", "Address", "SS#"}));
  EXPECT_EQ(owners[1], (Row{"10", "Mary Jones", "10000.00", "67", "6700.00", "88 Hill Street", "37-1111111"}));
  EXPECT_EQ(owners[2], (Row{"10", "John Smith", "10000.00", "33", "3300.00", "5 Lake Road", "321-54-9876"}));
}

}  // namespace
