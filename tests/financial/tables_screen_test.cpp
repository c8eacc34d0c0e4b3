// Financial statements as tables beside the printed page (ZULREP_TABLES):
// each report printed as its hand-worked golden file, unchanged, and its
// table read back and held against that file's figures.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "session.h"
#include "support/tables.h"

namespace {

using fin::Answer;

const Answer NO_LIST{"Do you want a multiple property report (Y/N)?", "N"};
const Answer TODAY{"Enter ending date or <Return> for todays date:", "\r"};
const std::string ENDQ = "Enter ending date or <Return> for todays date:";

struct Case {
  const char* name;
  const char* fixture;
  std::vector<Answer> answers;  // from the main menu up to the destination
  int menus;                    // menus between the report and the main menu
  int reports;                  // END OF REPORT lines printed
  const char* golden;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case TRIAL{"TrialBalance", "ledger.json",
                 {{"", "AF"}, {"Report for last year (Y/N)?", "N"},
                  {"Do you want only accounts with dollar values (Y/N)?", "N"}, NO_LIST,
                  {"Do you want account numbers on report? (Y/N):", "Y"}},
                 1, 1, "tribal.txt"};
// Each account line a row, the section totals and liabilities with equity
// total rows; the earnings charged to capital a column of its own.
const Case BALANCE{"BalanceSheet", "ledger.json",
                   {{"", "AB"}, {"Report for last year (Y/N)?", "N"},
                    {"Do you want only accounts with dollar values (Y/N)?", "N"}, NO_LIST,
                    {"Do you want account numbers on report? (Y/N):", "N"}},
                   1, 1, "balsheet.txt"};
// 132 columns: each transaction a row under its account.
const Case LEDGER{"GeneralLedgerOn132Columns", "fiscal7.json",
                  {{"", "ADB"}, {ENDQ, "031589\r"},
                   {"Enter Beginning Account or <Return> for first:", "1000\r"},
                   {"Enter Ending Account or <Return> for last:", "4200\r"}, NO_LIST},
                  2, 1, "genled_wide_qtd.txt"};
// 132 columns under two heading lines, each heading over two values.
const Case WIDEBUDGET{"BudgetOn132Columns", "fiscal7.json",
                      {{"", "AGF"}, {ENDQ, "031589\r"},
                       {"Do you want only accounts with dollar values (Y/N)?", "N"}, NO_LIST},
                      2, 1, "bud_wide.txt"};
// 80 columns, a page break between two transactions of one account: the
// heading printed inside the block is no row.
const Case LEDGERPAGES{"GeneralLedgerOverAPageBreak", "glpages.json",
                       {{"", "AEA"}, {ENDQ, "\r"},
                        {"Enter Beginning Account or <Return> for first:", "\r"},
                        {"Enter Ending Account or <Return> for last:", "\r"}, NO_LIST},
                       2, 1, "genled_pages.txt"};
// Every property summed into one statement.
const Case CONSOLIDATED{"ConsolidatedOperatingStatement", "ledger.json",
                        {{"", "AAA"}, {"No Account Numbers and $ Per Square Foot", "E"},
                         {"Enter Report Type:", "A"},
                         {"Do you want a multiple property report (Y/N)?", "Y"},
                         {"Do you want all properties (Y/N)?", "Y"},
                         {"Do you want to run the reports in a batch (Y/N)?", "N"}, TODAY},
                        2, 1, "oper_all_sqft.txt"};
// A statement for each of two typed properties, one table.
const Case BATCH{"OperatingStatementsInABatch", "ledger.json",
                 {{"", "AAA"}, {"Account Numbers and Percentages", "C"}, {"Enter Report Type:", "A"},
                  {"Do you want a multiple property report (Y/N)?", "Y"},
                  {"Do you want all properties (Y/N)?", "N"},
                  {"Enter Property for report or <Return> if done:", "100\r"}, {"", "10\r"}, {"", "\r"},
                  {"Do you want to run the reports in a batch (Y/N)?", "Y"}, TODAY},
                 2, 2, "oper_batch_list.txt"};

class Tables : public fin::Session {
 protected:
  Tables() : Session(FIN_FIXTURES, FIN_GOLDEN) {}
  // Runs the case to the printer with the table at name; the page is the golden file.
  void run(const Case& c, const std::string& name) {
    build(c.fixture);
    t.setenv("ZULREP_TABLES", t.dir() + "/" + name);
    launch();
    answer(c.answers);
    answer({{fin::DESTQ, "P"}});
    wait_printed(c.reports);
    leave(c.menus);
    expect_golden(c.golden);
  }
  nlohmann::json json(const std::string& name) { return nlohmann::json::parse(t.read_file(name)); }
  std::vector<std::vector<std::string>> csv(const std::string& name) {
    std::string fault;
    auto rows = zt::read_csv(t.read_file(name), &fault);
    EXPECT_EQ(fault, "");
    return rows;
  }
};

class Figures : public Tables, public ::testing::WithParamInterface<Case> {};

// The money and number cells of the rows, row by row in the order of the
// columns, are the figures of the printed page in the order printed.
TEST_P(Figures, AreThoseOfThePrintedPage) {
  run(GetParam(), "t.json");
  const nlohmann::json j = json("t.json");
  std::vector<double> table, page;
  for (const auto& row : j["rows"])
    for (const auto& col : j["columns"]) {
      const auto& v = row[col["name"].get<std::string>()];
      if (col["type"] == "money" || col["type"] == "number") {
        if (!v.is_null()) table.push_back(v.get<double>());
      }
    }
  for (const std::string& f : zt::page_figures(zt::slurp(golden_ + "/" + GetParam().golden)))
    page.push_back(std::stod(f));
  EXPECT_EQ(table, page);
}

INSTANTIATE_TEST_SUITE_P(Reports, Figures, ::testing::Values(TRIAL, BALANCE, LEDGER, LEDGERPAGES, CONSOLIDATED, BATCH),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A column of the rows, as numbers; a missing cell is 0.
double sum(const nlohmann::json& rows, const std::string& col,
           const std::function<bool(const nlohmann::json&)>& keep) {
  double total = 0;
  for (const auto& r : rows)
    if (keep(r) && !r[col].is_null()) total += r[col].get<double>();
  return total;
}

// One row per account line; the closing totals a row of their own, told
// apart by Kind, so that the details sum to it.
TEST_F(Tables, TrialBalanceAsCsv) {
  run(TRIAL, "t.csv");
  const std::vector<std::vector<std::string>> want = {
      {"Property", "Kind", "ACCOUNT", "DEBITS", "CREDITS", "DIFFERENCE"},
      {"10", "detail", "1000 Cash", "40000.00", "", ""},
      {"10", "detail", "1010 Savings", "60000.00", "", ""},
      {"10", "detail", "2000 Mortgage Payable", "", "60000.00", ""},
      {"10", "detail", "3000 Owner Capital", "", "30000.00", ""},
      {"10", "detail", "3900 Current Earnings", "", "0.00", ""},
      {"10", "detail", "4100 Rent Income", "", "54000.00", ""},
      {"10", "detail", "4200 Late Fees", "", "6000.00", ""},
      {"10", "detail", "5100 Repairs", "20000.00", "", ""},
      {"10", "detail", "5200 Utilities", "9000.00", "", ""},
      {"10", "detail", "5300 Insurance", "21000.00", "", ""},
      {"10", "total", "", "150000.00", "150000.00", "0.00"},
  };
  EXPECT_EQ(csv("t.csv"), want);
}

TEST_F(Tables, BalanceSheetAsCsv) {
  run(BALANCE, "t.csv");
  const std::vector<std::vector<std::string>> want = {
      {"Property", "Kind", "Account", "Amount", "AMOUNT CHARGED TO CURRENT EARNINGS"},
      {"10", "detail", "Cash", "40000.00", ""},
      {"10", "detail", "Savings", "60000.00", ""},
      {"10", "total", "TOTAL ASSETS", "100000.00", ""},
      {"10", "detail", "Mortgage Payable", "60000.00", ""},
      {"10", "total", "TOTAL LIABILITIES", "60000.00", ""},
      {"10", "detail", "Owner Capital", "30000.00", ""},
      {"10", "detail", "Current Earnings", "10000.00", ""},
      {"10", "total", "TOTAL CAPITAL", "40000.00", ""},
      {"10", "total", "LIABILITIES + EQUITY", "100000.00", ""},
      {"10", "detail", "", "", "10000.00"},
  };
  EXPECT_EQ(csv("t.csv"), want);
}

// Each transaction a row that names its account; the beginning balance
// the account's first row, the ending balance a total row; the closing
// totals of both sides one row. The transactions' debits sum to the
// debits of both sides.
TEST_F(Tables, GeneralLedgerOn132ColumnsAsJson) {
  run(LEDGER, "t.json");
  const nlohmann::json j = json("t.json");
  EXPECT_EQ(j["title"], "GENERAL LEDGER");
  EXPECT_EQ(j["subtitle"], "QTD Totals up to 03/15/89");
  std::vector<std::string> cols;
  for (const auto& c : j["columns"]) cols.push_back(c["name"]);
  EXPECT_EQ(cols, (std::vector<std::string>{
                      "Property", "Kind", "ACCOUNT", "BEG BALANCE", "TRANS DESCRIPTION", "DATE", "SRC",
                      "REFERENCE", "DEBIT", "CREDIT", "END BALANCE", "DEBIT ACCOUNTS Beginning Balance",
                      "CREDIT ACCOUNTS Beginning Balance", "DEBIT ACCOUNTS Total Debits",
                      "CREDIT ACCOUNTS Total Debits", "DEBIT ACCOUNTS Total Credits",
                      "CREDIT ACCOUNTS Total Credits", "DEBIT ACCOUNTS Ending Balance",
                      "CREDIT ACCOUNTS Ending Balance"}));
  const auto& rows = j["rows"];
  auto transaction = [](const nlohmann::json& r) { return !r["DATE"].is_null(); };
  int transactions = 0;
  for (const auto& r : rows)
    if (transaction(r)) {
      ++transactions;
      EXPECT_FALSE(r["ACCOUNT"].is_null()) << r;
      EXPECT_EQ(r["Kind"], "detail");
    }
  EXPECT_EQ(transactions, 12);
  // Late fee reversed: a debit to Late Fees on 03/14/89.
  EXPECT_EQ(rows[rows.size() - 3]["ACCOUNT"], "4200 Late Fees");
  EXPECT_EQ(rows[rows.size() - 3]["DATE"], "1989-03-14");
  EXPECT_EQ(rows[rows.size() - 3]["REFERENCE"], "R303");
  EXPECT_EQ(rows[rows.size() - 2]["END BALANCE"], 75.0);
  EXPECT_EQ(rows[rows.size() - 2]["Kind"], "total");
  const auto& totals = rows.back();
  EXPECT_EQ(sum(rows, "DEBIT", transaction),
            totals["DEBIT ACCOUNTS Total Debits"].get<double>() + totals["CREDIT ACCOUNTS Total Debits"].get<double>());
  EXPECT_EQ(sum(rows, "CREDIT", transaction),
            totals["DEBIT ACCOUNTS Total Credits"].get<double>() + totals["CREDIT ACCOUNTS Total Credits"].get<double>());
  EXPECT_EQ(totals["CREDIT ACCOUNTS Ending Balance"], 78225.0);
}

// A heading printed over two values of a line ("ACTUAL" under "CURRENT"
// and under "YTD") takes the heading line above it.
TEST_F(Tables, BudgetOn132ColumnsNamesEachHalf) {
  run(WIDEBUDGET, "t.json");
  const nlohmann::json j = json("t.json");
  std::vector<std::string> cols;
  for (const auto& c : j["columns"]) cols.push_back(c["name"]);
  EXPECT_EQ(cols, (std::vector<std::string>{"Property", "Kind", "Section", "ACCOUNT", "CURRENT ACTUAL",
                                            "CURRENT BUDGETED", "CURRENT DIFFERENCE", "PCT. OF BUDGET",
                                            "YTD ACTUAL", "YTD BUDGETED", "YTD DIFFERENCE", "PCT. OF BUDGET 2"}));
  // The money of the rows is the page's (its percentages have no decimals).
  std::vector<double> table, page;
  for (const auto& row : j["rows"])
    for (const auto& col : j["columns"])
      if (col["type"] == "money" && !row[col["name"].get<std::string>()].is_null())
        table.push_back(row[col["name"].get<std::string>()].get<double>());
  for (const std::string& f : zt::page_figures(zt::slurp(golden_ + "/" + WIDEBUDGET.golden)))
    page.push_back(std::stod(f));
  EXPECT_EQ(table, page);
  EXPECT_EQ(j["rows"][0]["PCT. OF BUDGET"], 95);
}

// Summed over every property: each row says ALL, the document lists both
// properties; the sections' details sum to their totals.
TEST_F(Tables, ConsolidatedOperatingStatementAsJson) {
  run(CONSOLIDATED, "t.json");
  const nlohmann::json j = json("t.json");
  EXPECT_EQ(j["title"], "OPERATING STATEMENT");
  EXPECT_EQ(j["properties"],
            nlohmann::json::parse(R"([{"code": "10", "name": "Maple Court"}, {"code": "100", "name": "Oak Plaza"}])"));
  const auto& rows = j["rows"];
  for (const auto& r : rows) EXPECT_EQ(r["Property"], "ALL");
  auto income = [](const nlohmann::json& r) { return r["Section"] == "INCOME" && r["Kind"] == "detail"; };
  EXPECT_EQ(sum(rows, "MONTH TO DATE", income), 10500.0);
  EXPECT_EQ(sum(rows, "YEAR TO DATE", income), 63000.0);
  EXPECT_EQ(rows[2]["Account"], "TOTAL INCOME");
  EXPECT_EQ(rows[2]["Kind"], "total");
  EXPECT_EQ(rows[2]["MONTH TO DATE"], 10500.0);
  EXPECT_EQ(rows[2]["MONTH TO DATE $SF"], 1.75);
  EXPECT_EQ(rows.back()["Current Cash Balance"], 45000.0);
}

// Two statements of a batch in one table, each row under its property.
TEST_F(Tables, OperatingStatementsOfABatchInOneWorkbook) {
  run(BATCH, "t.xlsx");
  const std::string book = t.dir() + "/t.xlsx";
  EXPECT_NE(zt::xlsx_part(book, "xl/workbook.xml").find("<sheet name=\"OPERATING STATEMENT\""),
            std::string::npos);
  const zt::Sheet s = zt::read_sheet(zt::xlsx_part(book, "xl/worksheets/sheet1.xml"));
  const std::vector<std::string> header = {"Property", "Kind", "Section", "Account", "MONTH TO DATE",
                                           "MONTH TO DATE %", "YEAR TO DATE", "YEAR TO DATE %",
                                           "Current Cash Balance"};
  std::string letter = "A";
  for (const std::string& h : header) {
    EXPECT_EQ(s.at(1).at(letter).text, h);
    ++letter[0];
  }
  // Oak Plaza's rows first, then Maple Court's, each with its own totals.
  std::vector<std::string> props;
  double maple = 0;
  for (const auto& [r, cells] : s) {
    if (r == 1) continue;
    props.push_back(cells.at("A").text);
    if (cells.at("A").text == "10" && cells.at("B").text == "detail" && cells.at("C").text == "INCOME")
      maple += std::stod(cells.at("E").text);
    if (cells.at("A").text == "10" && cells.count("D") != 0 && cells.at("D").text == "TOTAL INCOME") {
      EXPECT_EQ(cells.at("E").text, "10000");
    }
  }
  ASSERT_EQ(props.size(), 28u);
  EXPECT_EQ(props.front(), "100");
  EXPECT_EQ(props.back(), "10");
  EXPECT_EQ(maple, 10000);
}

}  // namespace
