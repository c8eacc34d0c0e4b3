/*
 * Paints the group, the property and the type name at fixed places on the screen and puts up the
 * lookup messages. The group and property routines blank their own area of row 2 before drawing,
 * so an unset group or an empty id leaves it blank. Group and type come from shared state at the
 * time of the call, while the property id is passed in.
 */
#include "current/status.h"

#include <cstdio>
#include <cstring>

#include "console/fatal.h"
#include "console/entry.h"
#include "console/messages.h"
#include "console/screen.h"
#include "data/state.h"
#include "output/onscreen.h"

namespace {

constexpr int STATROW = 2;
constexpr int PROPCOL = 58;
constexpr int GROUPCOL = 46;
constexpr int GROUPWID = 9;

}  // namespace

void CLRPROP() {
  EN_PSCR(PROPCOL, STATROW);
  EN_CEL();
}

void DSPPROP(const char* id) {
  CLRPROP();
  if (id == nullptr || *id == '\0') return;
  // "Property " and " id " end at column 78.
  const int len = static_cast<int>(strnlen(id, PROPLEN - 1));
  // A 4-character id starts at 79 - 15 = 64; a 10-character one at 58, exactly where CLRPROP
  // begins to clear.
  int start = 79 - (9 + len + 2);
  if (start < 0) start = 0;
  EN_PSCR(start, STATROW);
  OUTSTR("Property ");
  EN_REV();
  OUTCHAR(' ');
  for (int i = 0; i < len; ++i) OUTCHAR(static_cast<unsigned char>(id[i]));
  OUTCHAR(' ');
  EN_NOR();
}

void CLRGROUP() {
  // Blanks are written over columns 46 to 54 only, because clearing to the end of the row would
  // take the property with it.
  EN_PSCR(GROUPCOL, STATROW);
  for (int i = 0; i < GROUPWID; ++i) OUTCHAR(' ');
}

void DSPGROUP() {
  CLRGROUP();
  if (CURGROUP == 'n') return;
  EN_PSCR(GROUPCOL, STATROW);
  OUTSTR("Group ");
  EN_REV();
  OUTCHAR(' ');
  OUTCHAR(static_cast<unsigned char>(CURGROUP));
  OUTCHAR(' ');
  EN_NOR();
}

void DSPTYPE() {
  // The range check guards the index into PRPTYPES.
  if (PROPTYPE >= 0 && PROPTYPE <= 3) DISCOMP(PRPTYPES[PROPTYPE]);
}

void DSPSTAT() {
  DSPTYPE();
  DSPGROUP();
}

void DSPHEAD(const char* date, const char* title) {
  EN_PSCR(0, 0);
  DSPTITLE(title);
  DISDATE(date);
  DSPSTAT();
  DSPRULE();
}

void DSPNOPRO(const char* id) {
  char line[96];
  std::snprintf(line, sizeof line, "Property name %s is not in current group. Please re-enter.",
                id != nullptr ? id : "");
  DSPMESG(line);
}

void DSPNOGRO(const char* id) {
  char line[64];
  std::snprintf(line, sizeof line, "Group %s is not in system.", id != nullptr ? id : "");
  DSPMESG(line);
}

void DSPNOFIL() {
  BEEP();
  DSPFAIL("Files not found on data drive. Use <I> in Main Menu to set.", true);
  ENTRET();
}
