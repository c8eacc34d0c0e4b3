/*
 * Carries the steps that generator runs share, from opening the file to closing it. They build on
 * one another: properties() comes before policy(), which reads PROPCOUN, and policy() sets covered
 * before next() starts the walk.
 */
#include "generator/runs.h"

#include <string_view>

#include "console/entry.h"
#include "generator/catalog.h"
#include "generator/dialog.h"
#include "report/proplist.h"

bool GENRUN::open() {
  if (ROPENFIL(file, base) != 0) return false;
  RDSPLIST(screen);
  RUNITORD = 'N';
  return true;
}

void GENRUN::selection() {
  if (YESNO("Do you want to select on one or more fields? (Y/N): ") == 'Y') {
    n = DSPRAFLD(RFLDS, n);
    GETFSEL(RFLDS, n);
  }
}

bool GENRUN::properties(bool byproperty) {
  if (!byproperty || !RPROPFLG(base)) {
    SETNO();
    return false;
  }
  ASKPROPL();
  return true;
}

void GENRUN::unitorder() {
  if (std::string_view(base) == "tenant")
    RUNITORD = YESNO("Do you want the report in unit order (Y/N):? ") == 'Y' ? 'Y' : 'N';
}

PROPPOL GENRUN::policy(bool batch) {
  covered = false;
  if (!RPROPFLG(base)) return PROPPOL::FILEPASS;
  // A count of -1, the whole property file, is not 1 and so becomes SUMMED unless batched.
  if (batch || PROPCOUN == 1) return PROPPOL::EACH;
  covered = true;
  return PROPPOL::SUMMED;
}

bool GENRUN::next(bool first) {
  if (first) RWINIT(&walk, file, RPROPFLG(base), covered);
  return RWNEXT(&walk, first);
}

void GENRUN::close() { RCLOSEFI(file, base); }
