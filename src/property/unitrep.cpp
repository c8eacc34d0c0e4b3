/*
 * Adapts a UNITREP to the general report frame, adding what unit reports share: opening and
 * closing UNITFILE, the heading with its column line, and the walk over a property's units. The
 * caller's callbacks are passed through as they are.
 */
#include "property/unitrep.h"

#include "console/messages.h"
#include "data/files.h"
#include "data/records.h"
#include "data/state.h"
#include "report/headings.h"
#include "generator/walk.h"
#include "report/run.h"

namespace {

RWALK WALK;

}  // namespace

void UNITRUN(const UNITREP& u) {
  REPFRAME r;
  REPEACH(r);
  r.contheads = true;
  r.title = u.title;
  r.subtitle = u.subtitle;
  // The lambdas refer to u rather than copy it, so u must stay alive until REPRUN returns.
  r.open = [&u] { return REPGOPEN(&UNITFILE, "unit", u.screentitle); };
  r.options = u.options;
  r.property = u.property;
  r.heading = [&u](REPOUT& o) {
    REPHEAD(o, u.title, u.subtitle);
    o.print(u.columns);
  };
  r.next = [](bool first) {
    // Restarts the walk for each property; WALK keeps the position between calls.
    if (first) RWPROP(&WALK, &UNITFILE, UNITFLDS, "reading unit file", true);
    return RWNEXT(&WALK, first);
  };
  r.block = u.unit;
  r.finish = u.finish;
  r.close = [] {
    CCLOSE(&UNITFILE);
  };
  REPRUN(r);
}
