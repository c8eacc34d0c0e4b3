/*
 * Works out what one account, or a whole class of accounts, amounts to over a month, quarter or
 * year, and what was budgeted for it. Stored period totals are looked up among the held ones
 * first, and the account's total record is read when the hold has no answer. A quarter is a
 * difference: the year-to-date figure less the amount up to the quarter's first month. Class
 * totals walk the chart and call the single-account routines for each entry. LASTYEAR, FISCAL and
 * SYSDATE are read afresh in each call, so they must stay unchanged across calls whose results
 * belong together.
 */
#include "ledger/amounts.h"

#include <cstdio>
#include <cstring>

#include "data/convert.h"
#include "console/fatal.h"
#include "data/fields.h"
#include "data/files.h"
#include "data/records.h"
#include "data/state.h"
#include "engine/cfile.h"
#include "ledger/accounts.h"
#include "ledger/chartwalk.h"
#include "ledger/totals.h"
#include "ledger/transactions.h"
#include "console/found.h"
#include "data/dates.h"

// Only 'Y' has an effect: it redirects CURAMOUN and makes YTDAMOUN ignore the date, while MTDAMOUN
// does not look at it.
char LASTYEAR = 0;

void LEDGRESET() {
  LASTYEAR = 0;
  LEDRESET();
}

namespace {

// The fiscal start month; a value outside 1-12 (a damaged setting) counts as 1.
int fiscal() { return (FISCAL >= 1 && FISCAL <= 12) ? FISCAL : 1; }

int next_month(int m) { return m >= 12 ? 1 : m + 1; }

// Guards the month loops: next_month stays within 1 to 12, so a loop waiting for month 0 or 13
// would not end.
bool good_month(int m) { return m >= 1 && m <= 12; }

double total_field(CFILE* ledger, const char* property, const char* account, int field) {
  double v;
  if (TOTHELD(ledger, property, account, field, v)) return v;
  ACDAT a;
  PUTACDAT(ledger, property, account, a);
  return ATOF(TOTFIELD(a, field));
}

// The monthly fields YTMAMOUN reads for month m, summed as it sums them,
// when a hold answers for all of them.
bool held_months(CFILE* ledger, const char* property, const char* account, int cls, int m, double& out) {
  if (cls == 'A' || cls == 'L' || cls == 'Q') return TOTHELD(ledger, property, account, TOT_MONTH(m), out);
  double sum = 0, v;
  // No month to sum: the record must still be there.
  if (fiscal() == m) {
    if (!TOTHELD(ledger, property, account, TOT_MONTH(m), v)) return false;
  }
  for (int i = fiscal(); i != m; i = next_month(i)) {
    // One month without a held value gives up the whole sum, so that YTMAMOUN reads the record
    // rather than return a partial figure.
    if (!TOTHELD(ledger, property, account, TOT_MONTH(i), v)) return false;
    sum += v;
  }
  out = sum;
  return true;
}

bool is_today(const char* date) { return std::strncmp(date, SYSDATE, 6) == 0; }

int month_of(const char* text) { return ATOI(text); }

}  // namespace

double CURMAMOU(CFILE* ledger, const char* property, const char* account) {
  return total_field(ledger, property, account, TOT_MTD);
}

double CURAMOUN(CFILE* ledger, const char* property, const char* account) {
  return total_field(ledger, property, account, LASTYEAR == 'Y' ? TOT_LASTCUR : TOT_CURRENT);
}

// Steps in threes from the fiscal start month to the quarter holding m. With a start of 7,
// December moves f from 7 to 10 and stops there, as 12 is below 13.
void MAKQMTH(char* out, const char* date) {
  const int m = MTHVAL(date);
  int f = fiscal();
  if (m < f) {
    while (f > m) f -= 3;
    // Stepping back can leave the calendar year: a start of 2 with a January date gives 2, then
    // -1, which becomes 11.
    if (f < 1) f += 12;
  } else {
    while (m >= f + 3) f += 3;
  }
  // f is a month, 1 to 12: two digits.
  std::snprintf(out, 3, "%02u", static_cast<unsigned>(f) % 100u);
}

double YTMAMOUN(CFILE* ledger, const char* property, const char* account, const char* month) {
  const int cls = TYPEACT(ledger, account[0]);
  const int m = month_of(month);
  double held;
  if (good_month(m) && held_months(ledger, property, account, cls, m, held)) return held;
  ACDAT a;
  PUTACDAT(ledger, property, account, a);
  // Must come before the loop below, which would not end for a month outside 1 to 12.
  if (!good_month(m)) return 0;  // months come from validated dates
  if (cls == 'A' || cls == 'L' || cls == 'Q') return ATOF(TOTFIELD(a, TOT_MONTH(m)));
  double sum = 0;
  // The month itself is left out: with a fiscal start of 7, month 9 sums July and August, and
  // month 7 gives 0.
  for (int i = fiscal(); i != m; i = next_month(i)) sum += ATOF(TOTFIELD(a, TOT_MONTH(i)));
  return sum;
}

void MTDSTART(char* out, const char* date) {
  STRZCPY(out, date, DATESIZE);  // at most MMDDYY
  // "091588" becomes "090188"; a text too short to hold a day is left as copied.
  if (std::strlen(out) >= 4) out[2] = '0', out[3] = '1';
}

double MTDAMOUN(CFILE* ledger, CFILE* trans, const char* property, const char* account,
                const char* date) {
  if (is_today(date)) return CURMAMOU(ledger, property, account);
  char first[DATESIZE];
  MTDSTART(first, date);
  return GETTRANS(ledger, trans, property, account, first, date);
}

double YTDAMOUN(CFILE* ledger, CFILE* trans, const char* property, const char* account,
                const char* date) {
  if (is_today(date) || LASTYEAR == 'Y') return CURAMOUN(ledger, property, account);
  char month[3];
  STRZCPY(month, date, sizeof month);  // MM
  // The two parts do not overlap. With a fiscal start of 7 and date 091588, stored months of 700
  // and 800 plus 45 of September transactions make 1545.
  return YTMAMOUN(ledger, property, account, month) + MTDAMOUN(ledger, trans, property, account, date);
}

double CURQAMOU(CFILE* ledger, const char* property, const char* account) {
  char q[3];
  MAKQMTH(q, SYSDATE);
  return CURAMOUN(ledger, property, account) - YTMAMOUN(ledger, property, account, q);
}

// Mirrors the choices made in CURAMOUN, MTDAMOUN, QTDAMOUN, YTDAMOUN and YTMAMOUN, so a change to
// the fields they read has to be repeated here. Fields come out once each, in the order first
// added.
std::vector<int> AMTFIELDS(const char* periods, const char* date) {
  std::vector<int> out;
  auto add = [&out](int field) {
    for (int f : out)
      if (f == field) return;
    out.push_back(field);
  };
  // YTMAMOUN's fields for a month: the months from the fiscal start to it.
  auto months = [&](int m) {
    if (!good_month(m)) return;
    // Runs through m itself, though income and expense sums stop before it: balance accounts read
    // the field of month m, and held_months asks for it when m is the fiscal start.
    for (int i = fiscal();; i = next_month(i)) {
      add(TOT_MONTH(i));
      if (i == m) break;
    }
  };
  auto quarter = [&](const char* d) {
    char q[3];
    MAKQMTH(q, d);
    months(month_of(q));
  };
  const int current = LASTYEAR == 'Y' ? TOT_LASTCUR : TOT_CURRENT;
  const bool today = is_today(date);
  for (const char* p = periods; *p != '\0'; ++p) {
    if (*p == 'C' || ((*p == 'Y' || *p == 'Q') && (today || LASTYEAR == 'Y'))) add(current);
    // For another date 'M' adds nothing, because MTDAMOUN then works from transactions alone.
    if (*p == 'M' && today) add(TOT_MTD);
    if ((*p == 'Y' || *p == 'Q') && !today && LASTYEAR != 'Y') months(MTHVAL(date));
    if (*p == 'Q') quarter(today ? SYSDATE : date);
  }
  return out;
}

double QTDAMOUN(CFILE* ledger, CFILE* trans, const char* property, const char* account,
                const char* date) {
  if (is_today(date)) return CURQAMOU(ledger, property, account);
  char q[3];
  MAKQMTH(q, date);
  // With a fiscal start of 1, date 091588 and months stored as 100, 200 and so on, 3600 + 45 less
  // the 2100 of January to June leaves 1545.
  return YTDAMOUN(ledger, trans, property, account, date) - YTMAMOUN(ledger, property, account, q);
}

// ---- class totals ----

namespace {

enum Period { CURRENT, MONTH, QUARTER, YEAR };

// Sums the period amount over the chart entries of class cls (0 assets ...
// 4 expenses): from the first account not below the definition's low field
// while the entries keep the class. The walk finds its place again after
// each account where the cursor was moved, so the amount routines may use
// the same cursor.
double period_amount(CFILE* ledger, CFILE* trans, const char* property, const char* acct, Period p,
                     const char* date) {
  switch (p) {
    case CURRENT: return CURAMOUN(ledger, property, acct);
    case MONTH: return MTDAMOUN(ledger, trans, property, acct, date);
    case QUARTER: return QTDAMOUN(ledger, trans, property, acct, date);
    default: return YTDAMOUN(ledger, trans, property, acct, date);
  }
}

// The totals of the periods p[0 .. n-1] in one walk; out[k] is summed in
// chart order as a walk of its own would sum it.
void class_totals(CFILE* ledger, CFILE* trans, const char* property, int cls, const Period* p, int n,
                  const char* date, double* out) {
  static const char classes[5] = {'A', 'L', 'Q', 'I', 'E'};
  char def[50 + 1] = {};
  int rc = CFIND(ledger, LEDDEF, "", LEDDEFNO, def, 50);
  if (rc != COK) DSPCERR("locating ledger definition", "", "", rc);
  char start[FLDLEN];
  // Copied out before the walk starts, while datalen still describes the definition record just
  // read.
  STRZCPY(start, GETFIELD(def, LDEF_LOW(cls), ledger->datalen), sizeof start);
  for (int k = 0; k < n; ++k) out[k] = 0;
  CHARTWALK walk;
  for (bool on = walk.first(ledger, start); on; on = walk.next()) {
    // The first entry of another class ends the walk, so a class must lie together in key order;
    // if the starting entry already differs, the totals stay 0.
    if (TYPEACT(ledger, walk.number[0]) != classes[cls]) break;
    for (int k = 0; k < n; ++k) out[k] += period_amount(ledger, trans, property, walk.number, p[k], date);
  }
}

double class_total(CFILE* ledger, CFILE* trans, const char* property, int cls, Period p,
                   const char* date) {
  // Needs no starting value, as class_totals zeroes its results before walking.
  double sum;
  class_totals(ledger, trans, property, cls, &p, 1, date, &sum);
  return sum;
}

Period period_of(char c) { return c == 'M' ? MONTH : c == 'Q' ? QUARTER : YEAR; }

}  // namespace

// CURRENT uses neither transactions nor a date, so the null file and empty date are not read.
double CURASSET(CFILE* l, const char* p) { return class_total(l, nullptr, p, 0, CURRENT, ""); }
double CURLIABI(CFILE* l, const char* p) { return class_total(l, nullptr, p, 1, CURRENT, ""); }
double CURCAPIT(CFILE* l, const char* p) { return class_total(l, nullptr, p, 2, CURRENT, ""); }
double MTDINCOM(CFILE* l, CFILE* t, const char* p, const char* d) { return class_total(l, t, p, 3, MONTH, d); }
double QTDINCOM(CFILE* l, CFILE* t, const char* p, const char* d) { return class_total(l, t, p, 3, QUARTER, d); }
double YTDINCOM(CFILE* l, CFILE* t, const char* p, const char* d) { return class_total(l, t, p, 3, YEAR, d); }
double MTDEXPEN(CFILE* l, CFILE* t, const char* p, const char* d) { return class_total(l, t, p, 4, MONTH, d); }
double QTDEXPEN(CFILE* l, CFILE* t, const char* p, const char* d) { return class_total(l, t, p, 4, QUARTER, d); }
double YTDEXPEN(CFILE* l, CFILE* t, const char* p, const char* d) { return class_total(l, t, p, 4, YEAR, d); }

void INCOMES(CFILE* l, CFILE* t, const char* p, const char* d, char first, char second, double out[2]) {
  const Period periods[2] = {period_of(first), period_of(second)};
  class_totals(l, t, p, 3, periods, 2, d, out);
}

// ---- budgets ----

double BUDAMT(int from, int to, const ACDAT& buffer) {
  // A bad month gives 0 here, before the loop could run without end.
  if (!good_month(from) || !good_month(to)) return 0;
  double sum = 0;
  int i = from;
  for (; i != to; i = next_month(i)) sum += ATOF(TOTFIELD(buffer, TOT_BUDGET(i)));
  // The last month is added outside the loop, so equal from and to give that one month, and 1 to
  // 12 gives all twelve.
  return sum + ATOF(TOTFIELD(buffer, TOT_BUDGET(to)));
}

double BUDMTD(CFILE* ledger, const char* property, const char* account, const char* date) {
  ACDAT a;
  PUTACDAT(ledger, property, account, a);
  const int m = MTHVAL(date);
  return BUDAMT(m, m, a);
}

double BUDQTD(CFILE* ledger, const char* property, const char* account, const char* date) {
  ACDAT a;
  PUTACDAT(ledger, property, account, a);
  char q[3];
  MAKQMTH(q, date);
  return BUDAMT(ATOI(q), MTHVAL(date), a);
}

double BUDYTD(CFILE* ledger, const char* property, const char* account, const char* date) {
  ACDAT a;
  PUTACDAT(ledger, property, account, a);
  return BUDAMT(fiscal(), MTHVAL(date), a);
}

double BUDYEAR(CFILE* ledger, const char* property, const char* account) {
  ACDAT a;
  PUTACDAT(ledger, property, account, a);
  return BUDAMT(1, 12, a);
}
