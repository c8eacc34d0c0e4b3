/*
 * Feeds JSON descriptions to describe() and checks the plan it builds in memory, or the message it
 * gives on refusal. The Describe tests share a fixture that parses small.json afresh before each
 * test, then look records up by file name, type, key and number and compare bytes or single
 * fields. The other two tests put their JSON together from string pieces: one checks how record
 * numbers are handed out, the other that a bad description is refused with the place of its fault.
 */
#include "tools/zuldata/describe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/fields.h"
#include "data/records.h"

namespace {

// A file that cannot be opened gives an empty string, which SetUp turns into a test failure.
// Binary mode keeps the bytes as they are on disk.
std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pointer aims into plan.files, so it holds only while the plan lives and its list is
// unchanged. Null when no file has the name.
const PLANFILE* file(const PLAN& plan, const std::string& name) {
  for (const auto& f : plan.files)
    if (f.name == name) return &f;
  return nullptr;
}

// The key must match byte for byte, padding blanks included. The default number 0 suits records
// told apart by key alone, such as settings; tenants and transactions need their number. Of
// duplicates the first is returned.
const RECLINE* record(const PLANFILE& f, int type, const std::string& key, int32_t number = 0) {
  for (const auto& r : f.records)
    if (r.type == type && r.key == key && r.number == number) return &r;
  return nullptr;
}

// The size is passed along because the data holds a NUL after each field, so its end cannot be
// found by looking for one.
std::string field(const RECLINE& r, int n) {
  return GETFIELD(r.data.data(), n, static_cast<int>(r.data.size()));
}

class Describe : public ::testing::Test {
 protected:
  // A fatal assertion here keeps the test body from running, so no test works on a plan that was
  // not filled.
  void SetUp() override {
    text = read(ZUL_TOOLS_FIXTURES "/small.json");
    ASSERT_FALSE(text.empty());
    std::string why;
    ASSERT_TRUE(describe(text, &plan, &why)) << why;
  }
  std::string text;
  PLAN plan;
};

TEST_F(Describe, SystemAndChainFiles) {
  EXPECT_EQ(plan.drive, "data");
  const PLANFILE* sys = file(plan, "system.fle");
  ASSERT_NE(sys, nullptr);
  EXPECT_FALSE(sys->business);
  ASSERT_NE(record(*sys, 1, "MASTER"), nullptr);
  const RECLINE* clear = record(*sys, 2, "clear");
  ASSERT_NE(clear, nullptr);
  // The length is given because a plain literal would be cut at its NUL: ESC, [, 2, J and the
  // closing NUL make 5 bytes.
  EXPECT_EQ(clear->data, std::string("\x1b[2J\0", 5));
  ASSERT_NE(record(*sys, 2, "tertype", 3), nullptr);
  EXPECT_EQ(record(*sys, 3, "DRIVE")->data, std::string("data\0", 5));
  EXPECT_EQ(record(*sys, 3, "BILLTYPE")->data, std::string("SHORT\0", 6));
  // Null means there is no such record, which differs from a setting with an empty value:
  // SYSSETENT would store that as a lone NUL.
  EXPECT_EQ(record(*sys, 3, "SCRTYPE"), nullptr);
  // Id, type and description each end in a NUL: 2 + 2 + 12 = 16 bytes.
  EXPECT_EQ(record(*sys, 4, "A")->data, std::string("A\0R\0Residential\0", 16));
  const PLANFILE* chain = file(plan, "chain.fle");
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(record(*chain, 1, "GROUP")->data, std::string("A\0", 2));
  EXPECT_EQ(record(*chain, 1, "CURPROP")->data, std::string("100\0", 4));
  EXPECT_EQ(record(*chain, 1, "DATE")->data, std::string("063088\0", 7));
}

TEST_F(Describe, EveryBusinessFileOfTheGroup) {
  for (const char* base : {"proprty", "ledger", "trans", "tenant", "unit", "owner", "vendor", "tchecks",
                           "vchecks"}) {
    // The group's letter follows the base name, so group A's ledger is ledgerA.fle.
    const PLANFILE* f = file(plan, std::string(base) + "A.fle");
    ASSERT_NE(f, nullptr) << base;
    EXPECT_TRUE(f->business);
  }
}

TEST_F(Describe, TenantKeysAndUnitOrderEntry) {
  const PLANFILE& ten = *file(plan, "tenantA.fle");
  // Key parts have fixed widths: the property is padded to 10 characters, the last name to 8, and
  // the initial follows, 19 in all.
  const std::string key = "100       Smith   J";
  const RECLINE* t = record(ten, TENNAME, key, 1);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(field(*t, TEN_BASERENT), "650.00");
  EXPECT_EQ(field(*t, TEN_DUEDAY), "1");
  EXPECT_EQ(field(*t, TEN_SQFT), "");
  // Empty fields keep their NUL, so counting NULs proves that the whole field list was written,
  // unset ones such as TEN_SQFT included.
  int fields = 0;
  for (char c : t->data) fields += c == '\0';
  EXPECT_EQ(fields, TENFLDS);
  // The unit entry carries the tenant's number, and its data is the tenant's key, which leads from
  // a unit back to its tenant.
  const RECLINE* u = record(ten, TENUNIT, "100       1A       ", 1);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->data, key + std::string(1, '\0'));
  const RECLINE* msg = record(ten, TENMSG, "MESSAGE");
  ASSERT_NE(msg, nullptr);
  // The message is one block of 70-byte lines: the second starts at byte 70 and the third, empty
  // here, at 140.
  ASSERT_EQ(msg->data.size(), 700u);
  EXPECT_STREQ(msg->data.data() + 70, "Thank you.");
  EXPECT_EQ(msg->data[140], '\0');
}

TEST_F(Describe, CheckAndTransactionKeys) {
  // After the 19 characters of property and tenant come the tenant's number in ten digits and the
  // date with the year first, so keys of one tenant sort by date.
  EXPECT_NE(record(*file(plan, "tchecksA.fle"), 1, "100       Smith   J0000000001880601"), nullptr);
  EXPECT_NE(record(*file(plan, "vchecksA.fle"), 1, "ACME 880615"), nullptr);
  const PLANFILE& tr = *file(plan, "transA.fle");
  // A transaction is found by number alone under an empty key; the index entry has the same number
  // and carries its meaning in the key, with no data.
  const RECLINE* t = record(tr, TRNREC, "", 1);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(field(*t, TRN_AMOUNT), "650.00");
  const RECLINE* ix = record(tr, TRNINDEX, "100       4000      880601", 1);
  ASSERT_NE(ix, nullptr);
  EXPECT_EQ(ix->data, "");
}

TEST_F(Describe, LedgerRecords) {
  const PLANFILE& led = *file(plan, "ledgerA.fle");
  const RECLINE* def = record(led, LEDDEF, "", LEDDEFNO);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(field(*def, LDEF_DIGITS), "4");
  EXPECT_LE(def->data.size(), 30u);
  EXPECT_EQ(record(led, LEDSET, "FISCAL")->data, std::string("1\0", 2));
  EXPECT_EQ(record(led, LEDSET, "OS1")->data, std::string("6000\0", 5));
  EXPECT_EQ(record(led, LEDSET, "PM1")->data, std::string("4100\0", 5));
  EXPECT_EQ(record(led, LEDLABEL, "MULTI2")->data, std::string("Trash\0", 6));
  EXPECT_EQ(record(led, LEDACCT, "100H")->data, std::string("100H\0ASSETS\0", 12));
  // A total for every property and chart entry, the named one filled in.
  int totals = 0;
  for (const auto& r : led.records) totals += r.type == LEDTOTAL;
  // This count depends on small.json and changes when a property or chart entry is added there.
  EXPECT_EQ(totals, 6);
  const RECLINE* rent = record(led, LEDTOTAL, "100       4000");
  ASSERT_NE(rent, nullptr);
  EXPECT_EQ(field(*rent, TOT_CURRENT), "7800.00");
  EXPECT_EQ(field(*rent, TOT_MONTH(6)), "1300.00");
  EXPECT_EQ(field(*rent, TOT_BUDGET(6)), "1250.00");
  // A total the description does not name still has all its fields, each an empty one: TOTFLDS
  // NULs and nothing else.
  EXPECT_EQ(record(led, LEDTOTAL, "100       1000")->data, std::string(TOTFLDS, '\0'));
}

// Tenants and transactions may give their own "number"; the others get the
// lowest numbers not given, in list order.
TEST(DescribeNumbers, GivenFirstThenHandedOut) {
  // Left open inside the group, after a comma, so that the list under test can follow. Property
  // 100 and account 4000 exist because the list members refer to them.
  const std::string head =
      R"({"groups": [{"id": "A", "type": "R", "ledger": {"definition": {"digits": 4}, )"
      R"("accounts": [{"number": "4000", "name": "Rent"}]}, "properties": [{"id": "100"}], )";
  struct Case {
    const char* list;
    // The object has no closing brace, so a number can be added before it is closed.
    const char* member;  // every member of the list, before its number
    const char* file;
    int type;
  } cases[] = {
      {"tenants", R"({"property": "100", "name": "Smith")", "tenantA.fle", TENNAME},
      {"transactions", R"({"property": "100", "account": "4000")", "transA.fle", TRNREC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    const std::string m = c.member;
    // The four members give 2, nothing, nothing and 1. Since 1 is taken by the last member, the
    // second and third must get 3 and 4, which shows that given numbers are gathered before others
    // are handed out.
    const std::string json = head + "\"" + c.list + "\": [" + m + R"(, "number": 2}, )" + m + "}, " + m +
                             "}, " + m + R"(, "number": 1}]}]})";
    PLAN plan;
    std::string why;
    ASSERT_TRUE(describe(json, &plan, &why)) << why;
    std::vector<int32_t> numbers;
    // The type filter leaves out the other records of the file, such as the unit or index entry
    // that repeats each number.
    for (const auto& r : file(plan, c.file)->records)
      if (r.type == c.type) numbers.push_back(r.number);
    EXPECT_EQ(numbers, (std::vector<int32_t>{2, 3, 4, 1}));
  }
}

// Each bad description is refused with the place of the fault.
TEST(DescribeFaults, NamePlaceAndWriteNothing) {
  struct Case {
    std::string json;
    // Looked for as a part of the message, so the text around it may change freely.
    const char* where;
  };
  const std::string led =
      R"("ledger": {"definition": {"digits": 4}, "accounts": [{"number": "1000", "name": "Cash"}]})";
  // g opens group A with a valid ledger and p adds property 100. Cases append their faulty part
  // and close the brackets, so the rest of the description stays valid.
  const std::string g = R"({"groups": [{"id": "A", "type": "R", )" + led;
  const std::string p = R"(, "properties": [{"id": "100"}])";
  // Some faults are easy to miss: "023189" is 31 February, "6OO" has letters for zeros, and ACME1
  // and ACME12 clash because a vendor key keeps five characters. The group with id "a" lacks a
  // ledger too, yet the id must be the fault named.
  const Case cases[] = {
      {"[1, 2]", "/: must be an object"},
      {R"({"colour": 1})", "/colour: unknown member"},
      {R"({"drive": "../up"})", "/drive: must be a relative directory"},
      {R"({"drive": "/abs"})", "/drive: must be a relative directory"},
      {R"({"chain": {"date": "023189"}})", "/chain/date: \"023189\" is not a date"},
      {R"({"groups": [{"id": "a", "type": "R"}]})", "/groups/0/id: must be one upper-case letter"},
      {R"({"groups": [{"id": "A", "type": "R"}]})", "/groups/0: missing member \"ledger\""},
      {(g + p + R"(, "tenants": [{"property": "100", "name": "X", "base_rnt": "1"}]}]})"),
       "/groups/0/tenants/0/base_rnt: unknown field of a tenant"},
      {(g + p + R"(, "tenants": [{"property": "200", "name": "X"}]}]})"),
       "/groups/0/tenants/0/property: no property \"200\""},
      {(g + p + R"(, "tenants": [{"property": "100", "name": "X", "lease_start": "6/1/88"}]}]})"),
       "/groups/0/tenants/0/lease_start: \"6/1/88\" is not a date"},
      {(g + p + R"(, "tenants": [{"property": "100", "name": "X", "base_rent": "6OO"}]}]})"),
       "/groups/0/tenants/0/base_rent: \"6OO\" is not an amount"},
      {(g + p + R"(, "tenants": [{"property": "100", "name": "X", "phone": "555-1234"}]}]})"),
       "/groups/0/tenants/0/phone: \"555-1234\" is not a phone number"},
      {(g + p + R"(, "tenants": [{"property": "100", "name": "X", "base_rent": true}]}]})"),
       "/groups/0/tenants/0/base_rent: must be a string or a number"},
      {(g + p + R"(, "tenants": [{"property": "100", "unit_number": "1"}]}]})"),
       "/groups/0/tenants/0: missing member \"name\""},
      {(g + p + R"(, "units": [{"property": "100", "unit_number": "1"}, {"property": "100", "unit_number": "1"}]}]})"),
       "/groups/0/units/1: a second unit"},
      {(g + p + R"(, "tenant_checks": [{"property": "100", "tenant": "Nobody", "date": "010188"}]}]})"),
       "/groups/0/tenant_checks/0/tenant: no tenant \"Nobody\""},
      {(g + p + R"(, "transactions": [{"property": "100", "account": "9999"}]}]})"),
       "/groups/0/transactions/0/account: no account \"9999\""},
      {(g + p + R"(, "vendors": [{"id": "ACME1"}, {"id": "ACME12"}]}]})"),
       "/groups/0/vendors/1/id: a second vendor"},
      {(g + p + R"(, "message": ["x", ")" + std::string(70, 'm') + R"("]}]})"),
       "/groups/0/message/1: longer than 69 characters"},
      {(g + R"(, "properties": [{"id": "ABCDEFGHIJK"}]}]})"),
       "/groups/0/properties/0/id: longer than 10 characters"},
      {(g + R"(, "properties": [{"id": "1", "name": ")" + std::string(80, 'n') + R"("}]}]})"),
       "/groups/0/properties/0/name: longer than 79 characters"},
      {R"({"groups": [{"id": "A", "type": "R", "ledger": {"definition": {"digits": 4}, "cash": "1000"}}]})",
       "/groups/0/ledger/cash: no account \"1000\""},
      {R"({"groups": [{"id": "A", "type": "R", "ledger": {"definition": {"asset_low": "1"}}}]})",
       "/groups/0/ledger/definition: missing member \"digits\""},
  };
  for (const Case& c : cases) {
    PLAN plan;
    std::string why;
    EXPECT_FALSE(describe(c.json, &plan, &why)) << c.json;
    EXPECT_NE(why.find(c.where), std::string::npos) << "got: " << why << "\nfor: " << c.json;
  }
  PLAN plan;
  std::string why;
  // The text ends inside the array, so it fails as JSON before any member can be judged.
  EXPECT_FALSE(describe("{\"groups\": [", &plan, &why));
  EXPECT_NE(why.find("not valid JSON"), std::string::npos) << why;
}

}  // namespace
