// Where report lines go, and the keys that steer a report run.
//
// A destination is one character: 'S' the screen, 'P' the printer (pages
// with headings and footings), 'C' continuous paper (the printer sink, one
// heading, no page breaks). Lines are written whole; the templates that
// build them are in templates.h.
#pragma once

#include "output/templates.h"

constexpr const char* CONPRTQ = "Enter <S>creen, <P>rinter, <C>ontinuous, or <Return> to end: ";
constexpr const char* PAUSEQ = "Press <Space Bar> to continue or <Return> to end: ";

constexpr const char* CONPRTFQ =
    "Enter <S>creen, <P>rinter, <C>ontinuous, <F>ile, or <Return> to end: ";

// Asks question on the question line and reads keys, upper-cased, until one
// of letters or Return; echoes the letter. Returns the letter or 13. The
// defaults are the report destinations S, P and C; the generator's reports
// add F (CONPRTFQ, "SPCF").
int CONPRT(const char* question = CONPRTQ, const char* letters = "SPC");

void PRINT(const char* line);               // console: the line, then CR LF
void REPPRT(const char* line, char dest);   // 'S' PRINT, 'P'/'C' LPRINT, else nothing
// Every REPPRT call adds one, whatever the destination: the report output
// object counts a page's lines from it, so no routine that prints a heading
// or a block needs to count its own lines.
extern long REPLINES;
// An 80-column template filled from count descriptors (MAKELINE), then
// REPPRT. MAKEPRIN is the same routine under its other name.
void PRTLINE(const char* tmpl, FLDDESC* fields, int count, char dest);
void MAKEPRIN(const char* tmpl, FLDDESC* fields, int count, char dest);
template <std::size_t N>
void PRTLINE(const char* tmpl, FLDDESC (&fields)[N], char dest) {
  PRTLINE(tmpl, fields, static_cast<int>(N), dest);
}
template <std::size_t N>
void MAKEPRIN(const char* tmpl, FLDDESC (&fields)[N], char dest) {
  MAKEPRIN(tmpl, fields, static_cast<int>(N), dest);
}

// Between records: 0 when no key is waiting. The keyboard is looked at
// about once every REPPOLL ms, a clock tick (a few ms) more or less (a
// check in between answers 0 and leaves a key waiting for the next look),
// at once after REPLOOK and after a check that found a key. A waiting S
// pauses with PAUSEQ on a new console line until space (a line end, then
// 0: go on) or Return (1: stop); other keys are ignored there. Any other
// waiting key stops the report: its code is returned (1 for a special
// key, whose second code is dropped).
int REPSTOP();
extern int REPPOLL;  // ms between two looks at the keyboard, 20
void REPLOOK();      // the next REPSTOP looks at the keyboard (each report's first does)
