// The main menu: six lettered choices, Return ends the program.
#include "console/entry.h"
#include "console/menu.h"
#include "console/messages.h"
#include "console/screen.h"
#include "data/state.h"
#include "output/dates.h"
#include "output/destination.h"
#include "shell/current.h"
#include "shell/families.h"
#include "shell/status.h"
#include "shell/zulrep.h"

namespace {

constexpr int RETURN = 13;

}  // namespace

void MAINMENU() {
  const char* const items[6] = {
      "Financial Reports",
      PROPTYPE == 1 ? "Member Reports" : "Tenant Reports",
      "Vendor Reports",
      "Property Reports",
      "Set Current Property",
      "Set Current Group",
  };
  for (int k = 1; k <= 6; ++k) DSPMENU(items[k - 1], k);
}

int SHOWMAIN(int previous) {
  if (previous == 'S') {
    EN_HCR();
    DSPHEAD(SYSDATE, "REPORTS");
    DSPTYPE();
    DSPPROP(PROPERTY);
    DSPGROUP();
    EN_PSCR(0, 2);
    PRINT(VERSION);
  } else if (previous >= 'A' && previous <= 'F') {
    CLRZULSC();
    DSPHEAD(SYSDATE, "REPORTS");
    DSPPROP(PROPERTY);
  }
  MAINMENU();
  return CHARENTE("Enter Desired Selection or <Return> to end: ", 'A', 'F');
}

void MAINLOOP() {
  int previous = 'S';
  for (;;) {
    const int choice = SHOWMAIN(previous);
    if (choice == RETURN) CLEANUP();
    previous = choice;
    if (choice < 'A' || choice > 'F') continue;  // '?' and the space bar choose nothing
    if (choice <= 'D') {
      FAMILY(choice);
    } else if (choice == 'E') {
      GETCURPR();
    } else {
      SETCURGR();
      CLRZULSC();
    }
  }
}
