/*
 * Walks vendors and checks in key order: the INIT functions turn ids and dates into key bounds,
 * the NEXT functions find the low bound, step on and stop past the high one. The position belongs
 * to the file, not to the walk struct, so a check walk can run inside the vendor walk.
 */
#include "vendor/venwalk.h"

#include <cstdio>
#include <cstring>

#include "data/fields.h"
#include "data/files.h"
#include "data/records.h"
#include "engine/cfile.h"
#include "console/found.h"

const char VENLAST[VENKLEN + 1] = "\x7f\x7f\x7f\x7f\x7f";

namespace {

char REC[CMAXDATA];

// The record just found or stepped to, unpacked into FLD[1 .. count].
void unpack(CFILE* f, int count) {
  int len = f->datalen;
  // Keeps the length within REC: -1 becomes 0, and anything above CMAXDATA becomes CMAXDATA.
  len = len < 0 ? 0 : len > CMAXDATA ? CMAXDATA : len;
  for (int i = 1; i <= count; ++i) FLD[i][0] = '\0';
  PUTDATA(REC, count, len);
}

}  // namespace

void VWINIT(VENWALK* w, const char* first, const char* last) {
  std::snprintf(w->first, sizeof w->first, "%s", first != nullptr ? first : "");
  if (last != nullptr && std::strcmp(last, VENLAST) == 0)
    std::memcpy(w->last, VENLAST, sizeof w->last);
  else
    MAKVENKE(w->last, last != nullptr ? last : "");
}

bool VWNEXT(VENWALK* w, bool first) {
  if (VENFILE.status != 'O') return false;
  int rc = first ? CFOUND(&VENFILE, VENREC, w->first, 0, REC, CMAXDATA)
                 : CNEXT(&VENFILE, VENREC, REC, CMAXDATA);
  if (!LANDED(rc, "reading vendor file", "Vendor", w->first)) return false;
  // A reversed range ends here at once: from C to A, the first key found already lies above A.
  if (std::strcmp(VENFILE.keyp, w->last) > 0) return false;
  unpack(&VENFILE, VENFLDS);
  return true;
}

void CWINIT(CHKWALK* w, const char* id, const char* from, const char* to) {
  char ven[VENKLEN + 1], date[DATKLEN + 1];
  MAKVENKE(ven, id);
  MAKDATKE(date, from);
  // For vendor B from 070188 to 073188 the bounds are B, four blanks and 880701 or 880731; keys of
  // B1 sort above both.
  std::snprintf(w->low, sizeof w->low, "%s%s", ven, date);
  MAKDATKE(date, to);
  std::snprintf(w->high, sizeof w->high, "%s%s", ven, date);
}

bool CWNEXT(CHKWALK* w, bool first) {
  if (ACHECKS.status != 'O') return false;
  int rc = first ? CFOUND(&ACHECKS, CHKREC, w->low, 0, REC, CMAXDATA)
                 : CNEXT(&ACHECKS, CHKREC, REC, CMAXDATA);
  if (!LANDED(rc, "reading vendor checks", "Check", w->low)) return false;
  if (std::strcmp(ACHECKS.keyp, w->high) > 0) return false;
  unpack(&ACHECKS, VCHKFLDS);
  return true;
}
