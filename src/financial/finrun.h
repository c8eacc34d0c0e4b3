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

// The questions a statement opens with, in this order: ASKLAST, ASKDOLLR,
// the property list (GETPROPL into PROPLIST/PROPCOUN) and ASKBATCH; the
// frame's policy is set from the batch answer, and subtitle (LINESIZE + 1
// bytes) becomes "Last Year Totals" centred for last year's figures.
struct FINASKED {
  int dollars = 'N';  // only accounts with dollar values
  int batch = 'N';    // one statement per property
};
FINASKED FINASK(REPFRAME& frame, char* subtitle);

// The heading of a statement: a statement of one property of a batch names
// it (REPHEAD); a consolidated one names the covered properties (DOMHEADN).
void FINHEAD(REPOUT& o, int batch, const char* title, const char* subtitle);

// The period of a transaction list: "Enter Beginning Date: " until a date
// is typed, then the ending date (GETENDDA, Return for today); begin and end
// hold DATESIZE bytes. subtitle (LINESIZE bytes) becomes the indented
// "Dates covered: <begin> to <end>".
void FINPERIOD(char* begin, char* end, char* subtitle);

// The heading of a transaction list, then its column line and an empty
// line: a list of one property names it (DOMHEADN); in a walk over several
// each property's list has the plain heading (REPHEAD).
void FINLHEAD(REPOUT& o, const char* title, const char* subtitle, const char* columns);

// The caption of an account line (ACCAPLEN bytes): with numbers 'Y' the
// number and name (MAKEANAM), else the name after LEDDIGIT + 1 blanks.
void ACCAPTN(const char* number, const char* name, int numbers, char* caption);
