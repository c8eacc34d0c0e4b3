#include "tenant/tenrun.h"

#include "console/messages.h"
#include "data/files.h"
#include "current/status.h"

void TENRUN(REPFRAME& f) {
  f.askprops = true;
  f.policy = PROPPOL::EACH;
  f.clear = true;
  f.stopcheck = true;
  f.stopwalk = false;
  REPRUN(f);
}

void TENTITLE(const char* tenant, const char* member) {
  CLRFLDS();
  DSPTITLE(TENWORD(tenant, member));
}

int TENOPEN() {
  char name[NAMELEN];
  MAKENAME(name, "tenant", CURGROUP);
  if (COPENSET(&TENFILE, name, 3) == 0) return 0;
  DSPNOFIL();
  return -1;
}

void TENCLOSE() {
  if (TENFILE.status == 'O') CCLOSE(&TENFILE);
}
