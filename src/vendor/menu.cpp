/*
 * Binds each vendor report to its caption in one table whose order gives the choices A to F, so
 * inserting a row shifts the later letters.
 */
#include "vendor/menu.h"

#include "console/menu.h"
#include "vendor/ven1099.h"
#include "vendor/venled.h"
#include "vendor/venlists.h"

namespace {

const MENUITEM ITEMS[] = {
    {"List of Vendors", nullptr, VENDOR},
    {"User Defined List of Vendors", nullptr, VENDORU},
    {"Ledger Card", nullptr, VENLED},
    {"1099", nullptr, VEN99},
    {"Labels", nullptr, VENLAB},
    {"Forms", nullptr, VENFORM},
};
const MENUTAB MENU{"VENDOR REPORTS", ITEMS, MENUCNT(ITEMS)};

}  // namespace

void VREPORTS() { RUNMENU(MENU); }
