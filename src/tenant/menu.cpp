#include "tenant/menu.h"

#include "console/menu.h"
#include "data/state.h"
#include "report/shellsvc.h"
#include "tenant/billreg.h"
#include "tenant/rentrecp.h"
#include "tenant/rentroll.h"
#include "tenant/tenexp.h"
#include "tenant/tenlate.h"
#include "tenant/tenled.h"

namespace {

constexpr int RETURN = 13;
constexpr int ENTRIES = 16;

// Set Current Property: a group must be current first.
void SETPROP() {
  if (GROUPASK != nullptr && GROUPASK() != 0 && CURPRASK != nullptr) CURPRASK();
}

struct ENTRY {
  const char* tenant;  // caption in the tenant menu
  const char* member;  // caption in the member menu
  void (*run)();       // nullptr: not available, back to the menu
};

const ENTRY ENTRYTAB[ENTRIES] = {
    {"Rent Roll", "Fee Roll", RENTROLL},
    {"User Defined Tenant List", "User Defined Member List", nullptr},
    {"Tenant Multiple Item List", "Member Multiple Item List", nullptr},
    {"Ledger Card", "Ledger Card", TENLED},
    {"Delinquent Tenants", "Delinquent Members", TENLATE},
    {"Exception Report", "Exception Report", TENEXP},
    {"Rent Recap", "Fee Recap", RENTRECP},
    {"Labels", "Labels", nullptr},
    {"Security Deposits", "Security Deposits", nullptr},
    {"Lease Expiration", "Lease Expiration", nullptr},
    {"Rent Increases", "Fee Adjustments", nullptr},
    {"Billing", "Billing", nullptr},
    {"Billing Register", "Billing Register", BILLREG},
    {"Forms", "Forms", nullptr},
    {"Tenant File Listing", "Member File Listing", nullptr},
    {"Set Current Property", "Set Current Property", SETPROP},
};

// The menu description of GETMENCH: title, the sixteen captions, nullptr.
const char* const* menu(bool member) {
  static const char* tenant[ENTRIES + 2];
  static const char* condo[ENTRIES + 2];
  const char** m = member ? condo : tenant;
  m[0] = member ? "MEMBER REPORTS" : "TENANT REPORTS";
  for (int k = 0; k < ENTRIES; ++k) m[k + 1] = member ? ENTRYTAB[k].member : ENTRYTAB[k].tenant;
  m[ENTRIES + 1] = nullptr;
  return m;
}

}  // namespace

void TREPORTS() {
  for (;;) {
    const int key = GETMENCH(menu(PROPTYPE == 1));
    if (key == RETURN) return;
    if (key < 'A' || key >= 'A' + ENTRIES) continue;
    const ENTRY& e = ENTRYTAB[key - 'A'];
    if (e.run != nullptr) e.run();
  }
}
