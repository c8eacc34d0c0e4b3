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
#include "engine/cfile.h"

constexpr int TWKEYLEN = PRPKLEN + TENKLEN;  // a tenant key: property + name/unit key

struct TENWALK {
  int type = 1;                   // 1 name order, 2 unit order
  char start[TWKEYLEN + 1] = "";  // first key of the range
  char end[TWKEYLEN + 1] = "";    // last key of the range
  bool whole = false;             // the whole property (TWWHOLE)
  int32_t number = 0;             // the current tenant's entry number
};

// Sets up a walk of the tenants of PROPERTY: unit order or name order,
// between begin (empty: the first) and end.
void TWINIT(TENWALK* w, bool unitorder, const char* begin, const char* end);

// Sets up a walk of every tenant of PROPERTY, from its code padded to 10
// characters (MAKPRPKE) to the last key whose first 10 characters are that
// padded code (RWOWNS), so "10" takes neither the tenants of "100" nor those
// of "10 X": in unit order or name order. Here a type-2 entry whose tenant
// record cannot be read is fatal (DSPCERR "locating tenant record",
// "PROP + Tenant").
void TWWHOLE(TENWALK* w, bool unitorder);

// Moves to the first tenant of the range (first true) or the next one, reads
// its record into FLD and answers true; false when the range is done. A type-2
// entry whose tenant record is gone is skipped. Engine failures go to DSPCERR.
bool TWNEXT(TENWALK* w, bool first);

// The packed record of the tenant the walk stands on and its length, for a
// report that rewrites it (the type-1 cursor of TENFILE stands on it).
const char* TWREC();
int TWRECLEN();
// Reads the tenant the type-1 cursor of TENFILE stands on again into the
// walk's record and FLD (another user changed the file): false when it is
// gone. Engine failures go to DSPCERR.
bool TWAGAIN();

// ---- The checks received from one tenant ("tchecks", record type 1) ----
// Key: property key + tenant key of the name + MAKRECKE of the tenant's
// entry number + MAKDATKE of the check's date, so one tenant's checks sort
// by date and two tenants of one name key never share checks.

constexpr int TCWKEYLEN = PRPKLEN + TENKLEN + RECKLEN + DATKLEN;

struct TCHKWALK {
  char start[TCWKEYLEN + 1] = "";
  char end[TCWKEYLEN + 1] = "";
};

// Opens the current group's file of the base name ("tenant", "unit",
// "tchecks") into f for shared use: 0; when it cannot be opened, the
// files-missing message and a key press (DSPNOFIL), and -1.
int TGRPOPEN(CFILE* f, const char* base);

// Opens the current group's "tchecks" into ACHECKS (TGRPOPEN).
int TCHKOPEN();
void TCHKCLOSE();  // closes ACHECKS when it is open

// The checks of the tenant of PROPERTY with this name (as stored) and entry
// number, dated from ... to (MMDDYY, both included).
void TCWINIT(TCHKWALK* w, const char* name, int32_t number, const char* from, const char* to);
// The first (first true) or next check, unpacked into FLD 1 ... 6 (over the
// tenant's own fields); false at the end. Engine failures go to DSPCERR.
bool TCWNEXT(TCHKWALK* w, bool first);
