#include "ledger/amounts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/files.h"
#include "data/records.h"
#include "data/state.h"
#include "ledger/accounts.h"
#include "ledger/testfiles.h"
#include "data/dates.h"

namespace {

using ledtest::Files;

struct QCase { int fiscal; const char* date; const char* start; };

TEST(Amounts, QuarterStartMonths) {
  const QCase cases[] = {
      {1, "061588", "04"}, {1, "121588", "10"}, {1, "011588", "01"}, {1, "031588", "01"},
      {7, "031588", "01"}, {7, "071588", "07"}, {7, "061588", "04"}, {7, "091588", "07"},
      {7, "121588", "10"}, {2, "011588", "11"}, {2, "021588", "02"}, {2, "121588", "11"},
      {12, "011588", "12"}, {12, "111588", "09"}, {0, "061588", "04"},  // damaged setting: as 1
  };
  for (const auto& c : cases) {
    FISCAL = static_cast<int16_t>(c.fiscal);
    char out[3];
    MAKQMTH(out, c.date);
    EXPECT_STREQ(out, c.start) << "fiscal " << c.fiscal << " date " << c.date;
  }
  FISCAL = 1;
}

// Chart: cash 1000 (asset), payable 2000, capital 3000, rent 4000 and
// fees 4100 (income), heading 410H, repairs 5000 (expense); properties 10
// and 100 share a prefix.
class Periods : public ::testing::Test {
 protected:
  Files f;
  void SetUp() override {
    STATERESET();
    FISCAL = 7;
    std::strcpy(SYSDATE, "093088");
    for (auto [n, name] : {std::pair{"1000", "Cash"}, {"2000", "Payable"}, {"3000", "Capital"},
                          {"4000", "Rent"}, {"4100", "Fees"}, {"410H", "INCOME"},
                          {"5000", "Repairs"}})
      f.account(n, name);
    std::map<int, std::string> rent = {{1, "900.00"}, {2, "5000.00"}, {30, "4000.00"}};
    for (int m = 1; m <= 12; ++m) rent[TOT_MONTH(m)] = std::to_string(m * 100) + ".00";
    for (int m = 1; m <= 12; ++m) rent[TOT_BUDGET(m)] = std::to_string(m) + ".00";
    f.total("10", "4000", rent);
    f.total("10", "4100", {{1, "1.00"}, {2, "2.00"}, {30, "3.00"}, {TOT_MONTH(7), "50.00"}});
    f.total("10", "410H", {});
    f.total("10", "5000", {{1, "10.00"}, {2, "70.00"}, {TOT_MONTH(8), "60.00"}});
    f.total("10", "1000", {{2, "1500.00"}, {30, "900.00"}, {TOT_MONTH(9), "1200.00"}});
    f.total("10", "2000", {{2, "400.00"}});
    f.total("10", "3000", {{2, "600.00"}});
    for (auto n : {"1000", "2000", "3000", "4000", "4100", "410H", "5000"})
      f.total("100", n, {{2, "99999.00"}, {1, "99999.00"}});
    f.tran("10", "4000", "083188", "C", "1.00");   // before the month
    f.tran("10", "4000", "090188", "C", "20.00");
    f.tran("10", "4000", "091588", "C", "30.00");
    f.tran("10", "4000", "091588", "D", "5.00");   // a debit to income
    f.tran("10", "4000", "092088", "C", "400.00"); // after the date
    f.tran("10", "5000", "091088", "D", "8.00");
    f.tran("10", "1000", "091088", "D", "75.00");
    f.tran("100", "4000", "091088", "C", "77777.00");
  }
  void TearDown() override { STATERESET(); SYSDATE[0] = 0; }
};

TEST_F(Periods, StoredAmountsAsOfToday) {
  EXPECT_DOUBLE_EQ(MTDAMOUN(&LEDFILE, &TRANS, "10", "4000", SYSDATE), 900.00);
  EXPECT_DOUBLE_EQ(YTDAMOUN(&LEDFILE, &TRANS, "10", "4000", SYSDATE), 5000.00);
  // Quarter from July (fiscal 7): current less the amount up to July (0).
  EXPECT_DOUBLE_EQ(QTDAMOUN(&LEDFILE, &TRANS, "10", "4000", SYSDATE), 5000.00);
  EXPECT_DOUBLE_EQ(CURAMOUN(&LEDFILE, "100", "4000"), 99999.00);
}

TEST_F(Periods, OtherDatesAreRebuiltFromMonthsAndTransactions) {
  // July 700 + August 800 stored, September 1-15: 20 + 30 - 5.
  EXPECT_DOUBLE_EQ(MTDAMOUN(&LEDFILE, &TRANS, "10", "4000", "091588"), 45.00);
  EXPECT_DOUBLE_EQ(YTDAMOUN(&LEDFILE, &TRANS, "10", "4000", "091588"), 1545.00);
  EXPECT_DOUBLE_EQ(QTDAMOUN(&LEDFILE, &TRANS, "10", "4000", "091588"), 1545.00);
  // Month 7 is the fiscal start: nothing before it.
  EXPECT_DOUBLE_EQ(YTMAMOUN(&LEDFILE, "10", "4000", "07"), 0.0);
  // June is the fiscal year's last month: July to May.
  EXPECT_DOUBLE_EQ(YTMAMOUN(&LEDFILE, "10", "4000", "06"),
                   700 + 800 + 900 + 1000 + 1100 + 1200 + 100 + 200 + 300 + 400 + 500);
  // Quarter from April: July ... March stored before it, so YTD - that.
  FISCAL = 1;
  EXPECT_DOUBLE_EQ(QTDAMOUN(&LEDFILE, &TRANS, "10", "4000", "091588"), 700 + 800 + 45.00);
  // Expense: August stored 60 + the debit of 8.
  FISCAL = 7;
  EXPECT_DOUBLE_EQ(YTDAMOUN(&LEDFILE, &TRANS, "10", "5000", "091588"), 68.00);
}

TEST_F(Periods, BalanceAccountsBringTheMonthForward) {
  EXPECT_DOUBLE_EQ(YTMAMOUN(&LEDFILE, "10", "1000", "09"), 1200.00);
  EXPECT_DOUBLE_EQ(YTDAMOUN(&LEDFILE, &TRANS, "10", "1000", "091588"), 1275.00);
}

TEST_F(Periods, LastYear) {
  LASTYEAR = 'Y';
  EXPECT_DOUBLE_EQ(YTDAMOUN(&LEDFILE, &TRANS, "10", "4000", "091588"), 4000.00);
  EXPECT_DOUBLE_EQ(YTDAMOUN(&LEDFILE, &TRANS, "10", "4000", SYSDATE), 4000.00);
  EXPECT_DOUBLE_EQ(MTDAMOUN(&LEDFILE, &TRANS, "10", "4000", SYSDATE), 900.00);
  EXPECT_DOUBLE_EQ(CURASSET(&LEDFILE, "10"), 900.00);
  LASTYEAR = 0;
}

TEST_F(Periods, ClassTotalsStayInTheirPropertyAndClass) {
  EXPECT_DOUBLE_EQ(CURASSET(&LEDFILE, "10"), 1500.00);
  EXPECT_DOUBLE_EQ(CURLIABI(&LEDFILE, "10"), 400.00);
  EXPECT_DOUBLE_EQ(CURCAPIT(&LEDFILE, "10"), 600.00);
  EXPECT_DOUBLE_EQ(MTDINCOM(&LEDFILE, &TRANS, "10", SYSDATE), 901.00);
  EXPECT_DOUBLE_EQ(YTDINCOM(&LEDFILE, &TRANS, "10", SYSDATE), 5002.00);
  EXPECT_DOUBLE_EQ(MTDEXPEN(&LEDFILE, &TRANS, "10", SYSDATE), 10.00);
  EXPECT_DOUBLE_EQ(YTDEXPEN(&LEDFILE, &TRANS, "10", "091588"), 68.00);
  // 4100's July 50 counts into its year to date as of the 15th.
  EXPECT_DOUBLE_EQ(YTDINCOM(&LEDFILE, &TRANS, "10", "091588"), 1545.00 + 50.00);
  EXPECT_DOUBLE_EQ(QTDINCOM(&LEDFILE, &TRANS, "10", "091588"), 1545.00 + 50.00);
  EXPECT_DOUBLE_EQ(MTDINCOM(&LEDFILE, &TRANS, "100", "091588"), 77777.00);
  EXPECT_DOUBLE_EQ(QTDEXPEN(&LEDFILE, &TRANS, "100", SYSDATE), 99999.00);
}

// Two periods' income in one walk: each the same as its own class total,
// as of today and of another date, for every pair the statements ask.
TEST_F(Periods, TwoIncomeTotalsInOneWalk) {
  const struct {
    char first, second;
    double (*one)(CFILE*, CFILE*, const char*, const char*);
    double (*two)(CFILE*, CFILE*, const char*, const char*);
  } pairs[] = {{'M', 'Y', MTDINCOM, YTDINCOM}, {'M', 'Q', MTDINCOM, QTDINCOM}, {'Q', 'Y', QTDINCOM, YTDINCOM}};
  for (const auto& c : pairs)
    for (const char* prop : {"10", "100"})
      for (const char* date : {static_cast<const char*>(SYSDATE), "091588", "071088"}) {
        SCOPED_TRACE(std::string(1, c.first) + c.second + " " + prop + " " + date);
        double both[2] = {-1, -1};
        INCOMES(&LEDFILE, &TRANS, prop, date, c.first, c.second, both);
        EXPECT_EQ(both[0], c.one(&LEDFILE, &TRANS, prop, date));
        EXPECT_EQ(both[1], c.two(&LEDFILE, &TRANS, prop, date));
      }
  double both[2];
  INCOMES(&LEDFILE, &TRANS, "10", "091588", 'Q', 'M', both);
  EXPECT_DOUBLE_EQ(both[0], 1545.00 + 50.00);
  EXPECT_NE(both[0], both[1]) << "the quarter and the month as of the 15th differ";
}

TEST_F(Periods, Budgets) {
  ACDAT a;
  PUTACDAT(&LEDFILE, "10", "4000", a);
  EXPECT_DOUBLE_EQ(BUDAMT(11, 2, a), 11 + 12 + 1 + 2);
  EXPECT_DOUBLE_EQ(BUDAMT(5, 5, a), 5);
  EXPECT_DOUBLE_EQ(BUDAMT(1, 12, a), 78);
  EXPECT_DOUBLE_EQ(BUDAMT(0, 5, a), 0);  // never loops on a bad month
  EXPECT_DOUBLE_EQ(BUDMTD(&LEDFILE, "10", "4000", "091588"), 9);
  EXPECT_DOUBLE_EQ(BUDQTD(&LEDFILE, "10", "4000", "091588"), 7 + 8 + 9);
  // The year to date runs from the fiscal start (July), like the amounts;
  // from January with a calendar fiscal year; over December into March.
  EXPECT_DOUBLE_EQ(BUDYTD(&LEDFILE, "10", "4000", "091588"), 7 + 8 + 9);
  EXPECT_DOUBLE_EQ(BUDYTD(&LEDFILE, "10", "4000", "031589"), 7 + 8 + 9 + 10 + 11 + 12 + 1 + 2 + 3);
  EXPECT_DOUBLE_EQ(BUDYEAR(&LEDFILE, "10", "4000"), 78);
  FISCAL = 1;
  EXPECT_DOUBLE_EQ(BUDYTD(&LEDFILE, "10", "4000", "091588"), 45);
  EXPECT_DOUBLE_EQ(BUDYTD(&LEDFILE, "10", "4000", "031589"), 1 + 2 + 3);
  FISCAL = 2;
  EXPECT_DOUBLE_EQ(BUDQTD(&LEDFILE, "10", "4000", "011588"), 11 + 12 + 1);
}

}  // namespace
