// Balance sheet: asset, liability and capital accounts with their current
// amounts. Income and expenses are not closed into capital during the year,
// so the current earnings (assets less liabilities and capital) are added to
// the line of the earnings account named by the "EARN" setting, and repeated
// at the foot of the sheet.
#include <cstdio>
#include <cstring>

#include "console/fatal.h"
#include "console/found.h"
#include "console/entry.h"
#include "console/messages.h"
#include "data/files.h"
#include "data/records.h"
#include "data/state.h"
#include "engine/cfile.h"
#include "financial/entries.h"
#include "data/convert.h"
#include "financial/finrun.h"
#include "financial/balsheet.h"
#include "ledger/accounts.h"
#include "ledger/amounts.h"
#include "report/headings.h"
#include "output/destination.h"
#include "output/heading.h"

namespace {

constexpr const char* TITLE = "B A L A N C E   S H E E T";
// Numbered from CLOSING upward so that block() can tell these two foot blocks from the chart's own
// entries by comparing kinds.
enum : int { PRINTLEQ = CLOSING, EARNLINE };

// State of one report run, shared by the callbacks that BALSHEET installs. The amounts build up as
// entries are printed, so the figures of a total line depend on the account lines before it.
struct Sheet {
  REPFRAME frame;
  ENTRYQ q;
  int dollars = 'N', batch = 'N', numbers = 'N';
  char earn[EARNLEN] = {};
  char subtitle[LINESIZE + 1] = {};
  double assets = 0, liabs = 0, capital = 0, earnings = 0;
  double section = 0, subtotal = 0;
  int cursection = -1;

  void DOHEADNG(REPOUT& o) {
    FINHEAD(o, batch, TITLE, subtitle);
  }

  // Current earnings of the covered properties, from the class totals.
  void start() {
    assets = COVERED(frame, [](const char* p) { return CURASSET(&LEDFILE, p); });
    liabs = COVERED(frame, [](const char* p) { return CURLIABI(&LEDFILE, p); });
    capital = COVERED(frame, [](const char* p) { return CURCAPIT(&LEDFILE, p); });
    // With assets 1000, liabilities 300 and capital 500, earnings are 200; once account() adds
    // them to the earnings account, liabilities and capital also come to 1000.
    earnings = assets - (liabs + capital);
    // The same three fields now start again from zero, because account() sums them a second time,
    // line by line, this time with the earnings included.
    assets = liabs = capital = 0;
    cursection = -1;
  }

  // Prints one account line and adds its amount to the class, section and subtotal sums.
  void account(const ENTRY& e, REPOUT& o) {
    double amount = COVERED(frame, [&](const char* p) { return CURAMOUN(&LEDFILE, p, e.number); });
    // Added before the zero test, so an earnings account with no amount of its own still gets its
    // line when there are earnings.
    if (std::strcmp(e.number, earn) == 0) amount += earnings;
    if (dollars == 'Y' && amount == 0) return;
    const int cls = TYPEACT(&LEDFILE, e.number[0]);
    // The class comes from the first character of the account number; whatever is neither asset
    // nor liability counts as capital.
    if (cls == 'A')
      assets += amount;
    else if (cls == 'L')
      liabs += amount;
    else
      capital += amount;
    section += amount;
    subtotal += amount;
    char caption[ACCAPLEN], text[FTOASIZE];
    ACCAPTN(e.number, e.name, numbers, caption);
    MONEY(amount, text);
    FLDDESC f[2] = {{'A', caption, 0, 0, "Account"}, {'$', text, 15, 2, "Amount"}};
    o.line("@                              @", f);
  }

  // Prints a format line of the chart according to its role; an unknown role prints nothing.
  void format(const ENTRY& e, REPOUT& o) {
    char text[FTOASIZE];
    switch (e.role) {
      case 'H': {
        o.print("");
        FLDDESC f[1] = {{'A', e.name, 0, 0}};
        o.line("@", f);
        char rule[FLDLEN];
        const size_t n = std::strlen(e.name);
        std::memset(rule, '-', n);
        rule[n] = '\0';
        o.print(rule);
        return;
      }
      case 'S': {
        o.print("                               ---------------");
        MONEY(subtotal, text);
        FLDDESC f[2] = {{'A', e.name, 0, 0, "Account"}, {'$', text, 15, 2, "Amount"}};
        o.line("               @                                @", f);
        o.print("");
        // Only the subtotal restarts; the section sum runs on. After lines of 100 and 50 this
        // prints 150, and a further 30 makes the section total 180.
        subtotal = 0;
        return;
      }
      // The section sum is not cleared here but in block(), when the next section begins.
      case 'T': {
        o.print("                                                ---------------");
        MONEY(section, text);
        FLDDESC f[2] = {{'A', e.name, 0, 0, "Account"}, {'$', text, 15, 2, "Amount"}};
        o.line("               @                                                 @", f);
        o.print("                                                                 ===============");
        return;
      }
      case 'P':
        o.endpage();  // the page count starts again, without a heading
        return;
      default:
        return;
    }
  }

  // Uses the sums gathered by account(), so it is right only after the liability and capital lines
  // have gone by.
  void PRINTLE(REPOUT& o) {
    char text[FTOASIZE];
    MONEY(liabs + capital, text);
    o.print("                                                ---------------");
    FLDDESC f[2] = {{'A', "LIABILITIES + EQUITY", 0, 0, "Account"}, {'$', text, 15, 2, "Amount"}};
    o.line("               @                                                 @", f);
    o.print("                                                                 ===============");
    o.print("");
  }

  void earnline(REPOUT& o) {
    char text[FTOASIZE];
    MONEY(earnings, text);
    o.print("");
    FLDDESC f[1] = {{'$', text, 15, 2}};
    o.line("AMOUNT CHARGED TO CURRENT EARNINGS ---> @", f);
  }

  void block(REPOUT& o) {
    const ENTRY& e = q.cur();
    // Closing entries are left out of the section test, since their callback sets only the kind.
    // The -1 set by start() makes the first entry clear both sums.
    if (e.section != cursection && e.kind < CLOSING) {
      cursection = e.section;
      section = subtotal = 0;
    }
    switch (e.kind) {
      case ACCLINE: account(e, o); break;
      case FMTLINE: format(e, o); break;
      case PRINTLEQ: PRINTLE(o); break;
      case EARNLINE: earnline(o); break;
    }
  }
};

}  // namespace

// The result is emptied first, so a missing setting leaves an empty string along with the nonzero
// return.
int FINDEARN(char* account) {
  char buf[20 + 1] = {};
  account[0] = '\0';
  if (!LOOKUP(CFIND(&LEDFILE, LEDSET, "EARN", 0, buf, 20), "locating setting", "Key", "EARN"))
    return 1;
  std::snprintf(account, EARNLEN, "%s", GETFIELD(buf, 1, LEDFILE.datalen));
  return 0;
}

// The callbacks hold s by reference, so it has to live until FINRUN returns.
void BALSHEET() {
  Sheet s;
  s.frame.options = [&s] {
    const FINASKED a = FINASK(s.frame, s.subtitle);
    s.dollars = a.dollars;
    s.batch = a.batch;
    // Without this account the earnings would be added to no line, so the report is given up here.
    if (FINDEARN(s.earn) != 0) {
      DSPFAIL("Cannot find default account for current earnings");
      ENTRET();
      CLRMSG();
      return false;
    }
    s.numbers = PRINTCA();
    return true;
  };
  s.frame.heading = [&s](REPOUT& o) { s.DOHEADNG(o); };
  s.frame.next = [&s](bool first) {
    // The first call of a pass recomputes the earnings and sets up the walk again, so nothing
    // carries over from an earlier pass.
    if (first) {
      s.start();
      s.q.setup(&LEDFILE, {0, 1, 2}, [](int n, ENTRY& e) {
        // Closing entry 0 is the liabilities and equity total, 1 the earnings line; 2 ends the
        // list.
        if (n > 1) return false;
        e.kind = n == 0 ? PRINTLEQ : EARNLINE;
        return true;
      });
    }
    return s.q.next(first);
  };
  s.frame.block = [&s](REPOUT& o) { s.block(o); };
  FINRUN(s.frame, "BALANCE SHEET");
}
