/*
 * Turns numbers, dates and random draws into the text of a made-up installation. A Calendar works
 * out the days from January 1 to the system date once, so later lookups by day index need no date
 * arithmetic.
 */
#include "tools/synth/util.h"

#include "data/dates.h"
#include "tools/synth/words.h"

namespace synth {

std::string money(int64_t cents) {
  char b[32];
  char* p = b + sizeof b;
  // Negating as unsigned keeps the smallest int64_t well defined. At least three digits are
  // written, from the right, so 5 gives "0.05".
  uint64_t a = cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
  for (int i = 0; i < 3 || a > 0; i++) {
    if (i == 2) *--p = '.';
    *--p = static_cast<char>('0' + a % 10);
    a /= 10;
  }
  if (cents < 0) *--p = '-';
  return std::string(p, static_cast<size_t>(b + sizeof b - p));
}

std::string num(long long n) { return std::to_string(n); }

std::string two(int n) {
  // Brings negative numbers into 0 to 99 as well: -1 gives "99".
  n = ((n % 100) + 100) % 100;
  return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

std::string mmddyy(int month, int day, int yy) { return two(month) + two(day) + two(yy); }

Calendar::Calendar(const std::string& d) {
  month = (d[0] - '0') * 10 + (d[1] - '0');
  day = (d[2] - '0') * 10 + (d[3] - '0');
  yy = (d[4] - '0') * 10 + (d[5] - '0');
  year = 1900 + yy;
  // The year must be set by now, as the month lengths depend on it. For 063088, doy is 152 + 29 =
  // 181 and dates gets 182 entries.
  for (int m = 1; m < month; m++) doy += month_days(m, year);
  doy += day - 1;
  for (int i = 0; i <= doy; i++) {
    int m, dd;
    split(i, &m, &dd);
    dates.push_back(mmddyy(m, dd, yy));
  }
}

void Calendar::split(int i, int* m, int* d) const {
  int mm = 1;
  while (i >= month_days(mm, year)) i -= month_days(mm++, year);
  *m = mm;
  *d = i + 1;
}

std::string phone(RNG& r, const char* area) { return std::string(area) + "555" + num(1000 + r.range(0, 8999)); }

std::string person(RNG& r) { return std::string(r.pick(SURNAMES)) + ", " + r.pick(GIVEN); }

std::string street(RNG& r) {
  return num(r.range(100, 9899)) + " " + r.pick(STREETS) + " " + r.pick(STREETSUF);
}

bool entry_less(const RECLINE& a, const RECLINE& b) {
  if (a.type != b.type) return a.type < b.type;
  const int c = a.key.compare(b.key);
  if (c != 0) return c < 0;
  return a.number < b.number;
}

}  // namespace synth
