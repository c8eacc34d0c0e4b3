/*
 * Turns engine result codes into a bool or a fatal exit.
 */
#include "console/found.h"

#include "console/fatal.h"

bool LOOKUP(int rc, const char* what, const char* keyname, const char* key) {
  if (LOOKFAIL(rc)) DSPCERR(what, keyname, key, rc);
  return LOOKHIT(rc);
}

bool LANDED(int rc, const char* what, const char* keyname, const char* key) {
  if (rc == COK) return true;
  if (LANDEND(rc)) return false;
  // CNOTOPEN ends here too, though LOOKUP counts it a miss; DSPCERR never returns.
  DSPCERR(what, keyname, key, rc);
}
