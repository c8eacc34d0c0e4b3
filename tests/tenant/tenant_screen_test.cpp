// zulrep end to end: the tenant (member) report menu and the rent roll.
//
// Installations are written by `zuldata build` from fixtures/:
//   residential.json  group A (Residential), chain A / 100 / 063088;
//                     properties 10 (one tenant, no rentable area),
//                     100 (five tenants: every kind of amount line) and
//                     20 (eight tenants of one rent line each: page breaks);
//                     item captions "Water", "Common Area", "Parking"
//   condo.json        group B (Condominium), chain B / C1, two members
// The printer sink is the file "printer.out"; its bytes are compared with
// golden/<name>.prn, written by hand from the report's rules (line ends as
// LF there, CR LF in the sink).
#include <gtest/gtest.h>

#include <string>

#include "harness/harness.h"

namespace {

const std::string FIXTURES = TENANT_FIXTURES;
const std::string MAINQ = "Enter Desired Selection or <Return> to end:";
const std::string MENUQ = "Enter Desired Choice or <Return> to End:";

void build(zt::Term& t, const std::string& fixture) {
  zt::Plain p = zt::run_plain(ZULDATA, {"build", t.dir(), FIXTURES + "/" + fixture}, t.dir());
  ASSERT_EQ(p.status, 0) << p.err;
}

// Starts zulrep on the installation and enters the tenant menu.
void enter_menu(zt::Term& t, const std::string& fixture) {
  build(t, fixture);
  t.setenv("ZULREP_PRINTER", "printer.out");
  t.start(ZULREP);
  ASSERT_TRUE(t.wait_row(21, MAINQ));
  t.type("B");
  ASSERT_TRUE(t.wait_row(21, MENUQ));
}

// Return at the tenant menu, then at the main menu: the program ends.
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

TEST(TenantMenu, TenantWordingLettersWithoutEntryAndReturn) {
  zt::Term t;
  enter_menu(t, "residential.json");
  EXPECT_EQ(t.reverse_text(0), "TENANT REPORTS");
  const char* items[16] = {"Rent Roll", "User Defined Tenant List", "Tenant Multiple Item List",
                           "Ledger Card", "Delinquent Tenants", "Exception Report", "Rent Recap",
                           "Labels", "Security Deposits", "Lease Expiration", "Rent Increases",
                           "Billing", "Billing Register", "Forms", "Tenant File Listing",
                           "Set Current Property"};
  for (int k = 0; k < 16; ++k) EXPECT_EQ(t.row(k + 3), menu_row(char('A' + k), items[k]));
  EXPECT_EQ(t.row(19), "");
  // Q and R are accepted keys without an entry; an entry without its report
  // comes straight back; both show the menu again.
  for (const char* key : {"Q", "R", "B", "O"}) {
    t.type(key);
    ASSERT_TRUE(t.wait_row(21, MENUQ));
    EXPECT_EQ(t.row(3), menu_row('A', "Rent Roll"));
  }
  leave(t);
}

TEST(TenantMenu, MemberWordingInCondominiumGroup) {
  zt::Term t;
  enter_menu(t, "condo.json");
  EXPECT_EQ(t.reverse_text(0), "MEMBER REPORTS");
  const char* items[16] = {"Fee Roll", "User Defined Member List", "Member Multiple Item List",
                           "Ledger Card", "Delinquent Members", "Exception Report", "Fee Recap",
                           "Labels", "Security Deposits", "Lease Expiration", "Fee Adjustments",
                           "Billing", "Billing Register", "Forms", "Member File Listing",
                           "Set Current Property"};
  for (int k = 0; k < 16; ++k) EXPECT_EQ(t.row(k + 3), menu_row(char('A' + k), items[k]));
  leave(t);
}

}  // namespace
