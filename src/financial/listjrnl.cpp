// Journal lists: the posted transactions of one journal between two dates,
// with their totals, one list per covered property. 'A' the cash receipts
// (debits of the common cash account from cash receipts), 'B' the cash
// disbursements (its credits from cash disbursements), 'C' the general
// journal (the general-journal entries of every posting account, in chart
// order and by date within an account). Only transactions are read, so the
// dates may lie in any year.
#include <cstdio>
#include <cstring>

#include "data/convert.h"
#include "data/fields.h"
#include "data/files.h"
#include "data/records.h"
#include "data/state.h"
#include "engine/cfile.h"
#include "financial/cash.h"
#include "financial/finrun.h"
#include "financial/listjrnl.h"
#include "ledger/accounts.h"
#include "ledger/chartwalk.h"
#include "ledger/transactions.h"
#include "data/dates.h"
#include "output/heading.h"
#include "report/proplist.h"

namespace {

struct Journal {
  const char* title;
  const char* columns;
  const char* source;  // compared on its first two characters
};

const Journal JOURNALS[3] = {
    {"C A S H   R E C E I P T S   L I S T", "DATE      TRANS DESCRIPTION                  AMOUNT", "CR"},
    {"C A S H   D I S B U R S E M E N T S   L I S T",
     "DATE      VENDOR                                            AMOUNT   REFERENCE", "CD"},
    {"G E N E R A L   J O U R N A L   L I S T",
     "DATE      TRANS DESCRIPTION                   DEBIT         CREDIT    ACCOUNT #", "GJ"},
};

void money(double amount, char* text) { MONEY(amount + 0.0, text); }

struct List {
  REPFRAME frame;
  int type = 'A';
  const Journal* j = nullptr;
  char start[CASHLEN + 1] = {};  // the cash account, or "" for the whole chart
  char begin[DATESIZE] = {}, end[DATESIZE] = {};
  char subtitle[LINESIZE] = {};
  CHARTWALK walk;
  bool inwalk = false, totals = false;
  double debits = 0, credits = 0;  // receipts or debits; disbursements or credits

  bool questions() {
    FINPERIOD(begin, end, subtitle);
    if (type != 'C' && FINDCASH(start) != 0) return false;
    ASKPROPL();
    return true;
  }

  void heading(REPOUT& o) { FINLHEAD(o, j->title, subtitle, j->columns); }

  // The cash lists cover the first chart entry not below the cash account
  // and end with its totals; the general journal walks the whole chart and
  // ends with a totals record of its own.
  bool next(bool first) {
    if (first) {
      debits = credits = 0;
      inwalk = totals = false;
    }
    if (totals) return false;
    if (type != 'C') {
      if (inwalk) return false;
      inwalk = true;
      if (!walk.first(&LEDFILE, start)) walk.number[0] = '\0';
      return true;
    }
    for (;;) {
      const bool on = inwalk ? walk.next() : walk.first(&LEDFILE, "");
      inwalk = true;
      if (!on) break;
      if (ACCROLE(walk.number, LEDDIGIT) == '0') return true;
    }
    totals = true;
    return true;
  }

  // The transactions of the account in hand that the list takes.
  void account(REPOUT& o) {
    if (ACCROLE(walk.number, LEDDIGIT) != '0') return;
    char buf[TRANBUFLEN];
    for (int rc = GETFTRAN(&TRANS, PROPERTY, walk.number, begin, end, buf); rc == 0;
         rc = GETNTRAN(&TRANS, PROPERTY, walk.number, end, buf)) {
      const int len = TRANS.datalen;
      if (std::strncmp(GETFIELD(buf, TRN_JOURNAL, len), j->source, 2) != 0) continue;
      const bool debit = TRANVAL(GETFIELD(buf, TRN_DRCR, len)[0]) > 0;
      if ((type == 'A' && !debit) || (type == 'B' && debit)) continue;
      o.need(0);
      const double amount = ATOF(GETFIELD(buf, TRN_AMOUNT, len));
      char text[FTOASIZE];
      money(amount, text);
      const FLDDESC date{'D', GETFIELD(buf, TRN_DATE, len), 0, 0};
      const FLDDESC desc{'A', GETFIELD(buf, TRN_DESC, len), 0, 0};
      const FLDDESC amt{'$', text, 13, 2};
      if (type == 'A') {
        FLDDESC f[3] = {date, desc, amt};
        o.line("@         @                             @", f);
      } else if (type == 'B') {
        FLDDESC f[4] = {date, {'A', GETFIELD(buf, TRN_VENDOR, len), 0, 0}, amt,
                        {'A', GETFIELD(buf, TRN_REF, len), 0, 0}};
        o.line("@         @                                            @             @", f);
      } else {
        FLDDESC f[4] = {date, desc, amt, {'A', GETFIELD(buf, TRN_ACCOUNT, len), 0, 0}};
        o.line(debit ? "@         @                             @                             @"
                     : "@         @                                            @              @",
               f);
      }
      (debit ? debits : credits) += amount;
    }
  }

  void closing(REPOUT& o) {
    char d[FTOASIZE], c[FTOASIZE], diff[FTOASIZE];
    money(debits, d);
    money(credits, c);
    money(debits - credits, diff);
    o.need(0);
    if (type == 'A') {
      o.print("                                        -------------");
      FLDDESC f[1] = {{'$', d, 13, 2}};
      o.line("           Total Cash Receipts:         @", f);
    } else if (type == 'B') {
      o.print("                                                       -------------");
      FLDDESC f[1] = {{'$', c, 13, 2}};
      o.line("                           Total Cash Disbursemnts:    @", f);
    } else {
      o.print("                                        -------------  -------------");
      FLDDESC f[2] = {{'$', d, 13, 2}, {'$', c, 13, 2}};
      o.line("        Totals General Journal:         @              @", f);
      o.print("");
      FLDDESC g[1] = {{'$', diff, 13, 2}};
      o.line("                     TOTAL CHANGE: @", g);
    }
  }

  void block(REPOUT& o) {
    if (totals) {
      closing(o);
      return;
    }
    account(o);
    if (type != 'C') closing(o);
  }
};

}  // namespace

void LISTJRNL(int type) {
  if (type < 'A' || type > 'C') return;
  List l;
  l.type = type;
  l.j = &JOURNALS[type - 'A'];
  l.frame.policy = PROPPOL::EACH;  // one list per covered property
  l.frame.options = [&l] { return l.questions(); };
  l.frame.heading = [&l](REPOUT& o) { l.heading(o); };
  l.frame.next = [&l](bool first) { return l.next(first); };
  l.frame.block = [&l](REPOUT& o) { l.block(o); };
  FINRUN(l.frame, "LIST JOURNALS", true);
}
