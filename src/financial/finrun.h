// What every financial report shares on top of the one report run
// (report/run.h):
//
//   FINRUN(frame, screentitle, trans) runs the frame with its open() set to:
//   the current group's ledger file (and its transaction file with trans)
//   opened, ">> Ledger file not found. Cannot continue!" (or the transaction
//   file's message) and a key press when one is missing; then the title on
//   the screen and a clear work area. Leaving the report closes both files,
//   sets LASTYEAR back to 0 and then calls the frame's own close().
//
// The questions a financial report asks set PROPLIST/PROPCOUN with GETPROPL
// and choose the policy from the batch answer: batch 'Y' one report per
// property (PROPPOL::EACH), else one consolidated report (PROPPOL::SUMMED)
// whose amounts are COVERED.
#pragma once

#include "report/run.h"

void FINRUN(REPFRAME& frame, const char* screentitle, bool trans = false);

// "Do you want to run the reports in a batch (Y/N)? " when PROPCOUN is not
// 1; 'N' without asking for one property.
int ASKBATCH();
// "Report for last year (Y/N)? ": sets LASTYEAR to 'Y' or 0; the answer.
int ASKLAST();
// "Do you want only accounts with dollar values (Y/N)? ": the answer.
int ASKDOLLR();

// The policy of a batch answer: 'Y' PROPPOL::EACH, else PROPPOL::SUMMED.
inline PROPPOL BATCHPOL(int batch) { return batch == 'Y' ? PROPPOL::EACH : PROPPOL::SUMMED; }

// Text of an amount with 2 decimals (FTOASIZE bytes).
void MONEY(double amount, char* text);
