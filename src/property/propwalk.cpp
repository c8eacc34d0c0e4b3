/*
 * Reads one property's records by finding the first key from its padded code and going on from
 * there, unpacking each record into the shared FLD.
 */
#include "property/propwalk.h"

#include <cstring>

#include "data/fields.h"
#include "data/state.h"
#include "engine/cfile.h"
#include "data/files.h"
#include "console/found.h"

namespace {

char REC[CMAXDATA];

}  // namespace

void PWINIT(PRPWALK* w, CFILE* file, int fields, const char* what) {
  w->file = file;
  w->fields = fields;
  w->what = what;
  MAKPRPKE(w->key, PROPERTY);
}

bool PWNEXT(PRPWALK* w, bool first) {
  if (w->file == nullptr || w->file->status != 'O') return false;
  int rc = first ? CFOUND(w->file, 1, w->key, 0, REC, CMAXDATA) : CNEXT(w->file, 1, REC, CMAXDATA);
  if (!LANDED(rc, w->what, "Key", w->key)) return false;
  // Keys come in order, so the first one with another prefix ends the property's records.
  if (std::strncmp(w->file->keyp, w->key, PRPKLEN) != 0) return false;
  int len = w->file->datalen;
  len = len < 0 ? 0 : len > CMAXDATA ? CMAXDATA : len;
  // Cleared first, or a short record would show values of the one before it.
  for (int i = 1; i <= w->fields && i < FLDMAX; ++i) FLD[i][0] = '\0';
  PUTDATA(REC, w->fields, len);
  return true;
}
