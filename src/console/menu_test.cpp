/*
 * Runs whole menus from typed keys to drawn output. The fixture feeds keys through a pipe and
 * collects the screen bytes in out, so each test types its keys first, ending with Return, and
 * then calls RUNMENU. The actions and the wording depend on two globals, runs and condo.
 */
#include "console/menu.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "console/ansitest.h"
#include "console/terminal.h"

namespace {

// Item A adds 1 and item C adds 10, so the sum tells which ran: "AAC" gives 1 + 1 + 10 = 12.
int runs = 0;
bool condo = false;

const MENUITEM ITEMS[] = {
    {"Rent Roll", "Fee Roll", [] { ++runs; }},
    {"Ledger Card"},  // no action yet
    {"Rent Recap", "Fee Recap", [] { runs += 10; }},
};
const MENUTAB MENU{"TENANT REPORTS", ITEMS, MENUCNT(ITEMS), "MEMBER REPORTS", [] { return condo; }};

class Menu : public ::testing::Test {
 protected:
  void SetUp() override {
    SCRANSI();
    ASSERT_EQ(pipe(keys), 0);
    CONATTACH(keys[0], open("/dev/null", O_WRONLY));
    CONCAPTURE(&out);
    runs = 0;
  }
  void TearDown() override {
    CONCAPTURE(nullptr);
    // Goes back to descriptors 0 and 1 before the pipe they replaced is closed.
    CONATTACH(0, 1);
    close(keys[0]);
    close(keys[1]);
    condo = false;
  }
  void type(const std::string& k) {
    ASSERT_EQ(write(keys[1], k.data(), k.size()), static_cast<ssize_t>(k.size()));
  }
  int keys[2] = {-1, -1};
  std::string out;
};

TEST_F(Menu, RunsTheChosenItemsUntilReturn) {
  const struct {
    const char* keys;
    int runs;
  } cases[] = {
      {"\r", 0},
      {"A\r", 1},
      {"aC\r", 11},     // lower case chooses too
      {"B\r", 0},       // an item without an action
      {"D? E\r", 0},    // past the last item, help and blank: the menu again
      {"AAC\r", 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    runs = 0;
    type(c.keys);
    RUNMENU(MENU);
    EXPECT_EQ(runs, c.runs);
  }
}

TEST_F(Menu, MemberWordingWhereItDiffers) {
  for (bool member : {false, true}) {
    SCOPED_TRACE(member);
    condo = member;
    out.clear();
    type("\r");
    RUNMENU(MENU);
    EXPECT_NE(out.find(member ? "MEMBER REPORTS" : "TENANT REPORTS"), std::string::npos);
    EXPECT_NE(out.find(member ? "<C>  Fee Recap" : "<C>  Rent Recap"), std::string::npos);
    EXPECT_NE(out.find("<B>  Ledger Card"), std::string::npos) << "the same in both wordings";
    // The other wording must be absent, not merely joined by the right one.
    EXPECT_EQ(out.find(member ? "Rent Roll" : "Fee Roll"), std::string::npos);
    EXPECT_STREQ(MENUTEXT(MENU, 0), member ? "Fee Roll" : "Rent Roll");
  }
}

TEST_F(Menu, AShowingOfItsOwn) {
  // The main menu draws itself: it is told the key chosen before (0 first).
  static std::string seen;
  // A lambda passed as a plain function pointer can capture nothing, hence the static string,
  // emptied here because it outlives the test.
  seen.clear();
  MENUTAB m = MENU;
  m.show = [](const MENUTAB& menu, int previous) {
    seen += std::to_string(previous) + " ";
    return MENUCHO(menu);
  };
  type("B?A\r");
  RUNMENU(m);
  // 66, 63 and 65 are 'B', '?' and 'A'. Return ends the loop before it becomes previous, so no 13
  // follows.
  EXPECT_EQ(seen, "0 66 63 65 ");
  EXPECT_EQ(runs, 1);
}

}  // namespace
