// The records of the current property in a file whose type-1 keys begin
// with the property code padded with blanks to 10 characters (the unit and
// the owner files), in key order.
//
// A record belongs to PROPERTY when the first 10 characters of its key are
// PROPERTY padded to 10: the units of property "100" are never taken for
// those of property "10", although their keys begin with "10" too.
#pragma once

#include "data/keys.h"

struct CFILE;

struct PRPWALK {
  CFILE* file = nullptr;
  int fields = 0;                 // fields unpacked into FLD
  const char* what = "";          // the step named by a fatal engine error
  char key[PRPKLEN + 1] = "";     // PROPERTY padded to 10
};

// Sets up a walk of PROPERTY's records in file; each record is unpacked
// into FLD[1 .. fields] (fields not stored come out empty).
void PWINIT(PRPWALK* w, CFILE* file, int fields, const char* what);

// To the first record (first true) or the next one: true with the record in
// FLD; false when the property's records are done or the file is not open.
// Engine failures go to DSPCERR with what.
bool PWNEXT(PRPWALK* w, bool first);
