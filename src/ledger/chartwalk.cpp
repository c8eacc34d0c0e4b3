#include "ledger/chartwalk.h"

#include <cstdio>

#include "data/convert.h"

#include "data/files.h"
#include "data/records.h"
#include "engine/cfile.h"
#include "console/found.h"

namespace {
constexpr int WALKREADLEN = 128;
}

// The entry the step landed on; buf holds its record when read is true,
// else it is read here.
bool CHARTWALK::take(int rc, const char* key, char* buf, bool read) {
  if (!LANDED(rc, "locating account", "Account", key)) return false;
  if (!read && !LANDED(CGETCUR(ledger, LEDACCT, buf, WALKREADLEN), "locating account", "Account", key))
    return false;
  STRZCPY(number, ledger->keyp, sizeof number);
  at = HERE(ledger, LEDACCT, number);
  STRZCPY(name, GETFIELD(buf, ACC_NAME, ledger->datalen), sizeof name);
  return true;
}

bool CHARTWALK::first(CFILE* f, const char* start) {
  ledger = f;
  char buf[WALKREADLEN + 1] = {};
  return take(CFOUND(f, LEDACCT, start, 0, nullptr, 0), start, buf, false);
}

bool CHARTWALK::next() {
  if (!STILL(ledger, at) &&
      !LANDED(CFIND(ledger, LEDACCT, number, 0, nullptr, 0), "locating account", "Account", number))
    return false;
  // A step reads the record it lands on.
  char buf[WALKREADLEN + 1] = {};
  return take(CNEXT(ledger, LEDACCT, buf, WALKREADLEN), number, buf, true);
}
