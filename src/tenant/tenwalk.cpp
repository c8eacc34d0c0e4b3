#include "tenant/tenwalk.h"

#include <cstring>

#include "console/fatal.h"
#include "data/fields.h"
#include "data/files.h"
#include "data/records.h"
#include "data/state.h"
#include "ledger/walkstep.h"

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
  RECLEN = len < 0 ? 0 : len > CMAXDATA ? CMAXDATA : len;
  for (int i = 1; i <= TENFLDS; ++i) FLD[i][0] = '\0';
  PUTDATA(REC, TENFLDS, RECLEN);
}

}  // namespace

void TWINIT(TENWALK* w, bool unitorder, const char* begin, const char* end) {
  w->type = unitorder ? TENUNIT : TENNAME;
  makekey(w->start, begin);
  makekey(w->end, end);
}

bool TWNEXT(TENWALK* w, bool first) {
  for (;;) {
    char ref[TWKEYLEN + 16];  // a type-2 entry's data: the type-1 key
    void* data = w->type == TENNAME ? static_cast<void*>(REC) : static_cast<void*>(ref);
    int len = w->type == TENNAME ? CMAXDATA : static_cast<int>(sizeof ref) - 1;
    int rc = first ? CFOUND(&TENFILE, w->type, w->start, 0, data, len)
                   : CNEXT(&TENFILE, w->type, data, len);
    first = false;
    if (!LANDED(rc, "reading tenant file", "Key", w->start)) return false;
    if (std::strcmp(TENFILE.keyp, w->end) > 0) return false;
    if (w->type == TENNAME) {
      unpack(TENFILE.datalen);
      return true;
    }
    int n = TENFILE.datalen;
    n = n < 0 ? 0 : n > static_cast<int>(sizeof ref) - 1 ? static_cast<int>(sizeof ref) - 1 : n;
    ref[n] = '\0';
    int32_t number = TENFILE.number;
    rc = CFIND(&TENFILE, TENNAME, ref, number, REC, CMAXDATA);
    if (rc == COK) {
      unpack(TENFILE.datalen);
      return true;
    }
    if (rc != CNEARNUM && rc != CNEARKEY && rc != CNOTFOUND)
      DSPCERR("reading tenant file", "Key", ref, rc);
    // An index entry without its tenant: go on with the next unit.
  }
}

const char* TWREC() { return REC; }
int TWRECLEN() { return RECLEN; }
