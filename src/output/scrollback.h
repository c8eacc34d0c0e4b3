// Reading a report back on the screen.
//
// The lines a report run prints on the screen (REPPRT to 'S': headings,
// blocks and footings alike) are kept as printed. At the destination
// question that follows the run, and while the run is paused, the cursor and
// paging keys show them again in rows 0-20, BACKCOLS columns at a time and
// without wrapping:
//
//   Up / Down        one line back / on
//   PgUp / PgDn      BACKROWS lines back / on
//   Home / End       the first / the last BACKROWS lines
//   Left / Right     BACKCOLS columns to the left / right, as far as the
//                    widest line goes (a 132-column report: 1-79, 53-131)
//
// The view starts where the run left the screen: at the last lines, column
// 1. The message line says where it is, "lines 120-140 of 860" and, where a
// line is wider than BACKCOLS, ", columns 1-79 of 131"; the question is
// written again on its row, the cursor after it, and rows 22 and 24 are
// cleared. A key that would move the view past an end draws nothing.
//
// At most BACKMAX lines are kept: of a longer run the last BACKMAX, still
// numbered as in the whole run. The destination question drops them when it
// is answered, so the keys only ever show the run just before the question.
#pragma once

constexpr long BACKMAX = 10000;  // lines kept
constexpr int BACKROWS = 21;     // rows of the view: 0-20
constexpr int BACKCOLS = 79;     // columns of the view

void BACKLINE(const char* line);  // a line printed on the screen
void BACKDROP();                  // the kept lines dropped, the view reset
long BACKCOUNT();                 // lines kept
const char* BACKAT(long i);       // kept line i (0: the first kept), "" past the end
// A special key's second code at question (on row 21): true when it is a
// key of the view and lines are kept (the view moved and was drawn, or it
// stood at its end already), false otherwise, nothing done.
bool BACKKEY(int code, const char* question);
// The view has been drawn since the lines were dropped or BACKSEEN(false).
bool BACKSEEN();
void BACKSEEN(bool seen);
