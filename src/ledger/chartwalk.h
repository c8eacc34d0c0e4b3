// A walk over the chart of accounts (account records, record type 1) in key
// order. The walk remembers the key it stands on and finds its place again
// before each step where the cursor was moved, so the amount routines may
// use the ledger file's cursor between steps.
//
// A chart walked again from the same open, unchanged file (a report per
// property, a class total per property) is held: its numbers and names are
// read once, on the second walk, and the walks after it step through them
// while the file is unchanged and its lock held (ledger/kept.h), without
// moving the file's cursor. A walk on a held chart that finds the file
// changed goes on through the file from the entry it stands on, as after a
// moved cursor. Charts of more than CHARTKEEP entries, or with an entry
// numbered other than 0, are not held.
#pragma once

#include "console/found.h"
#include "data/fields.h"

struct CFILE;

struct CHARTWALK {
  CFILE* ledger = nullptr;
  char number[100] = {};    // the account number (the key)
  char name[FLDLEN] = {};   // field 2 of the account record

  // To the first account not below start; false when there is none. An
  // engine failure is fatal (LANDED).
  bool first(CFILE* f, const char* start);
  // To the following account; false at the end of the chart.
  bool next();

 private:
  bool take(int rc, const char* key, char* buf, bool read);
  void take_held(int i);
  WALKPOS at;     // where the last step left the cursor
  int held = -1;  // the entry of the held chart the walk stands on, -1 none
};

constexpr int CHARTKEEP = 4096;  // entries of a chart held at most

// Drops the held chart (LEDRESET).
void CHARTFORGET();
// Charts read to be held since the last CHARTFORGET (tests).
long CHARTREADS();
