/*
 * Prints, for each property, the management company's address, the month's and year's income and
 * the fees due on it. MGTFEE fills a REPFRAME with callbacks and passes it to REPRUN; the income
 * and fee arithmetic comes from MGTINCOM and FEECALC. The callbacks share LEDFILE, TRANS and
 * ENDDATE, so the files have to be open before GETPMDEF reads the account settings, and both
 * settings and end date have to be in place before body runs.
 */
#include "property/mgtfee.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "console/found.h"
#include "data/convert.h"
#include "console/entry.h"
#include "console/fatal.h"
#include "current/current.h"
#include "console/messages.h"
#include "data/fields.h"
#include "data/files.h"
#include "data/records.h"
#include "data/state.h"
#include "ledger/accounts.h"
#include "ledger/fiscal.h"
#include "data/dates.h"
#include "output/templates.h"
#include "property/mgtincome.h"
#include "report/run.h"

namespace {

// Filled by the options callback and read by body; it sits at file scope because neither captures
// anything.
char ENDDATE[DATESIZE] = "";
char PREC[CMAXDATA + 1];  // the property's record

void closefiles() {
  CCLOSE(&LEDFILE);
  CCLOSE(&TRANS);
}

// The transaction file is tried only after the ledger has opened, so at most one message is shown.
// Returns false after a message.
bool open() {
  char name[NAMELEN];
  MAKENAME(name, "ledger", CURGROUP);
  const char* missing = nullptr;
  if (LEDOPEN(&LEDFILE, name) != COK) {
    missing = ">> Ledger file not found. Cannot continue!";
  } else {
    MAKENAME(name, "trans", CURGROUP);
    if (COPEN(&TRANS, name) != COK) missing = ">> Transaction file not found. Cannot continue!";
  }
  if (missing != nullptr) {
    DSPFAIL(missing, true);
    ENTRET();
    CLRMSG();
    return false;
  }
  REPTITLE("MANAGEMENT FEES");
  return true;
}

// A line of two amounts, month to date and year to date, in the template's
// two 14-wide money fields; what (Fixed Fee) names them "MTD Fixed Fee" and
// "YTD Fixed Fee" where the line's captions would name both alike.
void amounts(REPOUT& o, const char* templ, double mtd, double ytd, const char* what) {
  char t1[FTOASIZE], t2[FTOASIZE];
  MONEY(mtd, t1);
  MONEY(ytd, t2);
  // The field descriptions point into m and y, so both strings must live until the line is
  // written.
  const std::string m = std::string("MTD ") + what, y = std::string("YTD ") + what;
  FLDDESC f[2] = {{'$', t1, 14, 2, m.c_str()}, {'$', t2, 14, 2, y.c_str()}};
  o.line(templ, f);
}

void body(REPOUT& o) {
  double mtd = 0, ytd = 0;
  MGTINCOM(PROPERTY, ENDDATE, &mtd, &ytd);
  // A property without its record has empty management fields.
  const int len = PRPREAD(PROPERTY, PREC, sizeof PREC, "reading property file", "Property");
  auto field = [&](int n) { return GETFIELD(PREC, n, len); };
  // FEECALC takes both the percentage and the fixed fee from the one terms text; an empty text
  // gives 0 for each, and the block is still printed.
  const MGTFEES fee = FEECALC(field(PRP_MGTFEES), mtd, ytd, FISCMTHS(ENDDATE));

  FLDDESC a[1] = {{'A', field(PRP_MGTCO), 0, 0, "Manager"}};
  o.line("          @", a);
  a[0] = {'A', field(PRP_MGTADDR), 0, 0, "Manager Address"};
  o.line("          @", a);
  char city[2 * FLDLEN];
  std::snprintf(city, sizeof city, "%s %s", field(PRP_MGTCITY), field(PRP_MGTZIP));
  a[0] = {'A', city, 0, 0, "Manager City"};
  o.line("          @", a);
  o.print("");

  amounts(o, "MTD Income: @                                      YTD Income: @", mtd, ytd, "Income");
  o.print("");

  char t1[FTOASIZE], t2[FTOASIZE], pct[FTOASIZE + 1];
  // One percentage applies to month and year, so the same text fills both columns. The extra byte
  // in pct is for the '%' added here: 4.5 becomes "4.50%".
  FTOA(fee.percent, pct, 2);
  std::strcat(pct, "%");
  MONEY(fee.mtdfee, t1);
  MONEY(fee.ytdfee, t2);
  FLDDESC pf[4] = {{'A', pct, 0, 0, "MTD Percent"},
                   {'$', t1, 14, 2, "MTD Percent Fee"},
                   {'A', pct, 0, 0, "YTD Percent"},
                   {'$', t2, 14, 2, "YTD Percent Fee"}};
  o.line("@           @                                      @           @", pf);
  amounts(o, "Fixed Fee:  @                                      Fixed Fee:  @", fee.fixed,
          fee.ytdfixed, "Fixed Fee");
  o.print("            --------------                                     --------------");
  amounts(o, "MTD Fees:   @                                      YTD Fees:   @", fee.mtdtotal,
          fee.ytdtotal, "Fees");
}

}  // namespace

void MGTFEE() {
  REPFRAME r;
  REPEACH(r);
  r.title = "M A N A G E M E N T   F E E S";
  r.threshold = 50;
  r.endfooting = false;
  r.open = open;
  r.options = [] {
    GETPMDEF();
    GETFYEND(ENDDATE);
    return true;
  };
  // One block per property: the body.
  r.next = [](bool first) { return first; };
  r.block = body;
  r.close = closefiles;
  REPRUN(r);
}
