/*
 * Builds the billing register by filling a REPFRAME with callbacks and handing it, with WALK, to
 * TENRUN in unit order. The callbacks share TOTAL: property clears it, tenant adds each printed
 * amount, and totals prints it. The tenant callback reads its fields from FLD, so the tenant must
 * be loaded there first.
 */
#include "tenant/billreg.h"

#include "data/convert.h"
#include "data/fields.h"
#include "data/records.h"
#include "data/state.h"
#include "report/headings.h"
#include "report/output.h"
#include "output/templates.h"
#include "tenant/charges.h"
#include "tenant/tenrun.h"
#include "tenant/tenwalk.h"

namespace {

TENWALK WALK;
double TOTAL = 0;  // the property's billed amounts

void heading(REPOUT& o) {
  REPHEAD(o, "B I L L I N G  R E G I S T E R", "");
  o.print("UNIT #     NAME            PHONE          DUE   AMOUNT  REF     DATE    REC");
  o.print(EQUALS);
}

void property() {
  TOTAL = 0;
}

void tenant(REPOUT& o) {
  const double balance = ATOF(FLD[TEN_BALANCE]);
  if (ATOF(FLD[TEN_BASERENT]) == 0 && balance == 0) return;
  // With 'Y' the balance stands alone, as adding the charges again would bill them twice. For
  // charges of 675, late fees of 25 and a balance of 100, 'Y' gives 100 and anything else 800.
  const double amount =
      FLD[TEN_FLAGS][0] == 'Y' ? balance : MONTHDUE() + ATOF(FLD[TEN_LATEDUE]) + balance;
  TOTAL += amount;
  char text[MONEYLEN];
  MONEY(amount, text);
  FLDDESC f[5] = {{'A', FLD[TEN_UNIT], 0, 0},
                  {'A', FLD[TEN_NAME], 0, 0},
                  {'P', FLD[TEN_PHONE], 0, 0},
                  {'N', FLD[TEN_DUEDAY], 2, 0},
                  {'$', text, 10, 2}};
  o.print("");
  o.line("@          @               @               @ @          _____ __/__/__ ________", f);
}

void totals(REPOUT& o) {
  char text[MONEYLEN];
  MONEY(TOTAL, text);
  FLDDESC f[1] = {{'$', text, 14, 2}};
  o.print("                                         --------------");
  o.line("                                   Total:@", f);
}

}  // namespace

void BILLREG() {
  REPFRAME r;
  r.threshold = PAGELINES;
  r.options = [] {
    TENTITLE("BILLING REGISTER", "BILLING REGISTER");
    return TENOPEN() == 0;
  };
  r.heading = heading;
  r.block = tenant;
  r.finish = totals;
  r.close = TENCLOSE;
  r.property = property;
  TENRUN(r, {.walk = &WALK, .unitorder = true});
}
