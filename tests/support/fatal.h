// The fatal path, tested from inside a test program: the statement runs in a
// death-test child with no keys to read (so the fatal message's key wait
// ends the program) and the console written to a file; the child must end
// through the shut-down tail with status 1, and what the console showed
// comes back for the test to read.
//
//   const std::string text = zt::fatal_console(tmp.file("console.txt"), [&] {
//     PRPLOAD();  // on a damaged property file
//   });
//   EXPECT_NE(text.find("Error in reading property file."), std::string::npos) << text;
//
// For tests that link the console.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "console/terminal.h"
#include "support/deadline.h"
#include "support/files.h"

namespace zt {

inline std::string fatal_console(const std::string& out, const std::function<void()>& statement) {
  EXPECT_EXIT(
      {
        deadline();
        CONCAPTURE(nullptr);
        CONATTACH(open("/dev/null", O_RDONLY), open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
        statement();
        std::exit(0);  // the statement ended quietly: not the fatal path
      },
      ::testing::ExitedWithCode(1), "");
  return slurp(out);
}

}  // namespace zt
