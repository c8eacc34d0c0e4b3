// The walk over the tenants (members) of the current property between two
// range answers, in name order or in unit order.
//
// Name order walks record type 1 of the tenant file (key: property key +
// tenant key of the name); unit order walks type 2 (key: property key +
// tenant key of the unit number), whose data is the tenant's type-1 key and
// whose entry number is the type-1 entry's, and reads each tenant record
// from type 1 with them. The walk starts at the first key not below
// property key + MAKTENKE(begin) and ends after the last key not above
// property key + MAKTENKE(end). Each tenant's record is unpacked into FLD
// (57 fields; fields not stored come out empty).
#pragma once

#include "data/keys.h"

constexpr int TWKEYLEN = PRPKLEN + TENKLEN;  // a tenant key: property + name/unit key

struct TENWALK {
  int type = 1;                   // 1 name order, 2 unit order
  char start[TWKEYLEN + 1] = "";  // first key of the range
  char end[TWKEYLEN + 1] = "";    // last key of the range
};

// Sets up a walk of the tenants of PROPERTY: unit order or name order,
// between begin (empty: the first) and end.
void TWINIT(TENWALK* w, bool unitorder, const char* begin, const char* end);

// Moves to the first tenant of the range (first true) or the next one, reads
// its record into FLD and answers true; false when the range is done. A type-2
// entry whose tenant record is gone is skipped. Engine failures go to DSPCERR.
bool TWNEXT(TENWALK* w, bool first);

// The packed record of the tenant the walk stands on and its length, for a
// report that rewrites it (the type-1 cursor of TENFILE stands on it).
const char* TWREC();
int TWRECLEN();
