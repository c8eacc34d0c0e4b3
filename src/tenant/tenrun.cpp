/*
 * Ties a tenant walk to a report frame: the property step sets the walk up and f.next then
 * advances it.
 */
#include "tenant/tenrun.h"

#include "console/fatal.h"
#include "console/entry.h"
#include "console/messages.h"
#include "data/files.h"
#include "current/status.h"
#include "tenant/charges.h"
#include "tenant/tenwalk.h"

void TENRUN(REPFRAME& f, const TENSCOPE& s) {
  REPEACH(f);
  f.askprops = s.askprops;
  // The caller's own property step is saved before being replaced, and runs last, after the walk
  // is set up.
  f.property = [s, own = f.property] {
    if (s.prpload) PRPLOAD();
    if (s.walk != nullptr) {
      // Reading askedorder through its pointer here, not when TENRUN is called, lets an answer
      // given in between count.
      const bool units = s.askedorder != nullptr ? *s.askedorder : s.unitorder;
      if (s.begin != nullptr)
        TWINIT(s.walk, units, s.begin, s.end != nullptr ? s.end : "");
      else
        TWWHOLE(s.walk, units);
    }
    if (own) own();
  };
  if (s.walk != nullptr) f.next = [w = s.walk](bool first) { return TWNEXT(w, first); };
  REPRUN(f);
}

bool TENCAPS(char caps[MLABCNT][MLABLEN]) {
  if (READMLAB(caps) == 0) return true;
  DSPFAIL("Error in opening ledger file. Can't continue.");
  ENTRET();
  return false;
}

void TENTITLE(const char* tenant, const char* member) {
  CLRFLDS();
  DSPTITLE(TENWORD(tenant, member));
}

int TENOPEN() { return TGRPOPEN(&TENFILE, "tenant"); }

void TENCLOSE() {
  CCLOSE(&TENFILE);
}
