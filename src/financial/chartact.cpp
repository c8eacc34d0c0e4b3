// Chart of accounts: every entry of the chart with its number and name,
// optionally with the stored month-to-date and current amounts of the
// property. One chart per property.
#include "console/entry.h"
#include "data/files.h"
#include "data/state.h"
#include "financial/entries.h"
#include "data/convert.h"
#include "financial/finrun.h"
#include "financial/chartact.h"
#include "ledger/amounts.h"
#include "report/headings.h"
#include "report/proplist.h"
#include "output/destination.h"
#include "output/heading.h"

namespace {

constexpr const char* TITLE = "C H A R T   O F   A C C O U N T S";

struct Chart {
  REPFRAME frame;
  ENTRYQ q;
  int totals = 'N';

  void heading(REPOUT& o) {
    REPHEAD(o, TITLE, "");
    if (totals != 'Y') return;
    o.print("ACCOUNT                                               MTD              YTD");
    o.print(EQUALS);
  }

  void block(REPOUT& o) {
    const ENTRY& e = q.cur();
    char mtd[FTOASIZE] = "", ytd[FTOASIZE] = "";
    FLDDESC f[4] = {{'A', e.number, 0, 0}, {'A', e.name, 0, 0, "Name"}, {'A', "", 0, 0}, {'A', "", 0, 0}};
    if (totals == 'Y') {
      MONEY(CURMAMOU(&LEDFILE, PROPERTY, e.number), mtd);
      MONEY(CURAMOUN(&LEDFILE, PROPERTY, e.number), ytd);
      f[2] = {'$', mtd, 15, 2};
      f[3] = {'$', ytd, 15, 2};
    }
    o.line("@          @                                    @                @", f);
  }
};

}  // namespace

void CHARTACT() {
  Chart c;
  c.frame.policy = PROPPOL::EACH;  // one chart per covered property
  c.frame.options = [&c] {
    c.totals = YESNO("Do you want MTD and YTD totals? (Y/N) ");
    ASKPROPL();
    return true;
  };
  c.frame.heading = [&c](REPOUT& o) { c.heading(o); };
  c.frame.next = [&c](bool first) {
    if (first) c.q.setup_all(&LEDFILE);
    return c.q.next(first);
  };
  c.frame.block = [&c](REPOUT& o) { c.block(o); };
  FINRUN(c.frame, "CHART OF ACCOUNTS");
}
