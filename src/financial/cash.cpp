/*
 * Looks up one keyed ledger setting and hands its first field to the caller, or tells the operator
 * that it is absent.
 */
#include "financial/cash.h"

#include <cstdio>

#include "console/fatal.h"
#include "console/entry.h"
#include "console/messages.h"
#include "data/fields.h"
#include "data/files.h"
#include "data/records.h"
#include "engine/cfile.h"
#include "console/found.h"

int FINDCASH(char* account) {
  char buf[CASHLEN + 1] = {};
  // Cleared first, so the caller holds an empty string when 1 comes back.
  account[0] = '\0';
  if (!LANDED(CFIND(&LEDFILE, LEDSET, "CASH", 0, buf, CASHLEN), "locating setting", "Key", "CASH")) {
    DSPFAIL("Cannot find common cash account.");
    ENTRET();
    CLRMSG();
    return 1;
  }
  std::snprintf(account, CASHLEN + 1, "%s", GETFIELD(buf, 1, LEDFILE.datalen));
  return 0;
}
