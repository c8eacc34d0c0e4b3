#include "output/dateentry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "console/screen.h"
#include "console/terminal.h"
#include "data/dates.h"

namespace {

void returns() {}

// Keys come from a pipe; what the prompts write is collected.
class DateEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    SCRRESET();
    std::strcpy(CEL, "\x1b[K");
    ASSERT_EQ(pipe(fds), 0);
    CONATTACH(fds[0], 1);
    CONLOST(returns);  // end of keys answers Return instead of ending the test
    CONCAPTURE(&out);
  }
  void TearDown() override {
    CONCAPTURE(nullptr);
    CONATTACH(0, 1);
    close(fds[0]);
    close(fds[1]);
    std::strcpy(SYSDATE, "");
  }
  void keys(const std::string& k) {
    ASSERT_EQ(write(fds[1], k.data(), k.size()), static_cast<ssize_t>(k.size()));
  }
  int fds[2];
  std::string out;
};

const char* const INVALID = ">> Invalid Date. Please re-enter";

TEST_F(DateEntry, TypedDates) {
  struct Case { const char* keys; int want; const char* date; bool refused; } cases[] = {
      {"010587\r", 6, "010587", false},
      {"022989\r022988\r", 6, "022988", true},  // 1989 has no 29 February
      {"022900\r\r", 0, "", true},              // nor has 1900
      {"1331\r123199\r", 6, "123199", true},    // too short, then 31 December 99
      {"133188\r\x1b", 0, "", true},            // Escape after a refusal: no date
      {"\r", 0, "", false},
      {"\x1b", 0, "", false},
      {"07\b\b1231889\r", 6, "123188", false},  // corrected; a seventh digit is not taken
  };
  for (const auto& c : cases) {
    out.clear();
    keys(c.keys);
    char date[DATESIZE] = "xxxxxx";
    EXPECT_EQ(INDATE("Date: ", date), c.want) << c.keys;
    EXPECT_STREQ(date, c.date) << c.keys;
    EXPECT_EQ(out.find(INVALID) != std::string::npos, c.refused) << c.keys;
    EXPECT_NE(out.find("__/__/__"), std::string::npos);
  }
}

TEST_F(DateEntry, PeriodDatesDefaultToTheRunDate) {
  std::strcpy(SYSDATE, "070488");
  char date[DATESIZE];
  keys("\r");
  EXPECT_EQ(GETBEGDA(date), 0);
  EXPECT_STREQ(date, "070488");
  EXPECT_NE(out.find("Enter beginning date or <Return> for todays date: "), std::string::npos);

  out.clear();
  keys("123188\r");
  EXPECT_EQ(GETENDDA(date), 1);
  EXPECT_STREQ(date, "123188");
  EXPECT_NE(out.find("Enter ending date or <Return> for todays date: "), std::string::npos);

  keys("\x1b");
  EXPECT_EQ(GETENDDA(date), 0);
  EXPECT_STREQ(date, "070488");
}

}  // namespace
