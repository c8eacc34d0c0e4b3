// The working state handed over through "chain.fle": read at start-up,
// written back on every way out.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "console/fatal.h"
#include "console/messages.h"
#include "console/screen.h"
#include "console/script.h"
#include "data/fields.h"
#include "data/files.h"
#include "data/state.h"
#include "data/dates.h"
#include "current/current.h"
#include "current/locks.h"
#include "console/found.h"
#include "shell/zulrep.h"

namespace {

const char CHAINFLE[] = "chain.fle";

// The first failure of the last write-back (0: none), told by SAVEMSG.
int saveerr = 0;

// The date as the chain file holds it: what goes back there, whatever date
// the run itself is on (--date).
char chaindate[DATESIZE] = {};

void note(int rc) {
  if (saveerr == 0 && rc != COK) saveerr = rc;
}

// Reads the chain entry key into dest (at most size - 1 bytes, always
// terminated); false when there is no such entry.
bool chain_entry(const char* key, char* dest, int size) {
  char buf[64] = {};
  const int want = size - 1 < static_cast<int>(sizeof buf) - 1 ? size - 1 : sizeof buf - 1;
  std::memset(dest, 0, static_cast<size_t>(size));
  if (!LOOKHIT(CFIND(&OWNFILE, 1, key, 0, buf, want))) return false;
  std::memcpy(dest, buf, static_cast<size_t>(want));
  dest[size - 1] = '\0';
  return true;
}

}  // namespace

void INITFLDS() {
  DRIVE[0] = '\0';
  FLDRESET();
}

void GETDATE() {
  chain_entry("DATE", SYSDATE, DATESIZE);
  std::memcpy(chaindate, SYSDATE, DATESIZE);
  EN_HCR();
}

int GETCHAIN() {
  char drive[DRIVELEN + 1] = {};
  if (LOOKHIT(CFIND(&SYSTEM, 3, "DRIVE", 0, drive, DRIVELEN))) {
    std::memcpy(DRIVE, drive, DRIVELEN);
    DRIVE[DRIVELEN - 1] = '\0';
  }
  char group[3];
  if (chain_entry("GROUP", group, sizeof group)) {
    group[1] = '\0';
    SETGROUP(group);
  } else {
    SETGROUP("");
  }
  OPENPROP();
  chain_entry("CURPROP", PROPERTY, PROPLEN);
  return 0;
}

void SAVECHAI() {
  // The block may hold the owner file of a report that ended in an error.
  CCLOSE(&OWNFILE);
  // The entries are saved even when the open fails (the saves then fail as
  // well); the first failure is kept for SAVEMSG.
  saveerr = 0;
  note(COPEN(&OWNFILE, CHAINFLE));
  if (LOCKCHAI() != 0) {
    DSPMESG("Chain file locked. Please wait...");
    while (LOCKCHAI() != 0) {
    }
  }
  const char group[2] = {CURGROUP, '\0'};
  note(CSAVE(&OWNFILE, 1, "GROUP", 0, group, 2));
  note(CSAVE(&OWNFILE, 1, "CURPROP", 0, PROPERTY,
             static_cast<int>(strnlen(PROPERTY, PROPLEN - 1)) + 1));
  note(CSAVE(&OWNFILE, 1, "DATE", 0, chaindate, DATESIZE));
  // Closing writes the changed nodes: a full disk shows here.
  note(CCLOSE(&OWNFILE));
}

void SAVEMSG() {
  if (saveerr != 0)
    std::fprintf(stderr,
                 "zulrep: could not save the current group and property to chain.fle (error %d)\n",
                 saveerr);
}

void CLOSEALL() {
  // Every block, so that nothing a report changed is left unwritten.
  for (CFILE* f : {&PROP, &SYSTEM, &OWNFILE, &LEDFILE, &TRANS, &TENFILE, &UNITFILE, &VENFILE,
                   &ACHECKS, &CHECKS, &JOURFILE})
    CCLOSE(f);
}

void SHUTDOWN() {
  // A batch job does not move the office's current group, property or date.
  if (!SCRIPTON()) SAVECHAI();
  CLOSEALL();
}

void CLEANUP() { ZULEND(); }
