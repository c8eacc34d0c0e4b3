// How the shell reads the engine's answer to a lookup: a hit is an entry of
// exactly the key (results 0 and 1); "not found", a near key and a file that
// is not open (a missing file) are ordinary misses; anything else is an
// engine failure, which goes to DSPCERR.
#pragma once

#include "engine/cfile.h"

inline bool LOOKHIT(int rc) { return rc == COK || rc == CNEARNUM; }
inline bool LOOKFAIL(int rc) {
  return !(LOOKHIT(rc) || rc == CNEARKEY || rc == CNOTFOUND || rc == CNOTOPEN);
}
