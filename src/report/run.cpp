/*
 * Runs a report described by a REPFRAME: REPRUN opens files and asks options, then repeats the
 * destination question and the report until RETURN. For each answer REPDEST prints one body, or
 * one per covered property through PROPWALK, and REPBODY drives the frame's next and block
 * callbacks through a REPOUT. The property list is asked once, before the loop, and serves every
 * destination chosen after it.
 */
#include "report/run.h"

#include <cstdio>

#include "console/keys.h"
#include "console/messages.h"
#include "data/files.h"
#include "console/screen.h"
#include "data/state.h"
#include "data/dates.h"
#include "output/destination.h"
#include "output/heading.h"
#include "output/printer.h"
#include "report/proplist.h"
#include "report/table.h"
#include "current/current.h"
#include "current/status.h"

namespace {

void heading(const REPFRAME& r, REPOUT& o) {
  if (r.heading) {
    r.heading(o);
    return;
  }
  TABTITLE(r.title, r.subtitle);
  if (r.wide) {
    REPLHEAD(r.title, r.subtitle, o.page(), o.dest());
  } else {
    REPHEAD(r.title, r.subtitle, o.page(), o.dest());
  }
}

bool printer(char dest) { return dest == 'P' || dest == 'C'; }

// A report over properties needs a current one (changing the group leaves
// none): asked for here, so that the report never looks up an empty one.
bool current_property() {
  if (PROPERTY[0] != '\0') return true;
  char id[PROPLSIZE] = {};
  DSPREVMS("Must have current property to continue.");
  const bool given =
      GETPROP(&PROP, "Enter property to be current or <Return> to end: ", id) != 0 && id[0] != '\0';
  CLRMSG();
  if (!given) return false;
  std::snprintf(PROPERTY, PROPLEN, "%s", id);
  DSPPROP(PROPERTY);
  return true;
}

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
  REPOUT o(dest, r.wide, r.contheads);
  o.heading([&r](REPOUT& out) { heading(r, out); });
  o.start();
  REPLOOK();
  if (r.next) {
    for (bool first = true; r.next(first); first = false) {
      // Asked after next has moved to an item but before it prints: a stop drops that item and
      // skips finish, the end footing and the form feed.
      int stop = REPSTOP();
      if (stop != 0) {
        // Stopped: the message line is cleared as at the end of a whole run.
        if (printer(dest)) CLRMSG();
        TABCUT();
        return stop;
      }
      // Breaks once lines() exceeds the threshold: a threshold of 50 makes this need(6), so 50
      // lines stay (56) and 51 break (57).
      o.need(PAGELINES - r.threshold);
      TABBLOCK();
      if (r.block) r.block(o);
    }
  }
  // The closing part gets its own limit here; unlike need(), this check leaves continuous paper
  // alone even with contheads.
  if (dest == 'P' && o.lines() > r.endthreshold.value_or(r.threshold)) o.newpage();
  TABBLOCK();
  if (r.finish) r.finish(o);
  if (r.endfooting) o.end();
  if (!r.endfeed) {
    if (printer(dest)) CLRMSG();
  } else if (printer(dest)) {
    FF();
    CLRMSG();
  } else if (dest == 'S') {
    for (int i = 0; i < 4; ++i) PRINT("");
  }
  return 0;
}

void REPEACH(REPFRAME& f) {
  f.askprops = true;
  f.policy = PROPPOL::EACH;
  f.clear = true;
  f.stopcheck = true;
  // A stop inside one property's body does not by itself end the walk; the REPSTOP check between
  // properties can.
  f.stopwalk = false;
}

void REPTITLE(const char* title) {
  DSPTITLE(title);
  CLRZULSC();
}

bool REPGOPEN(CFILE* f, const char* base, const char* title) {
  char name[NAMELEN];
  MAKENAME(name, base, CURGROUP);
  COPEN(f, name);
  REPTITLE(title);
  return true;
}

void REPRUN(const REPFRAME& r) {
  if (r.policy != PROPPOL::FILEPASS && !current_property()) return;
  // close is called after a failed open too, so it must accept files that did not open.
  if ((r.open && !r.open()) || (r.options && !r.options())) {
    if (r.close) r.close();
    return;
  }
  if (r.askprops) ASKPROPL();
  for (;;) {
    int answer = r.destq ? r.destq() : CONPRT();
    if (answer == RETURN) {
      EN_HCR();
      DSPHEAD(SYSDATE, "");
      DSPPROP(PROPERTY);
      if (r.close) r.close();
      return;
    }
    char dest = static_cast<char>(answer);
    REPCLEAR(dest);
    if (printer(dest) && PRNOPEN() != 0) continue;
    TABSTART(dest);
    REPDEST(r, dest);
    if (printer(dest)) PRNCLOSE();
    TABDONE();
  }
}

int REPDEST(const REPFRAME& r, char dest) {
  if (r.policy != PROPPOL::EACH) {
    r.policy == PROPPOL::SUMMED ? TABSUMMED() : TABCOVER(nullptr);
    return REPBODY(r, dest);
  }
  const bool several = PROPCOUN != 1;
  bool first = true;
  return PROPWALK([&](const char* code) {
    if (!first && r.clear) REPCLEAR(dest);
    first = false;
    TABCOVER(code);
    if (r.property) r.property();
    const int stop = REPBODY(r, dest);
    if (stop != 0 && r.stopwalk) return stop;
    // With a count of 1 no property follows, so REPSTOP is not asked again; -1 counts as several.
    return r.stopcheck && several ? REPSTOP() : 0;
  });
}

double COVERED(const REPFRAME& r, const std::function<double(const char* code)>& amount) {
  // Under EACH, PROPWALK has already set PROPERTY to the property being printed, so this gives
  // that property's amount.
  if (r.policy != PROPPOL::SUMMED) return amount(PROPERTY);
  return PROPSUM(amount);
}
