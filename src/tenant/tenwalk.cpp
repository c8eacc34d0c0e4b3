/*
 * Steps through the tenants of one property, and through one tenant's checks, by comparing keys as
 * text. TWINIT or TWWHOLE fixes the bounds from PROPERTY as it stands at that moment, then TWNEXT
 * moves TENFILE's cursor, tests the key it lands on and unpacks the record. That record lives in
 * one buffer for all tenant walks, so TWREC and TWAGAIN work on the last tenant read, whichever
 * TENWALK read it. The check walk goes the same way over ACHECKS.
 */
#include "tenant/tenwalk.h"

#include <cstdio>
#include <cstring>

#include "console/fatal.h"
#include "data/fields.h"
#include "data/files.h"
#include "data/records.h"
#include "data/state.h"
#include "generator/walk.h"
#include "console/found.h"
#include "current/status.h"

namespace {

// The current tenant's record as read, and its delivered length.
char REC[CMAXDATA];
int RECLEN = 0;

void makekey(char* dest, const char* text) {
  char prop[PRPKLEN + 1];
  char ten[TENKLEN + 1];
  MAKPRPKE(prop, PROPERTY);
  MAKTENKE(ten, text != nullptr ? text : "");
  std::memcpy(dest, prop, PRPKLEN);
  std::memcpy(dest + PRPKLEN, ten, TENKLEN);
  dest[TWKEYLEN] = '\0';
}

void unpack(int len) {
  // A negative length counts as 0 and a longer one is cut to the size of REC, so the length handed
  // to PUTDATA stays within the buffer.
  RECLEN = len < 0 ? 0 : len > CMAXDATA ? CMAXDATA : len;
  PUTDATA(REC, TENFLDS, RECLEN);  // every field, those past the record's end empty
}

}  // namespace

void TWINIT(TENWALK* w, bool unitorder, const char* begin, const char* end) {
  w->type = unitorder ? TENUNIT : TENNAME;
  w->whole = false;
  makekey(w->start, begin);
  makekey(w->end, end);
}

void TWWHOLE(TENWALK* w, bool unitorder) {
  w->type = unitorder ? TENUNIT : TENNAME;
  w->whole = true;
  // The bare property part sorts before the longer tenant keys that begin with it; end stays empty
  // because TWNEXT tests the owner here instead.
  MAKPRPKE(w->start, PROPERTY);
  w->end[0] = '\0';
}

bool TWNEXT(TENWALK* w, bool first) {
  for (;;) {
    char ref[TWKEYLEN + 16];  // a type-2 entry's data: the type-1 key
    void* data = w->type == TENNAME ? static_cast<void*>(REC) : static_cast<void*>(ref);
    int len = w->type == TENNAME ? CMAXDATA : static_cast<int>(sizeof ref) - 1;
    int rc = first ? CFOUND(&TENFILE, w->type, w->start, 0, data, len)
                   : CNEXT(&TENFILE, w->type, data, len);
    first = false;
    if (!LANDED(rc, "reading tenant file", "Key", w->whole ? PROPERTY : w->start)) return false;
    // Names from B to C leave out Cole, whose key goes on after the C. Units 4 to 2 give nothing,
    // as the first key found is already past the end.
    if (w->whole ? !RWOWNS(TENFILE.keyp, w->start) : std::strcmp(TENFILE.keyp, w->end) > 0)
      return false;
    if (w->type == TENNAME) {
      w->number = TENFILE.number;
      unpack(TENFILE.datalen);
      return true;
    }
    int32_t number = 0;
    // The unit entry gave only a key; after this read, datalen is the length of the tenant's
    // record.
    rc = RUNITREC(&TENFILE, ref, sizeof ref, REC, CMAXDATA, &number);
    if (rc == COK) {
      w->number = number;
      unpack(TENFILE.datalen);
      return true;
    }
    if (w->whole) DSPCERR("locating tenant record", "PROP + Tenant", ref, rc);
    LANDED(rc, "reading tenant file", "Key", ref);
    // An index entry without its tenant: go on with the next unit.
  }
}

bool TWAGAIN() {
  const int rc = CGETCUR(&TENFILE, TENNAME, REC, CMAXDATA);
  if (!LANDED(rc, "reading tenant file", "Tenant", FLD[TEN_NAME])) return false;
  unpack(TENFILE.datalen);
  return true;
}

const char* TWREC() { return REC; }
int TWRECLEN() { return RECLEN; }

int TGRPOPEN(CFILE* f, const char* base) {
  char name[NAMELEN];
  MAKENAME(name, base, CURGROUP);
  if (COPENSET(f, name, 3) == 0) return 0;
  DSPNOFIL();
  return -1;
}

int TCHKOPEN() { return TGRPOPEN(&ACHECKS, "tchecks"); }

void TCHKCLOSE() {
  CCLOSE(&ACHECKS);
}

namespace {

void checkkey(char* dest, const char* name, int32_t number, const char* date) {
  char prop[PRPKLEN + 1], ten[TENKLEN + 1], rec[RECKLEN + 1], day[DATKLEN + 1];
  MAKPRPKE(prop, PROPERTY);
  MAKTENKE(ten, name != nullptr ? name : "");
  MAKRECKE(rec, number);
  MAKDATKE(day, date != nullptr ? date : "");
  // The date comes last, so both ends of a walk differ only there: tenant 1 from 060188 to 061288
  // shuts out tenant 2's check of 060588, whose entry number sorts higher.
  std::snprintf(dest, TCWKEYLEN + 1, "%s%s%s%s", prop, ten, rec, day);
}

}  // namespace

void TCWINIT(TCHKWALK* w, const char* name, int32_t number, const char* from, const char* to) {
  checkkey(w->start, name, number, from);
  checkkey(w->end, name, number, to);
}

bool TCWNEXT(TCHKWALK* w, bool first) {
  static char rec[CMAXDATA];
  int rc = first ? CFOUND(&ACHECKS, CHKREC, w->start, 0, rec, CMAXDATA)
                 : CNEXT(&ACHECKS, CHKREC, rec, CMAXDATA);
  if (!LANDED(rc, "reading check file", "Key", w->start)) return false;
  if (std::strcmp(ACHECKS.keyp, w->end) > 0) return false;
  int n = ACHECKS.datalen < 0 ? 0 : ACHECKS.datalen > CMAXDATA ? CMAXDATA : ACHECKS.datalen;
  PUTDATA(rec, TCHKFLDS, n);  // every field, those past the record's end empty
  return true;
}
