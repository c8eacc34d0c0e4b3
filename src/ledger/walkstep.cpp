/*
 * Sorts an engine return code into three outcomes: entry reached, walk ended, or fatal error.
 */
#include "ledger/walkstep.h"

#include "console/fatal.h"
#include "engine/cfile.h"

bool LANDED(int rc, const char* what, const char* keyname, const char* key) {
  if (rc == COK) return true;
  if (rc == CNOTFOUND || rc == CNEARKEY || rc == CNEARNUM) return false;
  DSPCERR(what, keyname, key, rc);
}
