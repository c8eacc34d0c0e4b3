#include "property/menu.h"

#include "console/menu.h"
#include "property/mgtfee.h"
#include "property/ownrep.h"
#include "property/unitloss.h"
#include "property/unitvac.h"

namespace {

constexpr int RETURN = 13;
constexpr int ENTRIES = 13;

struct ENTRY {
  const char* caption;
  void (*run)();  // nullptr: not available, back to the menu
};

const ENTRY ENTRYTAB[ENTRIES] = {
    {"Property List", nullptr},
    {"User Defined Property List", nullptr},
    {"Unit List", nullptr},
    {"Vacant Units", UNITVAC},
    {"Vacancy Loss", UNITLOSS},
    {"Future Vacancies", nullptr},
    {"User Defined Unit List", nullptr},
    {"Owner List", nullptr},
    {"User Defined Owner List", nullptr},
    {"Management Fees", MGTFEE},
    {"Owner Labels", nullptr},
    {"Owner Forms", nullptr},
    {"Owner Profit Report 1099 Info", OWNREP},
};

// The menu description of GETMENCH: title, the captions, nullptr.
const char* const* menu() {
  static const char* m[ENTRIES + 2];
  m[0] = "PROPERTY REPORTS";
  for (int k = 0; k < ENTRIES; ++k) m[k + 1] = ENTRYTAB[k].caption;
  m[ENTRIES + 1] = nullptr;
  return m;
}

}  // namespace

void PREPORTS() {
  for (;;) {
    const int key = GETMENCH(menu());
    if (key == RETURN) return;
    if (key < 'A' || key >= 'A' + ENTRIES) continue;
    const ENTRY& e = ENTRYTAB[key - 'A'];
    if (e.run != nullptr) e.run();
  }
}
