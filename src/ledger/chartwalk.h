// A walk over the chart of accounts (account records, record type 1) in key
// order. The walk remembers the key it stands on and finds its place again
// before each step where the cursor was moved, so the amount routines may
// use the ledger file's cursor between steps.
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
  WALKPOS at;  // where the last step left the cursor
};
