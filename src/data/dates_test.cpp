/*
 * Checks the date routines against the C++20 calendar and against fixed cases. The calendar sweeps
 * cover weekdays, day numbers and validity for 1900 to 1999, the only years a two-digit year can
 * name here. The fixed cases cover malformed text, short text, sorting and the padding of the long
 * form.
 */
#include "data/dates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using namespace std::chrono;

// Zero padding gives six characters even for month 0 or day 0, so GOODATE rejects those for their
// value and not for their length.
std::string mmddyy(unsigned m, unsigned d, int yy) {
  char b[16];
  std::snprintf(b, sizeof b, "%02u%02u%02d", m, d, yy);
  return b;
}

// Every day of 1900-1999, checked against the standard library's calendar.
TEST(Dates, WeekdayAndDayNumbersOverTheCentury) {
  // The day before 1 January 1900, so that the first day tested has number 1.
  const sys_days origin = sys_days{year{1899} / December / 31};
  for (sys_days t = sys_days{year{1900} / January / 1}; t <= sys_days{year{1999} / December / 31};
       t += days{1}) {
    year_month_day ymd{t};
    std::string date = mmddyy(unsigned(ymd.month()), unsigned(ymd.day()), int(ymd.year()) - 1900);
    // DAYNAMES starts on Saturday; chrono counts from Sunday = 0.
    unsigned want = (weekday{t}.c_encoding() + 1) % 7;
    ASSERT_STREQ(WEEKDAY(date.c_str()), DAYNAMES[want]) << date;
    ASSERT_EQ(DAYNUMBE(date.c_str()), (t - origin).count()) << date;
  }
  EXPECT_STREQ(WEEKDAY("010100"), "Monday");
  // By the formula in WEEKDAY: 1987 + 496 - 19 + 4 + 0 + 5 = 2473, which leaves 2 when divided by
  // 7, and DAYNAMES[2] is Monday.
  EXPECT_STREQ(WEEKDAY("010587"), "Monday");
  EXPECT_STREQ(WEEKDAY("121588"), "Thursday");
}

TEST(Dates, GoodateAgreesWithTheCalendar) {
  // The ranges run one past each end, so months 0 and 13 and days 0 and 32 are tried as well.
  for (int yy = 0; yy < 100; ++yy)
    for (unsigned m = 0; m <= 13; ++m)
      for (unsigned d = 0; d <= 32; ++d) {
        bool real = year_month_day{year{1900 + yy} / month{m} / day{d}}.ok();
        std::string date = mmddyy(m, d, yy);
        ASSERT_EQ(GOODATE(date.c_str()), real ? 1 : 0) << date;
      }
}

TEST(Dates, GoodateEdges) {
  struct Case { const char* date; int want; } cases[] = {
      {"022988", 1}, {"022989", 0}, {"022900", 0},  // 00 is 1900: no 29 February
      {"123199", 1}, {"133188", 0}, {"120088", 0},  {"12318", 0},
      {"1231888", 0}, {"", 0},     {"1a0188", 0},   // all six must be digits
      {" 10188", 0}, {"-10188", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(GOODATE(c.date), c.want) << '"' << c.date << '"';
  EXPECT_EQ(GOODATE(nullptr), 0);
  EXPECT_STREQ(WEEKDAY("022900"), "");
}

TEST(Dates, SortableFormAndComparison) {
  char b[DATESIZE];
  REALDATE(b, "123187");
  EXPECT_STREQ(b, "871231");
  // The two digits land in the month place; the missing year and day become blanks.
  REALDATE(b, "12");
  EXPECT_STREQ(b, "  12  ");
  // The comparison is between "871231" and "880101".
  EXPECT_LT(DATECOMP("123187", "010188"), 0);  // the text is larger, the date earlier
  EXPECT_GT(DATECOMP("010188", "123187"), 0);
  EXPECT_EQ(DATECOMP("070488", "070488"), 0);
  // The empty date becomes six blanks, and a blank sorts before any digit.
  EXPECT_LT(DATECOMP("", "010100"), 0);        // an empty date sorts first
}

TEST(Dates, DifferenceInDays) {
  // The longest span is 99 years of 365 days, 24 leap days from 1904 to 1996 and 364 days within
  // 1999: 36135 + 24 + 364 = 36523.
  struct Case { const char* a; const char* b; int want; } cases[] = {
      {"030188", "030189", 365}, {"030189", "030188", 365},  // order does not matter
      {"022888", "030188", 2},   {"022889", "030189", 1},
      {"010100", "010101", 365}, {"010196", "010197", 366},
      {"010100", "123199", 36523}, {"070488", "070488", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(DIFFDAYS(c.a, c.b), c.want) << c.a << " " << c.b;
  EXPECT_EQ(LONGABS(-5), 5);
  // The positive counterpart does not fit in 32 bits, so the result is one short of it.
  EXPECT_EQ(LONGABS(INT32_MIN), INT32_MAX);
}

TEST(Dates, NamesAndParts) {
  EXPECT_STREQ(MONDATE("121588"), "Dec");
  EXPECT_STREQ(MONDATE("011588"), "Jan");
  EXPECT_STREQ(MONDATE("131588"), "");
  EXPECT_STREQ(MONDATE("001588"), "");
  EXPECT_STREQ(MONDATE("1"), "");
  EXPECT_EQ(MTHVAL("121588"), 12);
  EXPECT_EQ(DAYVAL("121588"), 15);
  EXPECT_EQ(DAYVAL("12"), 0);  // nothing read past the end
  EXPECT_EQ(LEAPYEAR(1900), 0);
  EXPECT_EQ(LEAPYEAR(1988), 1);
  EXPECT_EQ(LEAPYEAR(2000), 1);
}

TEST(Dates, LongForm) {
  // "Monday" and "5" take 7 columns, so 3 blanks follow the year; "Thursday" and "15" take 10, so
  // none do.
  struct Case { const char* date; const char* want; } cases[] = {
      {"010587", "Monday Jan 5 1987   "},
      {"121588", "Thursday Dec 15 1988"},
      {"093087", "Wednesday Sep 30 1987"},  // 9 letters and 2 digits: no padding
      {"090287", "Wednesday Sep 2 1987"},
      {"050190", "Tuesday May 1 1990  "},
      {"101099", "Sunday Oct 10 1999  "},
      {"", ""},
      {"023088", ""},
  };
  for (const auto& c : cases) {
    char b[LONGDATESIZE];
    LONGDATE(b, c.date);
    EXPECT_STREQ(b, c.want) << c.date;
  }
}

}  // namespace
