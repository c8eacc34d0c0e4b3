// A walk that meets an engine failure (here a control block that is not
// open, -3) ends the program through DSPCERR with the failing step named,
// instead of ending early as if the data had run out. So does a single
// lookup on a file the engine cannot search (-30), instead of reading as a
// missing record.
#include "console/found.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "console/terminal.h"
#include "data/files.h"
#include "data/state.h"
#include "engine/cfile.h"
#include "engine/damage.h"
#include "ledger/accounts.h"
#include "ledger/amounts.h"
#include "ledger/chartwalk.h"
#include "ledger/testfiles.h"
#include "ledger/transactions.h"
#include "support/fatal.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace {

using ledtest::Files;

TEST(Landed, OnlyNotFoundAndNearMatchesEndAWalk) {
  EXPECT_TRUE(LANDED(COK, "x", "", ""));
  for (int rc : {CNOTFOUND, CNEARKEY, CNEARNUM}) EXPECT_FALSE(LANDED(rc, "x", "", "")) << rc;
}

struct FailCase {
  const char* name;
  std::function<void(Files&)> walk;  // runs on the test files with one block closed
  const char* message;               // expected on the console
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class FailingWalk : public ::testing::TestWithParam<FailCase> {};

TEST_P(FailingWalk, IsFatalAndNamesTheStep) {
  // A directory per case: the cases may run side by side.
  zt::TempDir tmp("walkstep");
  const std::string out = tmp.file("console.txt");
  const std::string text = zt::fatal_console(out, [this] {
    Files f;
    f.account("4000", "Rent Income");
    f.tran("10", "4000", "060188", "C", "1.00");
    GetParam().walk(f);
  });
  EXPECT_NE(text.find(GetParam().message), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Walks, FailingWalk,
    ::testing::Values(
        FailCase{"ChartOfAccounts",
                 [](Files&) {
                   CCLOSE(&LEDFILE);
                   CHARTWALK w;
                   w.first(&LEDFILE, "4000");
                 },
                 "Error in locating account. Account = 4000. Error = -3"},
        FailCase{"Transactions",
                 [](Files&) {
                   CCLOSE(&TRANS);
                   char buf[TRANBUFLEN];
                   GETFTRAN(&TRANS, "10", "4000", "060188", "063088", buf);
                 },
                 "Error in finding tran. Account = 4000. Error = -3"},
        FailCase{"AccountName",
                 [](Files& f) {
                   const std::string name = f.dir() + "/ledger.fle";
                   CCLOSE(&LEDFILE);
                   DAMAGE(name.c_str());
                   COPEN(&LEDFILE, name.c_str());
                   char caption[ACCAPLEN];
                   MAKEANAM(&LEDFILE, "4000", caption);
                 },
                 "Error in locating account. Account = 4000. Error = -30"}),
    [](const ::testing::TestParamInfo<FailCase>& info) { return std::string(info.param.name); });

}  // namespace
