// Cash flow statement: the common cash account's debits and then its
// credits between two dates, each list with its total, and the net change.
// One statement per covered property. It reads only transactions, so the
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
#include "financial/cashf.h"
#include "ledger/accounts.h"
#include "ledger/chartwalk.h"
#include "ledger/transactions.h"
#include "data/dates.h"
#include "output/heading.h"
#include "report/proplist.h"

namespace {

constexpr const char* TITLE = "C A S H   F L O W   S T A T E M E N T";
constexpr const char* LINE = "@         @                      @    @               @";

// The records of one statement, in order.
enum Part { DEBITS, DEBITTOTAL, CREDITS, CREDITTOTAL, DONE };

struct CashFlow {
  REPFRAME frame;
  char cash[CASHLEN + 1] = {};
  char account[100] = {};  // the cash account found in the chart; "" when not a posting account
  char begin[DATESIZE] = {}, end[DATESIZE] = {};
  char subtitle[LINESIZE] = {};
  char buf[TRANBUFLEN] = {};
  Part part = DEBITS;
  bool started = false;
  double debits = 0, credits = 0;

  bool questions() {
    FINPERIOD(begin, end, subtitle);
    if (FINDCASH(cash) != 0) return false;
    ASKPROPL();
    return true;
  }

  void heading(REPOUT& o) {
    FINLHEAD(o, TITLE, subtitle, "DATE      TRANS DESCRIPTION      SRC         DEBIT         CREDIT");
  }

  // The next transaction of the part's side; false at the end of the walk.
  bool transaction() {
    if (account[0] == '\0') return false;
    for (;;) {
      const int rc = started ? GETNTRAN(&TRANS, PROPERTY, account, end, buf)
                             : GETFTRAN(&TRANS, PROPERTY, account, begin, end, buf);
      started = true;
      if (rc != 0) return false;
      const bool debit = TRANVAL(GETFIELD(buf, TRN_DRCR, TRANS.datalen)[0]) > 0;
      if (debit == (part == DEBITS)) return true;
    }
  }

  bool next(bool first) {
    if (first) {
      debits = credits = 0;
      part = DEBITS;
      started = false;
      CHARTWALK w;
      account[0] = '\0';
      // The statement covers the first chart entry not below the setting,
      // when it is a posting account.
      if (w.first(&LEDFILE, cash) && ACCROLE(w.number, LEDDIGIT) == '0')
        std::snprintf(account, sizeof account, "%s", w.number);
    } else if (part == DEBITTOTAL || part == CREDITTOTAL) {
      part = static_cast<Part>(part + 1);
      started = false;
    }
    if (part == DONE) return false;
    if (transaction()) return true;
    part = static_cast<Part>(part + 1);
    return true;
  }

  void block(REPOUT& o) {
    char text[FTOASIZE];
    if (part == DEBITS || part == CREDITS) {
      const int len = TRANS.datalen;
      const char* journal = GETFIELD(buf, TRN_JOURNAL, len);
      const bool vendor = std::strncmp(journal, "CD", 2) == 0;
      const double amount = ATOF(GETFIELD(buf, TRN_AMOUNT, len));
      MONEY(amount, text);
      const FLDDESC amt{'$', text, 13, 2}, none{'A', "", 0, 0};
      FLDDESC f[5] = {{'D', GETFIELD(buf, TRN_DATE, len), 0, 0},
                      {'A', GETFIELD(buf, vendor ? TRN_VENDOR : TRN_DESC, len), 0, 0},
                      {'A', journal, 0, 0},
                      part == DEBITS ? amt : none,
                      part == DEBITS ? none : amt};
      o.line(LINE, f);
      (part == DEBITS ? debits : credits) += amount;
    } else if (part == DEBITTOTAL) {
      // Every line of the totals has its own page check, so a total may
      // stand on the page after its rule.
      o.print("                                      -------------");
      MONEY(debits, text);
      FLDDESC f[1] = {{'$', text, 13, 2}};
      o.need(0);
      o.line("                   Total Debits:      @", f);
    } else {
      o.print("                                                      -------------");
      MONEY(credits, text);
      FLDDESC f[1] = {{'$', text, 13, 2}};
      o.need(0);
      o.line("                                    Total Credits:    @", f);
      o.need(0);
      o.print("");
      MONEY(debits - credits, text);
      o.need(0);
      o.line("                     TOTAL CHANGE: @", f);
    }
  }
};

}  // namespace

void CASHF1() {
  CashFlow c;
  c.frame.policy = PROPPOL::EACH;  // one statement per covered property
  c.frame.options = [&c] { return c.questions(); };
  c.frame.heading = [&c](REPOUT& o) { c.heading(o); };
  c.frame.next = [&c](bool first) { return c.next(first); };
  c.frame.block = [&c](REPOUT& o) { c.block(o); };
  FINRUN(c.frame, "CASH FLOW", true);
}
