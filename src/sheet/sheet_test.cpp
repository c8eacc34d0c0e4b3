/*
 * Runs one small table through the CSV, JSON and xlsx writers in a temporary directory and reads
 * each file back with a reader for its form. The three format tests share the table that meta()
 * and write() build, so a change there has to be followed in their expected values. The failure
 * test drives the writers itself, because it has to stop before close or fail to get that far. The
 * remaining tests call the path, sheet name and error text functions directly, the last two
 * without touching a file.
 */
#include "sheet/sheet.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include <nlohmann/json.hpp>
#include <xlsxwriter.h>

#include "support/files.h"
#include "support/tables.h"
#include "support/tempdir.h"

namespace {

// Sets null to false, so even an empty text would count as a cell that is present; NONE keeps the
// default null = true and is a missing one.
SHEETCELL cell(const std::string& text) { return {false, text}; }
const SHEETCELL NONE{};

// One column of each SHEETTYPE. Their order fixes the indexes 0 to 3 in the JSON checks and the
// letters A to D in the workbook checks.
SHEETMETA meta() {
  SHEETMETA m;
  m.name = "RENT ROLL";
  m.title = "RENT ROLL";
  m.subtitle = "All Units";
  m.date = "1988-06-30";
  m.properties = {{"100", "Oak Manor"}};
  m.cols = {{"Unit", SHEETTYPE::TEXT}, {"Rent", SHEETTYPE::MONEY}, {"Since", SHEETTYPE::DATE},
            {"Days", SHEETTYPE::NUMBER}};
  return m;
}

// Two rows: one with a text that needs quoting in CSV, one with gaps.
void write(const std::string& path) {
  // The ASSERT macros need a function returning void, and a failing one leaves only write(), not
  // the test that called it.
  std::unique_ptr<SHEETWRITER> w = SHEETOPEN(path);
  ASSERT_NE(w, nullptr);
  std::string why;
  ASSERT_TRUE(w->open(meta(), &why)) << why;
  // The first cell holds a comma, quotes, CR and LF at once, so it meets each condition for
  // quoting a CSV field.
  ASSERT_TRUE(w->row({cell("1, \"A\"\r\nrear"), cell("-1234.50"), cell("1988-06-01"), cell("12")}, &why)) << why;
  // The bytes c3 a9 are one UTF-8 character, and the "0" at the end shows that a zero is kept
  // apart from a missing cell.
  ASSERT_TRUE(w->row({cell("Caf\xc3\xa9"), NONE, NONE, cell("0")}, &why)) << why;
  ASSERT_TRUE(w->close(&why)) << why;
}

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

TEST(Sheet, FormByExtension) {
  // The extension counts only after a name: "csv" has no dot and ".csv" nothing before it, so both
  // give NONE, and "x.xls" is not taken for the longer ".xlsx".
  const std::pair<const char*, SHEETFORM> cases[] = {
      {"a.csv", SHEETFORM::CSV},   {"dir/A.CSV", SHEETFORM::CSV},   {"x.xlsx", SHEETFORM::XLSX},
      {"x.Json", SHEETFORM::JSON}, {"x.xls", SHEETFORM::NONE},      {"csv", SHEETFORM::NONE},
      {".csv", SHEETFORM::NONE},   {"report.txt", SHEETFORM::NONE}, {"", SHEETFORM::NONE},
  };
  for (const auto& [path, form] : cases) EXPECT_EQ(SHEETFORMOF(path), form) << path;
  EXPECT_EQ(SHEETOPEN("a.txt"), nullptr);
}

TEST(Sheet, CsvReadsBackAsRfc4180) {
  zt::TempDir d{"sheet"};
  write(d.file("t.csv"));
  std::string fault;
  const auto rows = zt::read_csv(zt::slurp(d.file("t.csv")), &fault);
  EXPECT_EQ(fault, "");
  // The missing cells come back as empty strings, since CSV has no other way to show them.
  const std::vector<std::vector<std::string>> want = {
      {"Unit", "Rent", "Since", "Days"},
      {"1, \"A\"\r\nrear", "-1234.50", "1988-06-01", "12"},
      {"Caf\xc3\xa9", "", "", "0"},
  };
  EXPECT_EQ(rows, want);
  // Close renames the part file over the path, so none may be left behind.
  EXPECT_FALSE(exists(d.file("t.csv.part")));
}

TEST(Sheet, JsonCarriesTheReportAndTypedRows) {
  zt::TempDir d{"sheet"};
  write(d.file("t.json"));
  const auto j = nlohmann::json::parse(zt::slurp(d.file("t.json")));
  EXPECT_EQ(j["title"], "RENT ROLL");
  EXPECT_EQ(j["subtitle"], "All Units");
  EXPECT_EQ(j["date"], "1988-06-30");
  EXPECT_EQ(j["properties"][0]["code"], "100");
  EXPECT_EQ(j["properties"][0]["name"], "Oak Manor");
  ASSERT_EQ(j["columns"].size(), 4u);
  EXPECT_EQ(j["columns"][1]["name"], "Rent");
  EXPECT_EQ(j["columns"][1]["type"], "money");
  EXPECT_EQ(j["columns"][2]["type"], "date");
  ASSERT_EQ(j["rows"].size(), 2u);
  // The text "-1234.50" must arrive as a JSON number; a string would not compare equal to -1234.5.
  EXPECT_EQ(j["rows"][0]["Rent"], -1234.5);
  EXPECT_EQ(j["rows"][0]["Days"], 12);
  EXPECT_EQ(j["rows"][0]["Since"], "1988-06-01");
  EXPECT_EQ(j["rows"][1]["Unit"], "Caf\xc3\xa9");
  // The document is const, so [] cannot add a key: the missing cell has to be there under its
  // column name, with null as its value.
  EXPECT_TRUE(j["rows"][1]["Rent"].is_null());
}

TEST(Sheet, WorkbookSheetHasFrozenFilteredHeaderAndFormattedMoney) {
  zt::TempDir d{"sheet"};
  const std::string book = d.file("t.xlsx");
  write(book);
  const std::string wb = zt::xlsx_part(book, "xl/workbook.xml");
  EXPECT_NE(wb.find("<sheet name=\"RENT ROLL\""), std::string::npos) << wb;
  const std::string xml = zt::xlsx_part(book, "xl/worksheets/sheet1.xml");
  EXPECT_NE(xml.find("<pane ySplit=\"1\" topLeftCell=\"A2\""), std::string::npos) << xml;
  // Four columns make A to D, and the header plus two rows make 1 to 3, so the filter has to cover
  // the rows as well as the header.
  EXPECT_NE(xml.find("<autoFilter ref=\"A1:D3\"/>"), std::string::npos) << xml;
  const zt::Sheet s = zt::read_sheet(xml);
  EXPECT_EQ(s.at(1).at("A").text, "Unit");
  EXPECT_EQ(s.at(1).at("D").text, "Days");
  EXPECT_EQ(s.at(2).at("A").text, "1, \"A\"_x000D_\nrear");  // a CR as the format escapes it
  EXPECT_EQ(s.at(2).at("B").text, "-1234.5");
  EXPECT_EQ(s.at(2).at("B").type, "");  // a number, not a string
  // 1988-01-01 is day 32143, and the 31 + 29 + 31 + 30 + 31 = 152 days of January to May 1988
  // bring it to 32295.
  EXPECT_EQ(s.at(2).at("C").text, "32295");  // 1988-06-01 as the workbook counts days
  EXPECT_EQ(s.at(3).count("B"), 0u);
  const std::string styles = zt::xlsx_part(book, "xl/styles.xml");
  EXPECT_NE(styles.find("formatCode=\"#,##0.00\""), std::string::npos) << styles;
}

TEST(Sheet, FailureLeavesThePreviousFile) {
  zt::TempDir d{"sheet"};
  for (const char* ext : {".csv", ".json", ".xlsx"}) {
    const std::string path = d.file(std::string("t") + ext);
    // The old content need not be a valid table; it only has to come through the abandoned run
    // unchanged.
    zt::spill(path, "before");
    // Abandoned: nothing of it takes the file's place.
    std::unique_ptr<SHEETWRITER> w = SHEETOPEN(path);
    std::string why;
    ASSERT_TRUE(w->open(meta(), &why)) << why;
    ASSERT_TRUE(w->row({cell("1"), NONE, NONE, NONE}, &why));
    w->abandon();
    EXPECT_EQ(zt::slurp(path), "before") << ext;
    EXPECT_FALSE(exists(path + ".part")) << ext;
    // A folder that does not exist: told, nothing written.
    std::unique_ptr<SHEETWRITER> v = SHEETOPEN(d.file(std::string("none/t") + ext));
    // Either call may be the one that reports the folder, and && keeps close from being called
    // after an open that failed.
    const bool opened = v->open(meta(), &why) && v->close(&why);
    EXPECT_FALSE(opened) << ext;
    EXPECT_NE(why.find("none/t"), std::string::npos) << why;
  }
}

TEST(Sheet, SheetNames) {
  // In "A/B: C?" the slash, colon and question mark become blanks: the colon's joins the one
  // already there, and the last is dropped from the end. Outer apostrophes go too, an empty name
  // becomes "Report", and the long name is cut after 31 characters.
  const std::pair<const char*, const char*> cases[] = {
      {"RENT ROLL", "RENT ROLL"},
      {"A/B: C?", "A B  C"},
      {"", "Report"},
      {"'quoted'", "quoted"},
      {"GENERAL LEDGER OF EVERY PROPERTY IN THE GROUP", "GENERAL LEDGER OF EVERY PROPERT"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(SHEETNAME(in), want) << in;
}

}  // namespace

// A workbook that could not be written names the system's cause; an error
// of the library's own names none, whatever errno holds.
TEST(Sheet, WorkbookErrorNamesTheCauseOfAFileThatCouldNotBeWritten) {
  EXPECT_EQ(SHEETWBERROR(LXW_ERROR_ZIP_FILE_OPERATION, ENOSPC),
            "Zip generic error ZIP_ERRNO while creating the xlsx file: No space left on device");
  // 21 is the length of ": Disk quota exceeded", two characters of separator and 19 of the
  // system's text, so only the end of the message is compared.
  const std::string quota = SHEETWBERROR(LXW_ERROR_CREATING_TMPFILE, EDQUOT);
  EXPECT_EQ(quota.substr(quota.size() - 21), ": Disk quota exceeded") << quota;
  // With a cause of 0 the library's text stands alone, without a separator.
  EXPECT_EQ(SHEETWBERROR(LXW_ERROR_ZIP_FILE_OPERATION, 0), lxw_strerror(LXW_ERROR_ZIP_FILE_OPERATION));
  EXPECT_EQ(SHEETWBERROR(LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED, ENOSPC), lxw_strerror(LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED));
}
