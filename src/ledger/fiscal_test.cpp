/*
 * Checks the fiscal year arithmetic against tables of dates: the bounds of the year, which dates
 * fall inside it and where a period starts. The routines read the globals FISCAL and SYSDATE, so
 * each case sets FISCAL before its call. The tests put FISCAL back to 1 and empty SYSDATE where
 * they have set it, so that no setting carries over into another test.
 */
#include "ledger/fiscal.h"

#include <gtest/gtest.h>

#include <cstring>

#include "data/state.h"
#include "data/dates.h"

namespace {

struct YearCase {
  int fiscal;
  const char* today;
  const char* first;
  const char* last;
};

TEST(FiscalYear, HoldsToday) {
  // Fiscal month 3 on 011588: January comes before March, so the year starts in 1987, at index 87
  // * 12 + 2 = 1046. Shifted by 1200 that is 2246, which splits into month 3 of year 187, printed
  // as 87. Eleven months on, 2257 gives month 2 of year 188, and leap year 1988 makes the last day
  // 29.
  const YearCase cases[] = {
      {1, "121588", "010188", "123188"},
      {7, "121588", "070188", "063089"},
      {7, "031589", "070188", "063089"},
      {7, "070188", "070188", "063089"},  // the fiscal start itself
      {7, "063088", "070187", "063088"},  // the year's last day
      {3, "011588", "030187", "022988"},  // ends in a leap February
      {12, "113088", "120187", "113088"},
      {0, "061588", "010188", "123188"},  // damaged setting: as 1
  };
  for (const auto& c : cases) {
    FISCAL = static_cast<int16_t>(c.fiscal);
    std::strcpy(SYSDATE, c.today);
    char first[DATESIZE], last[DATESIZE];
    FISCYEAR(first, last);
    EXPECT_STREQ(first, c.first) << c.fiscal << " " << c.today;
    EXPECT_STREQ(last, c.last) << c.fiscal << " " << c.today;
  }
  FISCAL = 1;
  SYSDATE[0] = '\0';
}

struct InCase {
  int fiscal;
  const char* date;
  int in;
};

// Today 12/15/88: a date on each side of the fiscal year is refused.
TEST(FiscalYear, DatesInsideAndOutside) {
  std::strcpy(SYSDATE, "121588");
  // With fiscal month 7 the year covers month indexes 1062 to 1073: 063089 gives 89 * 12 + 5 =
  // 1073 and is inside, 070189 gives 1074 and is outside.
  const InCase cases[] = {
      {1, "010188", 1}, {1, "123188", 1}, {1, "123187", 0}, {1, "010189", 0}, {1, "123189", 0},
      {7, "070188", 1}, {7, "063089", 1}, {7, "063088", 0}, {7, "070189", 0}, {7, "031589", 1},
      {7, "123187", 0}, {1, "", 0},       {1, "133188", 0},
  };
  for (const auto& c : cases) {
    FISCAL = static_cast<int16_t>(c.fiscal);
    EXPECT_EQ(INFISCYR(c.date), c.in) << c.fiscal << " " << c.date;
  }
  SYSDATE[0] = '\0';
  EXPECT_EQ(INFISCYR("010170"), 1);  // no today: nothing to hold the date to
  FISCAL = 1;
}

struct StartCase {
  int fiscal;
  int type;
  const char* end;
  const char* start;
};

TEST(FiscalYear, PeriodStarts) {
  // With fiscal month 2 the quarters begin in February, May, August and November, so 011588
  // belongs to the one from November; 11 is greater than 1, which moves the year back to 87. For
  // 031500 the same step wraps year 00 to 99.
  const StartCase cases[] = {
      {7, 'C', "031588", "070187"}, {7, 'C', "091588", "070188"}, {7, 'B', "031588", "010188"},
      {7, 'A', "031588", "030188"}, {1, 'A', "063088", "060188"}, {1, 'B', "063088", "040188"},
      {1, 'C', "063088", "010188"}, {2, 'B', "011588", "110187"}, {7, 'C', "031500", "070199"},
  };
  for (const auto& c : cases) {
    FISCAL = static_cast<int16_t>(c.fiscal);
    char out[DATESIZE];
    PERSTART(out, c.type, c.end);
    EXPECT_STREQ(out, c.start) << c.fiscal << " " << static_cast<char>(c.type) << " " << c.end;
  }
  FISCAL = 1;
}

}  // namespace
