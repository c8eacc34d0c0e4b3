/*
 * Steps through the account records in key order: first and next move the cursor, then take reads
 * the record and keeps its key, cursor position and name for the following step.
 */
#include "ledger/chartwalk.h"

#include <cstdio>

#include "data/files.h"
#include "data/records.h"
#include "engine/cfile.h"
#include "console/found.h"

namespace {
constexpr int WALKREADLEN = 128;
}

bool CHARTWALK::take(int rc, const char* key) {
  if (!LANDED(rc, "locating account", "Account", key)) return false;
  // The extra zero byte keeps the buffer terminated even when a record fills all 128 bytes.
  char buf[WALKREADLEN + 1] = {};
  if (!LANDED(CGETCUR(ledger, LEDACCT, buf, WALKREADLEN), "locating account", "Account", key))
    return false;
  std::snprintf(number, sizeof number, "%s", ledger->keyp);
  at = HERE(ledger, LEDACCT, number);
  std::snprintf(name, sizeof name, "%s", GETFIELD(buf, ACC_NAME, ledger->datalen));
  return true;
}

bool CHARTWALK::first(CFILE* f, const char* start) {
  ledger = f;
  return take(CFOUND(f, LEDACCT, start, 0, nullptr, 0), start);
}

bool CHARTWALK::next() {
  // If this account has been deleted, the find gives at best a near match, which LANDED reports as
  // false, so the walk ends here.
  if (!STILL(ledger, at) &&
      !LANDED(CFIND(ledger, LEDACCT, number, 0, nullptr, 0), "locating account", "Account", number))
    return false;
  return take(CNEXT(ledger, LEDACCT, nullptr, 0), number);
}
