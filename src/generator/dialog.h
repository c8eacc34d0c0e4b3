// The generator's questions: the field list on the screen, the print and
// selection choices and the range of a field.
//
// Field list: entry k shows as its number (a one-digit number followed by a
// blank), " - " and its caption, at column 0 of row k - 1 for k <= 20 and at
// column 40 of row k - 21 above; each slot is cleared with 39 blanks first.
// Entries without a caption are not shown and cannot be chosen. Style 'S'
// (print choices) shows a field chosen for printing in reverse video, style
// 'A' (selection choices) a field selected on.
#pragma once

#include "generator/catalog.h"

constexpr const char* BADFIELD = "Invaid field number.";
constexpr const char* NOFIELD = "Must select at least one field";

// DSPTITLE(title), then the work area cleared.
void RDSPLIST(const char* title);
// One line of the field list.
void DSPRFLD(RFLD* cat, int k, int style);
// The screen cleared and every entry 1 ... n with a caption shown; returns
// the highest entry shown (0 for none), the n of the rest of the run.
int DSPRFLDS(RFLD* cat, int n);  // style 'S'
int DSPRAFLD(RFLD* cat, int n);  // style 'A'

// The print-choice dialogue: "Enter Field number to print or <Return> if
// done: " (5 characters) until an empty answer after at least one number
// (before any, NOFIELD is shown). A number k chooses entry k for printing,
// then asks whether to select on it (its range, GETRBGEN) and, for numbers
// and money, whether to total it; minus k removes entry k again (print,
// select and total 'N'). A number outside 1 ... n or of an entry without a
// caption shows BADFIELD.
void GETFPRT(RFLD* cat, int n);
// The selection-choice dialogue: "Enter Field number to select on or
// <Return> if done: " until an empty answer; k selects on entry k and asks
// its range, minus k drops the selection.
void GETFSEL(RFLD* cat, int n);

// The range of entry k by its type: text, date, number or money; a phone
// asks nothing. An empty beginning means from the start; an empty ending is
// the beginning again after a beginning, else the last value (RANGELAST,
// DATELAST, NUMLAST).
void GETRBGEN(RFLD* cat, int k);
// Numbers and money: total := YESNO("Do you want to total this field? (Y/N): ").
void GETRTOT(RFLD* cat, int k);
