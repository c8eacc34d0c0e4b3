/*
 * Checks the catalogue in TABLES and the conversion of stored field text by TVALUE. The catalogue
 * tests look at names, at how columns map to layout fields and types, and at the columns that keys
 * and indexes name. Where they need one table or column they find it by name through two helpers,
 * then question it through the TCOL macros or functions by position. The conversion test stands
 * apart and runs a list of stored values.
 */
#include "data/tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Within a table no column name repeats, so every format can create it.
TEST(Tables, ColumnNamesAreDistinctWithinEachTable) {
  std::set<std::string> tables;
  for (int t = 0; t < TABLECNT; ++t) {
    // The insert reports false for a repeat. Table names must differ too, as the lookup below
    // stops at the first match.
    EXPECT_TRUE(tables.insert(TABLES[t].name).second) << TABLES[t].name;
    std::set<std::string> seen;
    for (int c = 0; c < TCOLCOUNT(TABLES[t]); ++c)
      EXPECT_TRUE(seen.insert(TCOLNAME(TABLES[t], c)).second) << TABLES[t].name << "." << TCOLNAME(TABLES[t], c);
  }
}

// An unknown name records a failure without stopping the test, and the first table is returned so
// that the reference stays valid; later failures in that test may only follow from this one.
const TABLEDEF& table(const char* name) {
  for (int t = 0; t < TABLECNT; ++t)
    if (std::string(TABLES[t].name) == name) return TABLES[t];
  ADD_FAILURE() << name;
  return TABLES[0];
}

// The column of the name, or -1.
int column(const TABLEDEF& t, const char* name) {
  for (int c = 0; c < TCOLCOUNT(t); ++c)
    if (std::string(TCOLNAME(t, c)) == name) return c;
  return -1;
}

TEST(Tables, FieldColumnsFollowTheLayoutAndItsForms) {
  const TABLEDEF& tenants = table("tenants");
  // Three columns come before the fields and field 1 is column 3, so field f is column 3 + f - 1
  // until the first left-out field. The count is asserted first because the checks below index by
  // position.
  ASSERT_EQ(TCOLCOUNT(tenants), 3 + TENFLDS - 4);  // less the four scratch fields
  EXPECT_STREQ(TCOLNAME(tenants, 0), "group_id");
  EXPECT_STREQ(TCOLNAME(tenants, 1), "property_id");
  EXPECT_EQ(TCOLFIELD(tenants, 1), 0);
  EXPECT_STREQ(TCOLNAME(tenants, 3 + TEN_BASERENT - 1), "base_rent");
  EXPECT_EQ(TCOLFIELD(tenants, 3 + TEN_BASERENT - 1), TEN_BASERENT);
  EXPECT_EQ(TCOLTYPEOF(tenants, 3 + TEN_BASERENT - 1), TCOLMONEY);
  EXPECT_EQ(TCOLTYPEOF(tenants, 3 + TEN_LEASEEXP - 1), TCOLDATE);
  EXPECT_EQ(TCOLTYPEOF(tenants, 3 + TEN_PHONE - 1), TCOLTEXT);
  // After the left-out fields a column still reads its own field.
  const int sqft = column(tenants, "sq_ft");
  // Stops here on -1, which must not go on as a column index.
  ASSERT_GE(sqft, 0);
  EXPECT_EQ(TCOLFIELD(tenants, sqft), TEN_SQFT);
  EXPECT_EQ(TCOLTYPEOF(tenants, sqft), TCOLINT);
  EXPECT_EQ(TCOLFIELD(tenants, column(tenants, "multi_1")), TEN_MULTI1);
}

// The fields that hold nothing for a user are no columns: the tenant's
// scratch fields and the account totals' reserved ones (3, 16, 29, 31-44).
TEST(Tables, FieldsOfNoUseAreLeftOut) {
  EXPECT_EQ(column(table("tenants"), "work_47"), -1);
  EXPECT_EQ(column(table("tenants"), "work_50"), -1);
  EXPECT_GE(column(table("tenants"), "reserved_44"), 0);  // only the named ones go
  const TABLEDEF& totals = table("account_totals");
  // The 17 are fields 3, 16 and 29 plus the fourteen from 31 to 44.
  EXPECT_EQ(TCOLCOUNT(totals), 3 + TOTLAYOUT.count - 17);
  for (int c = 0; c < TCOLCOUNT(totals); ++c) EXPECT_NE(std::string(TCOLNAME(totals, c)).rfind("reserved_", 0), 0u);
  EXPECT_EQ(TCOLFIELD(totals, column(totals, "last_dec")), TOT_LASTDEC);
}

// Every column a key or an index names exists in its table.
TEST(Tables, KeysAndIndexesNameColumnsOfTheirTable) {
  for (int t = 0; t < TABLECNT; ++t) {
    std::vector<const char*> lists{TABLES[t].pkey};
    for (const char* ix : TABLES[t].index) lists.push_back(ix);
    for (const char* list : lists) {
      // A table may have no list in a slot; a null must not reach the string below.
      if (list == nullptr) continue;
      std::string names = list;
      // Splits at single spaces: "group_id property_id" gives 0 to 8, then 9 to 20, and at = 21
      // ends the loop. Two spaces in a row would give an empty name to look up.
      for (size_t at = 0; at < names.size();) {
        size_t end = names.find(' ', at);
        if (end == std::string::npos) end = names.size();
        const std::string name = names.substr(at, end - at);
        EXPECT_GE(column(TABLES[t], name.c_str()), 0) << TABLES[t].name << "." << name;
        at = end + 1;
      }
    }
  }
}

TEST(Tables, StoredValuesAsTheirColumnTypes) {
  const struct {
    TCOLTYPE type;
    const char* stored;
    bool present;
    const char* out;
    bool bad;
  } cases[] = {
      {TCOLTEXT, "", false, "", false},
      {TCOLTEXT, " Smith, John ", true, " Smith, John ", false},
      {TCOLDATE, "121588", true, "1988-12-15", false},
      {TCOLDATE, " 022988 ", true, "1988-02-29", false},
      {TCOLDATE, "022987", false, "", true},  // 1987 is no leap year
      {TCOLDATE, "130188", false, "", true},
      {TCOLDATE, "12158", false, "", true},
      {TCOLDATE, "   ", false, "", false},
      {TCOLMONEY, "1234.50", true, "1234.50", false},
      {TCOLMONEY, "-012.5", true, "-12.5", false},
      {TCOLMONEY, ".5", true, "0.5", false},
      {TCOLMONEY, "12.", true, "12", false},
      {TCOLMONEY, "-0.00", true, "0.00", false},
      {TCOLMONEY, "0", true, "0", false},
      {TCOLMONEY, "1,200.00", false, "", true},
      {TCOLMONEY, "-", false, "", true},
      {TCOLMONEY, ".", false, "", true},
      {TCOLMONEY, "1.2.3", false, "", true},
      {TCOLINT, "0042", true, "42", false},
      {TCOLINT, "-7", true, "-7", false},
      {TCOLINT, "4.5", false, "", true},
      {TCOLINT, "1234567890123456789", false, "", true},
  };
  for (const auto& c : cases) {
    // Both results start with values no case expects, so a call that leaves either one unset
    // fails.
    std::string out = "x";
    bool bad = !c.bad;
    EXPECT_EQ(TVALUE(c.type, c.stored, &out, &bad), c.present) << c.stored;
    EXPECT_EQ(out, c.out) << c.stored;
    EXPECT_EQ(bad, c.bad) << c.stored;
  }
}

}  // namespace
