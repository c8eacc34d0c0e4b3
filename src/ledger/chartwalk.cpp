#include "ledger/chartwalk.h"

#include <cstdio>

#include "data/files.h"
#include "data/records.h"
#include "engine/cfile.h"

namespace {
constexpr int WALKREADLEN = 128;
}

bool CHARTWALK::take(int rc) {
  if (rc != COK) return false;
  char buf[WALKREADLEN + 1] = {};
  if (CGETCUR(ledger, LEDACCT, buf, WALKREADLEN) != COK) return false;
  std::snprintf(number, sizeof number, "%s", ledger->keyp);
  std::snprintf(name, sizeof name, "%s", GETFIELD(buf, ACC_NAME, ledger->datalen));
  return true;
}

bool CHARTWALK::first(CFILE* f, const char* start) {
  ledger = f;
  return take(CFOUND(f, LEDACCT, start, 0, nullptr, 0));
}

bool CHARTWALK::next() {
  if (CFIND(ledger, LEDACCT, number, 0, nullptr, 0) != COK) return false;
  return take(CNEXT(ledger, LEDACCT, nullptr, 0));
}
