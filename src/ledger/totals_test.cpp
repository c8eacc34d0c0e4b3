#include "ledger/totals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/dates.h"
#include "data/files.h"
#include "data/keys.h"
#include "data/records.h"
#include "data/state.h"
#include "engine/cfile.h"
#include "ledger/accounts.h"
#include "ledger/amounts.h"
#include "ledger/testfiles.h"
#include "support/fatal.h"
#include "support/tempdir.h"

namespace {

using ledtest::Files;

void raw_total(const char* property, const char* account, int32_t number, const std::string& data) {
  char key[KEY2LEN + 1];
  MAKKEY2(key, property, account);
  ASSERT_EQ(CSAVE(&LEDFILE, LEDTOTAL, key, number, data.data(), static_cast<int>(data.size())), 0);
}

// A chart of every class with a format line, properties whose codes are
// prefixes of each other or longer than a key's ten characters, and total
// records of every shape: full, cut short without their last terminator,
// longer than a read takes, one beside a record of the same key with
// another number, a key longer than any account number, one of an account
// no other property has, between two of the chart's.
class HeldTotals : public ::testing::Test {
 protected:
  Files f;
  const std::vector<const char*> chart = {"1000", "2000", "3000", "400H", "4000", "4100", "5000"};
  const std::vector<const char*> props = {"1", "10", "100", "ABCDEFGHIJKL"};

  void SetUp() override {
    STATERESET();
    FISCAL = 7;
    std::strcpy(SYSDATE, "093088");
    for (const char* a : chart) f.account(a, std::string("Name ") + a);
    int k = 0;
    for (const char* p : props)
      for (const char* a : chart) {
        ++k;
        std::map<int, std::string> v = {{TOT_MTD, std::to_string(k) + ".25"},
                                        {TOT_CURRENT, std::to_string(k * 7) + ".10"},
                                        {TOT_LASTCUR, std::to_string(k * 3) + ".33"}};
        for (int m = 1; m <= 12; ++m) v[TOT_MONTH(m)] = std::to_string(k + m) + ".0" + std::to_string(m % 10);
        f.total(p, a, v);
      }
    // Two fields, the second without its terminator.
    raw_total("10", "4100", 0, std::string("8.50\0" "91", 7));
    // The current amount past the 512 bytes a read takes.
    raw_total("100", "5000", 0, std::string("1.00\0", 5) + std::string(600, '7'));
    raw_total("1", "5000", 0, std::string("2.00\0", 5) + std::string(505, '1') + std::string("\0" "3.00\0", 6));
    raw_total("10", "4000", 5, std::string("999.00\0" "999.00\0", 14));  // not number 0
    raw_total("100", "4050", 0, std::string("6.00\0" "6.00\0", 10));
    const std::string longer = std::string("10        ") + "40001234567";  // no account number's key
    ASSERT_EQ(CSAVE(&LEDFILE, LEDTOTAL, longer.c_str(), 0, "5.00\0" "5.00", 10), 0);
    f.tran("10", "4000", "090188", "C", "20.00");
    f.tran("100", "5000", "091088", "D", "8.00");
    f.tran("1", "1000", "091088", "D", "75.00");
  }
  void TearDown() override {
    STATERESET();
    SYSDATE[0] = 0;
  }

  // Every amount of the routines a hold answers for, for every property
  // and account, in the order a consolidated statement asks (each account
  // over the properties) or a batch of statements (each property's chart).
  std::vector<double> amounts(bool by_account) {
    std::vector<double> out;
    auto pair = [&](const char* p, const char* a) {
      out.push_back(CURMAMOU(&LEDFILE, p, a));
      out.push_back(CURAMOUN(&LEDFILE, p, a));
      out.push_back(CURQAMOU(&LEDFILE, p, a));
      for (const char* m : {"01", "06", "07", "08", "09", "12"}) out.push_back(YTMAMOUN(&LEDFILE, p, a, m));
      for (const char* d : {static_cast<const char*>(SYSDATE), "091588", "071588"}) {
        out.push_back(MTDAMOUN(&LEDFILE, &TRANS, p, a, d));
        out.push_back(QTDAMOUN(&LEDFILE, &TRANS, p, a, d));
        out.push_back(YTDAMOUN(&LEDFILE, &TRANS, p, a, d));
      }
    };
    if (by_account) {
      for (const char* a : chart)
        for (const char* p : props) pair(p, a);
    } else {
      for (const char* p : props)
        for (const char* a : chart) pair(p, a);
    }
    return out;
  }

  std::vector<int> every_field() {
    std::vector<int> fields = AMTFIELDS("CMQY", SYSDATE);
    for (int n : AMTFIELDS("MQY", "091588")) fields.push_back(n);
    for (int n : AMTFIELDS("MQY", "071588")) fields.push_back(n);
    return fields;
  }
};

// The held answers are the records' own, bit for bit, in either order, as
// of today, of other dates and for last year; a property walked once.
TEST_F(HeldTotals, SameAmountsAsReadingEachRecord) {
  for (char lastyear : {'N', 'Y'}) {
    LASTYEAR = lastyear;
    for (bool by_account : {true, false}) {
      SCOPED_TRACE(std::string(1, lastyear) + (by_account ? " by account" : " by property"));
      const std::vector<double> read = amounts(by_account);
      std::vector<double> held;
      {
        TOTHOLD hold(&LEDFILE, every_field());
        held = amounts(by_account);
        EXPECT_GT(TOTCOUNTS().answers, 200);
        EXPECT_EQ(TOTCOUNTS().walks, static_cast<long>(props.size()));
      }
      ASSERT_EQ(read.size(), held.size());
      for (size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i], held[i]) << "amount " << i;
    }
  }
  LASTYEAR = 0;
}

// What a run needs: only its fields, each once; the months of a past date
// from the fiscal start, wrapping over December.
TEST_F(HeldTotals, FieldsOfThePeriods) {
  EXPECT_EQ(AMTFIELDS("C", SYSDATE), (std::vector<int>{TOT_CURRENT}));
  EXPECT_EQ(AMTFIELDS("MYC", SYSDATE), (std::vector<int>{TOT_MTD, TOT_CURRENT}));
  EXPECT_EQ(AMTFIELDS("M", "091588"), std::vector<int>{});
  EXPECT_EQ(AMTFIELDS("Y", "091588"), (std::vector<int>{TOT_MONTH(7), TOT_MONTH(8), TOT_MONTH(9)}));
  FISCAL = 11;
  EXPECT_EQ(AMTFIELDS("Q", "011588"), (std::vector<int>{TOT_MONTH(11), TOT_MONTH(12), TOT_MONTH(1)}));
  LASTYEAR = 'Y';
  EXPECT_EQ(AMTFIELDS("YQ", "011588"), (std::vector<int>{TOT_LASTCUR, TOT_MONTH(11)}));
  LASTYEAR = 0;
}

// Where the hold must leave the answer to the record's read, the amounts
// are still the file's: a field it does not hold, a change through the
// block, a change by another program, a wait for a key that let go of the
// lock, an open in the shared mode.
TEST_F(HeldTotals, LeavesToTheReadWhatItCannotVouchFor) {
  const std::string path = f.dir() + "/ledger.fle";
  TOTHOLD hold(&LEDFILE, {TOT_CURRENT});
  EXPECT_DOUBLE_EQ(CURAMOUN(&LEDFILE, "10", "4000"), 84.10) << "the account's first answer: read";
  EXPECT_DOUBLE_EQ(CURAMOUN(&LEDFILE, "100", "4000"), 133.10);
  EXPECT_EQ(TOTCOUNTS().answers, 1);
  EXPECT_DOUBLE_EQ(CURMAMOU(&LEDFILE, "10", "4000"), 12.25) << "not held";
  EXPECT_EQ(TOTCOUNTS().answers, 1);

  f.total("10", "4000", {{TOT_CURRENT, "1.50"}});
  EXPECT_DOUBLE_EQ(CURAMOUN(&LEDFILE, "10", "4000"), 1.50) << "changed through this block";
  EXPECT_DOUBLE_EQ(CURAMOUN(&LEDFILE, "100", "4000"), 133.10);

  CIDLE();  // a wait for a key
  EXPECT_DOUBLE_EQ(CURAMOUN(&LEDFILE, "100", "4000"), 133.10);
  const TOTSTATS idle = TOTCOUNTS();
  EXPECT_DOUBLE_EQ(CURAMOUN(&LEDFILE, "10", "4000"), 1.50);
  EXPECT_EQ(TOTCOUNTS().answers, idle.answers + 1) << "held again: the lock is back and nothing changed";
  EXPECT_EQ(TOTCOUNTS().walks, idle.walks);

  // Another program writes: this block lets go of its lock for it, as
  // for a wait.
  {
    CFILE other{};
    ASSERT_EQ(COPEN(&other, path.c_str()), 0);
    const std::string d = ledtest::rec({"", "2.75"});
    char key[KEY2LEN + 1];
    MAKKEY2(key, "100", "4000");
    ASSERT_EQ(CSAVE(&other, LEDTOTAL, key, 0, d.data(), static_cast<int>(d.size())), 0);
    ASSERT_EQ(CCLOSE(&other), 0);
  }
  EXPECT_DOUBLE_EQ(CURAMOUN(&LEDFILE, "100", "4000"), 2.75) << "changed by another program";
  EXPECT_DOUBLE_EQ(CURAMOUN(&LEDFILE, "10", "4000"), 1.50);
  EXPECT_GT(TOTCOUNTS().walks, idle.walks) << "read again";

  // A shared-mode user holds no lock between its operations.
  CCLOSE(&LEDFILE);
  ASSERT_EQ(MOPEN(&LEDFILE, path.c_str(), 'S'), 0);
  TOTFORGET();
  EXPECT_DOUBLE_EQ(CURAMOUN(&LEDFILE, "100", "4000"), 2.75);
  EXPECT_DOUBLE_EQ(CURAMOUN(&LEDFILE, "1", "4000"), 35.10);
  EXPECT_EQ(TOTCOUNTS().answers, 0);
}

// A run holds more values than one block of its store takes: every answer
// is still its record's own, on both sides of each block's end.
TEST(HeldTotalsMany, EveryAnswerOfARunOverManyRecords) {
  STATERESET();
  std::strcpy(SYSDATE, "093088");
  const int durable = DURABLE;
  DURABLE = 0;  // the records are made, not kept safe
  Files f;
  std::vector<std::string> accounts, props;
  for (int a = 0; a < 100; ++a) accounts.push_back(std::to_string(4000 + a));
  for (int p = 0; p < 50; ++p) props.push_back("P" + std::to_string(100 + p));
  for (const std::string& a : accounts) f.account(a, "Name " + a);
  int k = 0;
  for (const std::string& p : props)
    for (const std::string& a : accounts) {
      ++k;
      f.total(p, a, {{TOT_MTD, std::to_string(k) + ".25"}, {TOT_CURRENT, std::to_string(k * 3) + ".10"}});
    }
  auto every = [&] {
    std::vector<double> out;
    for (const std::string& p : props)
      for (const std::string& a : accounts) {
        out.push_back(CURMAMOU(&LEDFILE, p.c_str(), a.c_str()));
        out.push_back(CURAMOUN(&LEDFILE, p.c_str(), a.c_str()));
      }
    return out;
  };
  const std::vector<double> read = every();
  std::vector<double> held;
  {
    TOTHOLD hold(&LEDFILE, {TOT_MTD, TOT_CURRENT});
    held = every();
    EXPECT_EQ(TOTCOUNTS().walks, static_cast<long>(props.size()));
    EXPECT_GT(TOTCOUNTS().answers, 9000);
  }
  ASSERT_EQ(read.size(), held.size());
  for (size_t i = 0; i < read.size(); ++i) ASSERT_EQ(read[i], held[i]) << "amount " << i;
  DURABLE = durable;
  STATERESET();
  SYSDATE[0] = 0;
}

// One hold at a time; it ends with its scope, and a hold on another file
// answers nothing for this one.
TEST_F(HeldTotals, OneHoldAtATime) {
  {
    TOTHOLD outer(&LEDFILE, {TOT_CURRENT});
    TOTHOLD inner(&LEDFILE, {TOT_MTD});
    EXPECT_DOUBLE_EQ(CURMAMOU(&LEDFILE, "10", "1000"), 8.25);
    EXPECT_DOUBLE_EQ(CURMAMOU(&LEDFILE, "100", "1000"), 15.25);
    EXPECT_DOUBLE_EQ(CURAMOUN(&LEDFILE, "10", "1000"), 56.10);
    EXPECT_DOUBLE_EQ(CURAMOUN(&LEDFILE, "100", "1000"), 105.10);
    EXPECT_EQ(TOTCOUNTS().answers, 1);
  }
  EXPECT_DOUBLE_EQ(CURAMOUN(&LEDFILE, "10", "3000"), 70.10);
  {
    TOTHOLD other(&TRANS, {TOT_CURRENT});
    EXPECT_DOUBLE_EQ(CURAMOUN(&LEDFILE, "10", "3000"), 70.10);
    EXPECT_DOUBLE_EQ(CURAMOUN(&LEDFILE, "100", "3000"), 119.10);
    EXPECT_EQ(TOTCOUNTS().walks, 0);
  }
}

// A missing record is told as it is without a hold: an account without its
// chart entry, a property without the account's total (also when a
// property walked after it has that account's total).
TEST(HeldTotalsDeath, MissingRecordsAreFatalAsWithoutAHold) {
  zt::TempDir tmp("totals");
  for (bool hold : {false, true}) {
    const auto run = [hold](const std::function<void()>& ask) {
      Files f;
      f.account("4000", "Rent");
      f.account("4200", "Fees");
      f.total("10", "4000", {{TOT_CURRENT, "1.00"}});
      f.total("10", "4100", {{TOT_CURRENT, "2.00"}});
      f.total("20", "4100", {{TOT_CURRENT, "3.00"}});
      f.total("20", "4200", {{TOT_CURRENT, "4.00"}});
      f.total("30", "4000", {{TOT_CURRENT, "5.00"}});
      std::optional<TOTHOLD> h;
      if (hold) h.emplace(&LEDFILE, std::vector<int>{TOT_CURRENT});
      CURAMOUN(&LEDFILE, "10", "4000");
      ask();
    };
    const std::string account = zt::fatal_console(tmp.file("console.txt"), [&] {
      run([] { CURAMOUN(&LEDFILE, "20", "4100"); });
    });
    EXPECT_NE(account.find("Error in locating account. Account = 4100"), std::string::npos) << account;
    const std::string total = zt::fatal_console(tmp.file("console.txt"), [&] {
      run([] { CURAMOUN(&LEDFILE, "20", "4000"); });
    });
    EXPECT_NE(total.find("Error in locating account total. Account = 4000"), std::string::npos) << total;
    const std::string between = zt::fatal_console(tmp.file("console.txt"), [&] {
      run([] {
        CURAMOUN(&LEDFILE, "20", "4200");
        CURAMOUN(&LEDFILE, "30", "4000");
        CURAMOUN(&LEDFILE, "20", "4000");
      });
    });
    EXPECT_NE(between.find("Error in locating account total. Account = 4000"), std::string::npos) << between;
  }
}

}  // namespace
