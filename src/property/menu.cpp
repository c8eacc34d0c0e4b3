/*
 * Ties each entry of the property report menu to the function that runs its report; PREPORTS hands
 * the whole table to RUNMENU.
 */
#include "property/menu.h"

#include "console/menu.h"
#include "property/mgtfee.h"
#include "property/ownrep.h"
#include "property/proplists.h"
#include "property/unitloss.h"
#include "property/unitvac.h"

namespace {

// The entries carry no letters: their order has to match A to M as listed in menu.h, so an
// insertion shifts every later choice.
const MENUITEM ITEMS[] = {
    {"Property List", nullptr, PROPS},
    {"User Defined Property List", nullptr, PROPSU},
    {"Unit List", nullptr, UNITS},
    {"Vacant Units", nullptr, UNITVAC},
    {"Vacancy Loss", nullptr, UNITLOSS},
    {"Future Vacancies", nullptr, FUTURUN},
    {"User Defined Unit List", nullptr, UNITSU},
    {"Owner List", nullptr, OWNER},
    {"User Defined Owner List", nullptr, OWNERU},
    {"Management Fees", nullptr, MGTFEE},
    {"Owner Labels", nullptr, OWNLAB},
    {"Owner Forms", nullptr, OWNFORM},
    {"Owner Profit Report 1099 Info", nullptr, OWNREP},
};
const MENUTAB MENU{"PROPERTY REPORTS", ITEMS, MENUCNT(ITEMS)};

}  // namespace

void PREPORTS() { RUNMENU(MENU); }
