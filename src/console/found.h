// How every caller reads the engine's answer to a find or a walk step: it is
// found, not found, or an engine failure. A failure is a damaged or unusable
// file: carrying on would print a report with wrong figures that still ends
// in "END OF REPORT", so it is fatal (DSPCERR ends the program with
// "Error in <what>. <keyname> = <key>. Error = <rc>").
//
// A single lookup of one key (LOOKUP):
//   found      an entry of exactly the key (0, and 1: the key with another number)
//   not found  no such key (-1), only a greater key (2), or a file that is not
//              open (-3: a file that is missing is read as one without entries)
//   failure    anything else
// A step of a walk (LANDED: a find of the first entry, a next, or the find
// that puts a walk back on the entry it stood on):
//   on         an entry (0)
//   end        not found / end of the type (-1) and the near matches of a
//              find (1, 2: the entry the walk stood on is gone, or the walk
//              ran off its range)
//   failure    anything else, a file that is not open included
#pragma once

#include <cstring>

#include "engine/cfile.h"

inline bool LOOKHIT(int rc) { return rc == COK || rc == CNEARNUM; }
inline bool LOOKMISS(int rc) { return rc == CNEARKEY || rc == CNOTFOUND || rc == CNOTOPEN; }
inline bool LOOKFAIL(int rc) { return !LOOKHIT(rc) && !LOOKMISS(rc); }

// A single lookup: true when found, false when not found; fatal otherwise.
bool LOOKUP(int rc, const char* what, const char* keyname, const char* key);
// A walk step: true on an entry; false at the end of the walk; fatal otherwise.
bool LANDED(int rc, const char* what, const char* keyname, const char* key);
// Whether a walk step's result is the end of the walk (LANDED's false).
inline bool LANDEND(int rc) { return rc == CNOTFOUND || rc == CNEARKEY || rc == CNEARNUM; }

// Where a walk stands, to put it back there cheaply: the entry (key,
// number) its cursor of one record type stood on, and the write count of
// the block then. HERE takes them after a step; STILL tells whether the
// cursor of that type still stands on the entry and nothing was written
// through the block, so a find of the entry would change nothing and the
// walk may step on at once. Cursors are kept per record type: finds of
// other types, and finds of this entry, leave it in place.
struct WALKPOS {
  int type = 0;
  int32_t number = 0;
  uint32_t writes = 0;
  const char* key = nullptr;  // the caller's copy of the key, kept as long as the position
};
inline WALKPOS HERE(const CFILE* f, int type, const char* key) { return WALKPOS{type, f->number, f->writes, key}; }
inline bool STILL(const CFILE* f, const WALKPOS& p) {
  return p.key != nullptr && f->writes == p.writes && f->ctype[p.type] == p.type && f->deleted[p.type] == 0 &&
         f->cnum[p.type] == p.number && std::strcmp(f->ckey[p.type], p.key) == 0;
}
