/*
 * Checks the fee arithmetic, the count of fiscal months and the income a fee is taken on. The fee
 * tests need no files, while the Income fixture writes a small ledger and some transactions
 * through Files, so that the expected sums can be worked by hand. Income depends on globals:
 * GETPMDEF has to run after the PM settings are written and before MGTINCOM, and TearDown clears
 * what it loaded.
 */
#include "property/mgtincome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/records.h"
#include "data/state.h"
#include "ledger/amounts.h"
#include "ledger/testfiles.h"
#include "data/dates.h"

namespace {

using ledtest::Files;

TEST(MgtFees, PercentageOfIncomePlusFixedFee) {
  // want lists the members of MGTFEES in their declared order. In the first case 8050 x 4.5% =
  // 362.25, and with the fixed 75 the month comes to 437.25; the year is 1093.50 + 75 x 3 =
  // 1318.50.
  const struct {
    const char* terms;
    double mtd, ytd;
    int months;
    MGTFEES want;
  } cases[] = {
      // 4.5% and $75 over three months of the year
      {"4.5% of gross plus $75", 8050, 24300, 3, {4.5, 75, 362.25, 1093.5, 225, 437.25, 1318.5}},
      {"6%", 5000, 60000, 12, {6, 0, 300, 3600, 0, 300, 3600}},
      {"$250 flat", 3000, 36000, 12, {0, 250, 0, 0, 3000, 250, 3000}},
      {"see contract", 1000, 12000, 12, {0, 0, 0, 0, 0, 0, 0}},
      // the year's fixed part is taken in cents: 33.333 x 3 = 99.999 -> 100.00
      {"$33.333", 0, 0, 3, {0, 33.333, 0, 0, 100, 33.333, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.terms);
    const MGTFEES f = FEECALC(c.terms, c.mtd, c.ytd, c.months);
    EXPECT_DOUBLE_EQ(f.percent, c.want.percent);
    EXPECT_DOUBLE_EQ(f.fixed, c.want.fixed);
    EXPECT_DOUBLE_EQ(f.mtdfee, c.want.mtdfee);
    EXPECT_DOUBLE_EQ(f.ytdfee, c.want.ytdfee);
    EXPECT_DOUBLE_EQ(f.ytdfixed, c.want.ytdfixed);
    EXPECT_DOUBLE_EQ(f.mtdtotal, c.want.mtdtotal);
    EXPECT_DOUBLE_EQ(f.ytdtotal, c.want.ytdtotal);
  }
}

// The year-to-date fixed fee counts the months of the fiscal year, not the
// calendar month's number.
TEST(MgtFees, MonthsOfTheFiscalYear) {
  // The count wraps at the new year: with FISCAL 7, March is 3 - 7 + 12 + 1 = 9.
  const struct {
    int fiscal;
    const char* date;
    int months;
  } cases[] = {
      {1, "031588", 3}, {1, "121588", 12}, {1, "011588", 1}, {7, "091588", 3},
      {7, "071588", 1}, {7, "061589", 12}, {7, "031589", 9}, {12, "121588", 1},
      {12, "111589", 12}, {0, "031588", 3},  // a damaged setting counts as January
  };
  for (const auto& c : cases) {
    FISCAL = static_cast<int16_t>(c.fiscal);
    EXPECT_EQ(FISCMTHS(c.date), c.months) << "fiscal " << c.fiscal << " date " << c.date;
  }
  // FISCAL is global, so January is put back for the tests that follow.
  FISCAL = 1;
}

// Chart: rent 4100, laundry 4200 and late fees 4300 (income), repairs 5000;
// properties 10 and 100 share a prefix.
class Income : public ::testing::Test {
 protected:
  Files f;
  void SetUp() override {
    STATERESET();
    LEDGRESET();
    FISCAL = 1;
    std::strcpy(SYSDATE, "121588");
    for (auto [n, name] : {std::pair{"1000", "Cash"}, {"4100", "Rent"}, {"4200", "Laundry"},
                           {"4300", "Late Fees"}, {"5000", "Repairs"}})
      f.account(n, name);
    for (const char* p : {"10", "100"})
      for (const char* a : {"1000", "4100", "4200", "4300", "5000"}) f.total(p, a, {});
    f.total("10", "4100", {{TOT_MTD, "8000"}, {TOT_CURRENT, "96000"}, {TOT_JAN, "8000"}, {TOT_FEB, "8000"}});
    f.total("10", "4200", {{TOT_MTD, "500"}, {TOT_CURRENT, "6000"}, {TOT_JAN, "500"}});
    f.total("10", "4300", {{TOT_MTD, "150"}, {TOT_CURRENT, "1200"}, {TOT_JAN, "100"}, {TOT_FEB, "150"}});
    f.total("10", "5000", {{TOT_MTD, "700"}, {TOT_CURRENT, "9000"}});
    f.total("100", "4100", {{TOT_MTD, "5000"}, {TOT_CURRENT, "60000"}});
    f.tran("10", "4100", "030388", "C", "7900");
    f.tran("10", "4100", "031588", "C", "100");
    f.tran("10", "4100", "031688", "C", "50");
    f.tran("10", "4200", "030788", "C", "400");
    f.tran("10", "4300", "030588", "C", "75");
    f.tran("10", "4300", "031088", "D", "25");
    f.tran("100", "4100", "030488", "C", "999");
  }
  void TearDown() override {
    std::memset(PMACCT, 0, sizeof PMACCT);
    PMDEF = false;
  }
  static std::pair<double, double> income(const char* property, const char* date) {
    // No case expects -1, so an output that MGTINCOM left unwritten would fail the comparison.
    double mtd = -1, ytd = -1;
    MGTINCOM(property, date, &mtd, &ytd);
    return {mtd, ytd};
  }
};

TEST_F(Income, ManagementAccountsAsSet) {
  f.setting("PM1", "4100");
  f.setting("PM3", "4300");  // PM2 missing: its slot stays empty
  GETPMDEF();
  EXPECT_TRUE(PMDEF);
  EXPECT_STREQ(PMACCT[0], "4100");
  EXPECT_STREQ(PMACCT[1], "");
  EXPECT_STREQ(PMACCT[2], "4300");
  for (int k = 3; k < PMSLOTS; ++k) EXPECT_STREQ(PMACCT[k], "");
  EXPECT_EQ(income("10", "121588"), (std::pair{8150.0, 97200.0}));   // today: stored totals
  // Rent 7900 + 100 and late fees 75 - 25 give March 8050; January 8100 and February 8150 bring
  // the year to 24300. The 50 of the 16th falls after the date, and laundry is in no slot.
  EXPECT_EQ(income("10", "031588"), (std::pair{8050.0, 24300.0}));   // Jan, Feb + March to the 15th
  EXPECT_EQ(income("100", "121588"), (std::pair{5000.0, 60000.0}));
  // Just the 999 of property 100 itself; the postings of property 10 must not leak in.
  EXPECT_EQ(income("100", "031588"), (std::pair{999.0, 999.0}));
}

TEST_F(Income, WithoutManagementAccountsTheTotalIncome) {
  f.setting("PMX", "5000");  // not one of PM1 ... PM9
  GETPMDEF();
  EXPECT_FALSE(PMDEF);
  EXPECT_EQ(income("10", "121588"), (std::pair{8650.0, 103200.0}));
  // Laundry now counts too: 400 more in March and 500 in January, so 8450 and 25200.
  EXPECT_EQ(income("10", "031588"), (std::pair{8450.0, 25200.0}));
}

TEST_F(Income, SettingsThatAreEmptyCountAsMissing) {
  f.setting("PM1", "");
  GETPMDEF();
  EXPECT_FALSE(PMDEF);
}

}  // namespace
