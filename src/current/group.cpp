// Group records, the group's property file and its ledger definition.
#include <cstring>

#include "data/convert.h"
#include "console/entry.h"
#include "console/fatal.h"
#include "console/messages.h"
#include "data/fields.h"
#include "data/files.h"
#include "data/records.h"
#include "data/state.h"
#include "current/current.h"
#include "console/found.h"

namespace {

// Each buffer filled up to one of these sizes is one byte longer and starts zeroed, so the last
// field read stays terminated.
constexpr int GRPDATA = 50;   // bytes of a group record read
constexpr int LDEFDATA = 30;  // bytes of the ledger definition read at start-up
constexpr int FISCDATA = 10;  // bytes of the "FISCAL" setting

}  // namespace

int TRANSTYP(int letter) {
  switch (letter) {
    case 'R': return 0;
    case 'C': return 1;
    case 'M': return 2;
    default: return 3;
  }
}

void SETTYPE(int letter) { PROPTYPE = static_cast<int16_t>(TRANSTYP(letter)); }

void SETGROUP(const char* id) {
  char data[GRPDATA + 1] = {};
  const int rc = CFIND(&SYSTEM, 4, id, 0, data, GRPDATA);
  if (LOOKFAIL(rc)) DSPCERR("locating group", "Group", id, rc);
  // An empty id is refused even on a hit, since its first byte would make CURGROUP a zero byte
  // instead of 'n'.
  if (!LOOKHIT(rc) || id[0] == '\0') {
    CURGROUP = 'n';
    PROPTYPE = -1;
    return;
  }
  const int len = SYSTEM.datalen > 0 ? SYSTEM.datalen : 0;
  CURGROUP = id[0];
  SETTYPE(static_cast<unsigned char>(GETFIELD(data, 2, len)[0]));
}

int GRPEXIST(const char* id) {
  if (id == nullptr || id[0] == '\0') return 0;
  const int rc = CFIND(&SYSTEM, 4, id, 0, nullptr, 0);
  if (LOOKFAIL(rc)) DSPCERR("locating group", "Group", id, rc);
  return LOOKHIT(rc) ? 1 : 0;
}

int PRPEXIST(CFILE* f, const char* id) {
  if (id == nullptr || id[0] == '\0') return 0;
  const int rc = CHKPROP(f, id);
  if (LOOKFAIL(rc)) DSPCERR("locating property", "Property", id, rc);
  // Only COK counts here, while GRPEXIST takes whatever LOOKHIT accepts, CNEARNUM included.
  return rc == COK ? 1 : 0;
}

int PRPREAD(const char* id, char* buf, int size, const char* what, const char* keyname) {
  if (size <= 0) return 0;
  // Only a miss clears the whole buffer: a record is followed by one zero
  // byte (the buffer is most often far longer than the record).
  if (!LOOKUP(CFIND(&PROP, PROPREC, id, 0, buf, size - 1), what, keyname, id)) {
    std::memset(buf, 0, static_cast<size_t>(size));
    return 0;
  }
  const int n = PROP.datalen < 0 ? 0 : PROP.datalen > size - 1 ? size - 1 : PROP.datalen;
  buf[n] = '\0';
  return n;
}

double PRPSQFT(const char* id) {
  char buf[512 + 1];
  const int len = PRPREAD(id, buf, sizeof buf, "reading property file", "Property");
  if (len == 0) return 0.0;
  return ATOF(GETFIELD(buf, PRP_BLDGSQFT, len));
}

int OPENPROP() {
  char name[NAMELEN];
  // The old file is closed before the new name is tried, so a failed open does not leave the
  // previous group's properties readable.
  CCLOSE(&PROP);
  MAKENAME(name, "proprty", CURGROUP);
  return COPENSET(&PROP, name, 3);
}

int SETDIGIT() {
  if (CURGROUP == 'n') return -1;
  char name[NAMELEN];
  MAKENAME(name, "ledger", CURGROUP);
  CCLOSE(&LEDFILE);
  if (COPEN(&LEDFILE, name) != COK) {
    DSPFAIL("Error in opening ledger file. Can't continue.");
    ENTRET();
    CLRMSG();
    return -1;
  }
  int result = 0;
  char def[LDEFDATA + 1] = {};
  int rc = CFIND(&LEDFILE, 10, "", 1, def, LDEFDATA);
  if (LOOKFAIL(rc)) DSPCERR("reading ledger definition", "", "", rc);
  if (rc != COK) {
    DSPFAIL("Error! Cant find number of ledger digits. Cant continue.");
    ENTRET();
    CLRMSG();
    result = -1;
  } else {
    PUTDATA(def, 11, LEDFILE.datalen > 0 ? LEDFILE.datalen : 0);
    LEDDIGIT = ATOI(FLD[11]);
    char fiscal[FISCDATA + 1] = {};
    rc = CFIND(&LEDFILE, 11, "FISCAL", 0, fiscal, FISCDATA);
    if (LOOKFAIL(rc)) DSPCERR("reading fiscal year", "", "", rc);
    // A month outside 1-12 would make every period of the year wrong: the
    // fiscal year then starts in January, as when the setting is missing.
    const int month = LOOKHIT(rc) ? ATOI(fiscal) : 1;
    FISCAL = static_cast<int16_t>(month >= 1 && month <= 12 ? month : 1);
  }
  CCLOSE(&LEDFILE);
  return result;
}
