// zulrep end to end: the vendor and property report menus and the report
// generator's lists, labels and form letters behind the tenant, vendor and
// property menus.
//
// Installations are written by `zuldata build` from fixtures/:
//   residential.json  group A (Residential), chain A / 100 / 121588;
//                     properties 10 (one tenant, two units, one owner),
//                     100 (four tenants, four units, two owners) and 200
//                     (nothing in it); three vendors; item captions "Water",
//                     "" and "Parking"
// The printer sink is the file "printer.out"; its bytes are compared with
// golden/<name>.prn, written by hand from the generator's rules (line ends
// as LF there, CR LF in the sink).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "harness/harness.h"

namespace {

const std::string FIXTURES = GENERATOR_FIXTURES;
const std::string GOLDEN = GENERATOR_GOLDEN;
const std::string MAINQ = "Enter Desired Selection or <Return> to end:";
const std::string MENUQ = "Enter Desired Choice or <Return> to End:";

void build(zt::Term& t, const std::string& fixture) {
  zt::Plain p = zt::run_plain(ZULDATA, {"build", t.dir(), FIXTURES + "/" + fixture}, t.dir());
  ASSERT_EQ(p.status, 0) << p.err;
}

// Starts zulrep on the installation and opens the menu of main-menu letter.
void enter_menu(zt::Term& t, const std::string& letter,
                const std::string& fixture = "residential.json") {
  build(t, fixture);
  t.setenv("ZULREP_PRINTER", "printer.out");
  t.start(ZULREP);
  ASSERT_TRUE(t.wait_row(21, MAINQ));
  t.type(letter);
  ASSERT_TRUE(t.wait_row(21, MENUQ));
}

// Return at the family menu, then at the main menu: the program ends.
void leave(zt::Term& t) {
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_row(21, MAINQ));
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_exit());
  EXPECT_EQ(t.exit_status(), 1);
}

std::string menu_row(char letter, const std::string& text) {
  return std::string(22, ' ') + "<" + letter + ">  " + text;
}

void expect_menu(zt::Term& t, const std::string& title, const std::vector<std::string>& items) {
  EXPECT_EQ(t.reverse_text(0), title);
  for (size_t k = 0; k < items.size(); ++k)
    EXPECT_EQ(t.row(static_cast<int>(k) + 3), menu_row(static_cast<char>('A' + k), items[k]));
  EXPECT_EQ(t.row(static_cast<int>(items.size()) + 3), "");
}

// ---- The menus -------------------------------------------------------------

TEST(Menus, VendorAndPropertyMenusFromMainMenuLettersCAndD) {
  const struct {
    std::string letter, title;
    std::vector<std::string> items;
  } cases[] = {
      {"C", "VENDOR REPORTS",
       {"List of Vendors", "User Defined List of Vendors", "Ledger Card", "1099", "Labels",
        "Forms"}},
      {"D", "PROPERTY REPORTS",
       {"Property List", "User Defined Property List", "Unit List", "Vacant Units",
        "Vacancy Loss", "Future Vacancies", "User Defined Unit List", "Owner List",
        "User Defined Owner List", "Management Fees", "Owner Labels", "Owner Forms",
        "Owner Profit Report 1099 Info"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    zt::Term t;
    enter_menu(t, c.letter);
    expect_menu(t, c.title, c.items);
    // A letter past the last entry shows the menu again.
    t.type(std::string(1, static_cast<char>('A' + c.items.size())));
    ASSERT_TRUE(t.wait_row(21, MENUQ));
    EXPECT_EQ(t.row(3), menu_row('A', c.items[0]));
    leave(t);
  }
}

}  // namespace
