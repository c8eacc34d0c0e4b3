/*
 * Wraps the shared report run and the titling, opening and closing steps for tenant reports.
 */
#include "tenant/tenrun.h"

#include "console/entry.h"
#include "console/messages.h"
#include "data/files.h"
#include "current/status.h"
#include "tenant/tenwalk.h"

void TENRUN(REPFRAME& f) {
  // These settings replace whatever the caller put in the frame; its callbacks and threshold stay
  // as given.
  f.askprops = true;
  f.policy = PROPPOL::EACH;
  f.clear = true;
  f.stopcheck = true;
  f.stopwalk = false;
  REPRUN(f);
}

bool TENCAPS(char caps[MLABCNT][MLABLEN]) {
  if (READMLAB(caps) == 0) return true;
  DSPMESG("Error in opening ledger file. Can't continue.");
  ENTRET();
  return false;
}

void TENTITLE(const char* tenant, const char* member) {
  CLRFLDS();
  DSPTITLE(TENWORD(tenant, member));
}

int TENOPEN() { return TGRPOPEN(&TENFILE, "tenant"); }

void TENCLOSE() {
  if (TENFILE.status == 'O') CCLOSE(&TENFILE);
}
