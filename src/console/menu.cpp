/*
 * Draws lettered menus from tables and runs what the user picks. RUNMENU loops, taking each key
 * from the table's own show function or from MENUCHO, which gathers the captions that GETMENCH
 * draws and asks about. MENUASK draws only the captions and hands the letter back without running
 * an action.
 */
#include "console/menu.h"

#include "console/entry.h"
#include "console/keys.h"
#include "console/messages.h"
#include "console/screen.h"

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

namespace {

bool member_wording(const MENUTAB& m) { return m.members != nullptr && m.members(); }

// Holds the count within 0 to MENUMAX, so the array in MENUCHO, sized for the title, 18 captions
// and the closing null, cannot overflow.
int used(const MENUTAB& m) { return m.count < 0 ? 0 : (m.count > MENUMAX ? MENUMAX : m.count); }

}  // namespace

const char* MENUTEXT(const MENUTAB& m, int k) {
  const MENUITEM& item = m.items[k];
  return member_wording(m) && item.member != nullptr ? item.member : item.text;
}

int MENUCHO(const MENUTAB& m) {
  const char* texts[MENUMAX + 2];
  texts[0] = member_wording(m) && m.member != nullptr ? m.member : m.title;
  const int n = used(m);
  for (int k = 0; k < n; ++k) texts[k + 1] = MENUTEXT(m, k);
  texts[n + 1] = nullptr;
  return GETMENCH(texts);
}

int MENUASK(const MENUTAB& m, const char* question) {
  CLRFLDS();
  const int n = used(m);
  for (int k = 0; k < n; ++k) DSPMENU(MENUTEXT(m, k), k + 1);
  const int last = 'A' + n - 1;
  int key;
  do key = CHARENTE(question, 'A', last);
  while (key < 'A' || key > last);
  return key;
}

void RUNMENU(const MENUTAB& m) {
  int previous = 0;
  for (;;) {
    const int key = m.show != nullptr ? m.show(m, previous) : MENUCHO(m);
    if (key == RETURN) return;
    previous = key;
    // With two items GETMENCH also accepts 'C' and 'D'; this test stops them from indexing past
    // the table.
    if (key < 'A' || key >= 'A' + used(m)) continue;
    if (void (*run)() = m.items[key - 'A'].run) run();
  }
}
