// The run that every financial report follows, written once:
//
//   1. open the ledger file (and the transaction file when the report sums
//      transactions), the report's title on the screen, a clear work area
//   2. the report's questions (they set PROPLIST/PROPCOUN with GETPROPL and
//      the batch answer with ASKBATCH)
//   3. the destination loop of the report frame; per destination either one
//      report for every covered property (PROPERTY set to each in turn,
//      REPSTOP between properties) or one report whose amounts are summed
//      over them (COVERED)
//   4. leaving: the screen redrawn, the files closed, LASTYEAR back to 0
//
// A report supplies its pieces in the FINREP: questions, heading, the walk
// over its blocks and the printing of a block (see report/run.h).
#pragma once

#include <functional>

#include "report/run.h"

struct FINREP {
  const char* screentitle = "";
  bool trans = false;           // the report reads the transaction file too
  REPFRAME frame;               // heading, next, block, finish of one report
  std::function<bool()> questions;  // false leaves the report (files closed)
  // One report per property (batch 'Y', or a report that is never
  // consolidated and covers several properties); else one summed report.
  bool perproperty = false;
  bool stopcheck = true;        // REPSTOP between properties of a per-property run
};

// Runs the report: steps 1-4 above.
void FINRUN(FINREP& rep);

// "Do you want to run the reports in a batch (Y/N)? " when PROPCOUN is not
// 1; 'N' without asking for one property.
int ASKBATCH();
// "Report for last year (Y/N)? ": sets LASTYEAR to 'Y' or 0; the answer.
int ASKLAST();
// "Do you want only accounts with dollar values (Y/N)? ": the answer.
int ASKDOLLR();

// The amount for the report being printed: of PROPERTY in a per-property
// run, else summed over the covered properties.
double COVERED(const FINREP& rep, const std::function<double(const char* code)>& amount);

// Text of an amount with 2 decimals (FTOASIZE bytes).
void MONEY(double amount, char* text);
