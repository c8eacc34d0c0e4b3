// The data files: their names, the run-wide control blocks and opening.
//
// Business files belong to a group: base name + group letter + ".fle"
// ("tenantA.fle"), found in the data directory DRIVE. "system.fle" and
// "chain.fle" always live in the current directory.
#pragma once

#include "engine/cfile.h"

constexpr int DRIVELEN = 20;  // DRIVE, terminator included
constexpr int NAMELEN = 50;   // a built file name, terminator included

// Data directory as a host directory path; empty means the current one.
extern char DRIVE[DRIVELEN];

// One control block per file role, shared by the whole run.
extern CFILE SYSTEM;    // "system.fle"
extern CFILE PROP;      // properties of the current group
extern CFILE LEDFILE;   // ledger
extern CFILE TRANS;     // ledger transactions
extern CFILE TENFILE;   // tenants (owners in the owner profit report)
extern CFILE UNITFILE;  // units
extern CFILE OWNFILE;   // "chain.fle" at start-up and shut-down, else owners
extern CFILE VENFILE;   // vendors
extern CFILE ACHECKS;   // tenant or vendor checks
extern CFILE CHECKS;
extern CFILE JOURFILE;

// Builds into dest (NAMELEN bytes) the name of the file with this base name
// for the group: DRIVE joined with '/' unless DRIVE is empty, then the base,
// then ".fle" for base "system", else the group letter and ".fle". A name
// that would not fit is cut at NAMELEN - 1 characters.
void MAKENAME(char* dest, const char* base, char group);

// COPEN, then CSETFILE(block, mode) when the open succeeded; the first
// failing result is returned unchanged, and the file is then not open.
int COPENSET(CFILE* f, const char* name, int mode);

// CFIND, with its results 0, 1 and 2 all reported as 0 (the cursor stands
// on the first record not below the key); other results pass unchanged.
int CFOUND(CFILE* f, int type, const char* key, int32_t number, void* data, int len);

// CFIND of type 1, that key, no data: 0 exactly when the property exists.
int CHKPROP(CFILE* f, const char* id);

// Empties DRIVE, clears every control block and resets the field buffers;
// for tests.
void DATARESET();
