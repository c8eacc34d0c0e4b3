#include "financial/balsheet.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/terminal.h"
#include "data/files.h"
#include "engine/damage.h"
#include "ledger/testfiles.h"
#include "support/fatal.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace {

using ledtest::Files;

// The earnings account of the balance sheet: the "EARN" setting, or none;
// a ledger file the engine cannot search ends the program instead of being
// told as "Cannot find default account for current earnings".
TEST(EarningsAccount, SettingMissingOrUnreadable) {
  {
    Files f;
    char account[EARNLEN];
    EXPECT_NE(FINDEARN(account), 0);
    EXPECT_STREQ(account, "");
    f.setting("EARN", "3900");
    EXPECT_EQ(FINDEARN(account), 0);
    EXPECT_STREQ(account, "3900");
  }
  zt::TempDir tmp("balsheet");
  const std::string out = tmp.file("console.txt");
  const std::string text = zt::fatal_console(out, [] {
    Files f;
    f.setting("EARN", "3900");
    const std::string name = f.dir() + "/ledger.fle";
    CCLOSE(&LEDFILE);
    DAMAGE(name.c_str());
    COPEN(&LEDFILE, name.c_str());
    char account[EARNLEN];
    FINDEARN(account);
  });
  EXPECT_NE(text.find("Error in locating setting. Key = EARN. Error = -30"), std::string::npos)
      << text;
}

}  // namespace
