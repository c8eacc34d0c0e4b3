// Quick cash: the current cash amount of the current property on the
// message line (QCASH), and the cash balance of every property of the
// current group with their total (QCONCASH).
#include <cstdio>

#include "data/convert.h"
#include "console/entry.h"
#include "console/messages.h"
#include "data/files.h"
#include "data/records.h"
#include "data/state.h"
#include "engine/cfile.h"
#include "financial/cash.h"
#include "financial/finrun.h"
#include "financial/qcash.h"
#include "ledger/amounts.h"
#include "console/found.h"
#include "output/heading.h"
#include "output/onscreen.h"
#include "report/headings.h"

namespace {

constexpr const char* QTITLE = "Q U I C K   C A S H";
constexpr const char* QMSG = "Current Cash Amount = ";

// The consolidated listing: every property of the group in key order.
struct Consolidated {
  REPFRAME frame;
  char cash[CASHLEN + 1] = {};
  char code[CMAXKEY + 1] = {};
  double total = 0;

  void INITTOT() { total = 0; }

  void PRTTOT(REPOUT& o) {
    char text[FTOASIZE];
    MONEY(total + 0.0, text);
    o.print("           --------------");
    FLDDESC f[1] = {{'$', text, 14, 2}};
    o.line("TOTAL =    @", f);
  }

  void heading(REPOUT& o) {
    REPHEAD(o, QTITLE, "");
    o.print("PROPERTY    CASH BALANCE");
    o.print(EQUALS);
  }

  // To the first / next property record; the walk finds its place again
  // by the code it stood on.
  bool next(bool first) {
    bool on;
    if (first) {
      INITTOT();
      on = LANDED(CFIRST(&PROP, PROPREC, nullptr, 0), "locating property", "Property", "");
    } else {
      on = LANDED(CFIND(&PROP, PROPREC, code, 0, nullptr, 0), "locating property", "Property", code) &&
           LANDED(CNEXT(&PROP, PROPREC, nullptr, 0), "locating property", "Property", code);
    }
    if (on) std::snprintf(code, sizeof code, "%s", PROP.keyp);
    return on;
  }

  void block(REPOUT& o) {
    const double amount = CURAMOUN(&LEDFILE, code, cash);
    total += amount;
    char text[FTOASIZE];
    MONEY(amount + 0.0, text);
    FLDDESC f[2] = {{'A', code, 0, 0}, {'$', text, 14, 2}};
    o.line("@          @", f);
  }
};

}  // namespace

void QCASH() {
  REPFRAME f;
  f.policy = PROPPOL::EACH;  // the current property's amount: one is needed
  // The answer is shown at once; there is no report to send anywhere.
  f.options = [] {
    char cash[CASHLEN + 1];
    if (FINDCASH(cash) != 0) return false;
    char text[FTOASIZE];
    MONEY(CURAMOUN(&LEDFILE, PROPERTY, cash) + 0.0, text);
    DSPMESG(QMSG);
    POSDOLLA(text, 2, 22, MSGROW);
    ENTRET();
    CLRMSG();
    return false;
  };
  FINRUN(f, "QUICK CASH");
}

void QCONCASH() {
  Consolidated c;
  c.frame.policy = PROPPOL::FILEPASS;  // every property, the list is not asked
  c.frame.endthreshold = 50;
  c.frame.endfooting = false;
  c.frame.options = [&c] { return FINDCASH(c.cash) == 0; };
  c.frame.heading = [&c](REPOUT& o) { c.heading(o); };
  c.frame.next = [&c](bool first) { return c.next(first); };
  c.frame.block = [&c](REPOUT& o) { c.block(o); };
  c.frame.finish = [&c](REPOUT& o) { c.PRTTOT(o); };
  FINRUN(c.frame, "QUICK CASH");
}
