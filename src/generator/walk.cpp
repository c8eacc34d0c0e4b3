#include "generator/walk.h"

#include <cstdio>
#include <cstring>

#include "console/fatal.h"
#include "console/found.h"
#include "current/status.h"
#include "data/fields.h"
#include "data/files.h"
#include "data/keys.h"
#include "data/state.h"
#include "engine/cfile.h"
#include "report/proplist.h"

int RUNITORD = 'N';

namespace {

int FIELDS = 0;           // record field count of the open file
char REC[RRECSIZE];       // the read buffer
char PKEY[PRPKLEN + 1];   // the walked property's key

bool isprop(const char* base) { return std::strcmp(base, "proprty") == 0; }

void unpack(const CFILE* f) {
  int n = f->datalen;
  n = n < 0 ? 0 : n > RRECSIZE ? RRECSIZE : n;
  PUTDATA(REC, FIELDS, n);
}

}  // namespace

int ROPENFIL(CFILE* f, const char* base) {
  if (std::strcmp(base, "tenant") == 0) FIELDS = 57;
  else if (std::strcmp(base, "owner") == 0) FIELDS = 9;
  else if (isprop(base)) FIELDS = 37;
  else FIELDS = 10;
  if (isprop(base)) return 0;
  char name[NAMELEN];
  MAKENAME(name, base, CURGROUP);
  if (COPENSET(f, name, 3) == 0) return 0;
  DSPNOFIL();
  return -1;
}

void RCLOSEFI(CFILE* f, const char* base) {
  if (!isprop(base) && f->status == 'O') CCLOSE(f);
}

bool RPROPFLG(const char* base) {
  return !isprop(base) && std::strcmp(base, "vendor") != 0;
}

namespace {

// To the first or next record of prop's keys (propflag) or of the file.
bool getrec(CFILE* f, bool propflag, bool first, const char* prop) {
  const int type = RUNITORD == 'Y' ? 2 : 1;
  if (first) MAKPRPKE(PKEY, prop);
  for (;;) {
    char ref[CMAXKEY + 1];  // a type-2 entry's data: the tenant's type-1 key
    void* data = type == 1 ? static_cast<void*>(REC) : static_cast<void*>(ref);
    const int len = type == 1 ? RRECSIZE : CMAXKEY;
    std::memset(REC, 0, sizeof REC);
    std::memset(ref, 0, sizeof ref);
    int rc;
    if (first)
      rc = propflag ? CFOUND(f, type, prop, 0, data, len) : CFIRST(f, type, data, len);
    else
      rc = CNEXT(f, type, data, len);
    first = false;
    if (!LANDED(rc, "reading file", "Key", propflag ? prop : "")) return false;
    if (propflag && std::strncmp(f->keyp, PKEY, PRPKLEN) != 0) return false;
    if (type == 1) {
      unpack(f);
      return true;
    }
    const int32_t number = f->number;
    if (LANDED(CFIND(f, 1, ref, number, REC, RRECSIZE), "reading file", "Key", ref)) {
      unpack(f);
      return true;
    }
    // An index entry without its record: go on with the next one.
  }
}

// The next covered property into w->prop; false when they are done.
bool nextprop(RWALK* w) {
  if (PROPCOUN == -1) {
    const int rc = w->index == 0 ? CFIRST(&PROP, 1, nullptr, 0) : CNEXT(&PROP, 1, nullptr, 0);
    ++w->index;
    if (!LANDED(rc, "reading property file", "Key", "")) return false;
    std::snprintf(w->prop, sizeof w->prop, "%s", PROP.keyp);
    return true;
  }
  if (w->index >= PROPCOUN || w->index >= PROPLMAX) return false;
  std::snprintf(w->prop, sizeof w->prop, "%s", PROPLIST[w->index++]);
  return true;
}

}  // namespace

void RWINIT(RWALK* w, CFILE* file, bool propflag, bool covered) {
  *w = RWALK{};
  w->file = file;
  w->propflag = propflag;
  w->covered = propflag && covered;
}

bool RWNEXT(RWALK* w, bool first) {
  if (!w->covered) {
    if (first) std::snprintf(w->prop, sizeof w->prop, "%.*s", PROPIDMAX + 1, PROPERTY);
    return getrec(w->file, w->propflag, first, w->prop);
  }
  if (first) {
    w->index = 0;
    w->inprop = false;
  }
  for (;;) {
    if (w->inprop && getrec(w->file, true, false, w->prop)) return true;
    if (!nextprop(w)) return false;
    w->inprop = true;
    if (getrec(w->file, true, true, w->prop)) return true;
  }
}
