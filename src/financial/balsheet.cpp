// Balance sheet: asset, liability and capital accounts with their current
// amounts. Income and expenses are not closed into capital during the year,
// so the current earnings (assets less liabilities and capital) are added to
// the line of the earnings account named by the "EARN" setting, and repeated
// at the foot of the sheet.
#include <cstdio>
#include <cstring>

#include "console/entry.h"
#include "console/messages.h"
#include "data/files.h"
#include "data/records.h"
#include "data/state.h"
#include "engine/cfile.h"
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

constexpr const char* TITLE = "B A L A N C E   S H E E T";
enum : int { PRINTLEQ = CLOSING, EARNLINE };

struct Sheet {
  FINREP rep;
  ENTRYQ q;
  int dollars = 'N', batch = 'N', numbers = 'N';
  char earn[EARNLEN] = {};
  char subtitle[LINESIZE + 1] = {};
  double assets = 0, liabs = 0, capital = 0, earnings = 0;
  double section = 0, subtotal = 0;
  int cursection = -1;
  int lines = 0;  // the frame's count of the page, kept to honour 'P' lines

  int DOHEADNG(int page, char dest) {
    lines = batch == 'Y' ? REPHEAD(TITLE, subtitle, page, dest)
                         : DOMHEADN(page, dest, TITLE, subtitle, PROPLIST, PROPCOUN);
    return lines;
  }

  // Current earnings of the covered properties, from the class totals.
  void start() {
    assets = COVERED(rep, [](const char* p) { return CURASSET(&LEDFILE, p); });
    liabs = COVERED(rep, [](const char* p) { return CURLIABI(&LEDFILE, p); });
    capital = COVERED(rep, [](const char* p) { return CURCAPIT(&LEDFILE, p); });
    earnings = assets - (liabs + capital);
    assets = liabs = capital = 0;
    cursection = -1;
  }

  int account(const ENTRY& e, char dest) {
    double amount = COVERED(rep, [&](const char* p) { return CURAMOUN(&LEDFILE, p, e.number); });
    if (std::strcmp(e.number, earn) == 0) amount += earnings;
    if (dollars == 'Y' && amount == 0) return 0;
    const int cls = TYPEACT(&LEDFILE, e.number[0]);
    if (cls == 'A')
      assets += amount;
    else if (cls == 'L')
      liabs += amount;
    else
      capital += amount;
    section += amount;
    subtotal += amount;
    char caption[ACCAPLEN], text[FTOASIZE];
    if (numbers == 'Y')
      MAKEANAM(&LEDFILE, e.number, caption);
    else
      std::snprintf(caption, sizeof caption, "%*s%s", LEDDIGIT + 1, "", e.name);
    MONEY(amount, text);
    FLDDESC f[2] = {{'A', caption, 0, 0}, {'$', text, 15, 2}};
    PRTLINE("@                              @", f, dest);
    return 1;
  }

  int format(const ENTRY& e, char dest) {
    char text[FTOASIZE];
    switch (e.role) {
      case 'H': {
        REPPRT("", dest);
        FLDDESC f[1] = {{'A', e.name, 0, 0}};
        PRTLINE("@", f, dest);
        char rule[FLDLEN];
        const size_t n = std::strlen(e.name);
        std::memset(rule, '-', n);
        rule[n] = '\0';
        REPPRT(rule, dest);
        return 3;
      }
      case 'S': {
        REPPRT("                               ---------------", dest);
        MONEY(subtotal, text);
        FLDDESC f[2] = {{'A', e.name, 0, 0}, {'$', text, 15, 2}};
        PRTLINE("               @                                @", f, dest);
        REPPRT("", dest);
        subtotal = 0;
        return 3;
      }
      case 'T': {
        REPPRT("                                                ---------------", dest);
        MONEY(section, text);
        FLDDESC f[2] = {{'A', e.name, 0, 0}, {'$', text, 15, 2}};
        PRTLINE("               @                                                 @", f, dest);
        REPPRT("                                                                 ===============", dest);
        return 3;
      }
      case 'P':
        DOBOTTOM(dest);
        return -lines;  // the page count starts again, without a heading
      default:
        return 0;
    }
  }

  int PRINTLE(char dest) {
    char text[FTOASIZE];
    MONEY(liabs + capital, text);
    REPPRT("                                                ---------------", dest);
    FLDDESC f[1] = {{'$', text, 15, 2}};
    PRTLINE("               LIABILITIES + EQUITY                              @", f, dest);
    REPPRT("                                                                 ===============", dest);
    REPPRT("", dest);
    return 4;
  }

  int earnline(char dest) {
    char text[FTOASIZE];
    MONEY(earnings, text);
    REPPRT("", dest);
    FLDDESC f[1] = {{'$', text, 15, 2}};
    PRTLINE("AMOUNT CHARGED TO CURRENT EARNINGS ---> @", f, dest);
    return 2;
  }

  int block(char dest) {
    const ENTRY& e = q.cur();
    if (e.section != cursection && e.kind < CLOSING) {
      cursection = e.section;
      section = subtotal = 0;
    }
    int n = 0;
    switch (e.kind) {
      case ACCLINE: n = account(e, dest); break;
      case FMTLINE: n = format(e, dest); break;
      case PRINTLEQ: n = PRINTLE(dest); break;
      case EARNLINE: n = earnline(dest); break;
    }
    lines += n;
    return n;
  }
};

}  // namespace

int FINDEARN(char* account) {
  char buf[20 + 1] = {};
  account[0] = '\0';
  if (CFIND(&LEDFILE, LEDSET, "EARN", 0, buf, 20) != COK) return 1;
  std::snprintf(account, EARNLEN, "%s", GETFIELD(buf, 1, LEDFILE.datalen));
  return 0;
}

void BALSHEET() {
  Sheet s;
  s.rep.screentitle = "BALANCE SHEET";
  s.rep.questions = [&s] {
    ASKLAST();
    s.dollars = ASKDOLLR();
    PROPCOUN = static_cast<int16_t>(GETPROPL(PROPLIST));
    s.batch = ASKBATCH();
    s.rep.perproperty = s.batch == 'Y';
    if (FINDEARN(s.earn) != 0) {
      DSPMESG("Cannot find default account for current earnings");
      ENTRET();
      CLRMSG();
      return false;
    }
    s.numbers = PRINTCA();
    if (LASTYEAR == 'Y') CENTER(s.subtitle, "Last Year Totals");
    return true;
  };
  s.rep.frame.heading = [&s](int page, char dest) { return s.DOHEADNG(page, dest); };
  s.rep.frame.next = [&s](bool first) {
    if (first) {
      s.start();
      s.q.setup(&LEDFILE, {0, 1, 2}, [](int n, ENTRY& e) {
        if (n > 1) return false;
        e.kind = n == 0 ? PRINTLEQ : EARNLINE;
        return true;
      });
    }
    return s.q.next(first);
  };
  s.rep.frame.block = [&s](char dest) { return s.block(dest); };
  FINRUN(s.rep);
}
