// zuldata export end to end: the demo installation (demo/demo.json) through
// each format and read back. Row counts per table are compared with the
// record counts per kind that `zuldata dump` lists for the same files; the
// values checked are those demo.json gives:
//   tenant "Smith, John" (group A, property 10, entry 1): base_rent
//     "535.00", lease_expiration "010188", sq_ft 850, a name with a comma
//   tenant "Brown, Linda" (A, 100): balance "-625.00"
//   transaction 1 of group A: property 10, account 4010, date "010588",
//     amount "1605.00"; transaction 1 of group B: property 400, amount "900.00"
// The PostgreSQL cases are in export_pg_test.cpp.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "export_common.h"
#include "support/tables.h"
#include "support/tempdir.h"

namespace {

using namespace xt;
using zt::Cell;
using zt::read_csv;
using zt::read_sheet;
using zt::Sheet;
using zt::xlsx_part;

// ---- SQLite --------------------------------------------------------------------

struct Db {
  // Opened read-only and without the create flag, so looking for a database the export did not
  // write cannot make an empty one.
  sqlite3* db = nullptr;
  explicit Db(const std::string& path) { sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr); }
  // sqlite3_close refuses while a statement is still open, which is why one() and type() finalize
  // theirs before they return.
  ~Db() { sqlite3_close(db); }
  // The first column of the first row as text ("NULL" for a null, "" without a row).
  std::string one(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    // The error text is returned as the value, so a query on a missing table or column shows its
    // reason in the failed comparison. A failed prepare leaves st null, and there is nothing to
    // finalize.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return std::string("error: ") + sqlite3_errmsg(db);
    std::string v;
    if (sqlite3_step(st) == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(st, 0);
      // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied into
      // v first.
      v = t != nullptr ? reinterpret_cast<const char*>(t) : "NULL";
      if (sqlite3_column_type(st, 0) == SQLITE_NULL) v = "NULL";
    }
    sqlite3_finalize(st);
    return v;
  }
  // The storage class of the first column of the first row. In SQLite this belongs to each value
  // and not to the column, so it shows how the export stored that one value. "none" means no row
  // or a query that did not prepare.
  std::string type(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    std::string v = "none";
    // st is still null when the prepare failed. The check skips the step then, and finalizing a
    // null statement does nothing.
    if (st != nullptr && sqlite3_step(st) == SQLITE_ROW) {
      switch (sqlite3_column_type(st, 0)) {
        case SQLITE_INTEGER: v = "integer"; break;
        case SQLITE_FLOAT: v = "real"; break;
        case SQLITE_TEXT: v = "text"; break;
        case SQLITE_NULL: v = "null"; break;
        default: v = "blob"; break;
      }
    }
    sqlite3_finalize(st);
    return v;
  }
};

// Exports the whole demo to a fresh database, then checks it three ways: row counts per table
// against the dump, the probe queries, and the storage class of single values.
TEST(ExportSqlite, RowsPerTableAndValuesOfEachType) {
  Demo& demo = Demo::get();
  zt::TempDir out{"export-sqlite"};
  Outcome o = zuldata({"export", demo.dir(), "--to", "sqlite", "--out", out.file("demo.db")}, out.path());
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "") << "no progress display without a terminal";
  Db db(out.file("demo.db"));
  for (const Kind& k : KINDS) {
    // Without this an empty table would match a count of 0, and the comparison below would prove
    // nothing.
    ASSERT_GT(demo.count(k.table), 0) << k.table;
    EXPECT_EQ(db.one(std::string("SELECT count(*) FROM ") + k.table), std::to_string(demo.count(k.table))) << k.table;
  }
  for (const Probe& p : PROBES) EXPECT_EQ(db.one(p.sql), p.want) << p.sql;
  // Stored as numbers and text, not as the stored strings.
  EXPECT_EQ(db.type("SELECT base_rent FROM tenants WHERE name = 'Smith, John'"), "integer");
  EXPECT_EQ(db.type("SELECT sq_ft FROM tenants WHERE name = 'Smith, John'"), "integer");
  // A whole amount such as 535.00 comes back as an integer, while 6152.50 has a fraction and has
  // to be a real.
  EXPECT_EQ(db.type("SELECT ytd_rent FROM tenants WHERE name = 'Smith, John'"), "real");  // 6152.50
  // A zip code is all digits but no quantity; as a number it would lose a leading zero.
  EXPECT_EQ(db.type("SELECT zip FROM tenants WHERE name = 'Smith, John'"), "text");
  // A real carries no count of decimals, so 6152.50 reads as "6152.5".
  EXPECT_EQ(db.one("SELECT ytd_rent FROM tenants WHERE name = 'Smith, John'"), "6152.5");
}

// Exporting again replaces the tables; with --group only that group's rows.
TEST(ExportSqlite, AgainWithOneGroupReplacesTheTables) {
  Demo& demo = Demo::get();
  zt::TempDir out{"export-sqlite"};
  ASSERT_EQ(zuldata({"export", demo.dir(), "--to", "sqlite", "--out", "x.db"}, out.path()).status, 0);
  // The group letter as zulrep takes it, in either case.
  Outcome o = zuldata({"export", demo.dir(), "--to", "sqlite", "--out", "x.db", "--group", "b"}, out.path());
  ASSERT_EQ(o.status, 0) << o.err;
  Db db(out.file("x.db"));
  EXPECT_EQ(db.one("SELECT count(*) FROM tenants"), std::to_string(demo.count("tenants", 'B')));
  EXPECT_EQ(db.one("SELECT count(*) FROM tenants WHERE group_id <> 'B'"), "0");
  EXPECT_EQ(db.one("SELECT count(*) FROM groups"), "1");
  EXPECT_EQ(db.one("SELECT id || ':' || type FROM groups"), "B:C");
}

// The columns table: every column of every table of each group, with the
// caption its field has on the screens (the group's own for the multiple
// items, rent or fees and the second party's word by the group's type) and
// its kind.
TEST(ExportSqlite, ColumnsTableTellsCaptionsAndKinds) {
  zt::TempDir out{"export-columns"};
  ASSERT_EQ(zuldata({"export", Demo::get().dir(), "--to", "sqlite", "--out", "x.db"}, out.path()).status, 0);
  Db db(out.file("x.db"));
  const struct {
    const char *group, *table, *column, *caption, *kind;
  } cases[] = {
      {"A", "tenants", "multi_1", "Water", "text"},      {"A", "tenants", "multi_2", "Trash", "text"},
      {"B", "tenants", "multi_2", "Pool", "text"},       {"B", "properties", "multi_2", "Pool", "money"},
      {"A", "tenants", "second_name", "Employer Name", "text"},
      {"A", "tenants", "second_address", "Employer Address", "text"},
      {"B", "tenants", "second_name", "Tenant Name", "text"},  // a condominium group
      {"A", "tenants", "base_rent", "Base Rent", "money"}, {"B", "tenants", "base_rent", "Base Fee", "money"},
      {"A", "tenants", "lease_expiration", "Lease Expiration Date", "date"},
      {"A", "tenants", "entry", "NULL", "integer"},       {"A", "account_totals", "mtd", "NULL", "money"},
  };
  for (const auto& c : cases) {
    const std::string where = std::string(" FROM columns WHERE group_id = '") + c.group + "' AND table_name = '" +
                              c.table + "' AND column_name = '" + c.column + "'";
    EXPECT_EQ(db.one("SELECT caption" + where), c.caption) << c.group << " " << c.table << "." << c.column;
    EXPECT_EQ(db.one("SELECT kind" + where), c.kind) << c.table << "." << c.column;
  }
  // Each table's every column, once for each group (system.fle's without one).
  for (const Kind& k : KINDS) {
    const std::string n = db.one(std::string("SELECT count(*) FROM pragma_table_info('") + k.table + "')");
    const bool sys = std::string(k.base) == "system";
    EXPECT_EQ(db.one(std::string("SELECT count(*) FROM columns WHERE table_name = '") + k.table + "' AND group_id " +
                     (sys ? "IS NULL" : "= 'B'")),
              n)
        << k.table;
  }
}

// Primary keys where the file's key makes a row unique, indexes on the
// columns the tables join on, and the columns that hold nothing gone.
TEST(ExportSqlite, KeysIndexesAndTheRentByPropertyJoin) {
  zt::TempDir out{"export-keys"};
  ASSERT_EQ(zuldata({"export", Demo::get().dir(), "--to", "sqlite", "--out", "x.db"}, out.path()).status, 0);
  Db db(out.file("x.db"));
  auto pkey = [&](const char* table) {
    return db.one(std::string("SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info('") + table +
                  "') WHERE pk > 0 ORDER BY pk)");
  };
  EXPECT_EQ(pkey("tenants"), "group_id,property_id,entry");
  EXPECT_EQ(pkey("transactions"), "group_id,number");
  EXPECT_EQ(pkey("account_totals"), "group_id,property_id,account");
  EXPECT_EQ(pkey("system_settings"), "name");
  auto indexed = [&](const char* table, const char* columns) {
    return db.one(std::string("SELECT count(*) FROM pragma_index_list('") + table + "') l WHERE (SELECT "
                  "group_concat(name, ',') FROM (SELECT name FROM pragma_index_info(l.name) ORDER BY seqno)) = '" +
                  columns + "'");
  };
  EXPECT_EQ(indexed("tenant_checks", "group_id,property_id,tenant_entry"), "1");
  EXPECT_EQ(indexed("account_totals", "group_id,account"), "1");
  EXPECT_EQ(indexed("accounts", "group_id,number"), "1");
  EXPECT_EQ(indexed("properties", "group_id,id"), "1");
  EXPECT_EQ(db.one("SELECT count(*) FROM pragma_table_info('tenants') WHERE name LIKE 'work%'"), "0");
  EXPECT_EQ(db.one("SELECT count(*) FROM pragma_table_info('account_totals') WHERE name LIKE 'reserved%'"), "0");
  EXPECT_EQ(db.one(RENT_BY_PROPERTY), "A|10|Elm Terrace|1605");
}

// Quotes and a comma in a value come back whole from the database.
TEST(ExportSqlite, ValueWithQuotesAndComma) {
  zt::TempDir inst{"export-quotes"};
  build_quoted(inst.path());
  ASSERT_EQ(zuldata({"export", inst.path(), "--to", "sqlite", "--out", "x.db"}, inst.path()).status, 0);
  Db db(inst.file("x.db"));
  EXPECT_EQ(db.one("SELECT maintenance FROM tenants WHERE name = 'Smith, John'"), QUOTED);
}

// ---- CSV --------------------------------------------------------------------------

// The row of a table whose column `col` holds `value`, as column -> value.
std::map<std::string, std::string> find_row(const std::vector<std::vector<std::string>>& rows,
                                            const std::string& col, const std::string& value) {
  // Row 0 is the header and the first matching row wins. The map is empty when the table, the
  // column or the value is not found; reading a column from it then gives "", which fails a check
  // for a real value.
  std::map<std::string, std::string> m;
  if (rows.empty()) return m;
  size_t c = 0;
  while (c < rows[0].size() && rows[0][c] != col) ++c;
  for (size_t r = 1; r < rows.size(); ++r) {
    if (c < rows[r].size() && rows[r][c] == value) {
      for (size_t k = 0; k < rows[0].size() && k < rows[r].size(); ++k) m[rows[0][k]] = rows[r][k];
      return m;
    }
  }
  return m;
}

TEST(ExportCsv, OneFilePerTableWithHeaderAndQuotedFields) {
  Demo& demo = Demo::get();
  zt::TempDir out{"export-csv"};
  Outcome o = zuldata({"export", demo.dir(), "--to", "csv", "--out", "tables"}, out.path());
  ASSERT_EQ(o.status, 0) << o.err;
  std::map<std::string, std::vector<std::vector<std::string>>> t;
  for (const Kind& k : KINDS) {
    // Declared inside the loop so that each table starts with an empty fault.
    std::string fault;
    const std::string text = slurp(out.path() + "/tables/" + k.table + ".csv");
    t[k.table] = read_csv(text, &fault);
    EXPECT_EQ(fault, "") << k.table;
    // Stops the test here, because the header row is indexed below.
    ASSERT_FALSE(t[k.table].empty()) << k.table;
    // One less than the records read, for the header.
    EXPECT_EQ(static_cast<long>(t[k.table].size()) - 1, demo.count(k.table)) << k.table;
    for (const auto& row : t[k.table]) ASSERT_EQ(row.size(), t[k.table][0].size()) << k.table;
  }
  EXPECT_EQ(t["tenants"][0][0] + "," + t["tenants"][0][1] + "," + t["tenants"][0][2] + "," + t["tenants"][0][3],
            "group_id,property_id,entry,unit_number");
  auto smith = find_row(t["tenants"], "name", "Smith, John");  // the comma came quoted
  EXPECT_EQ(smith["base_rent"], "535.00");
  // Stored as month, day, year ("010188") and written as an ISO date.
  EXPECT_EQ(smith["lease_expiration"], "1988-01-01");
  EXPECT_EQ(smith["sq_ft"], "850");
  EXPECT_EQ(smith["city_state"], "Springfield, IL");
  EXPECT_EQ(smith["delinquent_since"], "");
  EXPECT_EQ(find_row(t["tenants"], "name", "Brown, Linda")["balance"], "-625.00");
  // Transaction numbers start again in each group, so number 1 is also in group B with 900.00.
  auto first = find_row(t["transactions"], "number", "1");  // group A comes first
  EXPECT_EQ(first["group_id"], "A");
  EXPECT_EQ(first["date"], "1988-01-05");
  EXPECT_EQ(first["amount"], "1605.00");
  EXPECT_EQ(first["property_id"], "10");
  // Nothing half-written is left beside the tables.
  struct stat st;
  EXPECT_NE(stat((out.path() + "/tables/tenants.csv.part").c_str(), &st), 0);
}

// A value with double quotes: the field quoted, its quotes doubled.
TEST(ExportCsv, QuotesInAValueAreDoubled) {
  zt::TempDir inst{"export-csvquotes"};
  build_quoted(inst.path());
  ASSERT_EQ(zuldata({"export", inst.path(), "--to", "csv", "--out", "t"}, inst.path()).status, 0);
  const std::string text = slurp(inst.file("t/tenants.csv"));
  EXPECT_NE(text.find(",\"Furnace \"\"86\"\", gas\","), std::string::npos);
  std::string fault;
  EXPECT_EQ(find_row(read_csv(text, &fault), "name", "Smith, John")["maintenance"], QUOTED);
  EXPECT_EQ(fault, "");
}

// ---- Workbook -----------------------------------------------------------------------

// The sheets of the workbook by name, in order, with their part names.
std::vector<std::pair<std::string, std::string>> sheets(const std::string& book) {
  // Takes the nth sheet listed in the workbook to be sheetN.xml, without reading the relationships
  // part.
  const std::string wb = xlsx_part(book, "xl/workbook.xml");
  std::vector<std::pair<std::string, std::string>> out;
  int n = 0;
  for (size_t at = 0; (at = wb.find("<sheet name=\"", at)) != std::string::npos; at += 10) {
    const size_t e = wb.find('"', at + 13);
    out.emplace_back(wb.substr(at + 13, e - at - 13), "xl/worksheets/sheet" + std::to_string(++n) + ".xml");
  }
  return out;
}

// The value of column `col` in the row whose column `keycol` reads `key`.
std::string cell(const Sheet& s, const std::string& keycol, const std::string& key, const std::string& col,
                 std::string* type = nullptr) {
  // Looks up the letters of both columns in row 1, then walks the rows below it. An unknown key
  // column gives "(no row)", an unknown value column "(empty)"; in both cases *type keeps its old
  // value.
  std::string kl, cl;
  for (const auto& [letters, c] : s.at(1)) {
    if (c.text == keycol) kl = letters;
    if (c.text == col) cl = letters;
  }
  for (const auto& [r, cells] : s) {
    auto k = cells.find(kl);
    if (r > 1 && k != cells.end() && k->second.text == key) {
      auto v = cells.find(cl);
      // The row is there but has no cell in this column, which is how an empty value appears in
      // the sheet.
      if (v == cells.end()) return "(empty)";
      if (type != nullptr) *type = v->second.type;
      return v->second.text;
    }
  }
  return "(no row)";
}

TEST(ExportXlsx, ASheetPerTableWithNumbersDatesAndText) {
  Demo& demo = Demo::get();
  zt::TempDir out{"export-xlsx"};
  Outcome o = zuldata({"export", demo.dir(), "--to", "xlsx", "--out", "demo.xlsx"}, out.path());
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string book = out.file("demo.xlsx");
  std::map<std::string, Sheet> s;
  for (const auto& [name, part] : sheets(book)) s[name] = read_sheet(xlsx_part(book, part));
  ASSERT_EQ(s.size(), KINDS.size() + 1);  // and the columns table
  EXPECT_EQ(s.count("columns"), 1u);
  for (const Kind& k : KINDS) {
    ASSERT_EQ(s.count(k.table), 1u) << k.table;
    EXPECT_EQ(static_cast<long>(s[k.table].size()) - 1, demo.count(k.table)) << k.table;
  }
  std::string type;
  EXPECT_EQ(cell(s["tenants"], "name", "Smith, John", "base_rent", &type), "535");
  EXPECT_EQ(type, "") << "a number cell";
  EXPECT_EQ(cell(s["tenants"], "name", "Brown, Linda", "balance"), "-625");
  EXPECT_EQ(cell(s["tenants"], "name", "Smith, John", "zip", &type), "62704");
  EXPECT_EQ(type, "inlineStr") << "text stays text";
  EXPECT_EQ(cell(s["tenants"], "name", "Smith, John", "delinquent_since"), "(empty)");
  // Dates are day numbers counted from 1899-12-30: 1988-01-01 is 32143.
  EXPECT_EQ(cell(s["tenants"], "name", "Smith, John", "lease_expiration"), "32143");
  EXPECT_EQ(cell(s["transactions"], "description", "Rents collected", "date"), "32147");  // 1988-01-05
  EXPECT_EQ(cell(s["transactions"], "description", "Rents collected", "amount"), "1605");
}

// The workbook's money cells carry the #,##0.00 format (and no other
// cells), the header row stays in view and filters the rows.
TEST(ExportXlsx, MoneyFormatFrozenHeaderAndFilter) {
  Demo& demo = Demo::get();
  zt::TempDir out{"export-xlsxfmt"};
  ASSERT_EQ(zuldata({"export", demo.dir(), "--to", "xlsx", "--out", "demo.xlsx"}, out.path()).status, 0);
  const std::string book = out.file("demo.xlsx");
  std::string part;
  for (const auto& [name, p] : sheets(book))
    if (name == "tenants") part = p;
  const std::string xml = xlsx_part(book, part);
  const Sheet s = read_sheet(xml);
  EXPECT_NE(xml.find("<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"),
            std::string::npos);
  std::string last;  // the header's last column
  std::map<std::string, std::string> letter;
  for (const auto& [l, c] : s.at(1)) {
    letter[c.text] = l;
    if (l.size() > last.size() || (l.size() == last.size() && l > last)) last = l;
  }
  EXPECT_NE(xml.find("<autoFilter ref=\"A1:" + last + std::to_string(s.rbegin()->first) + "\"/>"), std::string::npos);
  // The number format a cell's style index stands for.
  const std::string styles = xlsx_part(book, "xl/styles.xml");
  auto format_of = [&](const std::string& ref) {
    const size_t c = xml.find("<c r=\"" + ref + "\"");
    if (c == std::string::npos) return std::string("(no cell)");
    const std::string attrs = xml.substr(c, xml.find('>', c) - c);
    const size_t sa = attrs.find(" s=\"");
    if (sa == std::string::npos) return std::string("General");
    int index = std::atoi(attrs.c_str() + sa + 4);
    size_t xf = styles.find("<cellXfs");
    for (int i = 0; i <= index; ++i) xf = styles.find("<xf ", xf + 1);
    const size_t id = styles.find("numFmtId=\"", xf);
    const std::string num = styles.substr(id + 10, styles.find('"', id + 10) - id - 10);
    const size_t f = styles.find("<numFmt numFmtId=\"" + num + "\" formatCode=\"");
    if (f == std::string::npos) return "builtin " + num;
    const size_t code = styles.find("formatCode=\"", f) + 12;
    return styles.substr(code, styles.find('"', code) - code);
  };
  EXPECT_EQ(format_of(letter["base_rent"] + "2"), "#,##0.00");
  EXPECT_EQ(format_of(letter["balance"] + "2"), "#,##0.00");
  EXPECT_EQ(format_of(letter["sq_ft"] + "2"), "General");
  EXPECT_EQ(format_of(letter["lease_start"] + "2"), "yyyy-mm-dd");
}

// ---- Bad input ---------------------------------------------------------------------

// Files an installation never had (a group keeping no vendors): their
// tables are there with their columns, empty of that group's rows, told as
// a note; status 0.
TEST(ExportBadInput, MissingFilesGiveEmptyTables) {
  Demo& demo = Demo::get();
  zt::TempDir inst{"export-missing"};
  ASSERT_EQ(zuldata({"build", inst.path(), DEMO}, inst.path()).status, 0);
  for (const char* f : {"data/vendorA.fle", "data/vendorB.fle", "data/vchecksA.fle", "data/tchecksA.fle"})
    ASSERT_EQ(std::remove(inst.file(f).c_str()), 0) << f;
  Outcome o = zuldata({"export", inst.path(), "--to", "sqlite", "--out", "x.db"}, inst.path());
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.err.find("zuldata: note: data/vendorA.fle does not exist; its tables are empty\n"), std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find("data/tchecksA.fle does not exist"), std::string::npos) << o.err;
  Db db(inst.file("x.db"));
  EXPECT_EQ(db.one("SELECT count(*) FROM vendors"), "0");
  EXPECT_EQ(db.one("SELECT count(*) FROM pragma_table_info('vendors') WHERE name IN ('group_id', 'id', 'name')"), "3");
  EXPECT_EQ(db.one("SELECT count(*) FROM tenant_checks"), std::to_string(demo.count("tenant_checks", 'B')));
  EXPECT_EQ(db.one("SELECT count(*) FROM vendor_checks"), std::to_string(demo.count("vendor_checks", 'B')));
  EXPECT_EQ(db.one("SELECT count(*) FROM tenants"), std::to_string(demo.count("tenants")));
}

// A damaged file: nothing of it exported, named with the reason, status 1;
// every other table as usual.
TEST(ExportBadInput, DamagedFileIsLeftOutAndNamed) {
  Demo& demo = Demo::get();
  zt::TempDir inst{"export-damaged"};
  // Builds an installation of its own, because the one behind Demo::get() is used by the other
  // tests and must stay whole.
  ASSERT_EQ(zuldata({"build", inst.path(), DEMO}, inst.path()).status, 0);
  {
    // The header's first bytes overwritten: no data file any more.
    std::fstream f(inst.path() + "/data/tenantA.fle", std::ios::in | std::ios::out | std::ios::binary);
    // Opened for reading and writing, the file is not cut short and just these 8 bytes change. The
    // enclosing block closes the stream, so they are written out before the export runs.
    f.write("XXXXXXXX", 8);
  }
  Outcome o = zuldata({"export", inst.path(), "--to", "sqlite", "--out", "x.db"}, inst.path());
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("zuldata: data/tenantA.fle: "), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("nothing exported from it"), std::string::npos) << o.err;
  Db db(inst.file("x.db"));
  // Group A's tenants were in the damaged file, so group B's are what remains; units, kept in
  // other files, are complete.
  EXPECT_EQ(db.one("SELECT count(*) FROM tenants"), std::to_string(demo.count("tenants", 'B')));
  EXPECT_EQ(db.one("SELECT count(*) FROM units"), std::to_string(demo.count("units")));
}

// Stored values that are not of their column's type: left empty, told per
// column with the first of them, status 1; the rest of the record is there.
TEST(ExportBadInput, ValuesNotOfTheirTypeAreLeftEmptyAndTold) {
  zt::TempDir inst{"export-values"};
  ASSERT_EQ(zuldata({"build", inst.path(), DEMO}, inst.path()).status, 0);
  Outcome d = zuldata({"dump", inst.file("data/tenantA.fle")}, inst.path());
  ASSERT_EQ(d.status, 0) << d.err;
  // Smith, John: base rent "535.00" (after the cleaning fee "75.00") becomes
  // "5,35"; the lease expiration "010188" (after the adjustment "070188")
  // becomes 30 February.
  const size_t at = d.out.find("Smith, John");
  // From after the previous line end up to and including the next one. On the first line rfind
  // gives npos and the unsigned sums wrap: the start is 0, and a line end at 79 gives a length of
  // 80.
  std::string line = d.out.substr(d.out.rfind('\n', at) + 1, d.out.find('\n', at) - d.out.rfind('\n', at));
  // A failed assertion leaves the lambda but not the test.
  auto edit = [&](const std::string& from, const std::string& to) {
    const size_t p = line.find(from);
    ASSERT_NE(p, std::string::npos) << from;
    line.replace(p, from.size(), to);
  };
  // The dump writes a zero byte as the four characters \x00, so this is \x00 followed by 75.00.
  // The neighbouring field is part of the pattern to pin down the right place.
  edit("\\x0075.00\\x00535.00\\x00", "\\x0075.00\\x005,35\\x00");
  edit("\\x00070188\\x00010188\\x00", "\\x00070188\\x00023088\\x00");
  {
    // The unnamed stream is closed at the end of the statement, so the file is complete before
    // load reads it.
    std::ofstream(inst.file("edit.txt"), std::ios::binary) << line;
  }
  // The edited line keeps its type, key and number, so loading it replaces Smith's record and adds
  // none.
  ASSERT_EQ(run({ZULDATA_BIN, "load", inst.file("data/tenantA.fle")}, inst.path(), static_cast<uid_t>(-1),
                static_cast<gid_t>(-1), inst.file("edit.txt")).status, 0);
  Outcome o = zuldata({"export", inst.path(), "--to", "sqlite", "--out", "x.db"}, inst.path());
  EXPECT_EQ(o.status, 1);
  // The whole of standard error is compared, so a complaint about any further column would fail
  // here too.
  EXPECT_EQ(o.err,
            "zuldata: tenants.base_rent: 1 value is not of the column's type and left empty (first \"5,35\" "
            "in data/tenantA.fle, key \"10        Smith   J\" 1)\n"
            "zuldata: tenants.lease_expiration: 1 value is not of the column's type and left empty (first "
            "\"023088\" in data/tenantA.fle, key \"10        Smith   J\" 1)\n");
  Db db(inst.file("x.db"));
  // Also shows that the record was kept: without a row the result would be "" and not "1".
  EXPECT_EQ(db.one("SELECT base_rent IS NULL AND lease_expiration IS NULL FROM tenants WHERE name = 'Smith, John'"), "1");
  // The cleaning fee stands right before the damaged rent, so its value shows that the fields
  // around it did not shift.
  EXPECT_EQ(db.one("SELECT cleaning_fee FROM tenants WHERE name = 'Smith, John'"), "75");
}

// Refusals end with status 2, unlike the status 1 of an export that ran but had to leave something
// out.
TEST(ExportBadInput, ArgumentsAndInstallationRefused) {
  Demo& demo = Demo::get();
  zt::TempDir out{"export-args"};
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"export", demo.dir()}, "zuldata: no format given"},
      {{"export", demo.dir(), "--to", "dbase"}, "zuldata: unknown format \"dbase\""},
      {{"export", "--to", "csv"}, "zuldata: no installation folder given"},
      {{"export", demo.dir(), "--to", "csv", "--group", "Q"}, "has no group Q"},
      {{"export", demo.dir(), "--to", "csv", "--group", "AB"}, "is not a group letter"},
      {{"export", out.path(), "--to", "csv"}, "holds no installation: system.fle"},
  };
  for (const auto& c : cases) {
    Outcome o = zuldata(c.args, out.path());
    EXPECT_EQ(o.status, 2) << c.message;
    // Looks for a part of the message, so the cases need not spell out the temporary paths.
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
  struct stat st;
  // Checked once after the loop, as all the cases run in the same folder.
  EXPECT_NE(stat(out.file("export").c_str(), &st), 0) << "nothing written";
}

}  // namespace
