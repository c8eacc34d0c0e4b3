/*
 * Prints one line per tenant with the month's charges, the checks received since the first of the
 * month and the balance due, then a line of sums. RENTRECP fills a REPFRAME with the hooks below
 * and hands it to TENRUN with WALK. The options hook opens the tenant and check files and sets
 * FIRST, which tenant() needs as the start of its check search. tenant() adds to TOTALS, which
 * property() clears and totals() prints.
 */
#include "tenant/rentrecp.h"

#include <cstdio>
#include <cstring>

#include "data/convert.h"
#include "data/fields.h"
#include "data/records.h"
#include "data/state.h"
#include "data/dates.h"
#include "report/headings.h"
#include "report/output.h"
#include "output/templates.h"
#include "tenant/charges.h"
#include "tenant/tenrun.h"
#include "tenant/tenwalk.h"

namespace {

TENWALK WALK;
char FIRST[DATESIZE] = "";      // the first of this month
double TOTALS[3] = {0, 0, 0};   // charges, received, balance due

void heading(REPOUT& o) {
  const bool condo = PROPTYPE == 1;
  REPHEAD(o, condo ? "F E E   R E C A P" : "R E N T   R E C A P", "");
  o.print(condo ? "UNIT #     NAME                        CURRENT FEES      RECEIVED   BALANCE DUE"
                : "UNIT #     NAME                         CURRENT RENT     RECEIVED   BALANCE DUE");
  o.print(EQUALS);
}

void property() {
  for (double& t : TOTALS) t = 0;
}

// The line of three amounts after the unit and the name.
void amounts(const char* unit, const char* name, const double v[3], REPOUT& o) {
  char text[3][MONEYLEN];
  for (int i = 0; i < 3; ++i) MONEY(v[i], text[i]);
  FLDDESC f[5] = {{'A', unit, 0, 0},
                  {'A', name, 0, 0},
                  {'$', text[0], 14, 2},
                  {'$', text[1], 14, 2},
                  {'$', text[2], 14, 2}};
  o.line("@          @                         @             @             @", f);
}

void tenant(REPOUT& o) {
  const double balance = ATOF(FLD[TEN_BALANCE]);
  // A credit balance is not zero, so such a tenant is still listed; one skipped here adds nothing
  // to TOTALS either.
  if (ATOF(FLD[TEN_BASERENT]) == 0 && balance == 0 && ATOF(FLD[TEN_OTHERFEE]) == 0) return;
  const double late = ATOF(FLD[TEN_LATEDUE]);
  const double charges = MONTHDUE() + late;
  // With 'Y' the month's charges are already in the balance, so only late fees are added: charges
  // of 650.00, no late fees and a balance of 1,200.00 give 1,200.00 due, but 1,850.00 without the
  // 'Y'.
  const double due = FLD[TEN_FLAGS][0] == 'Y' ? late + balance : charges + balance;
  // The checks are read into the field buffers over the tenant's own.
  char unit[FLDLEN], name[FLDLEN];
  std::snprintf(unit, sizeof unit, "%s", FLD[TEN_UNIT]);
  std::snprintf(name, sizeof name, "%s", FLD[TEN_NAME]);
  double received = 0;
  TCHKWALK checks;
  TCWINIT(&checks, name, WALK.number, FIRST, SYSDATE);
  for (bool first = true; TCWNEXT(&checks, first); first = false) received += ATOF(FLD[TCHK_AMOUNT]);
  const double v[3] = {charges, received, due};
  for (int i = 0; i < 3; ++i) TOTALS[i] += v[i];
  amounts(unit, name, v, o);
}

void totals(REPOUT& o) {
  o.print("                                        -----------   -----------   -----------");
  // "Totals" is the line's text in the unit's and the name's columns, and
  // the sums are under the columns of their amounts.
  char text[3][MONEYLEN];
  for (int i = 0; i < 3; ++i) MONEY(TOTALS[i], text[i]);
  FLDDESC f[4] = {{'A', "Totals", 0, 0}, {'$', text[0], 14, 2}, {'$', text[1], 14, 2}, {'$', text[2], 14, 2}};
  o.line("@                                    @             @             @", f);
}

}  // namespace

void RENTRECP() {
  REPFRAME r;
  r.threshold = PAGELINES;
  // The totals take two lines, the rule and the sums, so their limit is one lower than that of a
  // tenant's single line.
  r.endthreshold = PAGELINES - 1;
  r.options = [] {
    TENTITLE("RENT RECAP", "FEE RECAP");
    if (TENOPEN() != 0) return false;
    if (TCHKOPEN() != 0) return false;
    // Positions 2 and 3 hold the day, so 061588 becomes 060188; a date of another length is kept
    // as it is.
    std::snprintf(FIRST, sizeof FIRST, "%s", SYSDATE);
    if (std::strlen(FIRST) == 6) {
      FIRST[2] = '0';
      FIRST[3] = '1';
    }
    return true;
  };
  r.heading = heading;
  r.block = tenant;
  r.finish = totals;
  r.close = [] {
    TCHKCLOSE();
    TENCLOSE();
  };
  r.property = property;
  TENRUN(r, {.walk = &WALK, .unitorder = true});
}
