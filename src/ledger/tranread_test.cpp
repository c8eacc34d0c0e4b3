#include "ledger/tranread.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/files.h"
#include "data/keys.h"
#include "data/records.h"
#include "ledger/testfiles.h"
#include "ledger/transactions.h"

namespace {

using ledtest::Files;

// What a read of number gives: its result, the length left in the block
// and every byte of the buffer.
struct Answer {
  int rc = 0, len = 0;
  std::string bytes;
  bool operator==(const Answer&) const = default;
};

// The record as a find of it gives it: the per-record path.
Answer found(int32_t number) {
  char buf[TRANBUFLEN];
  std::memset(buf, 0, sizeof buf);
  Answer a;
  a.rc = CFIND(&TRANS, TRNREC, "", number, buf, TRANREADLEN);
  a.len = TRANS.datalen;
  a.bytes.assign(buf, sizeof buf);
  return a;
}

Answer read(int32_t number) {
  char buf[TRANBUFLEN];
  std::memset(buf, 'x', sizeof buf);  // READTRAN clears it itself
  Answer a;
  a.rc = READTRAN(&TRANS, number, buf);
  a.len = TRANS.datalen;
  a.bytes.assign(buf, sizeof buf);
  return a;
}

std::string data(int32_t number, const char* date, const char* desc = "test") {
  return ledtest::rec({"4000", "GJ", "", "C", desc, date, "", "ref", std::to_string(number) + ".00", ""});
}

void save(int32_t number, const std::string& d) {
  ASSERT_EQ(CSAVE(&TRANS, TRNREC, "", number, d.data(), static_cast<int>(d.size())), 0);
}

// Records 1-300 of June (every 40th of July, outside the hold's dates)
// beside the ones a walk in number order must not take for another's: a
// second record under number 150 (a find gives the first), a keyed record
// of the type, a record longer than a read takes, a negative number and
// gaps in the numbers.
struct Held : ::testing::Test {
  Files f;
  void SetUp() override {
    for (int32_t n = 1; n <= 300; ++n) save(n, data(n, n % 40 == 0 ? "070188" : "061588"));
    const std::string second = data(150, "061588", "second of 150");
    ASSERT_EQ(CADD(&TRANS, TRNREC, "", 150, second.data(), static_cast<int>(second.size()), 3), 0);
    const std::string keyed = data(5, "061588", "keyed");
    ASSERT_EQ(CSAVE(&TRANS, TRNREC, "K", 5, keyed.data(), static_cast<int>(keyed.size())), 0);
    save(400, data(400, "061588", std::string(600, 'd').c_str()));
    save(-3, data(-3, "061588"));
    save(500, data(500, "061588"));
    save(510, data(510, "061588"));
  }
};

TEST_F(Held, RecordsAreWhatAFindOfEachGives) {
  std::vector<int32_t> numbers = {510, 5, 1, 2, 150, 151, 40, 41, 400, 401, 500, 505, 511, -3, 0, 300, 301};
  std::vector<int32_t> shuffled;
  for (int32_t n = 300; n >= 1; --n) shuffled.push_back(n);
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(28));
  numbers.insert(numbers.end(), shuffled.begin(), shuffled.end());

  for (bool every : {false, true}) {
    TRANHOLD hold(true, "060188", "063088", every);
    const long before = TRANHELD();
    for (int32_t n : numbers) EXPECT_EQ(read(n), found(n)) << "number " << n << ", every " << every;
    const long held = TRANHELD() - before;
    EXPECT_GT(held, 300) << "records read on after the ones found";
    // Asked again, every record comes from memory, and is the same.
    for (int32_t n : numbers) EXPECT_EQ(read(n), found(n)) << "again, number " << n << ", every " << every;
    EXPECT_EQ(TRANHELD() - before, held);
  }
}

// After a record not held, a run's hold reads on RUNLEN records, or, for a
// run that reads nearly all of them, as far as they go: up to the number
// held already (the second record of 150 under the first one's number).
TEST_F(Held, ReadingOnGoesAsFarAsTheRunReads) {
  for (bool every : {false, true}) {
    TRANHOLD hold(true, "060188", "063088", every);
    const long before = TRANHELD();
    EXPECT_EQ(read(1), found(1));
    EXPECT_EQ(TRANHELD() - before, every ? 150 : 1 + RUNLEN) << "every " << every;
    for (int32_t n = 2; n <= (every ? 150 : 1 + RUNLEN); ++n) EXPECT_EQ(read(n), found(n)) << n;
    EXPECT_EQ(TRANHELD() - before, every ? 150 : 1 + RUNLEN) << "every " << every;
  }
}

TEST_F(Held, WithoutAHoldEachRecordIsFound) {
  const long before = TRANHELD();
  for (int32_t n : {1, 2, 150, 400, 401, 7}) EXPECT_EQ(read(n), found(n)) << "number " << n;
  TRANHOLD off(false, "060188", "063088");
  for (int32_t n : {1, 2, 150, 400, 401, 7}) EXPECT_EQ(read(n), found(n)) << "number " << n;
  EXPECT_EQ(TRANHELD(), before);
}

// A record changed after it was read into memory is read again: changed
// through the same block, or by another program while this one waited (its
// next operation on the file, the walk's read of an index entry, sees the
// update counter raised).
TEST_F(Held, ChangedRecordsAreReadAgain) {
  TRANHOLD hold(true, "060188", "063088");
  for (int32_t n = 1; n <= 20; ++n) ASSERT_EQ(read(n), found(n));
  save(7, data(7, "061588", "changed here"));
  EXPECT_EQ(read(7), found(7));
  EXPECT_NE(read(7).bytes.find("changed here"), std::string::npos);
  for (int32_t n = 1; n <= 20; ++n) ASSERT_EQ(read(n), found(n));

  ASSERT_EQ(CIDLE(), 0);
  const std::string path = f.dir() + "/trans.fle";
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(20);
    CFILE other{};
    if (COPEN(&other, path.c_str()) != 0) _exit(1);
    const std::string d = data(8, "061588", "changed by another");
    if (CSAVE(&other, TRNREC, "", 8, d.data(), static_cast<int>(d.size())) != 0) _exit(2);
    _exit(CCLOSE(&other) == 0 ? 0 : 3);
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  char key[TRNKLEN + 1];
  MAKTRNKE(key, "A1", "4000", "060188");
  CFIND(&TRANS, TRNINDEX, key, 0, nullptr, 0);
  const Answer a = read(8);
  EXPECT_NE(a.bytes.find("changed by another"), std::string::npos);
  EXPECT_EQ(a, found(8));
}

// A record's date looked at while reading on ends with the record, not in
// the bytes a longer record before it left in the buffer: record 9, the
// eighth read on after 1, ends in a date cut to "06158" (outside the
// dates), behind record 8's long description of eights.
TEST(HeldDates, ADateCutAtTheRecordsEndIsLookedAtAsCut) {
  ledtest::Files f;
  for (int32_t n = 1; n <= 20; ++n) {
    std::string d = n == 8   ? data(n, "061588", std::string(200, '8').c_str())
                    : n == 9 ? ledtest::rec({"4000", "GJ", "", "C", "cut"}) + "06158"
                             : data(n, "061588");
    save(n, d);
  }
  TRANHOLD hold(true, "060188", "063088");
  const long before = TRANHELD();
  EXPECT_EQ(read(1), found(1));
  EXPECT_EQ(TRANHELD() - before, 8);
  EXPECT_EQ(read(9), found(9));
}

// What the walks of the index give for every property and account of the
// file: each record's number, length and bytes, in walk order.
std::vector<std::pair<int32_t, Answer>> walks(const std::vector<std::string>& properties,
                                              const std::vector<std::string>& accounts) {
  std::vector<std::pair<int32_t, Answer>> out;
  char buf[TRANBUFLEN];
  for (const std::string& p : properties)
    for (const std::string& a : accounts)
      for (int rc = GETFTRAN(&TRANS, p.c_str(), a.c_str(), "010188", "123188", buf); rc == 0;
           rc = GETNTRAN(&TRANS, p.c_str(), a.c_str(), "123188", buf)) {
        Answer r;
        r.len = TRANS.datalen;
        r.bytes.assign(buf, sizeof buf);
        out.emplace_back(TRANS.number, r);
      }
  return out;
}

// The walks gave the numbers and records expected, in the same order.
void same(const std::vector<std::pair<int32_t, Answer>>& got, const std::vector<std::pair<int32_t, Answer>>& want,
          const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].first, want[i].first) << what << ", record " << i;
    EXPECT_TRUE(got[i].second == want[i].second) << what << ", number " << want[i].first;
  }
}

// The walks of a report over every property and account, which ask for
// the held records of the entries ahead of their cursor early, give what
// they give without a hold: the transactions posted in turn to the
// properties and accounts (numbers far apart within one walk), over many
// leaves of the index; and after another program changed a record and
// added one while this one waited, the changed record and the new one.
TEST(HeldWalks, GiveWhatWalksWithoutAHoldGive) {
  ledtest::Files f;
  const std::vector<std::string> properties = {"A1", "B22", "C3"}, accounts = {"1010", "4000", "5010"};
  for (int i = 0; i < 400; ++i) {
    char date[7];
    std::snprintf(date, sizeof date, "%02d%02d88", 1 + i / 40, 1 + i % 28);
    f.tran(properties[static_cast<size_t>(i) % 3], accounts[static_cast<size_t>(i / 3) % 3], date,
           i % 2 ? "D" : "C", std::to_string(i) + ".25");
  }
  const auto plain = walks(properties, accounts);
  ASSERT_EQ(plain.size(), 400u);
  for (bool every : {false, true}) {
    TRANHOLD hold(true, "010188", "123188", every);
    const long before = TRANHELD();
    same(walks(properties, accounts), plain, every ? "every record" : "records read on");
    EXPECT_GE(TRANHELD() - before, 400) << "every " << every;
  }

  TRANHOLD hold(true, "010188", "123188", true);
  same(walks(properties, accounts), plain, "held");
  ASSERT_EQ(CIDLE(), 0);
  const std::string path = f.dir() + "/trans.fle";
  const int32_t changed = plain[100].first;
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(20);
    CFILE other{};
    if (COPEN(&other, path.c_str()) != 0) _exit(1);
    std::string d = plain[100].second.bytes.substr(0, static_cast<size_t>(plain[100].second.len));
    d.replace(d.find(".25"), 3, ".75");
    if (CSAVE(&other, TRNREC, "", changed, d.data(), static_cast<int>(d.size())) != 0) _exit(2);
    char key[TRNKLEN + 1];
    MAKTRNKE(key, "B22", "4000", "063088");
    const std::string added = data(9000, "063088", "added by another");
    if (CSAVE(&other, TRNREC, "", 9000, added.data(), static_cast<int>(added.size())) != 0 ||
        CSAVE(&other, TRNINDEX, key, 9000, nullptr, 0) != 0)
      _exit(3);
    _exit(CCLOSE(&other) == 0 ? 0 : 4);
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const auto after = walks(properties, accounts);
  ASSERT_EQ(after.size(), 401u);
  size_t at = 0, seen = 0;
  for (const auto& [number, answer] : after) {
    if (number == 9000) {
      EXPECT_NE(answer.bytes.find("added by another"), std::string::npos);
      ++seen;
      continue;
    }
    ASSERT_LT(at, plain.size());
    EXPECT_EQ(number, plain[at].first);
    if (number == changed) {
      EXPECT_NE(answer.bytes.find(".75"), std::string::npos);
      ++seen;
    } else {
      EXPECT_TRUE(answer == plain[at].second) << "number " << number;
    }
    ++at;
  }
  EXPECT_EQ(seen, 2u);
}

}  // namespace

namespace {

// The numbers of a file, read in the order given and again: through the
// array and through the table alone, every answer is what a find gives,
// and the array holds exactly the numbers expected of it.
TEST(HeldNumbers, ArrayAndTableGiveTheSameAnswers) {
  struct Case {
    const char* name;
    std::vector<int32_t> saved, asked;
    std::vector<int32_t> inarray, intable;  // held there after the reads through the array
  };
  std::vector<int32_t> dense, gaps, sparse;
  for (int32_t n = 1; n <= 200; ++n) dense.push_back(n);
  for (int32_t n = 1; n <= 40; ++n) gaps.push_back(n * 3);
  for (int32_t n = 5000; n <= 5040; ++n) gaps.push_back(n);
  for (int32_t n = 1; n <= 20; ++n) sparse.push_back(n * 10000000);
  std::vector<int32_t> shuffled = dense;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
  const std::vector<Case> cases = {
      {"dense, shuffled", dense, shuffled, {1, 100, 200}, {}},
      {"dense, descending", dense, {200, 150, 100, 50, 3, 1, 2, 201, 0}, {200, 150, 1, 2}, {}},
      {"gaps", gaps, {5020, 3, 120, 121, 4999, 5040, 5041, 60}, {5020, 3, 120, 5040, 60}, {}},
      {"sparse", sparse, {100000000, 10000000, 200000000, 150000000}, {100000000}, {10000000, 200000000}},
      {"negative", {-300, -200, -100, -3, -2, -1, 0, 1, 2}, {-2, -300, 1, -100, -1, 3}, {-2, -300, 1}, {}},
      {"huge",
       {INT32_MIN + 1, INT32_MIN + 2, -1, 1, INT32_MAX - 1, INT32_MAX},
       {INT32_MAX, INT32_MIN + 1, 1, INT32_MAX - 1, INT32_MIN + 2, 0},
       {INT32_MAX, INT32_MAX - 1},
       {INT32_MIN + 1, INT32_MIN + 2, 1}},
  };
  for (const Case& c : cases) {
    Files f;
    for (int32_t n : c.saved) save(n, data(n, "061588"));
    for (bool array : {true, false}) {
      TRANARRAY(array);
      TRANHOLD hold(true, "060188", "063088");
      long held = 0;
      for (int round = 0; round < 2; ++round) {
        for (int32_t n : c.asked)
          EXPECT_EQ(read(n), found(n)) << c.name << ", number " << n << (array ? ", array" : ", table");
        // Asked again, every record held is found in memory: nothing is read.
        if (round == 1) {
          EXPECT_EQ(TRANHELD(), held) << c.name << (array ? ", array" : ", table");
        }
        held = TRANHELD();
      }
      if (array) {
        for (int32_t n : c.inarray) EXPECT_TRUE(TRANINARRAY(n)) << c.name << ", number " << n;
        for (int32_t n : c.intable) EXPECT_FALSE(TRANINARRAY(n)) << c.name << ", number " << n;
      } else {
        for (int32_t n : c.asked) EXPECT_FALSE(TRANINARRAY(n)) << c.name << ", number " << n;
      }
    }
    TRANARRAY(true);
  }
}

}  // namespace
