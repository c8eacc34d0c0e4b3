#include "tenant/tenlate.h"

#include <cstdio>
#include <cstring>

#include "console/convert.h"
#include "console/fatal.h"
#include "data/fields.h"
#include "data/files.h"
#include "data/records.h"
#include "output/dates.h"
#include "tenant/charges.h"

namespace {

void setfld(int field, const char* text) { std::snprintf(FLD[field], FLDLEN, "%s", text); }

// Charges one late fee: 43 += Late Fee, 19 + 1, 'L' as character 2 of 41.
void charge() {
  char text[CENTSLEN];
  CENTS(ATOF(FLD[TEN_LATEDUE]) + ATOF(FLD[TEN_LATEFEE]), text);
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

void LATESAVE(const char* rec, int len) {
  static char buf[CMAXDATA];
  int n = LATEPACK(rec, len, buf, CMAXDATA);
  int rc = n < 0 ? static_cast<int>(CBADARG) : CCHGCUR(&TENFILE, TENNAME, buf, n);
  if (rc != COK) DSPCERR("rewriting tenant record", "Tenant", FLD[TEN_NAME], rc);
}
