#include "tenant/tenrun.h"

#include <cstdio>

#include "console/messages.h"
#include "data/files.h"
#include "report/proplist.h"
#include "shell/status.h"

void TENRUN(const TENREPRT& report) {
  REPFRAME frame = report.frame;
  const std::function<bool()> own = report.frame.options;
  frame.options = [own]() {
    if (own && !own()) return false;
    PROPCOUN = static_cast<int16_t>(GETPROPL(PROPLIST));
    return true;
  };
  const REPFRAME* body = &frame;
  const std::function<void()>& property = report.property;
  frame.run = [body, &property](char dest) {
    if (PROPCOUN == 1) {
      // One property: the current one, or the one property the user typed
      // into the list, which is then current for the run.
      char saved[PROPLEN];
      std::snprintf(saved, sizeof saved, "%s", PROPERTY);
      if (PROPLIST[0][0] != '\0') std::snprintf(PROPERTY, PROPLEN, "%s", PROPLIST[0]);
      if (property) property();
      REPBODY(*body, dest);
      std::snprintf(PROPERTY, PROPLEN, "%s", saved);
      return;
    }
    bool first = true;
    PROPWALK(
        [&](const char*) {
          if (!first) REPCLEAR(dest);
          first = false;
          if (property) property();
          // A stop inside one property's report ends only that report.
          REPBODY(*body, dest);
          return 0;
        },
        true);
  };
  REPRUN(frame);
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
