// Operating statement: income accounts, expense accounts and the
// supplementary "O" accounts of the ledger settings, each with two period
// columns (or the previous year's total alone), optionally with each figure
// as a percentage of total income or per square foot. Format lines of the
// chart print headings, subtotals, totals, the expense total and net
// income where they sort. Run as of today it ends with the cash balance.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "data/convert.h"
#include "console/entry.h"
#include "console/menu.h"
#include "console/keys.h"
#include "console/messages.h"
#include "current/current.h"
#include "data/files.h"
#include "data/records.h"
#include "data/state.h"
#include "engine/cfile.h"
#include "financial/entries.h"
#include "financial/finrun.h"
#include "financial/oper.h"
#include "ledger/accounts.h"
#include "ledger/amounts.h"
#include "ledger/fiscal.h"
#include "ledger/totals.h"
#include "ledger/transactions.h"
#include "report/headings.h"
#include "report/proplist.h"
#include "console/found.h"
#include "output/dateentry.h"
#include "data/dates.h"
#include "output/destination.h"
#include "output/heading.h"

namespace {

constexpr const char* TITLE = "O P E R A T I N G   S T A T E M E N T";
constexpr const char* TWOCOL = "@                                @               @     @               @   ";
constexpr const char* ONECOL = "@                                                      @               @   ";

enum : int { OSLINE = 3, CASHLINE = CLOSING };
enum Period { MTD, QTD, YTD };

const MENUITEM OPTITEMS[] = {
    {"No Account Numbers or Percentages"},       {"Account Numbers and No Percentages"},
    {"Account Numbers and Percentages"},         {"Account Numbers and $ Per Square Foot"},
    {"No Account Numbers and $ Per Square Foot"}, {"No Account Numbers and Percentages"},
};
const MENUTAB OPTIONS{"OPERATING STATEMENT", OPTITEMS, MENUCNT(OPTITEMS)};
const MENUITEM TYPEITEMS[] = {
    {"Print All Accounts"}, {"Print All Accounts with Dollar Values"}, {"Print Only Totals"}};
const MENUTAB TYPES{"", TYPEITEMS, MENUCNT(TYPEITEMS)};

struct Pair {
  double a = 0, b = 0;
};

struct Oper {
  REPFRAME frame;
  ENTRYQ q;
  int type = 'A';
  int numbers = 'N', percent = 'N', sqfoot = 'N', acclines = 'Y', dollars = 'N', batch = 'N';
  char date[DATESIZE] = {};
  char subtitle[LINESIZE + 1] = {};
  Pair total, subtotal, debit, credit, base;
  double sqft = 0;
  int cursection = -1;
  char oskey[CMAXKEY + 1] = {};
  bool cashdone = false;
  std::optional<TOTHOLD> held;   // the covered properties' totals of the statement's periods
  std::optional<TRANSUMS> sums;  // the month's sums, as of a past date over every property

  bool two() const { return type != 'L'; }
  Period col1() const { return type == 'C' ? QTD : (type == 'L' ? YTD : MTD); }
  Period col2() const { return type == 'B' ? QTD : YTD; }

  double amount(Period p, const char* prop, const char* acct) {
    switch (p) {
      case MTD: return MTDAMOUN(&LEDFILE, &TRANS, prop, acct, date);
      case QTD: return QTDAMOUN(&LEDFILE, &TRANS, prop, acct, date);
      default: return YTDAMOUN(&LEDFILE, &TRANS, prop, acct, date);
    }
  }
  double income(Period p, const char* prop) {
    switch (p) {
      case MTD: return MTDINCOM(&LEDFILE, &TRANS, prop, date);
      case QTD: return QTDINCOM(&LEDFILE, &TRANS, prop, date);
      default: return YTDINCOM(&LEDFILE, &TRANS, prop, date);
    }
  }

  bool options() {
    for (;;) {
      const int k = MENUCHO(OPTIONS);
      if (k == RETURN) return false;
      if (k < 'A' || k > 'F') continue;
      numbers = (k == 'B' || k == 'C' || k == 'D') ? 'Y' : 'N';
      percent = (k == 'C' || k == 'F') ? 'Y' : 'N';
      sqfoot = (k == 'D' || k == 'E') ? 'Y' : 'N';
      break;
    }
    const int t = MENUASK(TYPES, "Enter Report Type: ");
    acclines = t == 'C' ? 'N' : 'Y';
    dollars = t == 'B' ? 'Y' : 'N';
    if (t == 'C') numbers = 'N';
    ASKPROPL();
    batch = ASKBATCH();
    frame.policy = BATCHPOL(batch);
    frame.stopcheck = PROPCOUN != -1;  // no stop check in a batch over all properties
    if (type == 'L') {
      LASTYEAR = 'Y';
      std::snprintf(date, sizeof date, "%s", SYSDATE);
      CENTER(subtitle, "Last Year Totals");
    } else {
      // The figures are built on the stored months of this fiscal year.
      GETFYEND(date);
      FLDDESC f[1] = {{'D', date, 0, 0}};
      MAKELINE("                             Totals up to @", subtitle, f, 1);
    }
    return true;
  }

  void heading(REPOUT& o) {
    FINHEAD(o, batch, TITLE, subtitle);
    // Each heading text is a line of 75 columns, marked in place; only the
    // "$SF" mark in columns 74-76 runs past its end and lengthens it to 76.
    const char* text = type == 'A'   ? "                                   MONTH TO DATE          YEAR TO DATE     "
                       : type == 'B' ? "                                   MONTH TO DATE       QUARTER TO DATE     "
                       : type == 'C' ? "                                 QUARTER TO DATE          YEAR TO DATE     "
                                     : "                                                          YEAR TO DATE     ";
    char cols[LINESIZE];
    std::snprintf(cols, sizeof cols, "%s", text);
    if (numbers == 'Y') std::memcpy(cols, "ACCOUNT", 7);
    // Pages continued in the supplementary walk carry no marks. Page 1 always
    // opens a statement (the entry queue still holds the previous run's last
    // entry when it is printed), so it carries them.
    const bool marks = o.page() == 1 || q.cur().section < 2;
    if (marks && percent == 'Y') {
      if (two()) cols[52] = '%';
      cols[74] = '%';
    }
    if (marks && sqfoot == 'Y') {
      if (two()) std::memcpy(cols + 51, "$SF", 3);
      std::memcpy(cols + 73, "$SF", 4);  // the mark and the terminator
    }
    o.print(cols);
    o.print("");
  }

  void start() {
    total = subtotal = debit = credit = base = Pair{};
    cursection = -1;
    cashdone = false;
    oskey[0] = '\0';
    // As of a past date each amount sums the date's month of transactions
    // up to the date (ledger/amounts.h). Over every property every income
    // and expense account of each is asked for: their sums are read in one
    // pass over the file, made for all properties at once (a batch's
    // statements share it). (The walks of the other accounts, one
    // property's records ~200 numbers apart, read their records by number.)
    char first[DATESIZE];
    MTDSTART(first, date);
    sums.reset();
    if (PROPCOUN == -1 && std::strncmp(date, SYSDATE, 6) != 0) {
      std::vector<std::string> every;
      PROPSUM([&](const char* p) {
        every.emplace_back(p);
        return 0.0;
      });
      sums.emplace(every, "IE", first, date);
    }
    // The stored totals the columns read, and as of today the current
    // amounts of the cash line, each property's read at once.
    static const char letters[] = {'M', 'Q', 'Y'};
    const char cash = std::strncmp(date, SYSDATE, 6) == 0 ? 'C' : ' ';
    const char periods[] = {letters[col1()], two() ? letters[col2()] : ' ', cash, '\0'};
    held.emplace(&LEDFILE, AMTFIELDS(periods, date));
    if (two()) {
      // Both columns' income in one walk of the chart per property, each
      // summed over the properties in the order a walk of its own sums it.
      double sum = 0, last = 0;
      base.a = COVERED(frame, [&](const char* p) {
        double both[2];
        INCOMES(&LEDFILE, &TRANS, p, date, letters[col1()], letters[col2()], both);
        sum += both[1];
        last = both[1];
        return both[0];
      });
      base.b = frame.policy == PROPPOL::SUMMED ? sum : last;
    } else {
      base.a = COVERED(frame, [&](const char* p) { return income(col1(), p); });
    }
    sqft = 0;
    if (sqfoot == 'Y')
      sqft = COVERED(frame, PRPSQFT);
  }

  // The extra figure of an amount in a column: percentage of the column's
  // income, per square foot, or nothing.
  FLDDESC extra(double amount, double colbase, char* text, bool extras) {
    if (extras && percent == 'Y') {
      FTOA(colbase > 0 ? amount / colbase * 100 : 0.0, text, 1);
      return {'N', text, 5, 1};
    }
    if (extras && sqfoot == 'Y') {
      FTOA(sqft > 0 ? amount / sqft : 0.0, text, 2);
      return {'N', text, 5, 2};
    }
    text[0] = '\0';
    return {'A', text, 0, 0};
  }

  void amountline(const char* caption, Pair p, bool extras, REPOUT& o) {
    char t1[FTOASIZE], t2[FTOASIZE], e1[FTOASIZE], e2[FTOASIZE];
    MONEY(p.a, t1);
    if (!two()) {
      FLDDESC f[3] = {{'A', caption, 0, 0, "Account"}, {'$', t1, 15, 2}, extra(p.a, base.a, e1, extras)};
      o.line(ONECOL, f);
      return;
    }
    MONEY(p.b, t2);
    FLDDESC f[5] = {{'A', caption, 0, 0, "Account"}, {'$', t1, 15, 2}, extra(p.a, base.a, e1, extras),
                    {'$', t2, 15, 2}, extra(p.b, base.b, e2, extras)};
    o.line(TWOCOL, f);
  }

  void account(const char* number, const char* name, bool extras, REPOUT& o) {
    Pair p;
    if (two() && frame.policy == PROPPOL::SUMMED) {
      // Both columns in one walk over the properties: each property's
      // figures are then read once for both (the ledger routines keep the
      // last record and transaction sum). The second column is summed in
      // the same order as a walk of its own would sum it.
      double b = 0;
      p.a = COVERED(frame, [&](const char* prop) {
        const double a = amount(col1(), prop, number);
        b += amount(col2(), prop, number);
        return a;
      });
      p.b = b;
    } else {
      p.a = COVERED(frame, [&](const char* prop) { return amount(col1(), prop, number); });
      if (two()) p.b = COVERED(frame, [&](const char* prop) { return amount(col2(), prop, number); });
    }
    Pair& side = ACTVAL(TYPEACT(&LEDFILE, number[0])) == 1 ? debit : credit;
    side.a += p.a, side.b += p.b;
    total.a += p.a, total.b += p.b;
    subtotal.a += p.a, subtotal.b += p.b;
    if (acclines != 'Y') return;
    if (dollars == 'Y' && p.a == 0 && p.b == 0) return;
    char caption[ACCAPLEN];
    ACCAPTN(number, name, numbers, caption);
    amountline(caption, p, extras, o);
  }

  void format(const ENTRY& e, REPOUT& o) {
    const char* dashes = two() ? "                                  --------------        --------------"
                               : "                                                        --------------";
    const char* broken = two() ? "                                   - - - - - - -         - - - - - - -"
                               : "                                                         - - - - - - -";
    const char* dbl = two() ? "                                  ==============        =============="
                            : "                                                        ==============";
    char caption[ACCAPLEN];
    ACCAPTN(e.number, e.name, 'N', caption);
    const Pair net{credit.a - debit.a, credit.b - debit.b};
    switch (e.role) {
      case 'H': {
        o.print("");
        FLDDESC f[1] = {{'A', caption, 0, 0}};
        o.line("@", f);
        o.print("");
        return;
      }
      case 'T':
        o.print(dashes);
        amountline(caption, total, true, o);
        o.print("");
        total = Pair{};
        return;
      case 'S':
        o.print("");
        o.print(broken);
        amountline(caption, subtotal, true, o);
        o.print(broken);
        o.print("");
        subtotal = Pair{};
        return;
      case 'D':
        o.print("");
        o.print(broken);
        amountline(caption, debit, true, o);
        o.print(broken);
        o.print("");
        return;
      case 'F':
        o.print(dashes);
        amountline(caption, net, true, o);
        o.print("");
        return;
      case 'Z':
        o.print(dashes);
        amountline(caption, net, true, o);
        o.print(dbl);
        o.print("");
        return;
      case 'P':
        o.endpage();
        return;
      default:
        return;
    }
  }

  void cashline(const ENTRY& e, REPOUT& o) {
    char text[FTOASIZE];
    MONEY(COVERED(frame, [&](const char* p) { return CURAMOUN(&LEDFILE, p, e.number); }), text);
    FLDDESC f[1] = {{'$', text, 14, 2}};
    o.line("            -> Current Cash Balance: @", f);
  }

  // The supplementary accounts (settings "O..." from "OS1" on), then the
  // cash line when the statement is as of today.
  bool tail(int n, ENTRY& e) {
    char buf[128 + 1] = {};
    if (!cashdone) {
      bool on = false;
      if (n == 0)
        on = LANDED(CFOUND(&LEDFILE, LEDSET, "OS1", 0, buf, 128), "locating setting", "Key", "OS1");
      else if (oskey[0] != '\0' &&
               LANDED(CFIND(&LEDFILE, LEDSET, oskey, 0, nullptr, 0), "locating setting", "Key", oskey))
        on = LANDED(CNEXT(&LEDFILE, LEDSET, buf, 128), "locating setting", "Key", oskey);
      if (on && LEDFILE.keyp[0] == 'O') {
        std::snprintf(oskey, sizeof oskey, "%s", LEDFILE.keyp);
        e.kind = OSLINE;
        std::snprintf(e.number, sizeof e.number, "%s", GETFIELD(buf, 1, LEDFILE.datalen));
        char acc[128 + 1] = {};
        if (CFIND(&LEDFILE, LEDACCT, e.number, 0, acc, 128) == COK)
          std::snprintf(e.name, sizeof e.name, "%s", GETFIELD(acc, ACC_NAME, LEDFILE.datalen));
        return true;
      }
      cashdone = true;
      oskey[0] = '\0';
      if (std::strncmp(date, SYSDATE, 6) != 0) return false;
      char cash[20 + 1] = {};
      // No "CASH" setting: no cash line.
      if (!LANDED(CFIND(&LEDFILE, LEDSET, "CASH", 0, cash, 20), "locating setting", "Key", "CASH"))
        return false;
      e.kind = CASHLINE;
      std::snprintf(e.number, sizeof e.number, "%s", GETFIELD(cash, 1, LEDFILE.datalen));
      return true;
    }
    return false;
  }

  void block(REPOUT& o) {
    const ENTRY& e = q.cur();
    if (e.section != cursection && e.kind < CLOSING) {
      if (e.section == 1) total = subtotal = Pair{};  // between income and expenses
      cursection = e.section;
    }
    switch (e.kind) {
      case ACCLINE: account(e.number, e.name, true, o); break;
      case FMTLINE: format(e, o); break;
      case OSLINE: account(e.number, e.name, false, o); break;
      case CASHLINE: cashline(e, o); break;
    }
    if (e.kind < CLOSING && q.last_of_walks()) o.print("");
  }
};

}  // namespace

void OPER(int type) {
  Oper o;
  o.type = type;
  o.frame.options = [&o] { return o.options(); };
  o.frame.heading = [&o](REPOUT& out) { o.heading(out); };
  o.frame.next = [&o](bool first) {
    if (first) {
      o.start();
      o.q.setup(&LEDFILE, {3, 4}, [&o](int n, ENTRY& e) { return o.tail(n, e); });
    }
    return o.q.next(first);
  };
  o.frame.block = [&o](REPOUT& out) { o.block(out); };
  FINRUN(o.frame, "OPERATING STATEMENT", true);
}
