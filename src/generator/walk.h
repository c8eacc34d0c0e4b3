// The record walk of the generator's lists, labels and forms, and of the
// reports that walk one property's units, owners or tenants.
//
// The file is opened by its base name; its record field count follows from
// it: "tenant" 57, "vendor" and "unit" 10, "owner" 9, "proprty" 37 (the
// property file, kept open by the program, is never opened or closed here).
//
// The walk: record type 2 in unit order (tenants by unit), else 1. With the
// property flag the walk starts at the first key not below PROPERTY padded
// with blanks to 10 and ends at the first key whose first 10 characters are
// not that padded key, so the records of property "10", of "100" and of
// "10 X" never mix; without it the walk runs over the whole file from its
// first key. In unit order the type-2 entry's data is the tenant's type-1
// key: the tenant record is read from type 1 with that key and the entry's
// number (an entry whose tenant is gone is skipped). Each record is read
// into a buffer cleared first (512 bytes in the generator's runs; a longer
// record is read up to the buffer, never past it) and unpacked into FLD with
// the record field count: fields missing from a short record come out
// empty. Engine failures other than "not found" are fatal (DSPCERR).
#pragma once

#include "data/state.h"

struct CFILE;

constexpr int RRECSIZE = 512;  // the read buffer

// Unit order for the next walks ('Y' / 'N'); every run sets it to 'N' first.
extern int RUNITORD;

// Opens the group's file of that name into f (not "proprty") and sets the
// record field count. 0, or -1 when it cannot be opened: then the
// files-missing message and a key press.
int ROPENFIL(CFILE* f, const char* base);
void RCLOSEFI(CFILE* f, const char* base);  // closes it again (not "proprty")

// The property flag of a file: false for "proprty" and "vendor" (one pass
// over the whole file), true for the others (one pass per property).
bool RPROPFLG(const char* base);

// A walk over the records of one run, or over the records of one type of
// PROPERTY (RWPROP: the unit, owner and tenant records a report walks).
struct RWALK {
  CFILE* file = nullptr;
  bool propflag = true;   // by property (RPROPFLG), else the whole file once
  bool covered = false;   // every covered property in turn (PROPLIST/PROPCOUN;
                          // -1: the group's property file in key order), else PROPERTY
  int type = 1;           // the record type walked; 2: unit order, whose
                          // entries name the tenant records of type 1
  int fields = 0;         // fields unpacked into FLD
  int size = RRECSIZE;    // bytes of a record read at most
  const char* what = "reading file";  // the step named by a fatal engine error
  bool padshown = false;  // the error names the padded key, else the property
  char prop[PROPIDMAX + 2] = "";  // the property whose records are being walked
  int index = 0;          // next list entry
  bool inprop = false;    // standing inside prop's records
};

// The run's walk: record type 2 when RUNITORD is 'Y', else 1; the field
// count of the file ROPENFIL opened last; 512-byte reads; errors name
// "reading file" and the property.
void RWINIT(RWALK* w, CFILE* file, bool propflag, bool covered);
// A walk of PROPERTY's records of type 1 in file, fields of them unpacked,
// read whole (up to CMAXDATA); errors name what and PROPERTY, padded to 10
// when padshown.
void RWPROP(RWALK* w, CFILE* file, int fields, const char* what, bool padshown);
// To the first record (first true) or the next one: true with the record in
// FLD (and w->prop its property), false at the end. A file that is not open
// has no records.
bool RWNEXT(RWALK* w, bool first);

// True when key belongs to the property whose key (its code padded to 10,
// MAKPRPKE) is pkey: the key's first 10 characters are pkey. The one rule of
// every walk over a property's records.
bool RWOWNS(const char* key, const char* pkey);

// Unit order: f stands on a type-2 entry whose data, read into ref (size
// bytes), is its tenant's type-1 key and whose number is that entry's. Ends
// ref after the bytes delivered and reads the tenant's record into rec (at
// most recsize bytes); *number is its entry number. The engine's answer.
int RUNITREC(CFILE* f, char* ref, int size, char* rec, int recsize, int32_t* number);
