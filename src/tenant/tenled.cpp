/*
 * Prints one card per tenant of a name range, listing the checks received between two dates.
 * TENLED passes its callbacks to TENRUN. The options step fills the range, date and subtitle
 * buffers, which the walk, the heading and the card read afterwards, and WALK supplies the current
 * tenant's number to the card.
 */
#include "tenant/tenled.h"

#include <cstdio>

#include "data/fields.h"
#include "data/keys.h"
#include "data/records.h"
#include "data/state.h"
#include "tenant/tenrange.h"
#include "output/dateentry.h"
#include "data/dates.h"
#include "report/headings.h"
#include "report/output.h"
#include "output/templates.h"
#include "tenant/tenrun.h"
#include "tenant/tenwalk.h"

namespace {

char BEGIN[TENRANGE + 1] = "";  // tenant range
char END[TENRANGE + 1] = "";
char FROM[DATESIZE] = "";       // date range
char TO[DATESIZE] = "";
char SUBTITLE[LINESIZE] = "";
TENWALK WALK;

// Both files are opened before the first range question, so a failed open returns false with
// nothing asked.
bool options() {
  TENTITLE("TENANT LEDGER CARD", "MEMBER LEDGER CARD");
  if (TENOPEN() != 0) return false;
  if (TCHKOPEN() != 0) return false;
  GETBEGTE(BEGIN);
  GETENDTE(END);
  GETBEGDA(FROM);
  GETENDDA(TO);
  FLDDESC f[2] = {{'D', FROM, 0, 0}, {'D', TO, 0, 0}};
  MAKELINE("                   Checks Received From @        to @", SUBTITLE, f);
  return true;
}

void card(REPOUT& o) {
  // The checks are read into the field buffers over the tenant's own.
  char name[FLDLEN], unit[FLDLEN], stored[FLDLEN];
  // These copies must be taken before TCWNEXT runs: name is the printed form, stored the
  // unconverted one that TCWINIT takes.
  MAKENEWN(name, FLD[TEN_NAME], FLDLEN);
  std::snprintf(unit, sizeof unit, "%s", FLD[TEN_UNIT]);
  std::snprintf(stored, sizeof stored, "%s", FLD[TEN_NAME]);
  FLDDESC head[2] = {{'A', name, 0, 0, "Name"}, {'A', unit, 0, 0}};
  o.line("@                                                             Unit #@", head);
  o.print("                Date          Check Number            Amount");
  TCHKWALK checks;
  TCWINIT(&checks, stored, WALK.number, FROM, TO);
  // Only the first call passes true. A tenant without checks still gets the name line, the column
  // titles and the closing dashes.
  for (bool first = true; TCWNEXT(&checks, first); first = false) {
    FLDDESC f[3] = {{'D', FLD[TCHK_DATE], 0, 0},
                    {'A', FLD[TCHK_NUMBER], 0, 0},
                    {'$', FLD[TCHK_AMOUNT], 14, 2}};
    o.line("                @             @               @", f);
  }
  o.print(DASHES);
}

}  // namespace

void TENLED() {
  REPFRAME r;
  r.threshold = PAGELINES;
  r.options = options;
  r.heading = [](REPOUT& o) {
    REPHEAD(o, PROPTYPE == 1 ? "M E M B E R   L E D G E R   C A R D"
                             : "T E N A N T   L E D G E R   C A R D",
            SUBTITLE);
  };
  r.block = card;
  r.close = [] {
    TCHKCLOSE();
    TENCLOSE();
  };
  // With prpload false, the property step skips PRPLOAD and only sets up the walk.
  TENRUN(r, {.walk = &WALK, .begin = BEGIN, .end = END, .prpload = false});
}
