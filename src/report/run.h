// The one report run. A report fills a REPFRAME with its own pieces (its
// questions, its heading, the walk over its records and the printing of one
// record) and calls REPRUN; the run does the rest. Reports print through the
// REPOUT they are handed (report/output.h), which counts lines and pages.
//
// REPRUN(frame):
//   1. a report that covers properties (policy not FILEPASS) needs a current
//      property: without one, "Must have current property to continue." and
//      "Enter property to be current or <Return> to end: " until a property
//      of the group is given (it becomes current) or Return (back to the
//      menu, nothing else done)
//   2. open()                   the report's files and title; false: close(),
//                               back to the menu
//   3. options()                the report's questions; false: close(), back
//                               (no redraw). askprops: then GETPROPL into
//                               PROPLIST/PROPCOUN
//   4. CONPRT (or destq)        Return: clear the screen, DSPHEAD(SYSDATE, ""),
//                               the status line's property, close(), back
//   5. REPCLEAR(dest)           'S' clear the screen; 'P'/'C' "Please wait..."
//                               and PRNOPEN (if the printer cannot be opened
//                               the message stays and nothing is printed:
//                               back to 4)
//   6. by policy:
//        FILEPASS, SUMMED       one report (REPBODY); SUMMED reports sum their
//                               amounts over the covered properties (COVERED)
//        EACH                   one report per covered property (PROPWALK):
//                               PROPERTY set to it and put back afterwards,
//                               property(), the report; with clear, the screen
//                               cleared (or "Please wait...") before every
//                               property after the first; with stopcheck,
//                               REPSTOP after each property when several are
//                               covered (a key ends the walk). A stop inside
//                               one property's report ends the walk too with
//                               stopwalk, else only that property's report
//   7. 'P'/'C': PRNCLOSE; back to 4 (the same report to another destination)
//
// REPBODY(frame, dest), one complete report to dest:
//   REPOUT o(dest, wide, contheads), heading set; o.start() prints page 1's
//   for each record (next(true), then next(false) until it answers false):
//     REPSTOP: a stop ends the report at once, without footing ('P'/'C':
//              the message line cleared); the stop code is returned
//     page check: o.lines() > threshold where the output breaks pages
//              ('P', or 'C' with contheads): footing, next page, heading
//     block(o)  the check is made once per block, so a block is never split
//              and may run past the threshold; a block may call o.need(n)
//              itself before a part of n lines
//   at the end: o.lines() > endthreshold (default: threshold) on 'P' →
//     a new page; finish(o); the end footing (none when endfooting is
//     false); 'P'/'C': FF and the message line cleared; 'S': four empty
//     lines (neither without endfeed). Returns 0.
//
// A report whose rule is "count + n exceeds m" sets threshold m - n. A
// closing total that must see the page check is simply the walk's last block;
// one that is not counted for paging goes in finish.
#pragma once

#include <climits>
#include <functional>
#include <optional>

#include "report/output.h"

struct CFILE;

// Which properties one run covers, and how.
enum class PROPPOL {
  EACH,      // one report per covered property
  SUMMED,    // one report whose amounts are summed over the covered properties
  FILEPASS,  // one pass over a whole file, not by property (no current property needed)
};

struct REPFRAME {
  // One report.
  bool wide = false;          // 132 columns: REPLHEAD, DOLBOTTO, DOLEND
  const char* title = "";     // the default heading's title ...
  const char* subtitle = "";  // ... and subtitle ("" for none)
  int threshold = PAGELINES;  // lines on a page before it is broken
  // The same check once more before the end block; unset it is threshold.
  // NOENDBREAK: the end block follows the last record on its page.
  std::optional<int> endthreshold;
  bool contheads = false;     // also repeat the heading on continuous paper
  // END OF REPORT at the end; without it the report still ends with the form
  // feed (printer) or the four empty lines (screen).
  bool endfooting = true;
  // The form feed (printer) or the four empty lines (screen) at the end;
  // labels and form letters go without them.
  bool endfeed = true;

  std::function<void(REPOUT& o)> heading;  // optional; default REPHEAD / REPLHEAD(title, subtitle)
  std::function<bool(bool first)> next;    // to the first / next record; false at the end
  std::function<void(REPOUT& o)> block;    // prints the current record
  std::function<void(REPOUT& o)> finish;   // optional; after the last page check

  // The run. options() may still set policy and stopcheck.
  std::function<bool()> open;      // optional; files and title; false leaves the report
  std::function<bool()> options;   // optional; the questions; false leaves the report
  bool askprops = false;           // GETPROPL after options()
  PROPPOL policy = PROPPOL::EACH;
  bool clear = false;              // clear between properties (EACH)
  bool stopcheck = true;           // REPSTOP between properties (EACH)
  bool stopwalk = true;            // a stop inside a property's report ends the walk (EACH)
  std::function<void()> property;  // optional; at the start of each property's report (EACH)
  std::function<void()> close;     // optional; closes the report's files
  // optional; the destination question instead of CONPRT: a destination
  // letter or 13 (Return) to end. A letter other than S, P and C is a
  // destination of the report's own: the run opens no printer for it.
  std::function<int()> destq;
};

constexpr int NOENDBREAK = INT_MAX;  // an endthreshold no page exceeds

// The preset of a report printed once for each covered property: the
// property list asked after options() (askprops), one report per property
// (PROPPOL::EACH), the screen cleared or "Please wait..." again before every
// property after the first (clear), a key after a property ends the walk
// (stopcheck), and a stop inside one property's report ends only that
// report (stopwalk false).
void REPEACH(REPFRAME& frame);

// A report's screen title on the header with the rows below it cleared
// (DSPTITLE, CLRZULSC).
void REPTITLE(const char* title);
// For open(): opens the current group's file of this base name into f (a
// file that cannot be opened stays closed, so the report finds nothing in
// it), then REPTITLE(title). True.
bool REPGOPEN(CFILE* f, const char* base, const char* title);

void REPRUN(const REPFRAME& frame);              // the whole run, steps 1-7 above
int REPBODY(const REPFRAME& frame, char dest);   // one report; 0 done, else the stop code
// One run to dest by the frame's policy (step 6 above): the reports of the
// covered properties, or the one report. The stop code that ended a walk, or 0.
int REPDEST(const REPFRAME& frame, char dest);
void REPCLEAR(char dest);                        // 'S' clear the screen, cursor home; else DSPPLWT

// The amount for the report being printed: amount(PROPERTY) unless the
// frame's policy is SUMMED, then the sum over the covered properties.
double COVERED(const REPFRAME& frame, const std::function<double(const char* code)>& amount);
