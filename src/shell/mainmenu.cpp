// The main menu: six lettered choices, Return ends the program.
#include "console/entry.h"
#include "console/menu.h"
#include "console/messages.h"
#include "console/screen.h"
#include "data/state.h"
#include "data/dates.h"
#include "output/destination.h"
#include "current/current.h"
#include "shell/families.h"
#include "current/status.h"
#include "shell/zulrep.h"

namespace {

bool condo() { return PROPTYPE == 1; }

void setgroup() {
  SETCURGR();
  CLRZULSC();
}

int show(const MENUTAB&, int previous) { return SHOWMAIN(previous); }

// The order carries the letters: SHOWMAIN reads 'A' to 'F', so adding an entry means raising its
// upper limit and the range it tests in previous.
const MENUITEM ITEMS[] = {
    {"Financial Reports", nullptr, [] { FAMILY('A'); }},
    {"Tenant Reports", "Member Reports", [] { FAMILY('B'); }},
    {"Vendor Reports", nullptr, [] { FAMILY('C'); }},
    {"Property Reports", nullptr, [] { FAMILY('D'); }},
    {"Set Current Property", nullptr, GETCURPR},
    {"Set Current Group", nullptr, setgroup},
};
const MENUTAB MAIN{"REPORTS", ITEMS, MENUCNT(ITEMS), nullptr, condo, show};

}  // namespace

void MAINMENU() {
  for (int k = 0; k < MAIN.count; ++k) DSPMENU(MENUTEXT(MAIN, k), k + 1);
}

// Draws the whole screen for 0; after a choice 'A' to 'F' it clears and puts back only the heading
// and the property. Any other value leaves the screen alone and just writes the menu lines again.
int SHOWMAIN(int previous) {
  if (previous == 0) {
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

// CLEANUP must follow, as this routine may not return: it ends the program through the tail main
// registered, which writes chain.fle.
void MAINLOOP() {
  RUNMENU(MAIN);
  CLEANUP();
}
