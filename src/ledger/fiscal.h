// The fiscal year of the stored monthly amounts, and the dates and month
// ranges built on it.
//
// The account totals hold one amount per calendar month of one fiscal year:
// the year that holds today's date (SYSDATE), from the first day of month
// FISCAL to the last day of the month before it, twelve months later. A
// figure rebuilt from those months (period amounts of a date other than
// today, budgets to date, beginning balances) is only right for a date in
// that year, so every report that builds its figures on them asks its dates
// through GETFYBEG / GETFYEND, which refuse any other date. Reports that read
// only transactions take any date; the "last year" variants read the stored
// previous-year totals and ask no date.
#pragma once

// first and last day (MMDDYY, DATESIZE bytes each) of the fiscal year that
// holds SYSDATE. Both empty when SYSDATE is not a valid date.
void FISCYEAR(char* first, char* last);
// 1 when date (MMDDYY) lies in the fiscal year that holds SYSDATE, else 0.
// Any date counts as inside when SYSDATE is not a valid date (there is no
// year to hold it to).
int INFISCYR(const char* date);
// GETBEGDA / GETENDDA (Return means today), asked again while the date lies
// outside the fiscal year; the refusal names the year on the message line:
// ">> Date must be in this fiscal year: 07/01/88 to 06/30/89". The return
// value is that of the date question.
int GETFYBEG(char* date);
int GETFYEND(char* date);

// The first month of the period that ends with date: 'A' the date's month,
// 'B' the first month of its fiscal quarter, 'C' the fiscal start month.
int PERMONTH(int type, const char* date);
// out (DATESIZE bytes) = the first day of that period: day 01 of that month,
// in the year before the date's when the month lies after the date's month.
void PERSTART(char* out, int type, const char* date);
