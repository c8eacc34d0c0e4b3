/*
 * Fills the field table RFLDS with fixed sequences of small setters, one builder for each kind of
 * record. Captions come from FIELDCAP for the current PROPTYPE, or from the static slots SECCAPS
 * and MLABS, which the entries point into. The builders write caption, type, width, decimals and
 * field, but leave print, select, total and the ranges alone; INITRS, XINITRS and RANGESET handle
 * those. INITRS also resets field, so it has to run before a builder, while XINITRS reads captions
 * and types and has to run after one.
 */
#include "generator/catalog.h"

#include <cstring>

#include "console/found.h"
#include "console/entry.h"
#include "console/fatal.h"
#include "console/messages.h"
#include "data/captions.h"
#include "data/convert.h"
#include "data/files.h"
#include "data/records.h"
#include "data/state.h"

RFLD RFLDS[RFLDMAX];
// Static storage matters here: table entries keep pointers into these slots, so refilling a slot
// changes the caption of each entry that points to it.
char SECCAPS[5][SECCAPLEN];
char MLABS[MLABCNT][MLABLEN];

namespace {

// Caption, type, width and decimals of entry k (field left alone).
void set(int k, const char* caption, char type, int width, int decimals = 0) {
  // Only the caption's pointer is stored, so the text must live as long as the entry is used. The
  // print, select and total choices, the range and the running total stay as they were.
  RFLD& e = RFLDS[k];
  e.caption = caption;
  e.type = type;
  e.width = static_cast<int16_t>(width);
  e.decimals = static_cast<int16_t>(decimals);
}

// The same with the caption of field k of the layout (data/captions.h), for
// the group's property type.
void setcap(const LAYOUT& layout, int k, char type, int width, int decimals = 0) {
  set(k, FIELDCAP(layout, k, PROPTYPE), type, width, decimals);
}

// The multiple items' captions (MLABS) at entries first ... first + 4, each
// reading the record field item(1 ... 5).
void multis(int first, int (*item)(int)) {
  for (int i = 0; i < MLABCNT; ++i) {
    set(first + i, MLABS[i], 'A', 20);
    // Items count from 1 and i from 0. For multis(8, ...) entry 8 reads item(1) and entry 12 reads
    // item(5). SET_FLDN has to run earlier, or it would put the entry numbers back.
    RFLDS[first + i].field = static_cast<uint8_t>(item(i + 1));
  }
}

// The entries that open both tenant catalogues: the unit, the name and
// address, the phone.
void tenantfirst() {
  setcap(TENLAYOUT, 1, 'A', 10);
  setcap(TENLAYOUT, 2, 'A', 30);
  setcap(TENLAYOUT, 3, 'A', 25);
  setcap(TENLAYOUT, 4, 'A', 25);
  setcap(TENLAYOUT, 5, 'A', 12);
  setcap(TENLAYOUT, 6, 'P', 14);
}

}  // namespace

// Gives the one-to-one mapping of entry to record field. Builders whose entries differ from it
// overwrite single fields afterwards.
void SET_FLDN() {
  for (int k = 0; k < RFLDMAX; ++k) RFLDS[k].field = static_cast<uint8_t>(k);
}

// Ranges and running totals are not touched. Run after INITMTEN or INITPRPR, this would undo their
// special field mappings.
void INITRS() {
  for (int k = 1; k < RFLDMAX; ++k) {
    RFLDS[k].print = 'N';
    RFLDS[k].select = 'N';
    RFLDS[k].total = 'N';
    RFLDS[k].field = static_cast<uint8_t>(k);
  }
}

void XINITRS(int n, int mode) {
  // Keeps the loop inside the table: n = 50 is cut to 44, the last entry.
  if (n > RFLDMAX - 1) n = RFLDMAX - 1;
  for (int k = 1; k <= n; ++k) {
    RFLD& e = RFLDS[k];
    // Mode 'A' depends on what the builder left in the entry: a captioned '$' entry gets print and
    // total 'Y', a captioned 'D' entry only print.
    const bool shown = e.caption != nullptr && e.caption[0] != '\0';
    const bool number = e.type == 'N' || e.type == '$';
    e.print = (mode == 'A' && shown) ? 'Y' : 'N';
    e.select = 'N';
    e.total = (mode == 'A' && number) ? 'Y' : 'N';
    e.rtotal = 0;
  }
}

void INITRTOT(int n) {
  if (n > RFLDMAX - 1) n = RFLDMAX - 1;
  for (int k = 1; k <= n; ++k) RFLDS[k].rtotal = 0;
}

void RANGESET(int k, const char* begin, const char* end) {
  // Entry 0 and numbers past the table are ignored without a message. A null bound is stored as an
  // empty one.
  if (k < 1 || k >= RFLDMAX) return;
  STRZCPY(RFLDS[k].begin, begin != nullptr ? begin : "", sizeof RFLDS[k].begin);
  STRZCPY(RFLDS[k].end, end != nullptr ? end : "", sizeof RFLDS[k].end);
}

int READMLAB(char caps[MLABCNT][MLABLEN]) {
  // Emptied before the open, so the captions are blank both when the open fails and when a single
  // key is not found.
  for (int i = 0; i < MLABCNT; ++i) caps[i][0] = '\0';
  char name[NAMELEN];
  MAKENAME(name, "ledger", CURGROUP);
  // LEDFILE is the shared handle: this routine opens it and closes it again before a successful
  // return, so callers must not count on it being open afterwards.
  if (COPENSET(&LEDFILE, name, 3) != 0) return -1;
  for (int i = 0; i < MLABCNT; ++i) {
    char key[8];
    char cap[MLABLEN];
    if (LOOKUP(READMULT(&LEDFILE, i + 1, cap, sizeof cap, key), "reading ledger file", "Key", key))
      STRZCPY(caps[i], cap, MLABLEN);
  }
  CCLOSE(&LEDFILE);
  return 0;
}

int GETMLAB() {
  // Read into a local array first, because READMLAB blanks its target even on failure; MLABS is
  // replaced only after a successful read.
  char caps[MLABCNT][MLABLEN];
  if (READMLAB(caps) != 0) {
    DSPFAIL(">> Ledger file not found. Cannot continue!", true);
    ENTRET();
    return -1;
  }
  std::memcpy(MLABS, caps, sizeof MLABS);
  return 0;
}

void INITTENR() {
  SET_FLDN();
  // Copies the five captions from TEN_2NAME onward into SECCAPS, which entries 9 to 13 then point
  // to instead of taking theirs through setcap.
  for (int i = 0; i < 5; ++i)
    STRZCPY(SECCAPS[i], FIELDCAP(TENLAYOUT, TEN_2NAME + i, PROPTYPE), SECCAPLEN);
  tenantfirst();
  setcap(TENLAYOUT, 7, 'A', 25);
  setcap(TENLAYOUT, 8, 'A', 15);
  set(9, SECCAPS[0], 'A', 20);
  set(10, SECCAPS[1], 'A', 25);
  set(11, SECCAPS[2], 'A', 25);
  set(12, SECCAPS[3], 'A', 10);
  set(13, SECCAPS[4], 'P', 23);
  setcap(TENLAYOUT, 14, 'A', 10);
  setcap(TENLAYOUT, 15, 'D', 8);
  setcap(TENLAYOUT, 16, 'D', 8);
  setcap(TENLAYOUT, 17, 'D', 8);
  setcap(TENLAYOUT, 18, 'A', 2);
  setcap(TENLAYOUT, 19, 'A', 4);
  setcap(TENLAYOUT, 20, 'A', 4);
  setcap(TENLAYOUT, 21, 'D', 8);
  setcap(TENLAYOUT, 22, '$', 14, 2);
  setcap(TENLAYOUT, 23, 'D', 8);
  setcap(TENLAYOUT, 24, '$', 14, 2);
  setcap(TENLAYOUT, 25, '$', 10, 2);
  setcap(TENLAYOUT, 26, '$', 14, 2);
  setcap(TENLAYOUT, 27, '$', 10, 2);
  setcap(TENLAYOUT, 28, '$', 10, 2);
  setcap(TENLAYOUT, 29, '$', 10, 2);
  setcap(TENLAYOUT, 30, '$', 14, 2);
  setcap(TENLAYOUT, 31, '$', 14, 2);
  setcap(TENLAYOUT, 32, 'A', 20);
  setcap(TENLAYOUT, 33, 'A', 20);
  setcap(TENLAYOUT, 34, 'A', 20);
  setcap(TENLAYOUT, 35, 'A', 25);
  setcap(TENLAYOUT, 36, 'A', 20);
  setcap(TENLAYOUT, 37, 'A', 25);
  setcap(TENLAYOUT, 38, 'A', 10);
  setcap(TENLAYOUT, 39, 'P', 10);
  setcap(TENLAYOUT, 40, '$', 10, 2);
}

int INITMTEN() {
  // Comes before any change to the table, so on failure RFLDS still holds the previous catalogue
  // whole.
  if (GETMLAB() != 0) return -1;
  SET_FLDN();
  tenantfirst();
  set(7, FIELDCAP(TENLAYOUT, TEN_SQFT, PROPTYPE), 'N', 14, 0);
  // Entry 7 shows the TEN_SQFT field, not field 7, so the number set by SET_FLDN is replaced here.
  // Entries 8 to 12 are mapped the same way by multis.
  RFLDS[7].field = TEN_SQFT;
  multis(8, [](int i) { return TEN_MULTI(i); });
  return 0;
}

void INITUNRS() {
  SET_FLDN();
  setcap(UNITLAYOUT, 1, 'A', 8);
  setcap(UNITLAYOUT, 2, 'N', 7, 0);
  setcap(UNITLAYOUT, 3, 'A', 20);
  setcap(UNITLAYOUT, 4, 'D', 8);
  setcap(UNITLAYOUT, 5, 'A', 1);
  setcap(UNITLAYOUT, 6, 'A', 30);
  setcap(UNITLAYOUT, 7, 'A', 30);
  setcap(UNITLAYOUT, 8, 'D', 8);
  setcap(UNITLAYOUT, 9, 'D', 8);
  setcap(UNITLAYOUT, 10, '$', 14, 2);
}

int INITPRPR() {
  // As in INITMTEN, a failed caption read returns before the table is touched.
  if (GETMLAB() != 0) return -1;
  SET_FLDN();
  setcap(PRPLAYOUT, 1, 'A', 10);
  setcap(PRPLAYOUT, 2, 'A', 30);
  setcap(PRPLAYOUT, 3, 'A', 25);
  setcap(PRPLAYOUT, 4, 'A', 25);
  setcap(PRPLAYOUT, 5, 'A', 25);
  setcap(PRPLAYOUT, 6, 'A', 12);
  setcap(PRPLAYOUT, 7, 'A', 25);
  setcap(PRPLAYOUT, 8, 'P', 10);
  setcap(PRPLAYOUT, 9, 'A', 2, 0);
  setcap(PRPLAYOUT, 10, 'A', 25);
  setcap(PRPLAYOUT, 11, 'P', 20);
  setcap(PRPLAYOUT, 12, 'A', 20);
  setcap(PRPLAYOUT, 13, 'D', 8);
  // Money entries in this catalogue have 0 decimals, where the tenant, unit and vendor ones have
  // 2.
  setcap(PRPLAYOUT, 14, '$', 14, 0);
  setcap(PRPLAYOUT, 15, 'A', 1);
  setcap(PRPLAYOUT, 16, 'N', 5, 0);
  setcap(PRPLAYOUT, 17, 'N', 14, 0);
  setcap(PRPLAYOUT, 18, 'N', 14, 0);
  setcap(PRPLAYOUT, 19, 'N', 14, 0);
  setcap(PRPLAYOUT, 20, 'A', 25);
  setcap(PRPLAYOUT, 21, '$', 14, 0);
  setcap(PRPLAYOUT, 22, '$', 14, 0);
  setcap(PRPLAYOUT, 23, 'A', 25);
  setcap(PRPLAYOUT, 24, 'P', 14);
  setcap(PRPLAYOUT, 25, 'N', 10, 0);
  setcap(PRPLAYOUT, 26, 'A', 25);
  setcap(PRPLAYOUT, 27, 'A', 25);
  setcap(PRPLAYOUT, 28, 'A', 25);
  setcap(PRPLAYOUT, 29, 'A', 12);
  setcap(PRPLAYOUT, 30, 'P', 14);
  setcap(PRPLAYOUT, 31, 'A', 25);
  // Entries 32 to 36 take their captions from MLABS and their fields from PRP_MULTI(1) to
  // PRP_MULTI(5).
  multis(32, [](int i) { return PRP_MULTI(i); });
  return 0;
}

// No entry here is 'N' or '$', so XINITRS in mode 'A' totals nothing for owners.
void INITORS() {
  SET_FLDN();
  setcap(OWNLAYOUT, 1, 'A', 25);
  setcap(OWNLAYOUT, 2, 'A', 25);
  setcap(OWNLAYOUT, 3, 'A', 25);
  setcap(OWNLAYOUT, 4, 'A', 25);
  setcap(OWNLAYOUT, 5, 'A', 12);
  setcap(OWNLAYOUT, 6, 'P', 14);
  setcap(OWNLAYOUT, 7, 'A', 25);
  setcap(OWNLAYOUT, 8, 'A', 4);
  setcap(OWNLAYOUT, 9, 'A', 25);
}

// Entry 8 is the only money entry and there is no 'N' entry, so it is the one column XINITRS
// totals in mode 'A'.
void INITVNRS() {
  SET_FLDN();
  setcap(VENLAYOUT, 1, 'A', 10);
  setcap(VENLAYOUT, 2, 'A', 25);
  setcap(VENLAYOUT, 3, 'A', 25);
  setcap(VENLAYOUT, 4, 'A', 25);
  setcap(VENLAYOUT, 5, 'A', 12);
  setcap(VENLAYOUT, 6, 'P', 14);
  setcap(VENLAYOUT, 7, 'A', 14);
  setcap(VENLAYOUT, 8, '$', 14, 2);
  setcap(VENLAYOUT, 9, 'A', 6);
}

void RFLDRESET() {
  // Zeroing makes the captions null and leaves print, select and total at 0, which is neither 'Y'
  // nor 'N', until INITRS or XINITRS sets them.
  std::memset(static_cast<void*>(RFLDS), 0, sizeof RFLDS);
  std::memset(SECCAPS, 0, sizeof SECCAPS);
  std::memset(MLABS, 0, sizeof MLABS);
}
