/*
 * Checks the catalogue's names and column order, and the conversion of stored values. The
 * catalogue tests walk TABLES through the same column functions an export would use. The value
 * test is a list of inputs with the expected return value, text and bad flag.
 */
#include "data/tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Within a table no column name repeats, so every format can create it.
TEST(Tables, ColumnNamesAreDistinctWithinEachTable) {
  // Table names share one set for the whole catalogue; column names get a new set per table, since
  // "group_id" recurs from table to table.
  std::set<std::string> tables;
  for (int t = 0; t < TABLECNT; ++t) {
    EXPECT_TRUE(tables.insert(TABLES[t].name).second) << TABLES[t].name;
    std::set<std::string> seen;
    for (int c = 0; c < TCOLCOUNT(TABLES[t]); ++c)
      EXPECT_TRUE(seen.insert(TCOLNAME(TABLES[t], c)).second) << TABLES[t].name << "." << TCOLNAME(TABLES[t], c);
  }
}

// Uses tenants because it has address columns as well as fields of text, money, date and count
// form.
TEST(Tables, FieldColumnsFollowTheLayoutAndItsForms) {
  const TABLEDEF* tenants = nullptr;
  for (int t = 0; t < TABLECNT; ++t)
    if (std::string(TABLES[t].name) == "tenants") tenants = &TABLES[t];
  // Must stop the test here, as the lines below dereference the pointer.
  ASSERT_NE(tenants, nullptr);
  // The 3 are the group, the property and the entry number.
  ASSERT_EQ(TCOLCOUNT(*tenants), 3 + TENFLDS);
  EXPECT_STREQ(TCOLNAME(*tenants, 0), "group_id");
  EXPECT_STREQ(TCOLNAME(*tenants, 1), "property_id");
  EXPECT_EQ(TCOLFIELD(*tenants, 1), 0);
  // Field numbers start at 1 and columns at 0, so field f stands in column 3 + f - 1.
  EXPECT_STREQ(TCOLNAME(*tenants, 3 + TEN_BASERENT - 1), "base_rent");
  EXPECT_EQ(TCOLFIELD(*tenants, 3 + TEN_BASERENT - 1), TEN_BASERENT);
  EXPECT_EQ(TCOLTYPEOF(*tenants, 3 + TEN_BASERENT - 1), TCOLMONEY);
  EXPECT_EQ(TCOLTYPEOF(*tenants, 3 + TEN_LEASEEXP - 1), TCOLDATE);
  EXPECT_EQ(TCOLTYPEOF(*tenants, 3 + TEN_SQFT - 1), TCOLINT);
  EXPECT_EQ(TCOLTYPEOF(*tenants, 3 + TEN_PHONE - 1), TCOLTEXT);
}

// The cases keep a missing value (false, not bad) apart from an unreadable one (false and bad):
// three blanks are missing, "12158" is bad.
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
    // Both outputs start with wrong values, "x" and the opposite of the expected flag, so a TVALUE
    // that leaves either one unset fails the case.
    std::string out = "x";
    bool bad = !c.bad;
    EXPECT_EQ(TVALUE(c.type, c.stored, &out, &bad), c.present) << c.stored;
    EXPECT_EQ(out, c.out) << c.stored;
    EXPECT_EQ(bad, c.bad) << c.stored;
  }
}

}  // namespace
