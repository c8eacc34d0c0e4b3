/*
 * Works out what a tenant owes for a month from property-wide amounts and the tenant's own fields,
 * and formats such amounts as report lines. PRPLOAD fills PMUL and PSQF through GETPMUL; MONTHDUE
 * and LATECALC then combine them with the tenant in FLD. The property must therefore be loaded
 * before its tenants are computed, or the previous one's amounts apply.
 */
#include "tenant/charges.h"

#include <cstdio>
#include <cstring>

#include "console/found.h"
#include "data/convert.h"
#include "console/fatal.h"
#include "current/current.h"
#include "data/fields.h"
#include "data/files.h"
#include "data/records.h"
#include "data/state.h"
#include "data/dates.h"
#include "output/templates.h"
#include "report/output.h"

double PMUL[MULTICNT] = {0, 0, 0, 0, 0};
double PSQF = 0;

void GETPMUL(const char* prop, int len) {
  // A null record becomes an empty one, so the values are overwritten with 0 instead of keeping
  // the last property's.
  if (prop == nullptr || len < 0) len = 0;
  const char* data = prop != nullptr ? prop : "";
  for (int i = 0; i < MULTICNT; ++i) PMUL[i] = ATOF(GETFIELD(data, PRP_MULTI(i + 1), len));
  PSQF = ATOF(GETFIELD(data, PRP_RENTSQFT, len));
}

namespace {
char PRPBUF[CMAXDATA + 1];
int PRPLEN = 0;
}  // namespace

void PRPLOAD() {
  // A property without a record has no items.
  PRPLEN = PRPREAD(PROPERTY, PRPBUF, sizeof PRPBUF, "reading property file", "Property");
  GETPMUL(PRPBUF, PRPLEN);
}

const char* PRPFIELD(int n) { return GETFIELD(PRPBUF, n, PRPLEN); }

double ITEMAMT(const char* s, int index) {
  if (s == nullptr || index < 0 || index >= MULTICNT) return 0;
  // Tested before '%', so a text with both signs is an area share. With 500 of 2000 area units and
  // an item of 300 the share is 75.
  if (std::strchr(s, '/') != nullptr) {
    // A property without rentable area has nothing to share out.
    if (PSQF == 0) return 0;
    return ATOF(FLD[TEN_SQFT]) / PSQF * PMUL[index];
  }
  if (std::strchr(s, '%') != nullptr) return ATOF(s) / 100 * PMUL[index];
  return ATOF(s);
}

double MONTHDUE() {
  double due = ATOF(FLD[TEN_BASERENT]) + ATOF(FLD[TEN_OTHERFEE]);
  for (int i = 0; i < MULTICNT; ++i) {
    const char* s = FLD[TEN_MULTI(i + 1)];
    if (s[0] != '\0') due += ITEMAMT(s, i);
  }
  return due;
}

LATENESS LATECALC(bool latefees) {
  LATENESS l{ATOF(FLD[TEN_BALANCE]), 0, 0};
  if (FLD[TEN_FLAGS][0] == 'N') l.balance += MONTHDUE();
  if (latefees) l.balance += ATOF(FLD[TEN_LATEDUE]);
  if (l.balance > 0) {
    // On the 12th with rent due on the 5th this is 7; on the 3rd it is -2, so it can be negative.
    l.sincedue = DAYVAL(SYSDATE) - ATOI(FLD[TEN_DUEDAY]);
    l.days = FLD[TEN_DELINQ][0] != '\0' ? DIFFDAYS(FLD[TEN_DELINQ], SYSDATE) : l.sincedue;
  }
  return l;
}

namespace {

constexpr const char* ITEMFEES = "                             Fees: @";

// The caption into the blanks of an item's line, its last character in
// column 27.
void itemcaption(char* line, const char* caption) {
  constexpr int CAPTEND = 27;  // column of the caption's last character
  int n = static_cast<int>(std::strlen(caption));
  // Columns count from 0, so 28 characters fit and a longer caption loses its end. "Water" lands
  // in columns 23 to 27.
  if (n > CAPTEND + 1) n = CAPTEND + 1;
  std::memcpy(line + CAPTEND + 1 - n, caption, static_cast<size_t>(n));
}

}  // namespace

void ITEMLINE(char* line, const char* caption, double amount) {
  char text[MONEYLEN];
  MONEY(amount, text);
  FLDDESC f[1] = {{'$', text, 10, 2}};
  MAKELINE(ITEMFEES, line, f);
  itemcaption(line, caption);
}

bool ITEMTMPL(char* tmpl, const char* caption) {
  if (std::strchr(caption, '@') != nullptr) return false;
  std::snprintf(tmpl, LINESIZE, "%s", ITEMFEES);
  itemcaption(tmpl, caption);
  return true;
}

void AMTLINE(REPOUT& o, const char* tmpl, double amount) {
  char text[MONEYLEN];
  MONEY(amount, text);
  FLDDESC f[1] = {{'$', text, 10, 2}};
  o.line(tmpl, f);
}

void ITEMOUT(REPOUT& o, const char* caption, double amount) {
  char tmpl[LINESIZE];
  if (ITEMTMPL(tmpl, caption)) {
    AMTLINE(o, tmpl, amount);
    return;
  }
  char line[LINESIZE];
  ITEMLINE(line, caption, amount);
  o.print(line);
}

void CHGRESET() {
  for (double& m : PMUL) m = 0;
  PSQF = 0;
  // PRPBUF keeps its bytes; the zero length is what makes PRPFIELD find nothing.
  PRPLEN = 0;
}
