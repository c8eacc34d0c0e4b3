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
#include "support/deadline.h"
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
  EXPECT_EXIT(
      {
        zt::deadline();
        const int in = open("/dev/null", O_RDONLY);
        CONATTACH(in, open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
        Files f;
        f.setting("EARN", "3900");
        const std::string name = f.dir() + "/ledger.fle";
        CCLOSE(&LEDFILE);
        DAMAGE(name.c_str());
        COPEN(&LEDFILE, name.c_str());
        char account[EARNLEN];
        FINDEARN(account);
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "");
  const std::string text = zt::slurp(out);
  EXPECT_NE(text.find("Error in locating setting. Key = EARN. Error = -30"), std::string::npos)
      << text;
}

}  // namespace
