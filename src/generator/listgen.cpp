/*
 * Runs a columnar list through the shared report loop. The two entry points fill a LIST, and
 * listrun hangs its methods on the frame as callbacks before REPRUN takes over. The options step
 * settles the entries, properties, policy and page threshold; headings, records and totals then
 * work from the same RFLDS and run.n, which keeps titles and values on the same columns.
 */
#include "generator/listgen.h"

#include <string>
#include <vector>

#include "console/entry.h"
#include "data/state.h"
#include "generator/catalog.h"
#include "generator/dialog.h"
#include "generator/layout.h"
#include "generator/runs.h"
#include "generator/select.h"
#include "generator/walk.h"
#include "report/headings.h"
#include "report/proplist.h"
#include "report/run.h"

namespace {

constexpr int LISTLINES = 60;  // a record starts a new page when it would end past this

struct LIST {
  REPFRAME frame;
  GENRUN run;
  const char* caption = "";
  const char* subtitle = "";
  int mode = 'A';
  bool preset = false;
  int batch = 'N';

  // The test is for not 1, so the -1 that stands for the whole property file also gives property
  // lines.
  bool propline() const { return PROPCOUN != 1 && batch == 'N'; }

  bool options() {
    if (!run.open()) return false;
    if (!preset) {
      XINITRS(run.n, mode);
      if (mode == 'A') {
        run.selection();
      } else {
        run.n = DSPRFLDS(RFLDS, run.n);
        GETFPRT(RFLDS, run.n);
      }
    }
    batch = 'N';
    if (run.properties(true)) {
      if (PROPCOUN != 1)
        batch = YESNO("Do you want to run the reports in a batch (Y/N)? ") == 'Y' ? 'Y' : 'N';
      run.unitorder();
    }
    // Must follow the property and batch answers; it also sets run.covered, which the first next()
    // passes to RWINIT.
    frame.policy = run.policy(batch == 'Y');
    // Every record prints the same number of lines.
    const int reclines = static_cast<int>(RLAYOUT(RFLDS, run.n).size()) + 1 + (propline() ? 1 : 0);
    // With three groups and the property line a record takes 3 + 1 + 1 = 5 lines, so the threshold
    // is 55.
    frame.threshold = LISTLINES - reclines;
    return true;
  }

  void heading(REPOUT& o) {
    if (propline())
      DOMHEADN(o, caption, subtitle, PROPLIST, PROPCOUN);
    else
      REPHEAD(o, caption, subtitle);
    for (const std::string& line : RTITLES(RFLDS, run.n)) o.print(line.c_str());
  }

  bool next(bool first) {
    if (first) INITRTOT(run.n);
    return run.next(first);
  }

  void block(REPOUT& o) {
    // A record that fails is left out before ADDRTOT too, so the totals match the printed lines.
    if (SELREC(RFLDS, run.n) == 0) return;
    for (RLINE& l : RRECLINES(RFLDS, run.n, propline(), run.walk.prop)) {
      if (l.fields.empty())
        o.print(l.tmpl.c_str());
      else
        o.line(l.tmpl.c_str(), l.fields.data(), static_cast<int>(l.fields.size()));
    }
    ADDRTOT(RFLDS, run.n);
  }

  void finish(REPOUT& o) {
    for (const std::string& line : RTOTALS(RFLDS, run.n)) o.print(line.c_str());
  }
};

void listrun(LIST& l) {
  // Only a starting value; options() sets it again once the answers are in.
  l.frame.policy = l.run.policy(false);
  l.frame.stopcheck = false;
  l.frame.stopwalk = false;
  // The callbacks hold l by reference, so the LIST must stay in place until REPRUN returns.
  l.frame.options = [&l] { return l.options(); };
  l.frame.heading = [&l](REPOUT& o) { l.heading(o); };
  l.frame.next = [&l](bool first) { return l.next(first); };
  l.frame.block = [&l](REPOUT& o) { l.block(o); };
  l.frame.finish = [&l](REPOUT& o) { l.finish(o); };
  l.frame.close = [&l] { l.run.close(); };
  REPRUN(l.frame);
}

}  // namespace

void REPGEN(CFILE* file, const char* base, int n, const char* screen, const char* caption,
            int mode) {
  LIST l;
  l.run = GENRUN(file, base, n, screen);
  l.caption = caption;
  l.mode = mode;
  listrun(l);
}

void LISTGEN(CFILE* file, const char* base, int n, const char* screen, const char* caption,
             const char* subtitle) {
  LIST l;
  l.run = GENRUN(file, base, n, screen);
  l.caption = caption;
  l.subtitle = subtitle != nullptr ? subtitle : "";
  l.preset = true;
  listrun(l);
}
