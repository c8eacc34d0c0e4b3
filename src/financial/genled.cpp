// General ledger: for a range of posting accounts of one property, each
// account's balance at the start of the period (month, quarter or year to
// date up to an ending date), every transaction of the period in date order
// and the balance at its end, then beginning balances, debits, credits and
// ending balances totalled apart for debit-normal and credit-normal
// accounts. Two layouts: 132 columns with each transaction's description,
// source and reference (GENLED1), 80 columns with date and amounts only
// (GENLED2).
//
// The beginning balances are built on the stored monthly amounts, so the
// ending date must lie in the fiscal year that holds today (GETFYEND).
#include <cstdio>
#include <cstring>
#include <optional>

#include "data/convert.h"
#include "console/entry.h"
#include "console/messages.h"
#include "data/fields.h"
#include "data/files.h"
#include "data/records.h"
#include "data/state.h"
#include "engine/cfile.h"
#include "financial/finrun.h"
#include "financial/genled.h"
#include "ledger/accounts.h"
#include "ledger/amounts.h"
#include "ledger/chartwalk.h"
#include "ledger/fiscal.h"
#include "ledger/totals.h"
#include "ledger/tranread.h"
#include "ledger/transactions.h"
#include "data/dates.h"
#include "output/heading.h"
#include "report/headings.h"
#include "report/proplist.h"

namespace {

constexpr const char* TITLE = "G E N E R A L   L E D G E R";
constexpr int RANGELEN = 9;  // characters of a range answer

// The two layouts.
struct Layout {
  const char* subtitle;  // '@' the ending date; "MTD" replaced by the period's name
  const char* columns;
  const char* account;
  const char* tran;
  const char* rule;      // the ending balance's rule, under the balance column
  const char* balance;
  const char* totalshead;
  const char* totals[4];
};

const Layout WIDE{
    "                                                     MTD Totals up to @",
    "ACCOUNT                    BEG BALANCE  TRANS DESCRIPTION      DATE   SRC REFERENCE      "
    "       DEBIT       CREDIT      END BALANCE",
    "@                        @",
    "                                        @                    @         @  @             @"
    "            @",
    "                                                                                        "
    "                             -------------",
    "                                                                                        "
    "                             @",
    "         DEBIT ACCOUNTS                                                                  "
    "                  CREDIT ACCOUNTS",
    {"Beginning Balance: @                                                                    "
     "          Beginning Balance: @",
     "Total Debits:      @                                                                    "
     "          Total Debits:      @",
     "Total Credits:     @                                                                    "
     "          Total Credits:     @",
     "Ending Balance:    @                                                                    "
     "          Ending Balance:    @"},
};

const Layout NARROW{
    "                           MTD Totals up to @",
    "ACCOUNT            BEG BALANCE   DATE          DEBIT       CREDIT   END BALANCE",
    "@                @",
    "                               @       @            @",
    "                                                                  -------------",
    "                                                                  @",
    "         DEBIT ACCOUNTS                                CREDIT ACCOUNTS",
    {"Beginning Balance: @                           Beginning Balance: @",
     "Total Debits:      @                           Total Debits:      @",
     "Total Credits:     @                           Total Credits:     @",
     "Ending Balance:    @                           Ending Balance:    @"},
};

// Beginning balances, debits, credits and ending balances of one sign class.
struct Sums {
  double v[4] = {};
};

struct Ledger {
  REPFRAME frame;
  const Layout* lay = nullptr;
  int type = 'A';
  char end[DATESIZE] = {}, start[DATESIZE] = {};
  char from[RANGELEN + 1] = {}, to[RANGELEN + 1] = {};
  char subtitle[LONGSIZE] = {};
  CHARTWALK walk;
  bool inwalk = false, totals = false;
  double beginning = 0;
  Sums debit, credit;  // accounts of sign +1 and -1
  std::optional<TRANHOLD> hold;  // the period's records, over every property
  // The total record fields of the beginning balances (YTMAMOUN of the
  // period's first month), each property's read in one walk of its totals.
  std::optional<TOTHOLD> held;

  bool wide() const { return lay == &WIDE; }

  void fill(REPOUT& o, const char* tmpl, FLDDESC* f, int n) {
    if (wide())
      o.wideline(tmpl, f, n);
    else
      o.line(tmpl, f, n);
  }

  bool questions() {
    GETFYEND(end);
    MENTER("Enter Beginning Account or <Return> for first: ", "", from, RANGELEN);
    MENTER("Enter Ending Account or <Return> for last: ", "", to, RANGELEN);
    const bool everyaccount = from[0] == '\0' && to[0] == '\0';
    if (to[0] == '\0') {
      std::memset(to, 127, RANGELEN);
      to[RANGELEN] = '\0';
    }
    ASKPROPL();
    PERSTART(start, type, end);
    // A ledger of every property reads many of the period's records, one
    // of every account too nearly all of them.
    hold.emplace(PROPCOUN == -1, start, end, everyaccount);
    held.emplace(&LEDFILE, AMTFIELDS("Y", start));
    char tmpl[LONGSIZE];
    std::snprintf(tmpl, sizeof tmpl, "%s", lay->subtitle);
    std::memcpy(std::strstr(tmpl, "MTD"), type == 'B' ? "QTD" : type == 'C' ? "YTD" : "MTD", 3);
    FLDDESC f[1] = {{'D', end, 0, 0}};
    if (wide())
      MAKLONLI(tmpl, subtitle, f);
    else
      MAKELINE(tmpl, subtitle, f);
    return true;
  }

  void heading(REPOUT& o) {
    if (PROPCOUN == 1)
      wide() ? DOMLHEAD(o, TITLE, subtitle, PROPLIST, PROPCOUN)
             : DOMHEADN(o, TITLE, subtitle, PROPLIST, PROPCOUN);
    else
      wide() ? REPLHEAD(o, TITLE, subtitle) : REPHEAD(o, TITLE, subtitle);
    o.print(lay->columns);
    o.print("");
  }

  // To the next posting account of the range that has a beginning balance
  // or a transaction in the period; then once to the totals.
  bool next(bool first) {
    if (first) {
      debit = credit = Sums{};
      inwalk = totals = false;
    }
    if (totals) return false;
    for (;;) {
      const bool on = inwalk ? walk.next() : walk.first(&LEDFILE, from);
      inwalk = true;
      if (!on || std::strcmp(walk.number, to) > 0) break;
      if (ACCROLE(walk.number, LEDDIGIT) != '0') continue;
      char month[3];
      std::snprintf(month, sizeof month, "%.2s", start);
      beginning = YTMAMOUN(&LEDFILE, PROPERTY, walk.number, month);
      if (beginning != 0 || ANYTRAN(&TRANS, PROPERTY, walk.number, start, end)) return true;
    }
    totals = true;
    return true;
  }

  void account(REPOUT& o) {
    const char* acct = walk.number;
    const int sign = ACTVAL(TYPEACT(&LEDFILE, acct[0]));
    Sums& sums = sign == 1 ? debit : credit;
    char caption[ACCAPLEN], text[FTOASIZE];
    MAKEANAM(&LEDFILE, acct, caption);
    MONEY(beginning, text);
    FLDDESC head[2] = {{'A', caption, 0, 0}, {'$', text, 13, 2}};
    fill(o, lay->account, head, 2);
    sums.v[0] += beginning;
    double balance = beginning;
    char buf[TRANBUFLEN];
    for (int rc = GETFTRAN(&TRANS, PROPERTY, acct, start, end, buf); rc == 0;
         rc = GETNTRAN(&TRANS, PROPERTY, acct, end, buf)) {
      o.need(0);
      // The fields used, found in one pass over the record.
      int16_t off[TRN_AMOUNT + 1];
      field_offsets(buf, TRANS.datalen, off, TRN_AMOUNT);
      auto field = [&](int n) { return off[n] < 0 ? "" : buf + off[n]; };
      const char* journal = field(TRN_JOURNAL);
      const int flag = TRANVAL(field(TRN_DRCR)[0]);
      const char* amount = field(TRN_AMOUNT);
      const double value = ATOF(amount);
      char amt[FTOASIZE];
      MONEY(value, amt);
      const FLDDESC amtf{'$', amt, 13, 2}, none{'A', "", 0, 0};
      if (wide()) {
        // A credit paid out of cash disbursements names its vendor.
        const bool vendor = flag < 0 && std::strncmp(journal, "CD", 2) == 0;
        FLDDESC f[6] = {{'A', field(vendor ? TRN_VENDOR : TRN_DESC), 0, 0},
                        {'D', field(TRN_DATE), 0, 0},
                        {'A', journal, 0, 0},
                        {'A', field(TRN_REF), 0, 0},
                        flag > 0 ? amtf : none,
                        flag > 0 ? none : amtf};
        o.wideline(lay->tran, f);
      } else {
        FLDDESC f[3] = {{'D', field(TRN_DATE), 0, 0}, flag > 0 ? amtf : none,
                        flag > 0 ? none : amtf};
        o.line(lay->tran, f);
      }
      sums.v[flag > 0 ? 1 : 2] += value;
      balance += value * sign * flag;
    }
    o.print(lay->rule);
    MONEY(balance, text);
    FLDDESC f[1] = {{'$', text, 13, 2}};
    fill(o, lay->balance, f, 1);
    sums.v[3] += balance;
  }

  void closing(REPOUT& o) {
    const char* ruler = wide() ? LDASHES : DASHES;
    o.print(ruler);
    char line[LONGSIZE];
    wide() ? LCENTER(line, "TOTALS") : CENTER(line, "TOTALS");
    o.print(line);
    o.print(lay->totalshead);
    for (int k = 0; k < 4; ++k) {
      char d[FTOASIZE], c[FTOASIZE];
      MONEY(debit.v[k], d);
      MONEY(credit.v[k], c);
      FLDDESC f[2] = {{'$', d, 14, 2}, {'$', c, 14, 2}};
      fill(o, lay->totals[k], f, 2);
    }
    o.print(ruler);
  }
};

void run(const Layout& lay, int type) {
  Ledger l;
  l.lay = &lay;
  l.type = type;
  l.frame.wide = l.wide();
  l.frame.policy = PROPPOL::EACH;  // one ledger per covered property
  l.frame.options = [&l] { return l.questions(); };
  l.frame.heading = [&l](REPOUT& o) { l.heading(o); };
  l.frame.next = [&l](bool first) { return l.next(first); };
  l.frame.block = [&l](REPOUT& o) { l.totals ? l.closing(o) : l.account(o); };
  FINRUN(l.frame, "GENERAL LEDGER", true);
}

}  // namespace

void GENLED1(int type) { run(WIDE, type); }
void GENLED2(int type) { run(NARROW, type); }
