/*
 * Captures what DSPHEAD sends out and checks that its pieces appear in a fixed order.
 */
#include "current/status.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/ansitest.h"
#include "console/terminal.h"
#include "data/state.h"

namespace {

TEST(Header, TitleDateStatusThenRule) {
  SCRANSI();
  // Readable marks replace the reverse and normal sequences.
  std::strcpy(REVRSE, "<R>");
  std::strcpy(NORMAL, "<N>");
  STATERESET();
  CURGROUP = 'A';
  PROPTYPE = 0;
  std::string out;
  CONCAPTURE(&out);
  DSPHEAD("010587", "REPORTS");
  // Capture stops before the checks, because a failed ASSERT returns at once and out is a local.
  CONCAPTURE(nullptr);
  STATERESET();
  const std::string title = "\x1b[1;26H" + std::string(10, ' ') + "<R> REPORTS <N>";
  const std::size_t t = out.find(title), d = out.find("\x1b[1;1HMonday"),
                    type = out.find("Residential"), group = out.find("Group <R> A <N>"),
                    rule = out.find("\x1b[2;1H" + std::string(79, '\xc4') + "\r\n");
  ASSERT_NE(t, std::string::npos) << out;
  ASSERT_NE(d, std::string::npos) << out;
  ASSERT_NE(type, std::string::npos) << out;
  ASSERT_NE(group, std::string::npos) << out;
  ASSERT_NE(rule, std::string::npos) << out;
  EXPECT_LT(t, d);
  EXPECT_LT(d, type);
  EXPECT_LT(type, group);
  EXPECT_LT(group, rule);
  // 6 is the length of the cursor sequence, 79 the line characters and 2 the CR and LF.
  EXPECT_EQ(rule + 6 + 79 + 2, out.size()) << "the rule comes last";
}

}  // namespace
