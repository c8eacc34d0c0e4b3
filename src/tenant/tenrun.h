// What every tenant (member) report shares on top of the one report run
// (report/run.h).
//
// TENRUN(frame, scope) runs the frame as a tenant report: one report per
// covered property (REPEACH: the property list asked after the report's own
// options(), the screen cleared between properties, a key after a property
// stops the walk, a stop inside one property's report ends only that
// report). At the start of each property (PROPERTY set to it) the run reads
// the property record (PRPLOAD) and sets up the scope's tenant walk, then
// calls frame.property(); the walk then gives the frame's records.
#pragma once

#include "data/state.h"
#include "generator/catalog.h"
#include "report/run.h"
#include "tenant/tenwalk.h"

// The tenants each property's report walks, and what the run sets up for it.
struct TENSCOPE {
  // The walk the run sets up and steps (frame.next); null: the frame's own
  // next() (a report that walks other records).
  TENWALK* walk = nullptr;
  // The range answers, read at each property (TWINIT); null: every tenant
  // of the property (TWWHOLE).
  const char* begin = nullptr;
  const char* end = nullptr;
  bool unitorder = false;              // unit order instead of name order ...
  const bool* askedorder = nullptr;    // ... or as the report's own question answered
  bool prpload = true;                 // read the property record first
  bool askprops = true;                // false: options() asks the property list itself
};

void TENRUN(REPFRAME& frame, const TENSCOPE& scope);

// Clears the work area and shows the title: member when the current group is
// a condominium group (PROPTYPE 1), else tenant.
void TENTITLE(const char* tenant, const char* member);

// Opens the current group's tenant file into TENFILE: 0; when it cannot be
// opened, the files-missing message and a key press, and -1.
int TENOPEN();
// Closes TENFILE (nothing when it is not open).
void TENCLOSE();

// The multiple items' captions from the current group's ledger file
// (READMLAB) into caps: true; when they cannot be read, "Error in opening
// ledger file. Can't continue." and a key press, and false.
bool TENCAPS(char caps[MLABCNT][MLABLEN]);

// The word of the current group: member when PROPTYPE is 1, else tenant.
inline const char* TENWORD(const char* tenant, const char* member) {
  return PROPTYPE == 1 ? member : tenant;
}
