/*
 * Holds the drive setting and the shared file handles, builds data file names and wraps the
 * engine's open and find calls. MAKENAME reads DRIVE at each call, so a changed drive affects only
 * names built afterwards.
 */
#include "data/files.h"

#include <cstring>
#include <initializer_list>

#include "data/fields.h"

char DRIVE[DRIVELEN];

CFILE SYSTEM, PROP, LEDFILE, TRANS, TENFILE, UNITFILE, OWNFILE, VENFILE, ACHECKS, CHECKS,
    JOURFILE;

namespace {

// Appends text to dest (which holds *used characters), never past NAMELEN-1.
void append(char* dest, size_t* used, const char* text) {
  // *used stays at or below NAMELEN - 1, so this cannot wrap; with no room left nothing is added.
  const size_t room = NAMELEN - 1 - *used;
  const size_t n = strnlen(text, room);
  std::memcpy(dest + *used, text, n);
  *used += n;
  dest[*used] = '\0';
}

}  // namespace

void MAKENAME(char* dest, const char* base, char group) {
  size_t used = 0;
  dest[0] = '\0';
  const size_t dlen = strnlen(DRIVE, DRIVELEN - 1);
  if (dlen > 0) {
    char drive[DRIVELEN];
    std::memcpy(drive, DRIVE, dlen);
    drive[dlen] = '\0';
    append(dest, &used, drive);
    if (drive[dlen - 1] != '/') append(dest, &used, "/");
  }
  append(dest, &used, base);
  // Drive "data", base "prop" and group 'A' give "data/propA.fle"; the system file is shared by
  // the groups and gets no letter.
  if (std::strcmp(base, "system") != 0) {
    const char letter[2] = {group, '\0'};
    append(dest, &used, letter);
  }
  append(dest, &used, ".fle");
}

int COPENSET(CFILE* f, const char* name, int mode) {
  const int rc = COPEN(f, name);
  if (rc != COK) return rc;
  // A failure is reported as a failure to open: the file is not left open.
  const int set = CSETFILE(f, mode);
  if (set != COK) CCLOSE(f);
  return set;
}

int CFOUND(CFILE* f, int type, const char* key, int32_t number, void* data, int len) {
  const int rc = CFIND(f, type, key, number, data, len);
  // Both near results count as found; other codes pass through unchanged.
  return (rc == COK || rc == CNEARNUM || rc == CNEARKEY) ? COK : rc;
}

int CHKPROP(CFILE* f, const char* id) { return CFIND(f, 1, id, 0, nullptr, 0); }

// The handles are overwritten without a CCLOSE call.
void DATARESET() {
  std::memset(DRIVE, 0, sizeof DRIVE);
  for (CFILE* f : {&SYSTEM, &PROP, &LEDFILE, &TRANS, &TENFILE, &UNITFILE, &OWNFILE, &VENFILE,
                   &ACHECKS, &CHECKS, &JOURFILE}) {
    *f = CFILE{};
  }
  FLDRESET();
}
