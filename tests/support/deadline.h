// A time limit for the statement of a death test (EXPECT_EXIT,
// EXPECT_DEATH). The statement runs in a child process of its own, and a
// child that hangs (a key wait that never ends, a lock never given back)
// would hold the whole test run. Called first in the statement, deadline()
// arms an alarm in that child only: a hang ends it by SIGALRM, which no
// expected exit code matches, so the test fails instead of waiting.
//
//   EXPECT_EXIT(
//       {
//         zt::deadline();
//         ...
//       },
//       ::testing::ExitedWithCode(1), "");
#pragma once

#include <unistd.h>

namespace zt {

constexpr unsigned DEATH_SECONDS = 30;  // ample under the sanitizers too

inline void deadline(unsigned seconds = DEATH_SECONDS) { ::alarm(seconds); }

}  // namespace zt
