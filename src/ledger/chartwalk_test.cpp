#include "ledger/chartwalk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/files.h"
#include "data/records.h"
#include "engine/cfile.h"
#include "ledger/accounts.h"
#include "ledger/testfiles.h"

namespace {

using ledtest::Files;

// Each entry a walk from start passes, "number name", at most steps of them.
std::vector<std::string> walk(const char* start, int steps = 1000) {
  std::vector<std::string> out;
  CHARTWALK w;
  for (bool on = w.first(&LEDFILE, start); on && steps-- > 0; on = w.next())
    out.push_back(std::string(w.number) + " " + w.name);
  return out;
}

// A chart whose names are of every shape: empty, cut short without their
// terminator, longer than the walk's field, longer than a step reads.
class HeldChart : public ::testing::Test {
 protected:
  Files f;
  void SetUp() override {
    for (const char* n : {"1000", "100H", "2000", "4000", "4010", "401S", "5000"}) f.account(n, std::string("Name ") + n);
    f.account("1010", "");
    f.account("3000", std::string(200, 'n'));
    f.account("3010", std::string(FLDLEN + 5, 'm'));
    ASSERT_EQ(CSAVE(&LEDFILE, LEDACCT, "4020", 0, "4020\0Unended", 12), 0);
    CHARTFORGET();
  }
};

// Walked again, the chart is read once and held: every walk after it, from
// any start, passes the same entries as a walk through the file.
TEST_F(HeldChart, WalksPassTheSameEntries) {
  const char* starts[] = {"", "0", "1000", "1005", "401S", "4021", "5000", "6"};
  std::vector<std::vector<std::string>> file;
  for (const char* s : starts) {
    CHARTFORGET();
    file.push_back(walk(s));
  }
  EXPECT_EQ(file[0].size(), 11u);
  EXPECT_EQ(file[0][9], "4020 Unended");
  EXPECT_EQ(file[3].size(), 10u);
  EXPECT_TRUE(file[7].empty());
  CHARTFORGET();
  walk("");
  for (int round = 0; round < 2; ++round)
    for (size_t i = 0; i < std::size(starts); ++i) EXPECT_EQ(walk(starts[i]), file[i]) << starts[i];
  EXPECT_EQ(CHARTREADS(), 1);
}

// A change to the chart through the block or by another program, in the
// middle of a walk on the held chart: the walk goes on through the file
// from the entry it stands on, and the next walk reads the chart again.
TEST_F(HeldChart, AChangedChartIsWalkedInTheFile) {
  walk("");
  walk("");
  ASSERT_EQ(CHARTREADS(), 1);
  CHARTWALK w;
  ASSERT_TRUE(w.first(&LEDFILE, "4000"));
  f.account("4005", "Added here");
  ASSERT_TRUE(w.next());
  EXPECT_STREQ(w.number, "4005");
  ASSERT_TRUE(w.next());
  EXPECT_STREQ(w.number, "4010");

  walk("");
  ASSERT_EQ(CHARTREADS(), 2);
  ASSERT_TRUE(w.first(&LEDFILE, "4010"));
  {
    CFILE other{};
    ASSERT_EQ(COPEN(&other, LEDFILE.fpath), 0);
    ASSERT_EQ(CDELETE(&other, LEDACCT, "401S", 0), 0);
    ASSERT_EQ(CCLOSE(&other), 0);
  }
  ASSERT_TRUE(w.next());
  EXPECT_STREQ(w.number, "4020") << "changed by another program";
  EXPECT_EQ(walk("4").size(), 5u);
  EXPECT_EQ(CHARTREADS(), 3);

  // A wait for a key lets go of the lock: the step goes to the file, and
  // the next walk finds the held chart still the file's.
  ASSERT_TRUE(w.first(&LEDFILE, "4010"));
  CIDLE();
  ASSERT_TRUE(w.next());
  EXPECT_STREQ(w.number, "4020");
  EXPECT_EQ(walk("4").size(), 5u);
  EXPECT_EQ(CHARTREADS(), 3);
}

// A chart with an entry numbered other than 0 is walked in the file.
TEST_F(HeldChart, ANumberedEntryKeepsWalksInTheFile) {
  ASSERT_EQ(CSAVE(&LEDFILE, LEDACCT, "4010", 7, "4010\0Second\0", 12), 0);
  const std::vector<std::string> first = walk("4");
  ASSERT_EQ(first.size(), 6u);
  EXPECT_EQ(first[1], "4010 Name 4010");
  EXPECT_EQ(first[2], "4010 Second");
  EXPECT_EQ(walk("4"), first);
  EXPECT_EQ(walk("4"), first);
  EXPECT_EQ(CHARTREADS(), 1);  // read once, refused
}

}  // namespace
