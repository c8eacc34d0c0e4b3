#include "tenant/tenlate.h"

#include <cstdio>
#include <cstring>

#include "data/convert.h"
#include "console/entry.h"
#include "console/fatal.h"
#include "console/messages.h"
#include "data/fields.h"
#include "data/files.h"
#include "data/keys.h"
#include "data/records.h"
#include "data/state.h"
#include "generator/catalog.h"
#include "generator/form.h"
#include "tenant/tenrange.h"
#include "data/dates.h"
#include "output/destination.h"
#include "output/templates.h"
#include "report/headings.h"
#include "report/output.h"
#include "report/proplist.h"
#include "report/run.h"
#include "tenant/charges.h"
#include "tenant/tenrun.h"
#include "tenant/tenwalk.h"

namespace {

void setfld(int field, const char* text) { std::snprintf(FLD[field], FLDLEN, "%s", text); }

// Charges one late fee: 43 += Late Fee, 19 + 1, 'L' as character 2 of 41.
void charge() {
  char text[MONEYLEN];
  MONEY(ATOF(FLD[TEN_LATEDUE]) + ATOF(FLD[TEN_LATEFEE]), text);
  setfld(TEN_LATEDUE, text);
  char count[LTOASIZE];
  LTOA(ATOL(FLD[TEN_TIMESLATE]) + 1, count);
  setfld(TEN_TIMESLATE, count);
  char* flags = FLD[TEN_FLAGS];
  // An empty field 41 gets a blank first: its first character tells
  // whether the month is posted, and a blank says neither 'N' nor 'Y',
  // as the empty field did.
  const size_t n = std::strlen(flags);
  if (n == 0) flags[0] = ' ';
  flags[1] = 'L';
  if (n < 2) flags[2] = '\0';
}

// Field 42 := SYSDATE with the day of the month replaced by the day due.
void stamp() {
  char date[DATESIZE];
  std::snprintf(date, sizeof date, "%s", SYSDATE);
  const int day = ATOI(FLD[TEN_DUEDAY]);
  if (std::strlen(date) == 6) {
    date[2] = static_cast<char>('0' + (day / 10) % 10);
    date[3] = static_cast<char>('0' + day % 10);
  }
  setfld(TEN_DELINQ, date);
}

bool changed(int field) {
  return field == TEN_TIMESLATE || field == TEN_FLAGS || field == TEN_DELINQ ||
         field == TEN_LATEDUE;
}

}  // namespace

int LATEEVAL(const LATEOPTS& o, bool* rewrite) {
  *rewrite = false;
  const LATENESS l = LATECALC(o.latefees);
  // A tenant without a balance owes nothing: never listed, never changed
  // (not even stamped when the minimum is 0).
  if (l.balance <= 0) return 0;
  if (l.days < o.minimum) return 0;
  if (!o.latefees || l.sincedue < o.minimum || FLD[TEN_FLAGS][1] == 'L') return l.days;
  const bool unstamped = FLD[TEN_DELINQ][0] == '\0';
  if (l.balance - ATOF(FLD[TEN_LATEDUE]) > 0 && (o.accumulate || unstamped)) {
    charge();
    *rewrite = true;
  }
  if (unstamped) {
    stamp();
    *rewrite = true;
  }
  return l.days;
}

int LATEPACK(const char* rec, int len, char* out, int size) {
  if (rec == nullptr || len < 0) len = 0;
  int pos = 0;   // next byte of rec
  int used = 0;  // bytes of out
  auto put = [&](const char* text, int n) {
    if (used + n + 1 > size) return false;
    std::memcpy(out + used, text, static_cast<size_t>(n));
    used += n;
    out[used++] = '\0';
    return true;
  };
  for (int field = 1; field <= TENFLDS || pos < len; ++field) {
    int end = pos;
    while (end < len && rec[end] != '\0') ++end;
    bool ok = changed(field) ? put(FLD[field], static_cast<int>(std::strlen(FLD[field])))
                             : put(rec + pos, end - pos);
    if (!ok) return -1;
    pos = end < len ? end + 1 : len;
  }
  return used;
}

int LATESAVE(const char* rec, int len) {
  static char buf[CMAXDATA];
  int n = LATEPACK(rec, len, buf, CMAXDATA);
  int rc = n < 0 ? static_cast<int>(CBADARG) : CCHGCUR(&TENFILE, TENNAME, buf, n);
  if (rc != COK && rc != CCHANGED) DSPCERR("rewriting tenant record", "Tenant", FLD[TEN_NAME], rc);
  return rc;
}

void LATEBATCH() { CBATCH(&TENFILE); }

void LATECOMMIT() {
  const int rc = CCOMMIT(&TENFILE);
  if (rc != COK) DSPCERR("committing late fees", "Tenant", "", rc);
  CBATCH(&TENFILE);
}

// ---- The report -------------------------------------------------------------

namespace {

constexpr int LETTERN = 44;  // catalogue entries a dunning letter may name

// "Enter minimum days late: ", four digits.
int GETDAYS() {
  char text[8] = "";
  FENTER("Enter minimum days late: ", text, 4, 0);
  return ATOI(text);
}

// The dunning letter's own entries: the values computed per tenant, in the
// field buffers 47 ... 50.
void INITFRFL() {
  static const struct {
    const char* caption;
    int16_t type, width, decimals;
  } extra[4] = {{"Days late", 'A', 10, 0},
                {"Rent due", '$', 14, 2},
                {"Late fee due", '$', 14, 2},
                {"Total due", '$', 14, 2}};
  for (int i = 0; i < 4; ++i) {
    RFLD& e = RFLDS[41 + i];
    e.caption = extra[i].caption;
    e.type = extra[i].type;
    e.width = extra[i].width;
    e.decimals = extra[i].decimals;
    e.field = static_cast<uint8_t>(TEN_WORK47 + i);
  }
}

// One run of the report: its answers, the form and the walk.
struct Late {
  REPFRAME frame;
  char BEGIN[TENRANGE + 1] = "";  // tenant range
  char END[TENRANGE + 1] = "";
  LATEOPTS OPTS;
  std::FILE* FORM = nullptr;      // the custom form, when one was chosen
  char SUBTITLE[LINESIZE] = "";
  TENWALK WALK;

  void closefiles() {
    if (FORM != nullptr) std::fclose(FORM);
    FORM = nullptr;
    TENCLOSE();
  }

  bool options() {
    TENTITLE("DELINQUENT TENANTS", "DELINQUENT MEMBERS");
    if (TENOPEN() != 0) return false;
    LATEBATCH();
    GETBEGTE(BEGIN);
    GETENDTE(END);
    OPTS.minimum = GETDAYS();
    OPTS.latefees = YESNO("Do you want to include late fees (Y/N)? ") == 'Y';
    OPTS.accumulate = OPTS.latefees && YESNO("Do you want to accumulate late fees (Y/N)? ") == 'Y';
    ASKPROPL();
    FORM = nullptr;
    if (YESNO("Do you want a custom form (Y/N)? ") == 'Y') {
      FORM = GETFORM();
      if (FORM == nullptr) {
        DSPFAIL("Unable to continue");
        ENTRET();
        return false;
      }
      INITRS();
      INITTENR();
      INITFRFL();
    }
    char text[LINESIZE];
    std::snprintf(text, sizeof text, "%s%d days or more overdue", TENWORD("Tenants ", "Members "),
                  OPTS.minimum);
    CENTER(SUBTITLE, text);
    // A letter per tenant: no heading, page breaks or end lines.
    frame.threshold = FORM != nullptr ? NOENDBREAK : PAGELINES - 1;
    frame.endthreshold = FORM != nullptr ? NOENDBREAK : 50;
    frame.endfooting = FORM == nullptr;
    return true;
  }

  void heading(REPOUT& o) {
    if (FORM != nullptr) return;
    REPHEAD(o,
            TENWORD("D E L I N Q U E N T   T E N A N T S", "D E L I N Q U E N T   M E M B E R S"),
            SUBTITLE);
  }

  void entry(REPOUT& o, int days) {
    char name[FLDLEN], count[LTOASIZE];
    MAKENEWN(name, FLD[TEN_NAME], FLDLEN);
    LTOA(days, count);
    FLDDESC head[4] = {{'A', FLD[TEN_UNIT], 0, 0},
                       {'A', name, 0, 0, "Name"},
                       {'P', FLD[TEN_PHONE], 0, 0},
                       {'A', count, 0, 0}};
    o.line("Unit @        @                       Phone @                 Days Late: @", head);
    o.print("");
    double total = ATOF(FLD[TEN_BALANCE]);
    AMTLINE(o, "                     Amount Past Due: @", total);
    if (FLD[TEN_FLAGS][0] == 'N') {
      const double rent = MONTHDUE();
      AMTLINE(o,
             TENWORD("                     Current Rent:    @", "                     Current Fees:    @"),
             rent);
      total += rent;
    }
    if (OPTS.latefees) {
      const double late = ATOF(FLD[TEN_LATEDUE]);
      AMTLINE(o, "                     Late Fee(s):     @", late);
      total += late;
    }
    o.print("                                      ----------");
    AMTLINE(o, "                     Total Due:       @", total);
    o.print(DASHES);
  }

  // The letter: the computed values into the field buffers 47 ... 50, then
  // the form merged with the tenant.
  void letter(REPOUT& o, int days) {
    double total = ATOF(FLD[TEN_BALANCE]);
    LTOA(days, FLD[TEN_WORK47]);
    std::snprintf(FLD[TEN_WORK48], FLDLEN, "0");
    if (FLD[TEN_FLAGS][0] == 'N') {
      const double rent = MONTHDUE();
      MONEY(rent, FLD[TEN_WORK48]);
      total += rent;
    }
    if (OPTS.latefees) {
      std::snprintf(FLD[TEN_WORK49], FLDLEN, "%s", FLD[TEN_LATEDUE]);
      total += ATOF(FLD[TEN_LATEDUE]);
    }
    MONEY(total, FLD[TEN_WORK50]);
    PRTFREC(RFLDS, LETTERN, o.dest(), FORM);
  }

  void tenant(REPOUT& o) {
    bool rewrite = false;
    int days = LATEEVAL(OPTS, &rewrite);
    // Stored before it is printed: a fee is never shown that was not charged.
    // A tenant that another user changed meanwhile (another run may have
    // charged the fee) is read again and weighed again, so a fee is charged
    // once, as if the runs had come one after the other.
    while (rewrite && LATESAVE(TWREC(), TWRECLEN()) == CCHANGED) {
      if (!TWAGAIN()) return;
      days = LATEEVAL(OPTS, &rewrite);
    }
    if (days == 0) return;
    if (FORM != nullptr)
      letter(o, days);
    else
      entry(o, days);
  }
};

}  // namespace

void TENLATE() {
  Late l;
  l.frame.options = [&l] { return l.options(); };
  l.frame.heading = [&l](REPOUT& o) { l.heading(o); };
  l.frame.block = [&l](REPOUT& o) { l.tenant(o); };
  l.frame.close = [&l] { l.closefiles(); };
  // The fees a run charged are committed before the question that follows
  // it (the close commits what a way out leaves).
  l.frame.destq = [] {
    LATECOMMIT();
    return CONPRT();
  };
  // The property list is asked among the report's own questions.
  TENRUN(l.frame, {.walk = &l.WALK, .begin = l.BEGIN, .end = l.END, .askprops = false});
}
