#include "data/dates.h"

#include <cstdio>
#include <cstring>

#include "data/convert.h"

char SYSDATE[DATESIZE] = "";

const char* const DAYNAMES[7] = {"Saturday", "Sunday",   "Monday", "Tuesday",
                                 "Wednesday", "Thursday", "Friday"};
const char* const MONTHNAMES[13] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const int16_t CUMDAYS[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

namespace {

const char* orempty(const char* s) { return s ? s : ""; }

// Length of the text, looking at no more than its first seven bytes: a date
// buffer is seven bytes and may lack its terminator.
std::size_t datelen(const char* date) {
  std::size_t n = 0;
  while (n < DATESIZE && date[n] != '\0') ++n;
  return n;
}

// The two-digit number at offset at, read only when both characters exist.
int part(const char* date, std::size_t at) {
  date = orempty(date);
  return datelen(date) >= at + 2 ? ATOIN(date + at, 2) : 0;
}

bool alldigits(const char* date) {
  for (int k = 0; k < 6; ++k)
    if (date[k] < '0' || date[k] > '9') return false;
  return true;
}

}  // namespace

int month_days(int month, int year) {
  static const int days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && LEAPYEAR(year) ? 29 : days[month];
}

int LEAPYEAR(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0;
}

int GOODATE(const char* date) {
  date = orempty(date);
  if (std::strlen(date) != 6 || !alldigits(date)) return 0;
  int m = ATOIN(date, 2), d = ATOIN(date + 2, 2), y = 1900 + ATOIN(date + 4, 2);
  if (m < 1 || m > 12) return 0;
  return d >= 1 && d <= month_days(m, y) ? 1 : 0;
}

void REALDATE(char* dest, const char* date) {
  date = orempty(date);
  char six[6];
  std::size_t n = datelen(date);
  for (std::size_t k = 0; k < 6; ++k) six[k] = k < n ? date[k] : ' ';
  const char form[DATESIZE] = {six[4], six[5], six[0], six[1], six[2], six[3], '\0'};
  std::memcpy(dest, form, DATESIZE);
}

int DATECOMP(const char* d1, const char* d2) {
  char a[DATESIZE], b[DATESIZE];
  REALDATE(a, d1);
  REALDATE(b, d2);
  return std::strcmp(a, b);
}

// The weekday of the date counted from a Saturday: the year itself stands
// for 365 days a year (365 = 1 mod 7) plus the leap days before it, then the
// days of the year, the day of the month included.
const char* WEEKDAY(const char* date) {
  if (!GOODATE(date)) return "";
  int m = MTHVAL(date), d = DAYVAL(date), y = 1900 + part(date, 4), p = y - 1;
  int n = y + p / 4 - p / 100 + p / 400 + CUMDAYS[m - 1] + d;
  if (LEAPYEAR(y) && m > 2) ++n;
  return DAYNAMES[n % 7];
}

const char* MONDATE(const char* date) {
  date = orempty(date);
  if (datelen(date) < 2 || date[0] < '0' || date[0] > '9' || date[1] < '0' || date[1] > '9')
    return "";
  int m = ATOIN(date, 2);
  return m >= 1 && m <= 12 ? MONTHNAMES[m] : "";
}

int DAYVAL(const char* date) { return part(date, 2); }

int MTHVAL(const char* date) { return part(date, 0); }

// A text that is not a valid date still gets a number from its digits, its
// month taken into 1-12, so that a difference never fails.
int32_t DAYNUMBE(const char* date) {
  int m = MTHVAL(date), d = DAYVAL(date), y = 1900 + part(date, 4), p = y - 1;
  if (m < 1) m = 1;
  if (m > 12) m = 12;
  int32_t n = 365 * (p - 1899) + (p / 4 - 474) - (p / 100 - 18) + (p / 400 - 4) +
              CUMDAYS[m - 1] + d;
  if (LEAPYEAR(y) && m > 2) ++n;
  return n;
}

int DIFFDAYS(const char* d1, const char* d2) {
  return static_cast<int>(LONGABS(DAYNUMBE(d1) - DAYNUMBE(d2)));
}

int32_t LONGABS(int32_t value) {
  if (value == INT32_MIN) return INT32_MAX;
  return value < 0 ? -value : value;
}

void LONGDATE(char* dest, const char* date) {
  dest[0] = '\0';
  if (!GOODATE(date)) return;
  const char* day = date[2] == '0' ? date + 3 : date + 2;
  int daylen = static_cast<int>(std::strlen(WEEKDAY(date))) + (date[2] == '0' ? 1 : 2);
  int pad = daylen < 10 ? 10 - daylen : 0;
  std::snprintf(dest, LONGDATESIZE, "%s %s %.*s 19%.2s%*s", WEEKDAY(date), MONDATE(date),
                date[2] == '0' ? 1 : 2, day, date + 4, pad, "");
}
