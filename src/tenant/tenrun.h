// What every tenant (member) report shares on top of the one report run
// (report/run.h).
//
// TENRUN(frame) runs the frame as a tenant report: after the report's own
// options() (TENTITLE, TENOPEN, ranges, dates, flags) the property list is
// asked (GETPROPL); one report per covered property (PROPPOL::EACH), the
// screen cleared or "Please wait..." again before every property after the
// first, a key after a property stops the walk, and a stop inside one
// property's report ends only that report. frame.property() runs at the
// start of each property (PROPERTY is set to it).
#pragma once

#include "data/state.h"
#include "generator/catalog.h"
#include "report/run.h"

void TENRUN(REPFRAME& frame);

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
