/*
 * Steps through a file's records and unpacks each into FLD, over the whole file, one property or
 * the covered properties in turn. ROPENFIL leaves the field count that RWINIT copies into the
 * walk, so the file is opened first; RWPROP takes its count from the caller. RWNEXT then drives
 * getrec for the next record and, on a covered walk, nextprop for the next property. The walks
 * share one read buffer.
 */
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

int FIELDS = 0;           // record field count of the file ROPENFIL opened
char REC[CMAXDATA];       // the read buffer

bool isprop(const char* base) { return std::strcmp(base, "proprty") == 0; }

void unpack(const RWALK* w) {
  int n = w->file->datalen;
  // The length is held to 0 ... size: a 600-byte record in a 512-byte walk unpacks 512 bytes, a
  // negative length none.
  n = n < 0 ? 0 : n > w->size ? w->size : n;
  PUTDATA(REC, w->fields, n);
}

}  // namespace

int ROPENFIL(CFILE* f, const char* base) {
  if (std::strcmp(base, "tenant") == 0) FIELDS = 57;
  else if (std::strcmp(base, "owner") == 0) FIELDS = 9;
  else if (isprop(base)) FIELDS = 37;
  else FIELDS = 10;
  // The count is set before this return because RWINIT needs it for the property file too.
  if (isprop(base)) return 0;
  char name[NAMELEN];
  MAKENAME(name, base, CURGROUP);
  if (COPENSET(f, name, 3) == 0) return 0;
  DSPNOFIL();
  return -1;
}

void RCLOSEFI(CFILE* f, const char* base) {
  if (!isprop(base)) CCLOSE(f);
}

bool RPROPFLG(const char* base) {
  return !isprop(base) && std::strcmp(base, "vendor") != 0;
}

namespace {

// To the first or next record of w->prop's keys (propflag) or of the file.
bool getrec(RWALK* w, bool propflag, bool first) {
  CFILE* f = w->file;
  char pkey[PRPKLEN + 1];  // the walked property's key: its code padded to 10
  MAKPRPKE(pkey, w->prop);
  const char* shown = !propflag ? "" : w->padshown ? pkey : w->prop;
  for (;;) {
    char ref[CMAXKEY + 1];  // a type-2 entry's data: the tenant's type-1 key
    void* data = w->type == 1 ? static_cast<void*>(REC) : static_cast<void*>(ref);
    const int len = w->type == 1 ? w->size : CMAXKEY;
    std::memset(REC, 0, static_cast<size_t>(w->size));
    int rc;
    if (first)
      rc = propflag ? CFOUND(f, w->type, pkey, 0, data, len) : CFIRST(f, w->type, data, len);
    else
      rc = CNEXT(f, w->type, data, len);
    // Cleared inside the loop so that a skipped type-2 entry leads to CNEXT; otherwise the search
    // would land on the same entry again.
    first = false;
    if (!LANDED(rc, w->what, "Key", shown)) return false;
    // CFOUND may land on another property's key. Checking before unpack leaves the last accepted
    // record in FLD when the walk ends.
    if (propflag && !RWOWNS(f->keyp, pkey)) return false;
    if (w->type == 1) {
      unpack(w);
      return true;
    }
    int32_t number = 0;
    if (LANDED(RUNITREC(f, ref, sizeof ref, REC, w->size, &number), w->what, "Key", ref)) {
      unpack(w);
      return true;
    }
    // An index entry without its record: go on with the next one.
  }
}

// The next covered property into w->prop; false when they are done.
bool nextprop(RWALK* w) {
  if (PROPCOUN == -1) {
    // Here index only tells the first read from later ones; the place in the file is kept by PROP
    // itself.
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
  // Without the property flag covered is dropped, so the file is walked once and not once per
  // property.
  w->covered = propflag && covered;
  w->type = RUNITORD == 'Y' ? 2 : 1;
  w->fields = FIELDS;
}

void RWPROP(RWALK* w, CFILE* file, int fields, const char* what, bool padshown) {
  *w = RWALK{};
  w->file = file;
  w->fields = fields;
  w->size = CMAXDATA;
  w->what = what;
  w->padshown = padshown;
}

bool RWOWNS(const char* key, const char* pkey) {
  return std::strncmp(key, pkey, PRPKLEN) == 0;
}

int RUNITREC(CFILE* f, char* ref, int size, char* rec, int recsize, int32_t* number) {
  int n = f->datalen;
  // One byte is kept for the closing 0: getrec's ref of CMAXKEY + 1 bytes can hold a full key.
  n = n < 0 ? 0 : n > size - 1 ? size - 1 : n;
  ref[n] = '\0';
  *number = f->number;
  return CFIND(f, 1, ref, *number, rec, recsize);
}

bool RWNEXT(RWALK* w, bool first) {
  if (w->file == nullptr || w->file->status != 'O') return false;
  if (!w->covered) {
    // PROPERTY is copied on the first call only, so changing it later does not move a walk under
    // way.
    if (first) std::snprintf(w->prop, sizeof w->prop, "%.*s", PROPIDMAX + 1, PROPERTY);
    return getrec(w, w->propflag, first);
  }
  if (first) {
    w->index = 0;
    w->inprop = false;
  }
  // Goes round until some property yields a record or nextprop runs out, so properties without
  // records are passed over.
  for (;;) {
    if (w->inprop && getrec(w, true, false)) return true;
    if (!nextprop(w)) return false;
    w->inprop = true;
    if (getrec(w, true, true)) return true;
  }
}
