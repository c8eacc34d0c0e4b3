/*
 * Answers the range questions with keys written to a pipe and checks the returned text and the
 * captured prompts, in tenant and member wording.
 */
#include "tenant/tenrange.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "console/terminal.h"
#include "data/state.h"

namespace {

// Keys fed to the console from a pipe and its output collected.
class Ranges : public ::testing::Test {
 protected:
  void SetUp() override {
    STATERESET();
    ASSERT_EQ(pipe(keys), 0);
    CONATTACH(keys[0], open("/dev/null", O_WRONLY));
    CONCAPTURE(&out);
  }
  void TearDown() override {
    CONCAPTURE(nullptr);
    // The console goes back to the standard descriptors before the pipe it reads from is closed.
    CONATTACH(0, 1);
    close(keys[0]);
    close(keys[1]);
    STATERESET();
  }
  void type(const std::string& s) {
    ASSERT_EQ(write(keys[1], s.data(), s.size()), static_cast<ssize_t>(s.size()));
  }
  int keys[2] = {-1, -1};
  std::string out;
};

TEST_F(Ranges, BeginningAndEnd) {
  char beg[TENRANGE + 1], end[TENRANGE + 1];
  // The first return ends Smith; the second is an empty ending answer, which becomes the 19 bytes
  // of 127.
  type("Smith\r\r");
  GETBEGTE(beg);
  GETENDTE(end);
  EXPECT_STREQ(beg, "Smith");
  EXPECT_EQ(std::string(end), std::string(19, '\x7f'));
  EXPECT_NE(out.find("Enter Ending Tenant or <Return> for last: "), std::string::npos);
  PROPTYPE = 1;
  type("\r");
  GETBEGTE(beg);
  EXPECT_STREQ(beg, "");
  EXPECT_NE(out.find("Enter Beginning Member or <Return> for first: "), std::string::npos);
}

}  // namespace
