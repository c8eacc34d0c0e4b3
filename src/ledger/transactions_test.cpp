#include "ledger/transactions.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "data/fields.h"
#include "data/files.h"
#include "data/keys.h"
#include "data/records.h"
#include "ledger/testfiles.h"

namespace {

using ledtest::Files;

double sum(const char* prop) { return GETTRANS(&LEDFILE, &TRANS, prop, "4000", "060188", "063088"); }

// Adds a transaction of A1's account 4000 to the file at path as another
// program would: its own open, while this one waits (after CIDLE).
void added_by_another(const std::string& path, int32_t number, const char* amount,
                      const char* date = "062588", const char* account = "4000") {
  ASSERT_EQ(CIDLE(), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(20);
    CFILE other{};
    if (COPEN(&other, path.c_str()) != 0) _exit(1);
    const std::string d = ledtest::rec({account, "GJ", "", "C", "late", date, "", "ref", amount, ""});
    char key[TRNKLEN + 1];
    MAKTRNKE(key, "A1", account, date);
    if (CSAVE(&other, TRNREC, "", number, d.data(), static_cast<int>(d.size())) != 0 ||
        CSAVE(&other, TRNINDEX, key, number, nullptr, 0) != 0)
      _exit(2);
    _exit(CCLOSE(&other) == 0 ? 0 : 3);
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// The sums of a run are kept: asked again, each is what a walk of its range
// gives, also after a transaction was added through the block or by another
// program while this one waited, whether it was the last sum made or an
// earlier one.
TEST(KeptSums, AreMadeAgainAfterAChange) {
  Files f;
  f.tran("A1", "4000", "061588", "C", "10.00");
  f.tran("A2", "4000", "061588", "C", "20.00");
  EXPECT_DOUBLE_EQ(sum("A1"), 10.00);
  EXPECT_DOUBLE_EQ(sum("A2"), 20.00);
  EXPECT_DOUBLE_EQ(sum("A1"), 10.00);
  f.tran("A1", "4000", "062088", "C", "1.00");
  EXPECT_DOUBLE_EQ(sum("A2"), 20.00);
  EXPECT_DOUBLE_EQ(sum("A1"), 11.00) << "added through the block";

  const std::string path = f.dir() + "/trans.fle";
  added_by_another(path, 1000, "100.00");
  EXPECT_DOUBLE_EQ(sum("A1"), 111.00) << "added by another program, the last sum made";
  EXPECT_DOUBLE_EQ(sum("A2"), 20.00);
  added_by_another(path, 1001, "1000.00");
  EXPECT_DOUBLE_EQ(sum("A1"), 1111.00) << "added by another program, an earlier sum";
  EXPECT_DOUBLE_EQ(sum("A2"), 20.00);

  // Account 4000 an expense account now (the earlier range of the two
  // holding it is the expenses'): its credits count against it.
  const std::string def = ledtest::rec({"1", "1", "2", "2", "3", "3", "5", "5", "4", "9", "4"});
  ASSERT_EQ(CSAVE(&LEDFILE, LEDDEF, "", LEDDEFNO, def.data(), static_cast<int>(def.size())), 0);
  EXPECT_DOUBLE_EQ(sum("A1"), -1111.00);
  EXPECT_DOUBLE_EQ(sum("A2"), -20.00) << "an earlier sum, of the class it had";
}

// The amounts of a walk of account 4000 of A1 in June.
std::vector<std::string> walk(const char* acct = "4000") {
  std::vector<std::string> amounts;
  char buf[TRANBUFLEN];
  for (int rc = GETFTRAN(&TRANS, "A1", acct, "060188", "063088", buf); rc == 0;
       rc = GETNTRAN(&TRANS, "A1", acct, "063088", buf))
    amounts.push_back(GETFIELD(buf, TRN_AMOUNT, TRANS.datalen));
  return amounts;
}

bool any() { return ANYTRAN(&TRANS, "A1", "4000", "060188", "063088"); }

// A walk right after ANYTRAN looked at the same range starts on the entry
// it left the cursor on; it is found again when the cursor was moved since,
// or the file changed through the block or by another program.
TEST(Walks, AfterALookAreTheWalksAfterAFind) {
  using V = std::vector<std::string>;
  Files f;
  f.tran("A1", "4000", "061588", "C", "10.00");
  f.tran("A1", "4000", "062088", "C", "20.00");
  f.tran("A1", "5000", "061088", "D", "5.00");
  ASSERT_TRUE(any());
  EXPECT_EQ(walk(), (V{"10.00", "20.00"}));
  ASSERT_TRUE(any());
  EXPECT_EQ(walk("5000"), (V{"5.00"}));
  EXPECT_EQ(walk(), (V{"10.00", "20.00"})) << "the cursor moved by another walk";
  ASSERT_TRUE(any());
  f.tran("A1", "4000", "061088", "C", "1.00");
  EXPECT_EQ(walk(), (V{"1.00", "10.00", "20.00"})) << "added through the block";
  ASSERT_TRUE(any());
  added_by_another(f.dir() + "/trans.fle", 1000, "100.00", "060588");
  EXPECT_EQ(walk(), (V{"100.00", "1.00", "10.00", "20.00"})) << "added by another program";
  // After the walk the cursor stands on account 5000's entry, and nothing
  // lay between: an account between them has transactions once one is
  // added, through the block or by another program.
  EXPECT_EQ(walk(), (V{"100.00", "1.00", "10.00", "20.00"}));
  f.tran("A1", "4500", "061588", "C", "7.00");
  EXPECT_TRUE(ANYTRAN(&TRANS, "A1", "4500", "060188", "063088")) << "added through the block";
  EXPECT_EQ(walk(), (V{"100.00", "1.00", "10.00", "20.00"}));
  added_by_another(f.dir() + "/trans.fle", 1001, "8.00", "061588", "4700");
  EXPECT_TRUE(ANYTRAN(&TRANS, "A1", "4700", "060188", "063088")) << "added by another program";
}

// A walk from the day of an entry: twice in a row (the second seeks the
// key of the entry the first ended after), and after a walk that ended on
// an entry of that day under a negative number (which sorts before the
// seek's number 0, so it is not in the walk).
TEST(Walks, FromTheDayOfAnEntry) {
  using V = std::vector<std::string>;
  Files f;
  f.tran("A1", "5000", "061088", "D", "5.00");
  f.tran("A1", "6000", "060188", "C", "6.00");
  auto from = [](const char* acct, const char* day) {
    std::vector<std::string> amounts;
    char buf[TRANBUFLEN];
    for (int rc = GETFTRAN(&TRANS, "A1", acct, day, "063088", buf); rc == 0;
         rc = GETNTRAN(&TRANS, "A1", acct, "063088", buf))
      amounts.push_back(GETFIELD(buf, TRN_AMOUNT, TRANS.datalen));
    return amounts;
  };
  EXPECT_EQ(from("6000", "060188"), V{"6.00"});
  EXPECT_EQ(from("6000", "060188"), V{"6.00"}) << "again";

  const std::string d = ledtest::rec({"7000", "GJ", "", "C", "t", "061588", "", "r", "-7.00", ""});
  char key[TRNKLEN + 1];
  MAKTRNKE(key, "A1", "7000", "061588");
  ASSERT_EQ(CSAVE(&TRANS, TRNREC, "", -7, d.data(), static_cast<int>(d.size())), 0);
  ASSERT_EQ(CSAVE(&TRANS, TRNINDEX, key, -7, nullptr, 0), 0);
  f.tran("A1", "7000", "061588", "C", "9.00");
  EXPECT_EQ(from("6000", "060188"), V{"6.00"});  // ends on 7000's entry under -7
  EXPECT_EQ(from("6000", "060188"), V{"6.00"}) << "again, an entry after it";
  EXPECT_EQ(from("7000", "061588"), V{"9.00"});
  EXPECT_EQ(from("7000", "061488"), (V{"-7.00", "9.00"}));
}

}  // namespace

namespace {

// Walks and questions in the orders the reports make them (accounts
// ascending for one property, each asked about and then walked, or walked
// alone; properties one after another) and in others, over a file with
// accounts without transactions, with transactions only before or after
// the range and with several on one day: each answer as the file's entries
// say, whether the seek went through a find or through what the walk
// before it left known.
TEST(Walks, InAnyOrderGiveTheFilesEntries) {
  Files f;
  struct Tran {
    std::string prop, acct, date;  // date YYMMDD, for the order
    int number;
  };
  std::vector<Tran> all;
  std::mt19937 rng(28);
  int numbered = 0;
  const char* props[] = {"A1", "A2", "B"};
  for (const char* p : props)
    for (int a = 4000; a <= 4090; a += 10) {
      const unsigned kind = rng() % 5;  // 0: none, 1: before the ranges, 2: after them, else any
      const unsigned n = kind == 0 ? 0 : rng() % 4 + 1;
      for (unsigned k = 0; k < n; ++k) {
        const unsigned month = kind == 1 ? 1 : kind == 2 ? 7 : rng() % 6 + 1;
        const unsigned day = rng() % 3 + 10;
        char mmddyy[16], yymmdd[16];
        std::snprintf(mmddyy, sizeof mmddyy, "%02u%02u88", month, day);
        std::snprintf(yymmdd, sizeof yymmdd, "88%02u%02u", month, day);
        const int number = ++numbered;  // as Files numbers them
        f.tran(p, std::to_string(a), mmddyy, "C", std::to_string(number));
        all.push_back({p, std::to_string(a), yymmdd, number});
        if (rng() % 4 == 0) {
          // One under a negative number the same day: it sorts before the
          // day's entry of number 0, where a walk from that day starts.
          const int neg = -number;
          const std::string d = ledtest::rec({std::to_string(a), "GJ", "", "C", "t", mmddyy, "", "r",
                                              std::to_string(neg), ""});
          char key[TRNKLEN + 1];
          MAKTRNKE(key, p, std::to_string(a).c_str(), mmddyy);
          ASSERT_EQ(CSAVE(&TRANS, TRNREC, "", neg, d.data(), static_cast<int>(d.size())), 0);
          ASSERT_EQ(CSAVE(&TRANS, TRNINDEX, key, neg, nullptr, 0), 0);
          all.push_back({p, std::to_string(a), yymmdd, neg});
        }
      }
    }
  // A walk of (property, account) from .. to: the numbers in date order,
  // then in number order, from the first not below the from date with
  // number 0.
  auto expected = [&](const char* p, const std::string& a, const std::string& from, const std::string& to) {
    std::vector<std::pair<std::string, int>> v;
    for (const Tran& t : all)
      if (t.prop == p && t.acct == a && (t.date > from || (t.date == from && t.number >= 0)) && t.date <= to)
        v.push_back({t.date, t.number});
    std::sort(v.begin(), v.end());
    std::vector<int> numbers;
    for (const auto& e : v) numbers.push_back(e.second);
    return numbers;
  };
  const struct {
    const char *from, *to;  // MMDDYY and YYMMDD
    const char *yfrom, *yto;
  } ranges[] = {{"030188", "033188", "880301", "880331"}, {"010188", "063088", "880101", "880630"},
                {"021188", "051188", "880211", "880511"}, {"010188", "123188", "880101", "881231"}};
  int walks = 0;
  for (const auto& r : ranges)
    for (int order = 0; order < 3; ++order)  // asked and walked, walked alone, accounts descending
      for (const char* p : props)
        for (int i = 0; i <= 9; ++i) {
          const std::string acct = std::to_string(4000 + 10 * (order == 2 ? 9 - i : i));
          const std::vector<int> want = expected(p, acct, r.yfrom, r.yto);
          if (order != 1) {
            EXPECT_EQ(ANYTRAN(&TRANS, p, acct.c_str(), r.from, r.to), !want.empty()) << p << " " << acct;
          }
          // Walked alone: twice, the second from where the first ended.
          for (int again = 0; again < (order == 1 ? 2 : 1); ++again) {
            std::vector<int> got;
            char buf[TRANBUFLEN];
            for (int rc = GETFTRAN(&TRANS, p, acct.c_str(), r.from, r.to, buf); rc == 0;
                 rc = GETNTRAN(&TRANS, p, acct.c_str(), r.to, buf))
              got.push_back(std::stoi(GETFIELD(buf, TRN_AMOUNT, TRANS.datalen)));
            EXPECT_EQ(got, want) << p << " " << acct << " " << r.from << "-" << r.to << " order " << order;
          }
          walks += !want.empty();
        }
  EXPECT_GT(walks, 50);
}

// Seeks for the accounts of a property in order, each after the walk of
// the one before it, land where a find lands: on an entry past accounts
// without transactions, past an entry dated after the period, past an
// account number that begins a longer one, and not on an entry of the key
// sought whose number is below the seek's own 0; also after the file
// changed through the block or by another program.
TEST(Walks, SeeksInOrderLandWhereAFindLands) {
  using V = std::vector<std::string>;
  Files f;
  f.tran("A1", "1000", "050188", "C", "1.00");
  f.tran("A1", "1000", "060588", "C", "2.00");
  f.tran("A1", "1000", "062088", "C", "3.00");
  f.tran("A1", "3000", "060188", "C", "4.00");
  f.tran("A1", "3000", "070188", "C", "5.00");
  {
    const std::string d = ledtest::rec({"3500", "GJ", "", "C", "test", "060188", "", "ref", "6.00", ""});
    char key[TRNKLEN + 1];
    MAKTRNKE(key, "A1", "3500", "060188");
    ASSERT_EQ(CSAVE(&TRANS, TRNREC, "", -5, d.data(), static_cast<int>(d.size())), 0);
    ASSERT_EQ(CSAVE(&TRANS, TRNINDEX, key, -5, nullptr, 0), 0);
  }
  f.tran("A1", "3500", "061588", "C", "7.00");
  f.tran("A1", "4000", "061088", "C", "8.00");
  f.tran("A2", "1000", "060288", "C", "9.00");
  const struct { const char* prop; const char* acct; V want; } chart[] = {
      {"A1", "1000", {"2.00", "3.00"}}, {"A1", "2000", {}}, {"A1", "3000", {"4.00"}},
      {"A1", "3400", {}},               {"A1", "3500", {"7.00"}}, {"A1", "400", {}},
      {"A1", "4000", {"8.00"}},         {"A1", "4500", {}},       {"A2", "1000", {"9.00"}},
  };
  auto walkof = [](const char* prop, const char* acct) {
    V amounts;
    char buf[TRANBUFLEN];
    for (int rc = GETFTRAN(&TRANS, prop, acct, "060188", "063088", buf); rc == 0;
         rc = GETNTRAN(&TRANS, prop, acct, "063088", buf))
      amounts.push_back(GETFIELD(buf, TRN_AMOUNT, TRANS.datalen));
    return amounts;
  };
  const long before = TRANSEEKS();
  for (const bool look : {true, false}) {  // as the general ledger asks first, and a walk alone
    for (const auto& c : chart) {
      if (look) {
        EXPECT_EQ(ANYTRAN(&TRANS, c.prop, c.acct, "060188", "063088"), !c.want.empty()) << c.prop << c.acct;
      }
      EXPECT_EQ(walkof(c.prop, c.acct), c.want) << c.prop << " " << c.acct << (look ? " after a look" : "");
    }
  }
  EXPECT_GE(TRANSEEKS() - before, 8) << "seeks that went on from the cursor";

  // Changed between two walks: through the block, and by another program
  // while this one waited.
  EXPECT_EQ(walkof("A1", "1000"), (V{"2.00", "3.00"}));
  f.tran("A1", "2000", "061188", "C", "10.00");
  EXPECT_TRUE(ANYTRAN(&TRANS, "A1", "2000", "060188", "063088"));
  EXPECT_EQ(walkof("A1", "2000"), (V{"10.00"})) << "added through the block";
  EXPECT_EQ(walkof("A1", "3500"), (V{"7.00"}));
  EXPECT_EQ(walkof("A1", "1000"), (V{"2.00", "3.00"})) << "a seek below the cursor";
  EXPECT_EQ(walkof("A1", "3500"), (V{"7.00"}));
  added_by_another(f.dir() + "/trans.fle", 1000, "100.00", "060588");
  EXPECT_EQ(walkof("A1", "4000"), (V{"100.00", "8.00"})) << "added by another program";
}

}  // namespace

namespace {

// An index entry under key for transaction number, and its data record
// when data.
void raw_tran(const std::string& key, int32_t number, const std::string& account, const char* flag,
              const char* amount, bool data = true) {
  const std::string d = ledtest::rec({account, "GJ", "", flag, "t", "031588", "", "r", amount, ""});
  if (data) {
    ASSERT_EQ(CSAVE(&TRANS, TRNREC, "", number, d.data(), static_cast<int>(d.size())), 0);
  }
  ASSERT_EQ(CSAVE(&TRANS, TRNINDEX, key.c_str(), number, nullptr, 0), 0);
}

std::string trnkey(const char* prop, const char* acct, const char* date) {
  char key[TRNKLEN + 1];
  MAKTRNKE(key, prop, acct, date);
  return key;
}

struct Question {
  std::string prop, acct, from, to;
};
// Each question asked twice, as the statement asks.
std::vector<double> ask(const std::vector<Question>& questions) {
  std::vector<double> got;
  for (const Question& q : questions)
    for (int twice = 0; twice < 2; ++twice)
      got.push_back(GETTRANS(&LEDFILE, &TRANS, q.prop.c_str(), q.acct.c_str(), q.from.c_str(), q.to.c_str()));
  return got;
}

// A run's sums read in one pass are the walks' sums: over the first and
// last day of the range and the days just outside it, debits and credits
// of income and expense accounts, an account number that begins a longer
// one, entries under a negative number on the first day (below the seek's
// number 0: not in the walk) and later, two index entries of one
// transaction, a second record under one number (the first counts),
// numbers far apart (found, not stepped to), a cut index key inside a walk
// (it ends the walk); and for what the pass does not hold (an asset
// account, an account not in the chart, a property not in the run, another
// range) the walks answer.
TEST(RunSums, AreTheWalksSums) {
  Files f;
  for (const char* a : {"1000", "400", "4000", "4010", "5000", "6000"}) f.account(a, "x");
  f.tran("A1", "4000", "022988", "C", "1.00");
  f.tran("A1", "4000", "030188", "C", "10.00");
  f.tran("A1", "4000", "031588", "D", "0.10");
  f.tran("A1", "4000", "033188", "C", "20.00");
  f.tran("A1", "4000", "040188", "C", "2.00");
  f.tran("A1", "400", "031588", "C", "3.00");
  f.tran("A1", "1000", "031588", "D", "4.00");
  f.tran("A1", "5000", "030588", "D", "5.25");
  f.tran("A1", "5000", "030688", "C", "0.75");
  f.tran("A2", "4010", "031088", "C", "6.50");
  f.tran("A2", "6000", "031188", "D", "7.00");
  f.tran("B", "4000", "032088", "C", "8.00");
  f.tran("B", "5000", "021588", "D", "9.00");
  raw_tran(trnkey("A1", "4010", "030188"), -3, "4010", "C", "100.00");  // below the walk's start
  raw_tran(trnkey("A1", "4010", "030288"), -4, "4010", "C", "200.00");
  raw_tran(trnkey("A2", "5000", "031288"), 900, "5000", "D", "300.00");  // far from the others
  raw_tran(trnkey("B", "6000", "031288"), 8, "", "", "", false);         // transaction 8 again
  {
    const std::string second = ledtest::rec({"6000", "GJ", "", "C", "t", "031288", "", "r", "50.00", ""});
    ASSERT_EQ(CADD(&TRANS, TRNREC, "", 900, second.data(), static_cast<int>(second.size()), 3), 0);
  }
  raw_tran(trnkey("A2", "4000", "031588"), 901, "4000", "C", "11.00");
  raw_tran(trnkey("A2", "4000", "032088").substr(0, TRNKLEN - 1), 902, "4000", "C", "12.00");  // cut
  raw_tran(trnkey("A2", "4000", "032588"), 903, "4000", "C", "13.00");

  std::vector<Question> questions;
  for (const char* p : {"A1", "A2", "B", "C"})
    for (const char* a : {"1000", "40", "400", "4000", "4010", "5000", "6000"})
      for (const Question& r : {Question{"", "", "030188", "033188"}, Question{"", "", "030288", "033088"}})
        questions.push_back({p, a, r.from, r.to});
  const std::vector<double> walked = ask(questions);
  auto walk_of = [&](const char* p, const char* a) {
    for (size_t i = 0; i < questions.size(); ++i)
      if (questions[i].prop == p && questions[i].acct == a) return walked[2 * i];
    return -1.0;
  };
  // What the walks give, by hand.
  EXPECT_DOUBLE_EQ(walk_of("A1", "4000"), 10.00 - 0.10 + 20.00);
  EXPECT_DOUBLE_EQ(walk_of("A1", "4010"), 200.00);
  EXPECT_DOUBLE_EQ(walk_of("A1", "5000"), 5.25 - 0.75);
  EXPECT_DOUBLE_EQ(walk_of("A2", "4000"), 11.00) << "cut short";
  EXPECT_DOUBLE_EQ(walk_of("A2", "5000"), -50.00) << "the record a find of number 900 gives";
  EXPECT_DOUBLE_EQ(walk_of("B", "6000"), 5.25) << "transaction 8's record";

  const TRANSUMSTATS before = TRANSUMCOUNTS();
  {
    TRANSUMS sums({"A1", "A2", "B"}, "IE", "030188", "033188");
    const std::vector<double> got = ask(questions);
    ASSERT_EQ(got.size(), walked.size());
    for (size_t i = 0; i < got.size(); ++i) {
      const Question& q = questions[i / 2];
      EXPECT_EQ(got[i], walked[i]) << q.prop << " " << q.acct << " " << q.from << "-" << q.to;
    }
  }
  const TRANSUMSTATS after = TRANSUMCOUNTS();
  EXPECT_EQ(after.passes, before.passes + 1);
  // Properties A1, A2, B; income and expense accounts 400, 4000, 4010,
  // 5000, 6000; the pass's range; twice.
  EXPECT_EQ(after.answers, before.answers + 3 * 5 * 2);
}

// The run's sums are given while the file is as the pass read it, also
// after a wait (CIDLE) in which nobody wrote; once it changed, through the
// block or by another program during a wait, every sum is walked again.
TEST(RunSums, AfterAChangeAreWalkedAgain) {
  Files f;
  f.account("4000", "x");
  f.tran("A1", "4000", "031588", "C", "10.00");
  f.tran("A2", "4000", "031588", "C", "20.00");
  auto sum = [](const char* p) { return GETTRANS(&LEDFILE, &TRANS, p, "4000", "030188", "033188"); };
  {
    TRANSUMS sums({"A1", "A2"}, "IE", "030188", "033188");
    const long answers = TRANSUMCOUNTS().answers;
    EXPECT_DOUBLE_EQ(sum("A1"), 10.00);
    ASSERT_EQ(CIDLE(), 0);
    EXPECT_DOUBLE_EQ(sum("A2"), 20.00);
    EXPECT_EQ(TRANSUMCOUNTS().answers, answers + 2) << "both from the pass";

    f.tran("A1", "4000", "031088", "C", "1.00");
    EXPECT_DOUBLE_EQ(sum("A1"), 11.00) << "added through the block";
    EXPECT_DOUBLE_EQ(sum("A2"), 20.00);
    EXPECT_EQ(TRANSUMCOUNTS().answers, answers + 2);
  }
  TRANSUMS sums({"A1", "A2"}, "IE", "030188", "033188");
  EXPECT_DOUBLE_EQ(sum("A2"), 20.00);
  added_by_another(f.dir() + "/trans.fle", 1000, "100.00", "031588");
  EXPECT_DOUBLE_EQ(sum("A1"), 111.00) << "added by another program";
  EXPECT_DOUBLE_EQ(sum("A2"), 20.00);
}

// A TRANSUMS after another with the same properties, classes and dates (a
// batch's statements) answers from the pass made for the one before while
// the file is as that pass read it; after a change, or for another
// request, a pass is made again.
TEST(RunSums, OfOneRequestAreReadOnceWhileTheFileStands) {
  Files f;
  f.account("4000", "x");
  f.tran("A1", "4000", "031588", "C", "10.00");
  f.tran("A2", "4000", "031588", "C", "20.00");
  auto sum = [](const char* p) { return GETTRANS(&LEDFILE, &TRANS, p, "4000", "030188", "033188"); };
  const std::vector<std::string> both{"A1", "A2"};
  struct Step {
    std::vector<std::string> props;
    const char* change;  // an amount added to A1 before the step, or nullptr
    double a1;
    long passes;  // made by the step
  } steps[] = {
      {both, nullptr, 10.00, 1},  {both, nullptr, 10.00, 0}, {both, "1.00", 11.00, 1},
      {both, nullptr, 11.00, 0},  {{"A1"}, nullptr, 11.00, 1}, {both, nullptr, 11.00, 1},
  };
  for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
    const Step& s = steps[i];
    if (s.change != nullptr) f.tran("A1", "4000", "031088", "C", s.change);
    const TRANSUMSTATS before = TRANSUMCOUNTS();
    TRANSUMS sums(s.props, "IE", "030188", "033188");
    EXPECT_DOUBLE_EQ(sum("A1"), s.a1) << "step " << i;
    EXPECT_DOUBLE_EQ(sum("A2"), 20.00) << "step " << i;
    EXPECT_EQ(TRANSUMCOUNTS().passes - before.passes, s.passes) << "step " << i;
    EXPECT_EQ(TRANSUMCOUNTS().answers - before.answers, s.props.size() == 2 ? 2 : 1) << "step " << i;
  }
}

}  // namespace
