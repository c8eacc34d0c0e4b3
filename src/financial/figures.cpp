/*
 * Prints one row per posting account from the account's total record for the current property.
 * FIGLIST hangs a Listing on the report frame: the questions settle which field January comes
 * from, the frame's next skips the other chart entries, and each block finds the record, fills the
 * twelve month columns and adds them up as it goes.
 */
#include "financial/figures.h"

#include <cstdio>

#include "data/convert.h"
#include "console/messages.h"
#include "data/fields.h"
#include "data/files.h"
#include "data/keys.h"
#include "data/records.h"
#include "data/state.h"
#include "engine/cfile.h"
#include "financial/entries.h"
#include "financial/finrun.h"
#include "ledger/accounts.h"
#include "console/found.h"
#include "output/heading.h"
#include "report/headings.h"
#include "report/proplist.h"

namespace {

constexpr const char* COLUMNS =
    "ACCOUNT                    JAN     FEB     MAR     APR     MAY     JUN     JUL     AUG"
    "     SEP     OCT     NOV     DEC          TOT";
constexpr const char* LINE =
    "@                     @       @       @       @       @       @       @       @       @"
    "       @       @       @          @";

struct Listing {
  REPFRAME frame;
  ENTRYQ q;
  const FIGKIND* kind = nullptr;
  int first = 0;
  char subtitle[LONGSIZE] = {};

  bool questions() {
    first = kind->first;
    subtitle[0] = '\0';
    // ASKLAST is reached only for a kind with a last-year row; it also sets LASTYEAR, which
    // FINRUN's close clears.
    if (kind->lastfirst != 0 && ASKLAST() == 'Y') {
      first = kind->lastfirst;
      LCENTER(subtitle, "Last Year");
    }
    ASKPROPL();
    return true;
  }

  void heading(REPOUT& o) {
    REPLHEAD(o, kind->title, subtitle);
    o.print(COLUMNS);
    o.print(LDASHES);
  }

  void block(REPOUT& o) {
    const ENTRY& e = q.cur();
    char key[KEY2LEN + 1];
    MAKKEY2(key, PROPERTY, e.number);
    char data[ACTREADLEN + 1] = {};
    int len = 0;
    // No total record: a line of zeros.
    if (LANDED(CFIND(&LEDFILE, LEDTOTAL, key, 0, data, ACTREADLEN), "locating account total",
               "Account", e.number))
      len = LEDFILE.datalen;
    char caption[sizeof e.number + sizeof e.name + 3];
    std::snprintf(caption, sizeof caption, "%s - %s", e.number, e.name);
    FLDDESC f[14];
    f[0] = {'A', caption, 0, 0};
    double sum = 0;
    // With first = 4, as the account budgets have it, January is field 4 and December field 15,
    // going to f[1] through f[12]; f[0] is the caption and f[13] the sum.
    for (int m = 0; m < 12; ++m) {
      const char* text = len > 0 ? GETFIELD(data, first + m, len) : "";
      f[1 + m] = {kind->item, text, 8, 0};
      sum += ATOF(text);
    }
    char total[FTOASIZE];
    MONEY(sum + 0.0, total);
    const int cls = TYPEACT(&LEDFILE, e.number[0]);
    // The sum is worked out in either case, but a class other than income or expenses shows it
    // only when the kind asks; otherwise the column stays blank.
    const bool sums = kind->balancesums || cls == 'I' || cls == 'E';
    f[13] = sums ? FLDDESC{'$', total, 10, 0} : FLDDESC{'A', "", 0, 0};
    o.wideline(LINE, f);
  }
};

}  // namespace

void FIGLIST(const FIGKIND& kind) {
  Listing l;
  l.kind = &kind;
  l.frame.wide = true;
  l.frame.policy = PROPPOL::EACH;  // one listing per covered property
  l.frame.options = [&l] { return l.questions(); };
  l.frame.heading = [&l](REPOUT& o) { l.heading(o); };
  l.frame.next = [&l](bool first) {
    // Only posting accounts are listed.
    if (first) l.q.setup_all(&LEDFILE);
    // Only the first step may pass first on; the repeats pass false, or the walk would start over
    // at each skipped entry.
    for (bool more = l.q.next(first); more; more = l.q.next(false))
      if (l.q.cur().role == '0') return true;
    return false;
  };
  l.frame.block = [&l](REPOUT& o) { l.block(o); };
  FINRUN(l.frame, kind.screentitle);
}
