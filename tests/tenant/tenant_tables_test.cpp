// The rent roll and the delinquency list as tables beside the printed page
// (zulrep --tables / ZULREP_TABLES): each run also to the printer file,
// which must still be its hand-worked golden file, and the table read back
// and held against the figures of that file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "harness/harness.h"
#include "session.h"
#include "support/files.h"
#include "support/tables.h"

namespace {

using namespace tenant_session;


// The rent roll of list_unit_all_y.prn (properties 10 and 100, unit order,
// this month) into the table at name, printed on continuous paper.
void rentroll(zt::Term& t, const std::string& name) {
  t.setenv("ZULREP_TABLES", t.dir() + "/" + name);
  enter_menu(t, "residential.json");
  t.type("A");
  answer(t, {{UNITQ, "Y"}, {BEGUNITQ, RETURN}, {LASTUNITQ, RETURN}, {MONTHQ, "Y"}, {MULTIQ, "Y"},
             {ALLQ, "N"}, {LISTQ, "10\r100\r\r"}});
  run_to(t, "C");
  EXPECT_EQ(t.read_file("printer.out"), golden("list_unit_all_y.prn"));
}

// The figures of the table's rows, row by row, in the order of its columns.
std::vector<std::string> row_figures(const std::vector<std::vector<std::string>>& rows, size_t from) {
  std::vector<std::string> out;
  for (size_t r = 1; r < rows.size(); ++r)
    for (size_t c = from; c < rows[r].size(); ++c)
      if (rows[r][c].find('.') != std::string::npos) out.push_back(rows[r][c]);
  return out;
}

// The table of list_unit_all_y.prn, worked out from it line by line.
const std::vector<std::vector<std::string>> ROLL = {
  {"Property", "Unit", "Name", "Phone", "Adv Pmt", "Past Due", "Rent", "Fees", "Other Fees",
   "Water Fees", "Common Area Fees", "Parking Fees", "Late Fee", "Total Due"},
  {"10", "101", "Pat Young", "555-0199", "", "", "800.00", "", "", "0.00", "", "", "", "800.00"},
  {"100", "101", "John Smith", "555-0123", "", "120.00", "650.00", "", "25.00", "50.00", "25.00",
   "40.00", "35.00", "945.00"},
  {"100", "102", "Mary Jones", "555-0124", "", "", "", "", "", "", "", "", "", "0.00"},
  {"100", "103", "Alice Brown", "(217) 555-0125", "100.00", "", "", "", "", "", "", "", "", "-100.00"},
  {"100", "104", "Carl Adams", "", "", "", "0.00", "10.00", "", "", "", "", "", "10.00"},
  {"100", "105", "Dana Clark", "555-0126", "1.10", "", "1.00", "", "0.10", "", "", "", "", "0.00"},
};

// One row per tenant over both properties, a column per amount line named
// by its caption ("Fees" for the item without one), in print order.
TEST(Tables, RentRollOverTwoPropertiesAsCsv) {
  zt::Term t;
  rentroll(t, "roll.csv");
  end_report(t);
  leave(t);
  std::string fault;
  const auto rows = zt::read_csv(t.read_file("roll.csv"), &fault);
  ASSERT_EQ(fault, "");
  EXPECT_EQ(rows, ROLL);
  // Every figure of the page, and no other, in the order printed.
  EXPECT_EQ(row_figures(rows, 1), zt::page_figures(golden("list_unit_all_y.prn")));
}

// The same run as a workbook: one sheet named after the report, the header
// frozen and filtered, money as numbers in the money format.
TEST(Tables, RentRollAsWorkbook) {
  zt::Term t;
  rentroll(t, "roll.xlsx");
  end_report(t);
  leave(t);
  const std::string book = t.dir() + "/roll.xlsx";
  EXPECT_NE(zt::xlsx_part(book, "xl/workbook.xml").find("<sheet name=\"RENT ROLL\""), std::string::npos);
  const std::string xml = zt::xlsx_part(book, "xl/worksheets/sheet1.xml");
  EXPECT_NE(xml.find("<pane ySplit=\"1\" topLeftCell=\"A2\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("<autoFilter ref=\"A1:N7\"/>"), std::string::npos) << xml;
  const zt::Sheet s = zt::read_sheet(xml);
  EXPECT_EQ(s.at(1).at("N").text, "Total Due");
  EXPECT_EQ(s.at(3).at("B").text, "101");
  EXPECT_EQ(s.at(3).at("N").text, "945");
  EXPECT_EQ(s.at(3).at("N").type, "");  // a number
  EXPECT_EQ(s.at(5).at("N").text, "-100");
  EXPECT_NE(xml.find("<c r=\"N3\" s="), std::string::npos) << "money carries its format";
  EXPECT_NE(zt::xlsx_part(book, "xl/styles.xml").find("formatCode=\"#,##0.00\""), std::string::npos);
}

// A run to the screen writes no table; a run to the printer replaces the
// table of the run before.
TEST(Tables, ScreenWritesNoneAndEachRunReplacesTheTable) {
  zt::Term t;
  rentroll(t, "roll.csv");
  const std::string first = t.read_file("roll.csv");
  ASSERT_NE(first, "");
  std::remove((t.dir() + "/roll.csv").c_str());
  run_to(t, "S");
  EXPECT_FALSE(t.has_file("roll.csv"));
  zt::spill(t.dir() + "/roll.csv", "before");
  run_to(t, "P");
  EXPECT_EQ(t.read_file("roll.csv"), first);
  end_report(t);
  leave(t);
}

// The delinquency list of late_list.prn as JSON: the report's heading, its
// property, and per tenant the days late and the amounts.
TEST(Tables, DelinquencyListAsJson) {
  zt::Term t;
  t.setenv("ZULREP_TABLES", t.dir() + "/late.json");
  enter_menu(t, "reports.json");
  t.type("E");
  answer(t, {{BEGTENQ, RETURN}, {ENDTENQ, RETURN}, {"Enter minimum days late:", "10" + RETURN},
             {"Do you want to include late fees (Y/N)?", "N"}, {MULTIQ, "N"},
             {"Do you want a custom form (Y/N)?", "N"}});
  run_to(t, "C");
  EXPECT_EQ(t.read_file("printer.out"), golden("late_list.prn"));
  end_report(t);
  leave(t);
  const auto j = nlohmann::json::parse(t.read_file("late.json"));
  EXPECT_EQ(j["title"], "DELINQUENT TENANTS");
  EXPECT_EQ(j["subtitle"], "Tenants 10 days or more overdue");
  EXPECT_EQ(j["date"], "1988-06-12");
  EXPECT_EQ(j["properties"], nlohmann::json::parse(R"([{"code": "100", "name": "Maple Court"}])"));
  std::vector<std::string> cols;
  for (const auto& c : j["columns"]) cols.push_back(c["name"].get<std::string>() + ":" + c["type"].get<std::string>());
  EXPECT_EQ(cols, (std::vector<std::string>{"Property:text", "Unit:text", "Name:text", "Phone:text",
                                            "Days Late:text", "Amount Past Due:money", "Current Rent:money",
                                            "Total Due:money"}));
  const auto& rows = j["rows"];
  ASSERT_EQ(rows.size(), 4u);
  const struct {
    const char *unit, *name, *days;
    double past, total;
  } want[] = {{"104", "Carl Adams", "28", 300, 300},
              {"105", "Dana Clark", "42", 80, 80},
              {"102", "Mary Jones", "11", 0, 782.5},
              {"101", "John Smith", "11", 1200, 1200}};
  for (size_t r = 0; r < 4; ++r) {
    SCOPED_TRACE(want[r].name);
    EXPECT_EQ(rows[r]["Unit"], want[r].unit);
    EXPECT_EQ(rows[r]["Name"], want[r].name);
    EXPECT_EQ(rows[r]["Days Late"], want[r].days);
    EXPECT_EQ(rows[r]["Amount Past Due"], want[r].past);
    EXPECT_EQ(rows[r]["Total Due"], want[r].total);
  }
  EXPECT_EQ(rows[2]["Current Rent"], 782.5);
  EXPECT_TRUE(rows[0]["Current Rent"].is_null());
  EXPECT_TRUE(rows[0]["Phone"].is_null());  // no digits: the printed mask alone
}

// The billing statements of bill_condo.prn: a row per statement with its
// amounts and the member it is sent to; the statement's title stands a
// blank line above its amounts and leads none of them.
TEST(Tables, BillingStatementsAsCsv) {
  zt::Term t;
  t.setenv("ZULREP_TABLES", t.dir() + "/bills.csv");
  enter_menu(t, "condo_reports.json");
  t.type("L");
  answer(t, {{"Enter Beginning Member or <Return> for first:", RETURN},
             {"Enter Ending Member or <Return> for last:", RETURN},
             {"Do you want only late billings (Y/N)?", "N"},
             {"Do you want to bill for the current month (Y/N)?", "N"},
             {"Enter message to put on statement or <Return> for none", RETURN},
             {"Do you want to save this message (Y/N)?", "N"},
             {MULTIQ, "N"}});
  run_to(t, "C");
  EXPECT_EQ(t.read_file("printer.out"), golden("bill_condo.prn"));
  end_report(t);
  leave(t);
  std::string fault;
  const auto rows = zt::read_csv(t.read_file("bills.csv"), &fault);
  ASSERT_EQ(fault, "");
  const std::vector<std::vector<std::string>> want = {
      {"Property", "Past Due", "Last Month Due", "Monthly Fees", "Reserve Fees", "Total Due", "Name"},
      {"C1", "50.00", "", "250.00", "", "300.00", "Bo Kim"},
      {"C1", "", "400.00", "300.00", "100.00", "800.00", "Ann Lee"},
  };
  EXPECT_EQ(rows, want);
  EXPECT_EQ(row_figures(rows, 1), zt::page_figures(golden("bill_condo.prn")));
}

// The rent recap of recap_10_100.prn: a row per tenant and each
// property's totals a total row, its sums under the columns they add up.
TEST(Tables, RentRecapTotalsUnderTheirColumns) {
  zt::Term t;
  t.setenv("ZULREP_TABLES", t.dir() + "/recap.csv");
  enter_menu(t, "reports.json");
  t.type("G");
  answer(t, {{MULTIQ, "Y"}, {ALLQ, "N"}, {LISTQ, "10\r100\r\r"}});
  run_to(t, "C");
  EXPECT_EQ(t.read_file("printer.out"), golden("recap_10_100.prn"));
  end_report(t);
  leave(t);
  std::string fault;
  const auto rows = zt::read_csv(t.read_file("recap.csv"), &fault);
  ASSERT_EQ(fault, "");
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Property", "Kind", "UNIT #", "NAME", "CURRENT RENT", "RECEIVED",
                                               "BALANCE DUE"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"10", "detail", "1A", "Lane, Kim", "400.00", "400.00", "400.00"}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{"10", "total", "Totals", "", "400.00", "400.00", "400.00"}));
  EXPECT_EQ(rows[11], (std::vector<std::string>{"100", "total", "Totals", "", "4407.50", "950.00", "3287.50"}));
  EXPECT_EQ(row_figures(rows, 1), zt::page_figures(golden("recap_10_100.prn")));
}

// Without a terminal: a script's rent roll of the current property writes
// its table; one that cannot be written ends the run as a printer failure
// does, on standard error with the script's line, status 1.
TEST(Tables, ScriptRun) {
  const std::string script =
      "Enter Desired Selection or <Return> to end:|B\n"
      "Enter Desired Choice or <Return> to End:|A\n" +
      UNITQ + "|Y\n" + BEGUNITQ + "|<Return>\n" + LASTUNITQ + "|<Return>\n" + MONTHQ + "|Y\n" + MULTIQ +
      "|N\n" + DESTQ + "|P\n" + DESTQ + "|<Return>\n" + MENUQ + "|<Return>\n" + MAINQ + "|<Return>\n";
  ::setenv("ZULREP_PRINTER", "printer.out", 1);
  {
    zt::Term t;
    build(t, "residential.json");
    t.write_file("roll.script", script);
    const zt::Plain p = zt::run_plain(ZULREP, {"--script", "roll.script", "--tables", "roll.csv"}, t.dir());
    EXPECT_EQ(p.status, 0) << p.err;
    std::string fault;
    std::vector<std::vector<std::string>> want = {ROLL[0]};
    for (const auto& row : ROLL)
      if (row[0] == "100") want.push_back(row);
    EXPECT_EQ(zt::read_csv(t.read_file("roll.csv"), &fault), want);
  }
  {
    zt::Term t;
    build(t, "residential.json");
    t.write_file("roll.script", script);
    const zt::Plain p = zt::run_plain(ZULREP, {"--script", "roll.script", "--tables", "no/such/roll.csv"}, t.dir());
    EXPECT_EQ(p.status, 1);
    const std::string told =
        "zulrep: script roll.script line 8: Cannot write table no/such/roll.csv: no/such/roll.csv.part: "
        "No such file or directory\n";
    EXPECT_EQ(p.err.substr(p.err.size() - std::min(p.err.size(), told.size())), told) << p.err;
    EXPECT_NE(t.read_file("printer.out"), "") << "the report itself is printed";
  }
  ::unsetenv("ZULREP_PRINTER");
}

}  // namespace
