// The budget analyses, general ledgers, cash reports, budget and history
// figures and journal lists end to end, each on the printer and compared
// with its hand-worked report.
//
// fixtures/fiscal7.json: group A, fiscal year from July (07/01/88 to
// 06/30/89), today 03/31/89, properties 10 (Maple Court) and 100 (Oak
// Plaza). Property 10 has monthly budgets (rent 1,000.00, repairs 300.00,
// utilities 150.00, insurance 1,200.00 in July only, late fees none), the
// stored months July to February, and transactions of February and March in
// all three journals; property 100 has a few March transactions of its own.
// fixtures/nocash.json is the same without the "CASH" setting; the date
// checks and the operating statement's column heading also use
// fixtures/ledger.json (fiscal year from January, today 06/30/88), the page
// breaks fixtures/long.json (a chart of 50 accounts).
#include "session.h"

namespace {

using fin::Answer;
using fin::DESTQ;

const Answer NO_LIST{"Do you want a multiple property report (Y/N)?", "N"};
const Answer ALL_PROPERTIES[] = {{"Do you want a multiple property report (Y/N)?", "Y"},
                                 {"Do you want all properties (Y/N)?", "Y"}};
const std::string ENDQ = "Enter ending date or <Return> for todays date:";
const std::string BEGQ = "Enter beginning date or <Return> for todays date:";
const std::string DOLLARQ = "Do you want only accounts with dollar values (Y/N)?";

class Reports : public fin::Session {
 protected:
  Reports() : Session(FIN_FIXTURES, FIN_GOLDEN) {}
};

struct Case {
  const char* name;
  const char* keys;             // from the main menu to the report
  std::vector<Answer> answers;  // up to the destination
  char dest;
  int menus;                    // menus between the report and the main menu
  const char* golden;
  int reports = 1;
  const char* fixture = "fiscal7.json";
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Printed : public Reports, public ::testing::WithParamInterface<Case> {};

TEST_P(Printed, MatchesTheHandWorkedReport) {
  const Case& c = GetParam();
  start(c.fixture);
  answer({{"", c.keys}});
  answer(c.answers);
  answer({{DESTQ, std::string(1, c.dest)}});
  wait_printed(c.reports);
  leave(c.menus);
  expect_golden(c.golden);
}

// The budget analyses of property 10 as of 03/15/89: March to the 15th,
// the quarter from January, the fiscal year from July (budgets too), the
// whole year's budget, February 1st to March 15th (the 1st's transactions
// left out), and month and year side by side.
INSTANTIATE_TEST_SUITE_P(
    Budgets, Printed,
    ::testing::Values(
        // Dollar values only: late fees and insurance, both zero, are left out.
        Case{"MonthToDateWithDollarValuesOnly", "AGA", {{ENDQ, "031589\r"}, {DOLLARQ, "Y"}, NO_LIST},
             'P', 2, "bud_mtd.txt"},
        Case{"QuarterToDate", "AGB", {{ENDQ, "031589\r"}, {DOLLARQ, "N"}, NO_LIST}, 'P', 2,
             "bud_qtd.txt"},
        Case{"YearToDateOverTheFiscalMonths", "AGC", {{ENDQ, "031589\r"}, {DOLLARQ, "N"}, NO_LIST},
             'P', 2, "bud_ytd.txt"},
        Case{"YearProjection", "AGD", {{ENDQ, "031589\r"}, {DOLLARQ, "N"}, NO_LIST}, 'P', 2,
             "bud_year.txt"},
        Case{"VariableDatesFromTheFirst", "AGE",
             {{BEGQ, "020189\r"}, {ENDQ, "031589\r"}, {DOLLARQ, "N"}, NO_LIST}, 'P', 2,
             "bud_dates.txt"},
        Case{"CurrentAndYearToDateOn132Columns", "AGF",
             {{ENDQ, "031589\r"}, {DOLLARQ, "N"}, NO_LIST}, 'P', 2, "bud_wide.txt"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A second subtotal line in a section sums only the accounts after the
// first one; with dollar values only, an account with nothing but a
// year-to-date budget still prints on 132 columns. Insurance keeps its July
// budget but loses its July amount, and a subtotal "Fixed" follows it.
TEST_F(Reports, WideBudgetSubtotalsAndDollarValues) {
  build("fiscal7.json",
        {{"\"month_jul\": \"1200.00\",\n      \"budget_jul\": \"1200.00\"",
          "\"budget_jul\": \"1200.00\""},
         {"\"number\": \"598T\",",
          "\"number\": \"539S\",\n      \"name\": \"Fixed\"\n     },\n     {\n      \"number\": \"598T\","}});
  launch();
  answer({{"", "AGF"}, {ENDQ, "031589\r"}, {DOLLARQ, "Y"}, NO_LIST, {DESTQ, "P"}});
  wait_printed();
  leave(2);
  expect_golden("bud_wide_subtotals.txt");
}

const std::string FIRSTQ = "Enter Beginning Account or <Return> for first:";
const std::string LASTQ = "Enter Ending Account or <Return> for last:";

// The general ledgers of property 10 as of 03/15/89: the quarter from
// January on 132 columns (balances brought forward into January, the
// fiscal months July to December for income), the month from March 1st on
// 80 columns over an open-ended range.
INSTANTIATE_TEST_SUITE_P(
    Ledgers, Printed,
    ::testing::Values(
        Case{"QuarterOn132ColumnsOverARange", "ADB",
             {{ENDQ, "031589\r"}, {FIRSTQ, "1000\r"}, {LASTQ, "4200\r"}, NO_LIST}, 'P', 2,
             "genled_wide_qtd.txt"},
        Case{"MonthOn80ColumnsToTheLastAccount", "AEA",
             {{ENDQ, "031589\r"}, {FIRSTQ, "5000\r"}, {LASTQ, "\r"}, NO_LIST}, 'P', 2,
             "genled_mtd.txt"},
        // Oak Plaza over the whole chart: accounts without a beginning
        // balance or a transaction are left out; repairs, at zero with one
        // transaction, are not.
        Case{"MonthOfTheOtherPropertyLeavesOutEmptyAccounts", "AEA",
             {{ENDQ, "031589\r"}, {FIRSTQ, "\r"}, {LASTQ, "\r"},
              {"Do you want a multiple property report (Y/N)?", "Y"},
              {"Do you want all properties (Y/N)?", "N"},
              {"Enter Property for report or <Return> if done:", "100\r"}, {"", "\r"}},
             'P', 2, "genled_mtd_oak.txt"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The cash flow of property 10 over February and March to the 15th: the
// debits, then the credits (a disbursement names its vendor).
INSTANTIATE_TEST_SUITE_P(
    Cash, Printed,
    ::testing::Values(Case{"CashFlowOverTwoMonths", "AC",
                           {{"Enter Beginning Date:", "020189\r"}, {ENDQ, "031589\r"}, NO_LIST},
                           'P', 1, "cashflow.txt"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The journal lists of March 1st to 15th over all properties, 10 then 100
// (100 begins with 10, yet neither takes the other's transactions): a
// general-journal deposit to cash and a reversed receipt are on neither
// cash list; both sides of a journal entry stand under their own accounts.
INSTANTIATE_TEST_SUITE_P(
    Journals, Printed,
    ::testing::Values(
        Case{"CashReceipts", "AMA",
             {{"Enter Beginning Date:", "030189\r"}, {ENDQ, "031589\r"}, ALL_PROPERTIES[0],
              ALL_PROPERTIES[1]},
             'P', 2, "journal_receipts.txt", 2},
        Case{"CashDisbursements", "AMB",
             {{"Enter Beginning Date:", "030189\r"}, {ENDQ, "031589\r"}, ALL_PROPERTIES[0],
              ALL_PROPERTIES[1]},
             'P', 2, "journal_disbursements.txt", 2},
        Case{"GeneralJournal", "AMC",
             {{"Enter Beginning Date:", "030189\r"}, {ENDQ, "031589\r"}, ALL_PROPERTIES[0],
              ALL_PROPERTIES[1]},
             'P', 2, "journal_general.txt", 2}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The stored budgets and last year's months of property 10: months printed
// without decimals, totals summed from the stored texts (1,250.75 and 0.50
// make 1,251), history totals only for income and expense accounts.
INSTANTIATE_TEST_SUITE_P(
    Figures, Printed,
    ::testing::Values(Case{"Budgets", "AI", {NO_LIST}, 'P', 1, "budget_figures.txt"},
                      Case{"HistoryOfLastYear", "AJ",
                           {{"Report for last year (Y/N)?", "Y"}, NO_LIST}, 'P', 1,
                           "history_lastyear.txt"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// An account without a total record for the property lists a line of
// zeros: property 10's record of 5100 is taken out of the ledger file
// (dumped, filtered and loaded into a fresh file).
TEST_F(Reports, BudgetFiguresOfAnAccountWithoutATotalRecord) {
  build("fiscal7.json");
  const std::string file = t.dir() + "/data/ledgerA.fle";
  zt::Plain dump = zt::run_plain(ZULDATA, {"dump", file}, t.dir());
  ASSERT_EQ(dump.status, 0) << dump.err;
  std::string kept;
  std::istringstream lines(dump.out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("2\t10        5100\t", 0) != 0) kept += line + "\n";
  ASSERT_LT(kept.size(), dump.out.size());
  ASSERT_EQ(std::remove(file.c_str()), 0);
  zt::Plain load = zt::run_plain(ZULDATA, {"load", file}, t.dir(), kept);
  ASSERT_EQ(load.status, 0) << load.err;
  launch();
  answer({{"", "AI"}, NO_LIST, {DESTQ, "P"}});
  wait_printed();
  leave(1);
  expect_golden("budget_figures_no_total.txt");
}

// A 132-column listing of 50 accounts (fixtures/long.json, today
// 06/30/88) breaks after the 45th on the printer, its heading counting 12
// lines, with page 2's heading; on continuous paper it runs on.
INSTANTIATE_TEST_SUITE_P(
    Pages, Printed,
    ::testing::Values(Case{"BudgetFiguresBreakOnThePrinter", "AI", {NO_LIST}, 'P', 1,
                           "budget_figures_pages.txt", 1, "long.json"},
                      Case{"ButNotOnContinuousPaper", "AI", {NO_LIST}, 'C', 1,
                           "budget_figures_continuous.txt", 1, "long.json"},
                      // fixtures/glpages.json: two accounts of 30 June
                      // transactions each; the second account's 11th
                      // transaction starts page 2.
                      Case{"GeneralLedgerBreaksBetweenTransactions", "AEA",
                           {{ENDQ, "\r"}, {FIRSTQ, "\r"}, {LASTQ, "\r"}, NO_LIST}, 'P', 2,
                           "genled_pages.txt", 1, "glpages.json"},
                      // fixtures/cashpages.json: 43 cash deposits of May and
                      // June and one check. Each line of the totals has its
                      // own page check: the debits' rule is the page's 57th
                      // line, their total starts page 2.
                      Case{"CashFlowBreaksBetweenARuleAndItsTotal", "AC",
                           {{"Enter Beginning Date:", "050188\r"}, {ENDQ, "\r"}, NO_LIST}, 'P', 1,
                           "cashflow_pages.txt", 1, "cashpages.json"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Every property's cash balance and their total, under the current
// property's heading; no end footing.
TEST_F(Reports, ConsolidatedQuickCash) {
  start("fiscal7.json");
  answer({{"", "AL"}, {DESTQ, "P"}});
  wait_printed(1, "TOTAL =");
  leave(1);
  expect_golden("qconcash.txt");
}

TEST_F(Reports, QuickCashOnTheMessageLine) {
  start("fiscal7.json");
  answer({{"", "AK"}});
  ASSERT_TRUE(t.wait_row(23, "Current Cash Amount = $14,000.00")) << t.screen();
  ASSERT_TRUE(t.wait_text("Press <Return> to continue:"));
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_text(fin::MENUQ));
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_text(fin::MAINQ));
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_exit());
}

// The budget analysis between two dates refuses an ending date before the
// beginning and asks for the ending date again; the report then runs on
// the dates taken.
TEST_F(Reports, VariableDatesRefuseAnEndBeforeTheBeginning) {
  start("fiscal7.json");
  answer({{"", "AGE"}, {BEGQ, "020189\r"}, {ENDQ, "013189\r"}});
  ASSERT_TRUE(t.wait_row(23, ">> Ending date is before the beginning date. Please re-enter"))
      << t.screen();
  ASSERT_TRUE(t.wait_until([&] { return t.cursor_row() == 21 && t.row(21).find(ENDQ) == 0; },
                           "the ending date asked again"));
  answer({{ENDQ, "031589\r"}, {DOLLARQ, "N"}, NO_LIST, {DESTQ, "P"}});
  wait_printed();
  leave(2);
  expect_golden("bud_dates.txt");
}

// A report built on the stored months refuses a date outside the fiscal
// year that holds today and asks again; the reports that read only
// transactions take any date. fixtures/ledger.json: fiscal year from
// January, today 06/30/88; fiscal7.json: from July, today 03/31/89.
struct DateCase {
  const char* name;
  const char* fixture;
  std::vector<Answer> before;  // from the main menu up to the date question
  std::vector<std::vector<std::string>> dates;  // per date question: refused ..., then taken
  const char* year;            // the refusal's text; "" when every date is taken
  std::vector<Answer> after;   // up to the destination
  int menus;
};

void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

class FiscalDates : public Reports, public ::testing::WithParamInterface<DateCase> {};

TEST_P(FiscalDates, OutsideTheFiscalYearAreRefused) {
  const DateCase& c = GetParam();
  start(c.fixture);
  answer(c.before);
  const std::string told = std::string(">> Date must be in this fiscal year: ") + c.year;
  for (const auto& question : c.dates) {
    for (size_t k = 0; k < question.size(); ++k) {
      t.type(question[k] + "\r");
      if (k + 1 < question.size()) {
        // Refused: told on the message line, and the same question again.
        ASSERT_TRUE(t.wait_row(23, told)) << question[k] << "\n" << t.screen();
        // The message leaves the cursor on its row; the question asked
        // again brings it back to the question line.
        ASSERT_TRUE(t.wait_until(
            [&] { return t.cursor_row() == 21 && t.row(21).find("for todays date:") != std::string::npos; },
            "the date question again"))
            << question[k];
      }
    }
  }
  answer(c.after);
  if (c.year[0] == '\0') {
    EXPECT_EQ(t.screen().find("fiscal year"), std::string::npos) << t.screen();
  }
  leave(c.menus);
  EXPECT_EQ(t.read_file("printer.out"), "");
}

const Answer OPERQ[] = {{"", "AAA"}, {"Account Numbers and Percentages", "A"}, {"Enter Report Type:", "A"},
                        {"Do you want a multiple property report (Y/N)?", "N"}, {ENDQ, ""}};

INSTANTIATE_TEST_SUITE_P(
    Reports, FiscalDates,
    ::testing::Values(
        DateCase{"OperatingStatementFromJanuary", "ledger.json",
                 {OPERQ[0], OPERQ[1], OPERQ[2], OPERQ[3], OPERQ[4]},
                 {{"123187", "010189", "061588"}}, "01/01/88 to 12/31/88", {}, 2},
        DateCase{"GeneralLedgerFromJanuary", "ledger.json", {{"", "AEC"}, {ENDQ, ""}},
                 {{"123187", "010189", "123188"}}, "01/01/88 to 12/31/88",
                 {{FIRSTQ, "\r"}, {LASTQ, "\r"}, NO_LIST}, 2},
        DateCase{"YearToDateBudgetFromJuly", "fiscal7.json", {{"", "AGC"}, {ENDQ, ""}},
                 {{"063088", "070189", "070188"}}, "07/01/88 to 06/30/89",
                 {{DOLLARQ, "N"}, NO_LIST}, 2},
        DateCase{"BothDatesOfTheVariableBudgetFromJuly", "fiscal7.json", {{"", "AGE"}, {BEGQ, ""}},
                 {{"063088", "070188"}, {"070189", "063089"}}, "07/01/88 to 06/30/89",
                 {{DOLLARQ, "N"}, NO_LIST}, 2},
        DateCase{"CashFlowTakesAnyDates", "ledger.json", {{"", "AC"}, {"Enter Beginning Date:", ""}},
                 {{"010187"}, {"123189"}}, "", {NO_LIST}, 1},
        DateCase{"JournalListTakesAnyDates", "fiscal7.json", {{"", "AMC"}, {"Enter Beginning Date:", ""}},
                 {{"063088"}, {"070189"}}, "", {NO_LIST}, 2}),
    [](const ::testing::TestParamInfo<DateCase>& info) { return std::string(info.param.name); });

// Each column heading line of the operating statement is 75 columns wide
// as printed; the "$SF" mark in columns 74-76 makes it 76.
struct HeadCase {
  const char* name;
  const char* option;  // of the options menu
  const char* line;
};

void PrintTo(const HeadCase& c, std::ostream* os) { *os << c.name; }

class ColumnHeading : public Reports, public ::testing::WithParamInterface<HeadCase> {};

TEST_P(ColumnHeading, KeepsItsWidth) {
  start("ledger.json");
  answer({{"", "AAA"}, {"Account Numbers and Percentages", GetParam().option},
          {"Enter Report Type:", "A"}, NO_LIST, {ENDQ, "\r"}, {DESTQ, "P"}});
  wait_printed();
  leave(2);
  const std::string bytes = t.read_file("printer.out");
  const size_t at = bytes.find("MONTH TO DATE");
  ASSERT_NE(at, std::string::npos);
  const size_t from = bytes.rfind("\r\n", at) + 2, to = bytes.find("\r\n", at);
  EXPECT_EQ(bytes.substr(from, to - from), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    OperatingStatement, ColumnHeading,
    ::testing::Values(
        HeadCase{"Plain", "A", "                                   MONTH TO DATE          YEAR TO DATE     "},
        HeadCase{"Percentages", "C", "ACCOUNT                            MONTH TO DATE    %     YEAR TO DATE    %"},
        HeadCase{"PerSquareFoot", "D",
                 "ACCOUNT                            MONTH TO DATE   $SF    YEAR TO DATE   $SF"}),
    [](const ::testing::TestParamInfo<HeadCase>& info) { return std::string(info.param.name); });

// Without the "CASH" setting every report on the cash account says so and
// goes back to its menu, printing nothing.
struct NoCash {
  const char* name;
  std::vector<Answer> answers;  // from the main menu up to the message
  int menus;
};

void PrintTo(const NoCash& c, std::ostream* os) { *os << c.name; }

class MissingCash : public Reports, public ::testing::WithParamInterface<NoCash> {};

TEST_P(MissingCash, IsToldAndNothingIsPrinted) {
  start("nocash.json");
  answer(GetParam().answers);
  ASSERT_TRUE(t.wait_row(23, "Cannot find common cash account.")) << t.screen();
  ASSERT_TRUE(t.wait_text("Press <Return> to continue:"));
  t.press(zt::Return);
  for (int i = 0; i < GetParam().menus; ++i) {
    ASSERT_TRUE(t.wait_text(fin::MENUQ)) << t.screen();
    t.press(zt::Return);
  }
  ASSERT_TRUE(t.wait_text(fin::MAINQ)) << t.screen();
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_exit());
  EXPECT_EQ(t.read_file("printer.out"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Reports, MissingCash,
    ::testing::Values(
        NoCash{"CashFlow", {{"", "AC"}, {"Enter Beginning Date:", "020189\r"}, {ENDQ, "\r"}}, 1},
        NoCash{"QuickCash", {{"", "AK"}}, 1}, NoCash{"ConsolidatedQuickCash", {{"", "AL"}}, 1},
        NoCash{"CashReceiptsList", {{"", "AMA"}, {"Enter Beginning Date:", "030189\r"}, {ENDQ, "\r"}}, 2},
        NoCash{"CashDisbursementsList",
               {{"", "AMB"}, {"Enter Beginning Date:", "030189\r"}, {ENDQ, "\r"}}, 2}),
    [](const ::testing::TestParamInfo<NoCash>& info) { return std::string(info.param.name); });

}  // namespace
