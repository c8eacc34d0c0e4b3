// The death-test time limit: a statement that hangs is ended by the alarm,
// one that ends in time is not touched by it.
#include "support/deadline.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace {

TEST(Deadline, AHangingStatementIsEndedByTheAlarm) {
  EXPECT_EXIT(
      {
        zt::deadline(1);
        for (;;) pause();
      },
      ::testing::KilledBySignal(SIGALRM), "");
}

TEST(Deadline, AStatementThatEndsInTimeKeepsItsExitCode) {
  EXPECT_EXIT(
      {
        zt::deadline(1);
        std::exit(3);
      },
      ::testing::ExitedWithCode(3), "");
}

}  // namespace
