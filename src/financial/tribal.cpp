// Trial balance: every posting account's current amount in a debit or a
// credit column, with column totals and their difference.
#include <cstdio>
#include <cstring>

#include "console/messages.h"
#include "data/files.h"
#include "data/state.h"
#include "financial/entries.h"
#include "console/convert.h"
#include "financial/finrun.h"
#include "financial/reports.h"
#include "ledger/accounts.h"
#include "ledger/amounts.h"
#include "report/headings.h"
#include "output/destination.h"
#include "output/heading.h"

namespace {

constexpr const char* TITLE = "T R I A L   B A L A N C E";
constexpr const char* COLUMNS = "ACCOUNT                                                  DEBITS         CREDITS";
constexpr const char* LINE = "@                                               @                @";

struct Trial {
  FINREP rep;
  ENTRYQ q;
  int dollars = 'N', batch = 'N', numbers = 'N';
  double debits = 0, credits = 0;
  char subtitle[LINESIZE + 1] = {};

  void ADDCRD(double amount) { credits += amount; }

  int heading(int page, char dest) {
    int n = batch == 'Y' ? REPHEAD(TITLE, subtitle, page, dest)
                         : DOMHEADN(page, dest, TITLE, subtitle, PROPLIST, PROPCOUN);
    REPPRT(COLUMNS, dest);
    REPPRT(EQUALS, dest);
    return n + 2;
  }

  int closing(char dest) {
    char d[FTOASIZE], c[FTOASIZE], diff[FTOASIZE];
    MONEY(debits, d);
    MONEY(credits, c);
    MONEY(debits - credits, diff);
    REPPRT("                                                ---------------  ---------------", dest);
    FLDDESC tot[2] = {{'$', d, 15, 2}, {'$', c, 15, 2}};
    PRTLINE("                                                @                @", tot, dest);
    REPPRT("                                                ===============  ===============", dest);
    REPPRT("", dest);
    FLDDESC f[1] = {{'$', diff, 15, 2}};
    PRTLINE("DIFFERENCE: @", f, dest);
    return 5;
  }

  int block(char dest) {
    const ENTRY& e = q.cur();
    int lines = 0;
    if (e.role == '0') lines += account(e, dest);
    if (q.last_of_walks()) lines += closing(dest);
    return lines;
  }

  int account(const ENTRY& e, char dest) {
    const int sign = ACTVAL(TYPEACT(&LEDFILE, e.number[0]));
    const double amount =
        COVERED(rep, [&](const char* code) { return CURAMOUN(&LEDFILE, code, e.number) * sign; });
    if (dollars == 'Y' && amount == 0) return 0;
    char caption[ACCAPLEN];
    if (numbers == 'Y')
      MAKEANAM(&LEDFILE, e.number, caption);
    else
      std::snprintf(caption, sizeof caption, "%*s%s", LEDDIGIT + 1, "", e.name);
    char text[FTOASIZE];
    FLDDESC f[3] = {{'A', caption, 0, 0}, {'A', "", 0, 0}, {'A', "", 0, 0}};
    FLDDESC money{'$', text, 15, 2};
    if (amount > 0) {
      MONEY(amount, text);
      f[1] = money;
      debits += amount;
    } else if (amount < 0) {
      MONEY(-amount, text);
      f[2] = money;
      ADDCRD(-amount);
    } else {
      MONEY(0, text);
      f[sign > 0 ? 1 : 2] = money;
    }
    PRTLINE(LINE, f, dest);
    return 1;
  }
};

}  // namespace

void TRIBAL() {
  Trial t;
  t.rep.screentitle = "TRIAL BALANCE";
  t.rep.questions = [&t] {
    ASKLAST();
    t.dollars = ASKDOLLR();
    PROPCOUN = static_cast<int16_t>(GETPROPL(PROPLIST));
    t.batch = ASKBATCH();
    t.numbers = PRINTCA();
    t.rep.perproperty = t.batch == 'Y';
    if (LASTYEAR == 'Y') CENTER(t.subtitle, "Last Year Totals");
    return true;
  };
  t.rep.frame.heading = [&t](int page, char dest) { return t.heading(page, dest); };
  t.rep.frame.next = [&t](bool first) {
    if (first) {
      t.debits = t.credits = 0;
      t.q.setup_all(&LEDFILE);
    }
    return t.q.next(first);
  };
  t.rep.frame.block = [&t](char dest) { return t.block(dest); };
  FINRUN(t.rep);
}
