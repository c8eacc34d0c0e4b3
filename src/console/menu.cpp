#include "console/menu.h"

#include "console/entry.h"
#include "console/messages.h"
#include "console/screen.h"
#include "console/terminal.h"

void DSPMENU(const char* text, int k) {
  EN_PSCR(22, k + 2);
  EN_CEL();
  OUTCHAR('<');
  OUTCHAR('A' + k - 1);
  OUTCHAR('>');
  OUTSTR("  ");
  OUTSTR(text);
}

int GETMENCH(const char* const* menu) {
  DSPTITLE(menu[0]);
  CLRZULSC();
  int n = 0;
  while (menu[n + 1] != nullptr) {
    ++n;
    DSPMENU(menu[n], n);
  }
  return CHARENTE("Enter Desired Choice or <Return> to End: ", 'A', 'A' + n + 1);
}
