// The report frame: the run that every report follows, written once. A
// report fills a REPFRAME with its own pieces and calls REPRUN; the frame
// does the rest.
//
// REPRUN(frame):
//   1. options()                 the report's questions; false abandons the
//                                report: close(), return (no redraw)
//   2. CONPRT                    Return: clear the screen, DSPHEAD(SYSDATE,
//                                ""), PROPSTAT(PROPERTY), close(), return
//   3. REPCLEAR(dest)            'S' clear the screen; 'P'/'C' "Please
//                                wait..." and PRNOPEN (if the printer cannot
//                                be opened the message stays on the message
//                                line and nothing is printed: back to 2)
//   4. run(dest)                 default REPBODY(frame, dest); a report over
//                                several properties walks them here and calls
//                                REPBODY once per property
//   5. 'P'/'C': PRNCLOSE; back to 2, so the same report can go to another
//      destination
//
// REPBODY(frame, dest), one complete report:
//   page = 1, lines = heading(page, dest)
//   for each record (next(true), then next(false) until it answers false):
//     REPSTOP: a stop ends the report at once, without footing; the stop
//              code is returned
//     page check: lines > threshold on 'P' (and on 'C' too with contheads):
//              DOBOTTOM, page + 1, lines = heading(page, dest)
//     lines += block(dest)   the check is made once per block, so a block
//                            is never split and may run past the threshold
//   at the end: lines > endthreshold (default: threshold) on 'P' →
//     DOBOTTOM and a new heading;
//     finish(dest); DOEND; 'P'/'C': FF and the message line cleared;
//     'S': four empty lines. Returns 0.
//
// A report whose rule is "count + n exceeds m" sets threshold m - n. A
// closing total that must see the page check is simply the walk's last block;
// one that is not counted for paging goes in finish.
#pragma once

#include <climits>
#include <functional>
#include <optional>

struct REPFRAME {
  bool wide = false;          // 132 columns: REPLHEAD, DOLBOTTO, DOLEND
  const char* title = "";     // the default heading's title ...
  const char* subtitle = "";  // ... and subtitle ("" for none)
  int threshold = 56;         // lines on a page before it is broken
  // The same check once more before the end block; unset it is threshold.
  // NOENDBREAK: the end block follows the last record on its page.
  std::optional<int> endthreshold;
  bool contheads = false;     // also repeat the heading on continuous paper

  std::function<bool()> options;                 // optional; false abandons the report
  std::function<int(int page, char dest)> heading;  // optional; lines written.
                                                 // Default REPHEAD / REPLHEAD(title, subtitle)
  std::function<bool(bool first)> next;          // to the first / next record; false at the end
  std::function<int(char dest)> block;           // prints the current record; lines written
  std::function<void(char dest)> finish;         // optional; after the last page check
  std::function<void(char dest)> run;            // optional; one run to dest (see above)
  std::function<void()> close;                   // optional; closes the report's files
};

constexpr int NOENDBREAK = INT_MAX;  // an endthreshold no page exceeds

// The status line's property display (the shell's DSPPROP), redrawn when a
// report is left. Set by the shell at start-up; while null nothing is drawn.
extern void (*PROPSTAT)(const char* id);

void REPRUN(const REPFRAME& frame);              // the whole run, steps 1-5 above
int REPBODY(const REPFRAME& frame, char dest);   // one report; 0 done, else the stop code
void REPCLEAR(char dest);                        // 'S' clear the screen, cursor home; else DSPPLWT
