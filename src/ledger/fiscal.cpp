#include "ledger/fiscal.h"

#include <cstdio>

#include "console/messages.h"
#include "data/state.h"
#include "ledger/amounts.h"
#include "output/dateentry.h"
#include "data/dates.h"

namespace {

// The fiscal start month; a value outside 1-12 (a damaged setting) counts as 1.
int fiscal() { return (FISCAL >= 1 && FISCAL <= 12) ? FISCAL : 1; }

int yearof(const char* date) { return (date[4] - '0') * 10 + (date[5] - '0'); }

int monthdays(int month, int year) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return days[month - 1] + (month == 2 && LEAPYEAR(1900 + year) ? 1 : 0);
}

// Writes MMDDYY and a terminator; each part is taken as two digits.
void putdate(char* out, int month, int day, int year) {
  const int parts[3] = {month, day, year};
  for (int k = 0; k < 3; ++k) {
    const int v = ((parts[k] % 100) + 100) % 100;
    out[2 * k] = static_cast<char>('0' + v / 10);
    out[2 * k + 1] = static_cast<char>('0' + v % 10);
  }
  out[6] = '\0';
}

// Months since January 1900 of the first month of the fiscal year that
// holds SYSDATE.
int startindex() {
  const int f = fiscal();
  const int y = yearof(SYSDATE), m = MTHVAL(SYSDATE);
  return (m >= f ? y : y - 1) * 12 + (f - 1);
}

// Asks with ask until the date lies in the fiscal year.
int askinyear(int (*ask)(char*), char* date) {
  for (;;) {
    const int r = ask(date);
    if (INFISCYR(date)) return r;
    char first[DATESIZE], last[DATESIZE], msg[80];
    FISCYEAR(first, last);
    std::snprintf(msg, sizeof msg, ">> Date must be in this fiscal year: %.2s/%.2s/%.2s to %.2s/%.2s/%.2s",
                  first, first + 2, first + 4, last, last + 2, last + 4);
    DSPMESG(msg);
  }
}

}  // namespace

void FISCYEAR(char* first, char* last) {
  first[0] = last[0] = '\0';
  if (!GOODATE(SYSDATE)) return;
  // Shifted by a century so that a year starting in "year -1" divides cleanly;
  // years print as two digits.
  const int s = startindex() + 1200;
  const int e = s + 11;
  putdate(first, s % 12 + 1, 1, s / 12);
  putdate(last, e % 12 + 1, monthdays(e % 12 + 1, (e / 12) % 100), e / 12);
}

int INFISCYR(const char* date) {
  if (!GOODATE(SYSDATE)) return 1;
  if (!GOODATE(date)) return 0;
  const int at = yearof(date) * 12 + MTHVAL(date) - 1;
  const int s = startindex();
  return at >= s && at < s + 12 ? 1 : 0;
}

int GETFYBEG(char* date) { return askinyear(GETBEGDA, date); }
int GETFYEND(char* date) { return askinyear(GETENDDA, date); }

int PERMONTH(int type, const char* date) {
  if (type == 'B') {
    char q[3];
    MAKQMTH(q, date);
    return (q[0] - '0') * 10 + (q[1] - '0');
  }
  if (type == 'C') return fiscal();
  return MTHVAL(date);
}

void PERSTART(char* out, int type, const char* date) {
  const int m = PERMONTH(type, date);
  int y = yearof(date);
  if (m > MTHVAL(date)) y = (y + 99) % 100;
  putdate(out, m, 1, y);
}
