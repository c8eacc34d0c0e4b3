#include "ledger/accounts.h"

#include <gtest/gtest.h>
#include <fcntl.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/terminal.h"
#include "data/fields.h"
#include "data/files.h"
#include "data/keys.h"
#include "data/records.h"
#include "ledger/amounts.h"
#include "ledger/testfiles.h"
#include "ledger/transactions.h"
#include "support/fatal.h"
#include "support/tempdir.h"

namespace {

using ledtest::Files;

TEST(Accounts, ClassesAndSigns) {
  Files f("1122334459");
  struct Case { char c; int cls; int sign; };
  const Case cases[] = {{'0', 0, -1}, {'1', 'A', 1}, {'2', 'L', -1}, {'3', 'Q', -1},
                        {'4', 'I', -1}, {'5', 'E', 1}, {'9', 'E', 1}, {'A', 0, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(TYPEACT(&LEDFILE, c.c), c.cls) << c.c;
    EXPECT_EQ(ACTVAL(TYPEACT(&LEDFILE, c.c)), c.sign) << c.c;
  }
  EXPECT_EQ(TRANVAL('D'), 1);
  EXPECT_EQ(TRANVAL('d'), -1);
  EXPECT_EQ(TRANVAL('C'), -1);
}

TEST(Accounts, OverlappingRangesTakeTheEarlierClass) {
  Files f("1315334459");  // assets 1-3, liabilities 1-5
  EXPECT_EQ(TYPEACT(&LEDFILE, '2'), 'A');
  EXPECT_EQ(TYPEACT(&LEDFILE, '4'), 'L');
}

TEST(Accounts, DefinitionIsReadAgainForAnotherFile) {
  { Files f("1122334459"); EXPECT_EQ(TYPEACT(&LEDFILE, '2'), 'L'); }
  { Files f("2211334459"); EXPECT_EQ(TYPEACT(&LEDFILE, '2'), 'A'); }
}

// The report program opens the ledger file with a plain COPEN in places;
// a definition changed by another program while the file was closed must
// be read again even when the reopen lands on the same descriptor.
TEST(Accounts, DefinitionChangedBetweenOpensIsReadAgain) {
  Files f("1122334459");
  EXPECT_EQ(TYPEACT(&LEDFILE, '2'), 'L');
  const int16_t handle = LEDFILE.handle;
  const std::string path = f.dir() + "/ledger.fle";
  ASSERT_EQ(CCLOSE(&LEDFILE), 0);
  {
    CFILE other{};
    ASSERT_EQ(COPEN(&other, path.c_str()), 0);
    std::string def;
    for (char c : std::string("2211334459")) def += std::string(1, c) + '\0';
    def += std::string("4") + '\0';
    ASSERT_EQ(CSAVE(&other, LEDDEF, "", LEDDEFNO, def.data(), static_cast<int>(def.size())), 0);
    ASSERT_EQ(CCLOSE(&other), 0);
  }
  ASSERT_EQ(COPEN(&LEDFILE, path.c_str()), 0);
  ASSERT_EQ(LEDFILE.handle, handle) << "the scenario needs the same descriptor again";
  EXPECT_EQ(TYPEACT(&LEDFILE, '2'), 'A');
  EXPECT_EQ(TYPEACT(&LEDFILE, '1'), 'L');
}

TEST(Accounts, RolesByDigitPosition) {
  EXPECT_EQ(ACCROLE("4000", 4), '0');
  EXPECT_EQ(ACCROLE("400H", 4), 'H');
  EXPECT_EQ(ACCROLE("400", 4), 0);
  EXPECT_EQ(ACCROLE("400h", 4), 0);
}

TEST(Accounts, CombinedBufferAndCaption) {
  Files f;
  f.account("4000", "Rent Income");
  f.total("10", "4000", {{1, "5.00"}, {2, "25.00"}, {4, "100.00"}});
  ACDAT a;
  PUTACDAT(&LEDFILE, "10", "4000", a);
  EXPECT_STREQ(ACFIELD(a, 1), "4000");
  EXPECT_STREQ(ACFIELD(a, 2), "Rent Income");
  EXPECT_STREQ(ACFIELD(a, 3), "5.00");
  EXPECT_STREQ(ACFIELD(a, 6), "100.00");  // January budget
  EXPECT_STREQ(TOTFIELD(a, 2), "25.00");
  EXPECT_STREQ(ACFIELD(a, 70), "");
  char cap[ACCAPLEN];
  MAKEANAM(&LEDFILE, "4000", cap);
  EXPECT_STREQ(cap, "4000 Rent Income");
  MAKEANAM(&LEDFILE, "4999", cap);
  EXPECT_STREQ(cap, "4999 ");
}

// PUTACDAT keeps the last account and total record it read: asked for
// another property, another account, or after the record changed in the
// file (through this block or by another program between a close and a
// reopen on the same descriptor), it reads again.
TEST(Accounts, KeptRecordsAreReadAgainWhenTheyMayDiffer) {
  Files f;
  f.account("4000", "Rent Income");
  f.account("5000", "Repairs");
  f.total("10", "4000", {{1, "1.00"}});
  f.total("20", "4000", {{1, "2.00"}});
  f.total("10", "5000", {{1, "3.00"}});
  ACDAT a;
  auto current = [&](const char* prop, const char* acct) {
    PUTACDAT(&LEDFILE, prop, acct, a);
    return std::string(ACFIELD(a, 2)) + " " + TOTFIELD(a, 1);
  };
  EXPECT_EQ(current("10", "4000"), "Rent Income 1.00");
  EXPECT_EQ(current("10", "4000"), "Rent Income 1.00");
  EXPECT_EQ(current("20", "4000"), "Rent Income 2.00");
  EXPECT_EQ(current("10", "4000"), "Rent Income 1.00");
  EXPECT_EQ(current("10", "5000"), "Repairs 3.00");
  f.total("10", "5000", {{1, "4.00"}});
  EXPECT_EQ(current("10", "5000"), "Repairs 4.00") << "changed through this block";

  const int16_t handle = LEDFILE.handle;
  const std::string path = f.dir() + "/ledger.fle";
  ASSERT_EQ(CCLOSE(&LEDFILE), 0);
  {
    CFILE other{};
    ASSERT_EQ(COPEN(&other, path.c_str()), 0);
    const std::string acc = ledtest::rec({"5000", "Repairs and Upkeep"});
    ASSERT_EQ(CSAVE(&other, LEDACCT, "5000", 0, acc.data(), static_cast<int>(acc.size())), 0);
    ASSERT_EQ(CCLOSE(&other), 0);
  }
  ASSERT_EQ(COPEN(&LEDFILE, path.c_str()), 0);
  ASSERT_EQ(LEDFILE.handle, handle) << "the scenario needs the same descriptor again";
  EXPECT_EQ(current("10", "5000"), "Repairs and Upkeep 4.00") << "changed by another program";
  // Unpacked once: every field of the record, and none past its end.
  f.total("30", "5000", {{12, "12.00"}, {56, "56.00"}});
  PUTACDAT(&LEDFILE, "30", "5000", a);
  EXPECT_STREQ(TOTFIELD(a, 12), "12.00");
  EXPECT_STREQ(TOTFIELD(a, 56), "56.00");
  EXPECT_STREQ(TOTFIELD(a, 13), "");
  EXPECT_STREQ(TOTFIELD(a, 57), "");
  // A record of three fields, the last one without its terminator, and one
  // that ends on a terminator: the fields past the end are empty.
  char key[KEY2LEN + 1];
  MAKKEY2(key, "40", "5000");
  ASSERT_EQ(CSAVE(&LEDFILE, LEDTOTAL, key, 0, "1.00\0\0003.00", 10), 0);
  PUTACDAT(&LEDFILE, "40", "5000", a);
  EXPECT_STREQ(TOTFIELD(a, 1), "1.00");
  EXPECT_STREQ(TOTFIELD(a, 2), "");
  EXPECT_STREQ(TOTFIELD(a, 3), "3.00");
  EXPECT_STREQ(TOTFIELD(a, 4), "");
  MAKKEY2(key, "50", "5000");
  ASSERT_EQ(CSAVE(&LEDFILE, LEDTOTAL, key, 0, "1.00\0", 5), 0);
  PUTACDAT(&LEDFILE, "50", "5000", a);
  EXPECT_STREQ(TOTFIELD(a, 1), "1.00");
  EXPECT_STREQ(TOTFIELD(a, 2), "");
}

TEST(AccountsDeath, MissingTotalRecordIsFatal) {
  zt::TempDir tmp("accounts");
  zt::fatal_console(tmp.file("console.txt"), [] {
    Files f;
    f.account("4000", "Rent Income");
    ACDAT a;
    PUTACDAT(&LEDFILE, "10", "4000", a);
  });
  // Also where the record would lie a few entries after the last one read:
  // the step there lands on the next property's total.
  zt::fatal_console(tmp.file("console.txt"), [] {
    Files f;
    f.account("4000", "Rent Income");
    f.account("5000", "Repairs");
    f.total("10", "4000", {{1, "1.00"}});
    f.total("20", "4000", {{1, "2.00"}});
    ACDAT a;
    PUTACDAT(&LEDFILE, "10", "4000", a);
    PUTACDAT(&LEDFILE, "10", "5000", a);
  });
}

// The totals asked for in either order a report asks them (each property's
// chart in turn, stepping over the totals of format lines; each account over
// the properties), and a name read again after it changed through the block.
TEST(Accounts, TotalsInChartAndPropertyOrder) {
  Files f;
  const char* chart[] = {"400H", "4000", "4010", "401S", "402T", "4020", "5000"};
  const char* props[] = {"10", "20", "3"};
  for (const char* a : chart) f.account(a, std::string("Name ") + a);
  auto value = [](const char* p, const char* a) { return std::string(p) + "/" + a; };
  for (const char* p : props)
    for (const char* a : chart) f.total(p, a, {{1, value(p, a)}});
  ACDAT out;
  for (const char* p : props)
    for (const char* a : chart) {
      PUTACDAT(&LEDFILE, p, a, out);
      EXPECT_EQ(TOTFIELD(out, 1), value(p, a));
      EXPECT_EQ(ACFIELD(out, 2), std::string("Name ") + a);
    }
  for (const char* a : chart)
    for (const char* p : props) {
      PUTACDAT(&LEDFILE, p, a, out);
      EXPECT_EQ(TOTFIELD(out, 1), value(p, a));
    }
  char cap[ACCAPLEN];
  MAKEANAM(&LEDFILE, "4010", cap);
  EXPECT_STREQ(cap, "4010 Name 4010");
  f.account("4010", "Laundry");
  MAKEANAM(&LEDFILE, "4010", cap);
  EXPECT_STREQ(cap, "4010 Laundry");
  PUTACDAT(&LEDFILE, "20", "4010", out);
  EXPECT_STREQ(ACFIELD(out, 2), "Laundry");
}

// Transactions of account 4000 (income) and 5000 (expense) for properties
// A1, A10 and a ten-character code.
class Walk : public ::testing::Test {
 protected:
  Files f;
  void SetUp() override {
    f.account("400", "Short");
    f.account("4000", "Rent Income");
    f.account("5000", "Repairs");
    f.tran("A1", "4000", "053188", "C", "1.00");
    f.tran("A1", "4000", "060188", "C", "10.00");
    f.tran("A1", "4000", "063088", "C", "100.00");
    f.tran("A1", "4000", "070188", "C", "1000.00");
    f.tran("A10", "4000", "061588", "C", "7.00");
    f.tran("ABCDEFGHIJ", "4000", "061588", "D", "3.00");
    f.tran("A1", "5000", "061088", "D", "100.00");
    f.tran("A1", "5000", "061188", "C", "30.00");
  }
  std::vector<std::string> walk(const char* prop, const char* acct, const char* from,
                                const char* to) {
    std::vector<std::string> dates;
    char buf[TRANBUFLEN];
    for (int rc = GETFTRAN(&TRANS, prop, acct, from, to, buf); rc == 0;
         rc = GETNTRAN(&TRANS, prop, acct, to, buf))
      dates.push_back(GETFIELD(buf, TRN_DATE));
    // ANYTRAN tells the same range's emptiness without reading a record.
    EXPECT_EQ(ANYTRAN(&TRANS, prop, acct, from, to), !dates.empty()) << prop << " " << acct << " " << from;
    return dates;
  }
};

TEST_F(Walk, VisitsOnlyTheRangeOfOnePropertyAndAccount) {
  using V = std::vector<std::string>;
  EXPECT_EQ(walk("A1", "4000", "060188", "063088"), (V{"060188", "063088"}));
  EXPECT_EQ(walk("A10", "4000", "060188", "063088"), (V{"061588"}));
  EXPECT_EQ(walk("ABCDEFGHIJ", "4000", "060188", "063088"), (V{"061588"}));
  EXPECT_EQ(walk("A1", "4000", "080188", "083188"), V{});
  EXPECT_EQ(walk("A1", "400", "010188", "123188"), V{});  // not the transactions of 4000
  EXPECT_EQ(walk("A", "4000", "010188", "123188"), V{});
}

TEST_F(Walk, SignedSums) {
  // Credits add to income, debits to expenses.
  EXPECT_DOUBLE_EQ(GETTRANS(&LEDFILE, &TRANS, "A1", "4000", "060188", "063088"), 110.00);
  EXPECT_DOUBLE_EQ(GETTRANS(&LEDFILE, &TRANS, "ABCDEFGHIJ", "4000", "060188", "063088"), -3.00);
  EXPECT_DOUBLE_EQ(GETTRANS(&LEDFILE, &TRANS, "A1", "5000", "060188", "063088"), 70.00);
  EXPECT_DOUBLE_EQ(GETTRANS(&LEDFILE, &TRANS, "A1", "5000", "070188", "073188"), 0.0);
}

// The last sum is kept: asked again it is the same, another property,
// account or range is summed for itself, and a transaction added through
// the block is counted.
TEST_F(Walk, KeptSumIsMadeAgainWhenItMayDiffer) {
  const struct {
    const char* prop;
    const char* acct;
    const char* from;
    const char* to;
    double want;
  } cases[] = {
      {"A1", "4000", "060188", "063088", 110.00},
      {"A1", "4000", "060188", "063088", 110.00},
      {"A10", "4000", "060188", "063088", 7.00},
      {"A1", "4000", "060188", "063088", 110.00},
      {"A1", "4000", "060188", "062988", 10.00},
      {"A1", "4000", "053188", "063088", 111.00},
      {"A1", "5000", "060188", "063088", 70.00},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(GETTRANS(&LEDFILE, &TRANS, c.prop, c.acct, c.from, c.to), c.want)
        << c.prop << " " << c.acct << " " << c.from << "-" << c.to;
  f.tran("A1", "5000", "062088", "D", "5.00");
  EXPECT_DOUBLE_EQ(GETTRANS(&LEDFILE, &TRANS, "A1", "5000", "060188", "063088"), 75.00);
}

}  // namespace
