// Chart of accounts: every entry of the chart with its number and name,
// optionally with the stored month-to-date and current amounts of the
// property. One chart per property.
#include "console/entry.h"
#include "data/files.h"
#include "data/state.h"
#include "financial/entries.h"
#include "console/convert.h"
#include "financial/finrun.h"
#include "financial/reports.h"
#include "ledger/amounts.h"
#include "report/proplist.h"
#include "output/destination.h"
#include "output/heading.h"

namespace {

constexpr const char* TITLE = "C H A R T   O F   A C C O U N T S";

struct Chart {
  FINREP rep;
  ENTRYQ q;
  int totals = 'N';

  int heading(int page, char dest) {
    int n = REPHEAD(TITLE, "", page, dest);
    if (totals != 'Y') return n;
    REPPRT("ACCOUNT                                               MTD              YTD", dest);
    REPPRT(EQUALS, dest);
    return n + 2;
  }

  int block(char dest) {
    const ENTRY& e = q.cur();
    char mtd[FTOASIZE] = "", ytd[FTOASIZE] = "";
    FLDDESC f[4] = {{'A', e.number, 0, 0}, {'A', e.name, 0, 0}, {'A', "", 0, 0}, {'A', "", 0, 0}};
    if (totals == 'Y') {
      MONEY(CURMAMOU(&LEDFILE, PROPERTY, e.number), mtd);
      MONEY(CURAMOUN(&LEDFILE, PROPERTY, e.number), ytd);
      f[2] = {'$', mtd, 15, 2};
      f[3] = {'$', ytd, 15, 2};
    }
    PRTLINE("@          @                                    @                @", f, dest);
    return 1;
  }
};

}  // namespace

void CHARTACT() {
  Chart c;
  c.rep.screentitle = "CHART OF ACCOUNTS";
  c.rep.perproperty = true;  // one chart per covered property
  c.rep.questions = [&c] {
    c.totals = YESNO("Do you want MTD and YTD totals? (Y/N) ");
    PROPCOUN = static_cast<int16_t>(GETPROPL(PROPLIST));
    return true;
  };
  c.rep.frame.heading = [&c](int page, char dest) { return c.heading(page, dest); };
  c.rep.frame.next = [&c](bool first) {
    if (first) c.q.setup_all(&LEDFILE);
    return c.q.next(first);
  };
  c.rep.frame.block = [&c](char dest) { return c.block(dest); };
  FINRUN(c.rep);
}
