#include "report/run.h"

#include "console/messages.h"
#include "console/screen.h"
#include "data/state.h"
#include "output/dates.h"
#include "output/destination.h"
#include "output/heading.h"
#include "output/printer.h"

void (*PROPSTAT)(const char* id) = nullptr;

namespace {

int heading(const REPFRAME& r, int page, char dest) {
  if (r.heading) return r.heading(page, dest);
  return r.wide ? REPLHEAD(r.title, r.subtitle, page, dest)
                : REPHEAD(r.title, r.subtitle, page, dest);
}

bool printer(char dest) { return dest == 'P' || dest == 'C'; }

}  // namespace

void REPCLEAR(char dest) {
  if (dest == 'S') {
    // A screen report starts at the top: not every terminal homes the
    // cursor when it clears the screen.
    EN_HCR();
    EN_PSCR(0, 0);
  } else {
    DSPPLWT();
  }
}

int REPBODY(const REPFRAME& r, char dest) {
  int page = 1;
  int lines = heading(r, page, dest);
  bool breaks = dest == 'P' || (r.contheads && dest == 'C');
  if (r.next) {
    for (bool first = true; r.next(first); first = false) {
      int stop = REPSTOP();
      if (stop != 0) return stop;
      if (lines > r.threshold && breaks) {
        r.wide ? DOLBOTTO(dest) : DOBOTTOM(dest);
        lines = heading(r, ++page, dest);
      }
      if (r.block) lines += r.block(dest);
    }
  }
  if (lines > r.endthreshold.value_or(r.threshold) && dest == 'P') {
    r.wide ? DOLBOTTO(dest) : DOBOTTOM(dest);
    heading(r, ++page, dest);
  }
  if (r.finish) r.finish(dest);
  r.wide ? DOLEND(dest) : DOEND(dest);
  if (printer(dest)) {
    FF();
    CLRMSG();
  } else if (dest == 'S') {
    for (int i = 0; i < 4; ++i) PRINT("");
  }
  return 0;
}

void REPRUN(const REPFRAME& r) {
  if (r.options && !r.options()) {
    if (r.close) r.close();
    return;
  }
  for (;;) {
    int answer = CONPRT();
    if (answer == 13) {
      EN_HCR();
      DSPHEAD(SYSDATE, "");
      if (PROPSTAT != nullptr) PROPSTAT(PROPERTY);
      if (r.close) r.close();
      return;
    }
    char dest = static_cast<char>(answer);
    REPCLEAR(dest);
    if (printer(dest) && PRNOPEN() != 0) continue;
    if (r.run)
      r.run(dest);
    else
      REPBODY(r, dest);
    if (printer(dest)) PRNCLOSE();
  }
}
