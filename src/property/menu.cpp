#include "property/menu.h"

#include "console/menu.h"
#include "property/mgtfee.h"
#include "property/ownrep.h"
#include "property/unitloss.h"
#include "property/unitvac.h"

namespace {

const MENUITEM ITEMS[] = {
    {"Property List"},
    {"User Defined Property List"},
    {"Unit List"},
    {"Vacant Units", nullptr, UNITVAC},
    {"Vacancy Loss", nullptr, UNITLOSS},
    {"Future Vacancies"},
    {"User Defined Unit List"},
    {"Owner List"},
    {"User Defined Owner List"},
    {"Management Fees", nullptr, MGTFEE},
    {"Owner Labels"},
    {"Owner Forms"},
    {"Owner Profit Report 1099 Info", nullptr, OWNREP},
};
const MENUTAB MENU{"PROPERTY REPORTS", ITEMS, MENUCNT(ITEMS)};

}  // namespace

void PREPORTS() { RUNMENU(MENU); }
