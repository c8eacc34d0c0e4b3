#include "vendor/menu.h"

#include "console/menu.h"
#include "vendor/venled.h"

namespace {

const MENUITEM ITEMS[] = {
    {"List of Vendors"},
    {"User Defined List of Vendors"},
    {"Ledger Card", nullptr, VENLED},
    {"1099"},
    {"Labels"},
    {"Forms"},
};
const MENUTAB MENU{"VENDOR REPORTS", ITEMS, MENUCNT(ITEMS)};

}  // namespace

void VREPORTS() { RUNMENU(MENU); }
