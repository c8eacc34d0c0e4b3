// The financial statements end to end: zulrep on an installation written by
// `zuldata build` from fixtures/, the user's answers typed at its prompts,
// the report sent to the printer sink (ZULREP_PRINTER) and the sink's bytes
// compared with the expected report in golden/; one report is also read off
// the screen.
//
// fixtures/ledger.json: group A, account numbers of 4 characters, ranges
// 1 assets, 2 liabilities, 3 capital, 4 income, 5-9 expenses; properties 10
// (Maple Court, 5,000 sq ft) and 100 (Oak Plaza); today 06/30/88. Property
// 10: income 10,000.00 and expenses 7,500.00 for the month, 60,000.00 and
// 50,000.00 for the year; assets 100,000.00, liabilities 60,000.00, capital
// 30,000.00; stored months January to May and June transactions for the
// statement as of 06/15/88.
// Property 100 has 1,000 sq ft; property 10's previous year: income
// 50,000.00, expenses 40,000.00.
// fixtures/long.json: a chart of 50 accounts, for the page breaks.
// fixtures/balformat.json: a balance sheet laid out with headings,
// subtotals and totals, a zero account and an earnings account of its own
// zero.
//
// The expected files hold one printed line per line with trailing blanks
// cut (report lines are blank-padded to the line width); a form feed is a
// line of its own. The comparison cuts the printed lines the same way and
// checks that every line ends with CR LF.
#include <cstdio>
#include <string>
#include <vector>

#include "session.h"

namespace {

using fin::Answer;
using fin::DESTQ;
using fin::MAINQ;
using fin::MENUQ;

class Statements : public fin::Session {
 protected:
  Statements() : Session(FIN_FIXTURES, FIN_GOLDEN) {}
  // Builds the installation; remove names a file of it to delete before
  // zulrep starts ("" none).
  void start(const std::string& fixture, const std::string& remove = "") {
    build(fixture);
    if (!remove.empty()) {
      ASSERT_EQ(std::remove((t.dir() + "/" + remove).c_str()), 0) << remove;
    }
    launch();
  }
};

const Answer NO_LIST{"Do you want a multiple property report (Y/N)?", "N"};

TEST_F(Statements, TrialBalanceOfOneProperty) {
  start("ledger.json");
  answer({{"", "AF"}, {"Report for last year (Y/N)?", "N"},
          {"Do you want only accounts with dollar values (Y/N)?", "N"}, NO_LIST,
          {"Do you want account numbers on report? (Y/N):", "Y"}, {DESTQ, "P"}});
  wait_printed();
  leave(1);
  expect_golden("tribal.txt");
}

// Changing the group leaves no current property: the report asks for one
// instead of looking up an empty property. Return there goes back to the
// menu; a property given becomes current and the report runs on it.
TEST_F(Statements, TrialBalanceAfterChangingTheGroupAsksForAProperty) {
  const std::string NEEDQ = "Enter property to be current or <Return> to end:";
  start("ledger.json");
  answer({{"", "F"}, {"Enter Group ID to be Current or <Return> for no change:", "A\r"},
          {MAINQ, "AF"}, {NEEDQ, ""}});
  EXPECT_NE(t.screen().find("Must have current property to continue."), std::string::npos)
      << t.screen();
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_text(MENUQ));
  EXPECT_EQ(t.screen().find("TRIAL BALANCE"), std::string::npos) << "the report did not start";
  answer({{"", "F"}, {NEEDQ, "10\r"}, {"Report for last year (Y/N)?", "N"},
          {"Do you want only accounts with dollar values (Y/N)?", "N"}, NO_LIST,
          {"Do you want account numbers on report? (Y/N):", "Y"}, {DESTQ, "P"}});
  wait_printed();
  EXPECT_NE(t.row(2).find("Property  10"), std::string::npos) << t.row(2);
  leave(1);
  expect_golden("tribal.txt");
}

TEST_F(Statements, TrialBalanceLastYearOverATypedList) {
  start("ledger.json");
  answer({{"", "AF"}, {"Report for last year (Y/N)?", "Y"},
          {"Do you want only accounts with dollar values (Y/N)?", "N"},
          {"Do you want a multiple property report (Y/N)?", "Y"},
          {"Do you want all properties (Y/N)?", "N"},
          {"Enter Property for report or <Return> if done:", "100\r"},
          {"", "10\r"}, {"", "\r"},
          {"Do you want to run the reports in a batch (Y/N)?", "N"},
          {"Do you want account numbers on report? (Y/N):", "N"}, {DESTQ, "P"}});
  wait_printed();
  leave(1);
  expect_golden("tribal_lastyear_list.txt");
}

TEST_F(Statements, BalanceSheetChargesTheCurrentEarnings) {
  start("ledger.json");
  answer({{"", "AB"}, {"Report for last year (Y/N)?", "N"},
          {"Do you want only accounts with dollar values (Y/N)?", "N"}, NO_LIST,
          {"Do you want account numbers on report? (Y/N):", "N"}, {DESTQ, "P"}});
  wait_printed();
  leave(1);
  expect_golden("balsheet.txt");
}

TEST_F(Statements, BalanceSheetsInABatchOverAllProperties) {
  start("ledger.json");
  answer({{"", "AB"}, {"Report for last year (Y/N)?", "N"},
          {"Do you want only accounts with dollar values (Y/N)?", "N"},
          {"Do you want a multiple property report (Y/N)?", "Y"},
          {"Do you want all properties (Y/N)?", "Y"},
          {"Do you want to run the reports in a batch (Y/N)?", "Y"},
          {"Do you want account numbers on report? (Y/N):", "N"}, {DESTQ, "P"}});
  wait_printed(2);
  leave(1);
  expect_golden("balsheet_batch_all.txt");
}

TEST_F(Statements, OperatingStatementWithPercentagesAndEveryFormatLine) {
  start("ledger.json");
  answer({{"", "AAA"}, {"Account Numbers and Percentages", "C"}, {"Enter Report Type:", "A"},
          NO_LIST, {"Enter ending date or <Return> for todays date:", "\r"}, {DESTQ, "P"}});
  wait_printed();
  leave(2);
  expect_golden("oper_mtd_ytd_pct.txt");
}

TEST_F(Statements, OperatingStatementForAnotherDateIsRebuiltFromTransactions) {
  start("ledger.json");
  answer({{"", "AAB"}, {"Account Numbers and Percentages", "A"}, {"Enter Report Type:", "B"},
          NO_LIST, {"Enter ending date or <Return> for todays date:", "061588\r"}, {DESTQ, "P"}});
  wait_printed();
  leave(2);
  expect_golden("oper_mtd_qtd_061588.txt");
}

// The column variants and the options of both operating-statement menus,
// each on the printer.
struct OperCase {
  const char* name;
  std::vector<Answer> answers;  // after the variant's letter, up to the destination
  const char* golden;
};

void PrintTo(const OperCase& c, std::ostream* os) { *os << c.name; }

class OperatingStatement : public Statements, public ::testing::WithParamInterface<OperCase> {};

TEST_P(OperatingStatement, MatchesTheHandWorkedReport) {
  start("ledger.json");
  answer(GetParam().answers);
  answer({{DESTQ, "P"}});
  wait_printed();
  leave(2);
  expect_golden(GetParam().golden);
}

const Answer TODAY{"Enter ending date or <Return> for todays date:", "\r"};

INSTANTIATE_TEST_SUITE_P(
    Variants, OperatingStatement,
    ::testing::Values(
        // Quarter to date as of today: the stored current amount less the
        // stored months before the quarter; per square foot of 5,000.
        OperCase{"QuarterAndYearPerSquareFoot",
                 {{"", "AAC"}, {"Account Numbers and $ Per Square Foot", "D"},
                  {"Enter Report Type:", "A"}, NO_LIST, TODAY},
                 "oper_qtd_ytd_sqft.txt"},
        // Only the format lines; the totals choice also drops the account numbers.
        OperCase{"PrintOnlyTotals",
                 {{"", "AAB"}, {"Account Numbers and No Percentages", "B"},
                  {"Enter Report Type:", "C"}, NO_LIST, TODAY},
                 "oper_totals_only.txt"},
        // Every property summed; per square foot of both buildings together.
        OperCase{"AllPropertiesPerSquareFootOfAll",
                 {{"", "AAA"}, {"No Account Numbers and $ Per Square Foot", "E"},
                  {"Enter Report Type:", "A"},
                  {"Do you want a multiple property report (Y/N)?", "Y"},
                  {"Do you want all properties (Y/N)?", "Y"},
                  {"Do you want to run the reports in a batch (Y/N)?", "N"}, TODAY},
                 "oper_all_sqft.txt"}),
    [](const ::testing::TestParamInfo<OperCase>& info) { return std::string(info.param.name); });

// One statement per typed property, Oak Plaza first: each has its own totals
// and its own total income as the percentage base (500.00 and 3,000.00 for
// Oak Plaza, then Maple Court's 10,000.00 and 60,000.00 unchanged by it),
// its own heading and its own cash line.
TEST_F(Statements, OperatingStatementsInABatchOverATypedList) {
  start("ledger.json");
  answer({{"", "AAA"}, {"Account Numbers and Percentages", "C"}, {"Enter Report Type:", "A"},
          {"Do you want a multiple property report (Y/N)?", "Y"},
          {"Do you want all properties (Y/N)?", "N"},
          {"Enter Property for report or <Return> if done:", "100\r"}, {"", "10\r"}, {"", "\r"},
          {"Do you want to run the reports in a batch (Y/N)?", "Y"}, TODAY, {DESTQ, "P"}});
  wait_printed(2);
  leave(2);
  expect_golden("oper_batch_list.txt");
}

// The chart with its stored amounts, once per property of the group.
TEST_F(Statements, ChartWithTotalsOverAllProperties) {
  start("ledger.json");
  answer({{"", "AH"}, {"Do you want MTD and YTD totals? (Y/N)", "Y"},
          {"Do you want a multiple property report (Y/N)?", "Y"},
          {"Do you want all properties (Y/N)?", "Y"}, {DESTQ, "P"}});
  wait_printed(2);
  leave(1);
  expect_golden("chart_totals_all.txt");
}

// The last-year statement to the screen (paused after the heading, then to
// the end), then the same answers to the printer.
TEST_F(Statements, LastYearStatementOnTheScreenThenOnThePrinter) {
  const std::string RULE(79, '=');
  const std::string DASH(56, ' '), BROKEN(57, ' ');
  start("ledger.json");
  answer({{"", "AAD"}, {"No Account Numbers and Percentages", "F"}, {"Enter Report Type:", "A"},
          NO_LIST, {DESTQ, "SS"}});
  ASSERT_TRUE(t.wait_text("Press <Space Bar> to continue or <Return> to end:"));
  const std::vector<std::string> top = {
      RULE,
      "06/30/88",
      "",
      "                     O P E R A T I N G   S T A T E M E N T",
      "",
      "                                  Maple Court",
      "                                   1 Maple St",
      "                             Springfield, IL 62701",
      "",
      "                                Last Year Totals",
      RULE,
      "                                                          YEAR TO DATE    %",
      ""};
  for (size_t r = 0; r < top.size(); ++r)
    EXPECT_EQ(t.row(static_cast<int>(r)), top[r]) << "row " << r << "\n" << t.screen();

  t.type(" ");
  ASSERT_TRUE(t.wait_text("END OF REPORT"));
  ASSERT_TRUE(t.wait_row(21, DESTQ));
  // The page break line prints nothing on the screen.
  const std::vector<std::string> bottom = {
      "     TOTAL EXPENSES                                         $40,000.00  80.0",
      "",
      "",
      BROKEN + "- - - - - - -",
      "     ALL EXPENSES                                           $40,000.00  80.0",
      BROKEN + "- - - - - - -",
      "",
      DASH + "--------------",
      "     NET INCOME                                             $10,000.00  20.0",
      "",
      DASH + "--------------",
      "     NET INCOME FOR THE PERIOD                              $10,000.00  20.0",
      DASH + "==============",
      "",
      "     Savings                                                $50,000.00",
      "",
      "            -> Current Cash Balance:     $35,000.00",
      RULE,
      "                                 END OF REPORT",
      RULE,
      ""};
  for (size_t r = 0; r < bottom.size(); ++r)
    EXPECT_EQ(t.row(static_cast<int>(r)), bottom[r]) << "row " << r << "\n" << t.screen();

  t.type("P");
  wait_printed();
  leave(2);
  expect_golden("oper_lastyear_pct.txt");
}

// The statement needs both files; the message names the one that is missing.
TEST_F(Statements, AMissingTransactionFileIsNamed) {
  start("ledger.json", "data/transA.fle");
  t.type("AAA");
  ASSERT_TRUE(t.wait_text(">> Transaction file not found. Cannot continue!")) << t.screen();
  EXPECT_EQ(t.screen().find("Ledger file not found"), std::string::npos) << t.screen();
  t.press(zt::Return);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(t.wait_text(MENUQ)) << t.screen();
    t.press(zt::Return);
  }
  ASSERT_TRUE(t.wait_text(MAINQ));
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_exit());
  EXPECT_EQ(t.read_file("printer.out"), "");
}

TEST_F(Statements, BalanceSheetHeadingsSubtotalsAndTotals) {
  start("balformat.json");
  answer({{"", "AB"}, {"Report for last year (Y/N)?", "N"},
          {"Do you want only accounts with dollar values (Y/N)?", "Y"}, NO_LIST,
          {"Do you want account numbers on report? (Y/N):", "Y"}, {DESTQ, "P"}});
  wait_printed();
  leave(1);
  expect_golden("balsheet_formats.txt");
}

TEST_F(Statements, ChartBreaksPagesOnThePrinterOnly) {
  start("long.json");
  answer({{"", "AH"}, {"Do you want MTD and YTD totals? (Y/N)", "N"}, NO_LIST, {DESTQ, "P"}});
  wait_printed();
  leave(1);
  expect_golden("chart_pages.txt");
}

TEST_F(Statements, ChartOnContinuousPaperHasNoBreaks) {
  start("long.json");
  answer({{"", "AH"}, {"Do you want MTD and YTD totals? (Y/N)", "N"}, NO_LIST, {DESTQ, "C"}});
  wait_printed();
  leave(1);
  expect_golden("chart_continuous.txt");
}

}  // namespace
