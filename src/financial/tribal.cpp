// Trial balance: every posting account's current amount in a debit or a
// credit column, with column totals and their difference.
#include <cstdio>
#include <cstring>
#include <optional>

#include "console/messages.h"
#include "data/dates.h"
#include "data/files.h"
#include "data/state.h"
#include "financial/entries.h"
#include "data/convert.h"
#include "financial/finrun.h"
#include "financial/tribal.h"
#include "ledger/accounts.h"
#include "ledger/amounts.h"
#include "ledger/totals.h"
#include "report/headings.h"
#include "output/destination.h"
#include "output/heading.h"

namespace {

constexpr const char* TITLE = "T R I A L   B A L A N C E";
constexpr const char* COLUMNS = "ACCOUNT                                                  DEBITS         CREDITS";
// The three @ marks are filled in order from the descriptors in account(): caption, debit, credit.
constexpr const char* LINE = "@                                               @                @";

// State of one trial balance run. The callbacks set in TRIBAL all work on this one object: next()
// moves q, block() prints the entry q stands on and adds to the two sums, closing() prints them.
struct Trial {
  REPFRAME frame;
  ENTRYQ q;
  int dollars = 'N', batch = 'N', numbers = 'N';
  double debits = 0, credits = 0;
  char subtitle[LINESIZE + 1] = {};
  // The covered properties' totals, each property's read at once; held
  // from the first report of the run to its end.
  std::optional<TOTHOLD> held;

  void ADDCRD(double amount) { credits += amount; }

  void heading(REPOUT& o) {
    FINHEAD(o, batch, TITLE, subtitle);
    o.print(COLUMNS);
    o.print(EQUALS);
  }

  // The difference is debits less credits, so it is negative when credits are larger: 1,200
  // against 1,500 gives -300.
  void closing(REPOUT& o) {
    char d[FTOASIZE], c[FTOASIZE], diff[FTOASIZE];
    MONEY(debits, d);
    MONEY(credits, c);
    MONEY(debits - credits, diff);
    o.print("                                                ---------------  ---------------");
    FLDDESC tot[2] = {{'$', d, 15, 2}, {'$', c, 15, 2}};
    o.line("                                                @                @", tot);
    o.print("                                                ===============  ===============");
    o.print("");
    FLDDESC f[1] = {{'$', diff, 15, 2}};
    o.line("DIFFERENCE: @", f);
  }

  void block(REPOUT& o) {
    const ENTRY& e = q.cur();
    // Entries of another role print no line, but the totals test below still runs for them, so the
    // last entry need not be an account.
    if (e.role == '0') account(e, o);
    if (q.last_of_walks()) closing(o);
  }

  void account(const ENTRY& e, REPOUT& o) {
    // The sign turns ledger amounts into debit-positive ones. With sign -1 an amount of 500
    // becomes -500, prints as 500.00 under CREDITS and adds 500 to credits.
    const int sign = ACTVAL(TYPEACT(&LEDFILE, e.number[0]));
    const double amount =
        COVERED(frame, [&](const char* code) { return CURAMOUN(&LEDFILE, code, e.number) * sign; });
    if (dollars == 'Y' && amount == 0) return;
    char caption[ACCAPLEN];
    ACCAPTN(e.number, e.name, numbers, caption);
    char text[FTOASIZE];
    // Both money columns start empty; one of the branches below fills exactly one of them.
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
      // A zero amount goes to the side the account's sign names, debit for a positive sign, and
      // changes neither sum.
      f[sign > 0 ? 1 : 2] = money;
    }
    o.line(LINE, f);
  }
};

}  // namespace

void TRIBAL() {
  Trial t;
  t.frame.options = [&t] {
    const FINASKED a = FINASK(t.frame, t.subtitle);
    t.dollars = a.dollars;
    t.batch = a.batch;
    t.numbers = PRINTCA();
    return true;
  };
  t.frame.heading = [&t](REPOUT& o) { t.heading(o); };
  t.frame.next = [&t](bool first) {
    if (first) {
      // Each report of the run starts its sums again, while held is filled once and kept until t
      // goes out of scope.
      t.debits = t.credits = 0;
      if (!t.held) t.held.emplace(&LEDFILE, AMTFIELDS("C", SYSDATE));
      t.q.setup_all(&LEDFILE);
    }
    return t.q.next(first);
  };
  t.frame.block = [&t](REPOUT& o) { t.block(o); };
  FINRUN(t.frame, "TRIAL BALANCE");
}
