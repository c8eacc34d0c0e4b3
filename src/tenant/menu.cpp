/*
 * Ties each tenant report to a menu choice through a table of captions and functions, which
 * TREPORTS hands to RUNMENU.
 */
#include "tenant/menu.h"

#include "console/menu.h"
#include "data/state.h"
#include "current/current.h"
#include "tenant/billreg.h"
#include "tenant/leasexp.h"
#include "tenant/rentinc.h"
#include "tenant/rentrecp.h"
#include "tenant/rentroll.h"
#include "tenant/secdep.h"
#include "tenant/tenbill.h"
#include "tenant/tenexp.h"
#include "tenant/tenlate.h"
#include "tenant/tenled.h"
#include "tenant/tenlists.h"

namespace {

bool condo() { return PROPTYPE == 1; }

// The order of the rows gives the letters, A for the first, so a row put in the middle shifts
// those after it. A null second caption means the entry has no separate member wording.
const MENUITEM ITEMS[] = {
    {"Rent Roll", "Fee Roll", RENTROLL},
    {"User Defined Tenant List", "User Defined Member List", TENLISTU},
    {"Tenant Multiple Item List", "Member Multiple Item List", TENMLIST},
    {"Ledger Card", nullptr, TENLED},
    {"Delinquent Tenants", "Delinquent Members", TENLATE},
    {"Exception Report", nullptr, TENEXP},
    {"Rent Recap", "Fee Recap", RENTRECP},
    {"Labels", nullptr, TENLAB},
    {"Security Deposits", nullptr, SECDEP},
    {"Lease Expiration", nullptr, LEASEXP},
    {"Rent Increases", "Fee Adjustments", RENTINC},
    {"Billing", nullptr, TENBILL},
    {"Billing Register", nullptr, BILLREG},
    {"Forms", nullptr, TENFORM},
    {"Tenant File Listing", "Member File Listing", TENLIST},
    SETPROPI,
};
// Holds the function condo and not its result, so the property type can be tested after this table
// is built.
const MENUTAB MENU{"TENANT REPORTS", ITEMS, MENUCNT(ITEMS), "MEMBER REPORTS", condo};

}  // namespace

void TREPORTS() { RUNMENU(MENU); }
