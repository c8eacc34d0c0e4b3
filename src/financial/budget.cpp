// Budget analyses: the income and expense accounts of one property in chart
// order, each with its actual amount, its budget, the difference (budget
// less actual) and the actual amount as a percentage of the budget, with the
// chart's format lines for headings, subtotals, totals and net income, and a
// closing net income block. The six reports differ only in the period they
// compare (the table below); the sixth shows the current month and the year
// to date side by side on 132 columns.
//
// Every figure is built on the stored monthly amounts, so each date must lie
// in the fiscal year that holds today (GETFYBEG, GETFYEND).
#include <cstdio>
#include <cstring>

#include "data/convert.h"
#include "console/entry.h"
#include "console/messages.h"
#include "data/files.h"
#include "data/state.h"
#include "financial/entries.h"
#include "financial/finrun.h"
#include "financial/budget.h"
#include "ledger/accounts.h"
#include "ledger/amounts.h"
#include "ledger/fiscal.h"
#include "data/dates.h"
#include "output/heading.h"
#include "report/headings.h"
#include "report/proplist.h"

namespace {

// The period of one column group: its actual amount and its budget.
enum Period { MONTH, QUARTER, YEAR, PROJECTION, BETWEEN };

struct Kind {
  const char* title;
  Period periods[2];
  int groups;   // column groups: 1, or 2 on 132 columns
  bool twodates;
};

const Kind KINDS[6] = {
    {"M T D   B U D G E T    A N A L Y S I S", {MONTH}, 1, false},
    {"Q T D   B U D G E T    A N A L Y S I S", {QUARTER}, 1, false},
    {"Y T D   B U D G E T    A N A L Y S I S", {YEAR}, 1, false},
    {"Y E A R  B U D G E T   P R O J E C T I O N", {PROJECTION}, 1, false},
    {"B U D G E T   A N A L Y S I S", {BETWEEN}, 1, true},
    {"C U R R E N T   &   Y T D   B U D G E T    A N A L Y S I S", {MONTH, YEAR}, 2, false},
};

constexpr const char* COLS = "ACCOUNT                       ACTUAL         BUDGETED       DIFFERENCE    %";
constexpr const char* LINE = "@                       @               @               @               @     %";
constexpr const char* TRULE = "                        --------------  --------------  --------------  -------";
constexpr const char* SRULE = "                         - - - - - - -   - - - - - - -   - - - - - - -  - - - -";
constexpr const char* LCOLS1 =
    "                              CURRENT        CURRENT        CURRENT  PCT. OF             YTD"
    "            YTD            YTD  PCT. OF";
constexpr const char* LCOLS2 =
    "ACCOUNT                        ACTUAL       BUDGETED     DIFFERENCE   BUDGET          ACTUAL"
    "       BUDGETED     DIFFERENCE   BUDGET";
constexpr const char* LLINE =
    "@                      @              @              @               @     %  @              @"
    "              @               @     %";
constexpr const char* LTRULE =
    "                       -------------- -------------- --------------  -------  -------------- "
    "-------------- --------------  -------";
constexpr const char* LSRULE =
    "                        - - - - - - -  - - - - - - -  - - - - - - -  - - - -   - - - - - - -  "
    "- - - - - - -  - - - - - - -  - - - -";

struct Fig {
  double actual = 0, budget = 0;
  void add(const Fig& f) { actual += f.actual, budget += f.budget; }
};

struct Group {
  Fig total, subtotal, income;
};

struct Budget {
  REPFRAME frame;
  ENTRYQ q;
  const Kind* kind = nullptr;
  int dollars = 'N';
  char begin[DATESIZE] = {}, end[DATESIZE] = {};
  char subtitle[LONGSIZE] = {};
  Group g[2];
  bool expenses = false;  // the expense walk has begun

  bool wide() const { return kind->groups == 2; }

  Fig figure(Period p, const char* acct) {
    CFILE* l = &LEDFILE;
    CFILE* t = &TRANS;
    const char* prop = PROPERTY;
    switch (p) {
      case MONTH: return {MTDAMOUN(l, t, prop, acct, end), BUDMTD(l, prop, acct, end)};
      case QUARTER: return {QTDAMOUN(l, t, prop, acct, end), BUDQTD(l, prop, acct, end)};
      case YEAR: return {YTDAMOUN(l, t, prop, acct, end), BUDYTD(l, prop, acct, end)};
      case PROJECTION: return {YTDAMOUN(l, t, prop, acct, end), BUDYEAR(l, prop, acct)};
      case BETWEEN:
        return {YTDAMOUN(l, t, prop, acct, end) - YTDAMOUN(l, t, prop, acct, begin),
                BUDYTD(l, prop, acct, end) - BUDYTD(l, prop, acct, begin)};
    }
    return {};
  }

  bool questions() {
    if (kind->twodates) GETFYBEG(begin);
    GETFYEND(end);
    // Figures between two dates are the later's less the earlier's: an end
    // before the beginning would print every figure with its sign turned.
    while (kind->twodates && DATECOMP(end, begin) < 0) {
      DSPMESG(">> Ending date is before the beginning date. Please re-enter");
      GETFYEND(end);
    }
    dollars = ASKDOLLR();
    ASKPROPL();
    if (kind->twodates) {
      FLDDESC f[2] = {{'D', begin, 0, 0}, {'D', end, 0, 0}};
      MAKELINE("                       Totals from @        to @", subtitle, f);
    } else if (wide()) {
      FLDDESC f[1] = {{'D', end, 0, 0}};
      MAKLONLI("                                                       Totals up to @", subtitle, f);
    } else {
      FLDDESC f[1] = {{'D', end, 0, 0}};
      MAKELINE("                             Totals up to @", subtitle, f);
    }
    return true;
  }

  void print(REPOUT& o, const char* tmpl, FLDDESC* f, int n) {
    if (wide())
      o.wideline(tmpl, f, n);
    else
      o.line(tmpl, f, n);
  }

  void heading(REPOUT& o) {
    if (wide()) {
      REPLHEAD(o, kind->title, subtitle);
      o.print(LCOLS1);
      o.print(LCOLS2);
    } else {
      REPHEAD(o, kind->title, subtitle);
      o.print(COLS);
    }
    o.print("");
  }

  // One line: the caption and, per column group, actual, budget, their
  // difference and the percentage ("0" for a zero budget).
  void row(REPOUT& o, const char* caption, const Fig* figs) {
    char text[2][4][FTOASIZE];
    FLDDESC f[9];
    f[0] = {'A', caption, 0, 0};
    for (int k = 0; k < kind->groups; ++k) {
      MONEY(figs[k].actual, text[k][0]);
      MONEY(figs[k].budget, text[k][1]);
      MONEY(figs[k].budget - figs[k].actual, text[k][2]);
      if (figs[k].budget == 0)
        std::snprintf(text[k][3], FTOASIZE, "0");
      else
        FTOA(figs[k].actual / figs[k].budget * 100 + 0.0, text[k][3], 0);
      for (int i = 0; i < 3; ++i) f[1 + 4 * k + i] = {'$', text[k][i], 14, 2};
      f[4 + 4 * k] = {'N', text[k][3], 6, 0};
    }
    print(o, wide() ? LLINE : LINE, f, 1 + 4 * kind->groups);
  }

  void account(const ENTRY& e, REPOUT& o) {
    Fig figs[2];
    for (int k = 0; k < kind->groups; ++k) {
      figs[k] = figure(kind->periods[k], e.number);
      g[k].total.add(figs[k]);
      g[k].subtotal.add(figs[k]);
    }
    if (dollars == 'Y') {
      // On 132 columns the current budget is not looked at.
      const bool none = wide() ? figs[0].actual == 0 && figs[1].actual == 0 && figs[1].budget == 0
                               : figs[0].actual == 0 && figs[0].budget == 0;
      if (none) return;
    }
    char caption[ACCAPLEN];
    MAKEANAM(&LEDFILE, e.number, caption);
    row(o, caption, figs);
    return;
  }

  // A total line: the rule, the pair, an empty line.
  void totalline(REPOUT& o, const char* caption, const Fig* figs) {
    o.print(wide() ? LTRULE : TRULE);
    row(o, caption, figs);
    o.print("");
    return;
  }

  // Net income: the saved income totals less the section totals. The
  // section totals are left as they are, so a net income line of the chart
  // and the closing block print the same figures.
  void netincome(REPOUT& o) {
    char caption[ACCAPLEN];
    ACCAPTN("", "NET INCOME:", 'N', caption);
    Fig net[2];
    for (int k = 0; k < kind->groups; ++k)
      net[k] = {g[k].income.actual - g[k].total.actual, g[k].income.budget - g[k].total.budget};
    totalline(o, caption, net);
  }

  void format(const ENTRY& e, REPOUT& o) {
    char caption[ACCAPLEN];
    ACCAPTN(e.number, e.name, 'N', caption);
    Fig figs[2];
    switch (e.role) {
      case 'H': {
        o.print("");
        FLDDESC f[1] = {{'A', caption, 0, 0}};
        print(o, "@", f, 1);
        o.print("");
        return;
      }
      case 'T':
        for (int k = 0; k < kind->groups; ++k) figs[k] = g[k].total;
        totalline(o, caption, figs);
        return;
      case 'S':
        for (int k = 0; k < kind->groups; ++k) figs[k] = g[k].subtotal;
        o.print("");
        o.print(wide() ? LSRULE : SRULE);
        row(o, caption, figs);
        o.print(wide() ? LSRULE : SRULE);
        o.print("");
        for (int k = 0; k < kind->groups; ++k) g[k].subtotal = Fig{};
        return;
      case 'N':
        netincome(o);
        return;
      case 'P':
        o.endpage();
        return;
      default:
        return;
    }
  }

  void block(REPOUT& o) {
    const ENTRY& e = q.cur();
    if (e.section >= 1 && !expenses) {
      // The income walk is done: keep its totals, start the expenses afresh.
      for (int k = 0; k < kind->groups; ++k) {
        g[k].income = g[k].total;
        g[k].total = g[k].subtotal = Fig{};
      }
      expenses = true;
    }
    switch (e.kind) {
      case ACCLINE: account(e, o); break;
      case FMTLINE: format(e, o); break;
      case CLOSING: netincome(o); break;
    }
  }
};

void run(int number) {
  Budget b;
  b.kind = &KINDS[number - 1];
  b.frame.wide = b.wide();
  b.frame.policy = PROPPOL::EACH;  // one analysis per covered property
  b.frame.options = [&b] { return b.questions(); };
  b.frame.heading = [&b](REPOUT& o) { b.heading(o); };
  b.frame.next = [&b](bool first) {
    if (first) {
      b.g[0] = b.g[1] = Group{};
      b.expenses = false;
      b.q.setup(&LEDFILE, {3, 4}, [](int n, ENTRY& e) {
        if (n > 0) return false;
        e.kind = CLOSING;
        return true;
      });
    }
    return b.q.next(first);
  };
  b.frame.block = [&b](REPOUT& o) { b.block(o); };
  FINRUN(b.frame, "BUDGET ANALYSIS", true);
}

}  // namespace

void BUD1() { run(1); }
void BUD2() { run(2); }
void BUD3() { run(3); }
void BUD4() { run(4); }
void BUD5() { run(5); }
void BUD6() { run(6); }
