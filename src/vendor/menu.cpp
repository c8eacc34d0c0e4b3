#include "vendor/menu.h"

#include "console/menu.h"
#include "vendor/venled.h"

namespace {

constexpr int RETURN = 13;
constexpr int ENTRIES = 6;

struct ENTRY {
  const char* caption;
  void (*run)();  // nullptr: not available, back to the menu
};

const ENTRY ENTRYTAB[ENTRIES] = {
    {"List of Vendors", nullptr},
    {"User Defined List of Vendors", nullptr},
    {"Ledger Card", VENLED},
    {"1099", nullptr},
    {"Labels", nullptr},
    {"Forms", nullptr},
};

// The menu description of GETMENCH: title, the captions, nullptr.
const char* const* menu() {
  static const char* m[ENTRIES + 2];
  m[0] = "VENDOR REPORTS";
  for (int k = 0; k < ENTRIES; ++k) m[k + 1] = ENTRYTAB[k].caption;
  m[ENTRIES + 1] = nullptr;
  return m;
}

}  // namespace

void VREPORTS() {
  for (;;) {
    const int key = GETMENCH(menu());
    if (key == RETURN) return;
    if (key < 'A' || key >= 'A' + ENTRIES) continue;
    const ENTRY& e = ENTRYTAB[key - 'A'];
    if (e.run != nullptr) e.run();
  }
}
