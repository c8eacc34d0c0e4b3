// Dates as the data files hold them: six digits MMDDYY and a terminator, the
// year being 1900 + YY (there is no other century). The sortable form YYMMDD
// orders dates by plain text comparison. Leap years follow the Gregorian rule
// applied to 1900 + YY, so year 00 (1900) is not a leap year.
//
// Nothing here touches the terminal: the long form at the cursor is in
// onscreen.h, the date prompts in dateentry.h.
#pragma once

#include <cstdint>

constexpr int DATESIZE = 7;       // MMDDYY and terminator; also YYMMDD
constexpr int LONGDATESIZE = 32;  // LONGDATE's output: "Wednesday Sep 30 1987" and padding

// Today's date for the whole run, MMDDYY: the chain file's "DATE", taken by
// the program shell at start-up (empty until then). Never the host's clock.
extern char SYSDATE[DATESIZE];

extern const char* const DAYNAMES[7];     // index 0 "Saturday" ... 6 "Friday"
extern const char* const MONTHNAMES[13];  // index 1 "Jan" ... 12 "Dec"; 0 ""
extern const int16_t CUMDAYS[13];         // days before each month of a common year; [12] = 365

int LEAPYEAR(int year);                   // 1 when the full year (e.g. 1988) has 29 February
int month_days(int month, int year);      // days in month 1 ... 12 of the full year; 0 for another month
int GOODATE(const char* date);            // 1 when six digits make a real date, else 0
void REALDATE(char* dest, const char* date);  // YYMMDD and terminator (missing characters as blanks)
int DATECOMP(const char* d1, const char* d2); // <0, 0, >0 by the sortable forms
const char* WEEKDAY(const char* date);    // day name, or "" unless a valid date
const char* MONDATE(const char* date);    // month name of the first two digits, or ""
int DAYVAL(const char* date);             // the day (characters 3-4) as a number
int MTHVAL(const char* date);             // the month (characters 1-2) as a number
int32_t DAYNUMBE(const char* date);       // days since 31 December 1899 (1 January 1900 is 1)
int DIFFDAYS(const char* d1, const char* d2);  // calendar days between the dates, >= 0
int32_t LONGABS(int32_t value);           // absolute value (INT32_MIN gives INT32_MAX)
// The long form "Monday Jan 5 1987", padded with blanks so that the day name
// and the day digits take 10 columns together; "" unless a valid date.
// dest holds LONGDATESIZE bytes.
void LONGDATE(char* dest, const char* date);
