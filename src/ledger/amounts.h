// Period amounts of one account of one property, the class totals built
// from them, and budgets.
//
// As of today (the reference date equals SYSDATE) every amount comes from
// the stored account totals, which the data-entry programs keep current.
// For any other date it is rebuilt: the stored monthly amounts up to the
// start of the date's month plus the month's transactions up to the date.
// Monthly fields are indexed by calendar month; FISCAL (the first month of
// the fiscal year) shifts only where years and quarters begin.
//
// Amounts are signed like the stored ones: positive in the account's normal
// direction. Months are 1-12; a month passed as text is two digits.
#pragma once

#include <vector>

struct CFILE;
struct ACDAT;

// 'Y' while a report runs on the previous year's stored figures; set and
// cleared by the reports that offer it.
extern char LASTYEAR;

// Resets LASTYEAR and the kept ledger definition (tests).
void LEDGRESET();

double CURMAMOU(CFILE* ledger, const char* property, const char* account);  // stored month to date
double CURAMOUN(CFILE* ledger, const char* property, const char* account);  // stored current (last year's with LASTYEAR)
double CURQAMOU(CFILE* ledger, const char* property, const char* account);  // quarter to date as of SYSDATE
// out (3 bytes) = first month of the fiscal quarter holding the date's month, "%02d".
void MAKQMTH(char* out, const char* date);
// Amount up to the start of month: the balance brought forward for asset,
// liability and capital accounts, else the fiscal months before month.
double YTMAMOUN(CFILE* ledger, const char* property, const char* account, const char* month);
// out (DATESIZE bytes) = the first day of date's month (MMDDYY): where the
// month's transactions of an amount as of date begin.
void MTDSTART(char* out, const char* date);
double MTDAMOUN(CFILE* ledger, CFILE* trans, const char* property, const char* account, const char* date);
double YTDAMOUN(CFILE* ledger, CFILE* trans, const char* property, const char* account, const char* date);
double QTDAMOUN(CFILE* ledger, CFILE* trans, const char* property, const char* account, const char* date);
// The fields of the total record that the period amounts of periods read
// as of date, with LASTYEAR as it is now ('C' CURAMOUN, 'M' MTDAMOUN, 'Q'
// QTDAMOUN, 'Y' YTDAMOUN): what a run holds (ledger/totals.h) to have them
// answered from memory.
std::vector<int> AMTFIELDS(const char* periods, const char* date);

// Class totals: the period amount summed over every chart entry of the
// class, from the definition's low field on while the entries keep the class.
double CURASSET(CFILE* ledger, const char* property);
double CURLIABI(CFILE* ledger, const char* property);
double CURCAPIT(CFILE* ledger, const char* property);
double MTDINCOM(CFILE* ledger, CFILE* trans, const char* property, const char* date);
double QTDINCOM(CFILE* ledger, CFILE* trans, const char* property, const char* date);
double YTDINCOM(CFILE* ledger, CFILE* trans, const char* property, const char* date);
double MTDEXPEN(CFILE* ledger, CFILE* trans, const char* property, const char* date);
double QTDEXPEN(CFILE* ledger, CFILE* trans, const char* property, const char* date);
double YTDEXPEN(CFILE* ledger, CFILE* trans, const char* property, const char* date);
// The income totals of two periods ('M' month, 'Q' quarter, 'Y' year to
// date) in one walk of the chart: out[0] as MTDINCOM, QTDINCOM or YTDINCOM
// gives it for first, out[1] for second.
void INCOMES(CFILE* ledger, CFILE* trans, const char* property, const char* date, char first, char second,
             double out[2]);

// Budget of months from .. to of the account in buffer, inclusive, wrapping
// over December (BUDAMT(11, 2) is November to February).
double BUDAMT(int from, int to, const ACDAT& buffer);
double BUDMTD(CFILE* ledger, const char* property, const char* account, const char* date);
double BUDQTD(CFILE* ledger, const char* property, const char* account, const char* date);
// The year-to-date budget runs over the same months as the year-to-date
// amounts: from the fiscal start month to the date's month, wrapping over
// December.
double BUDYTD(CFILE* ledger, const char* property, const char* account, const char* date);
// The whole year's budget: all twelve months.
double BUDYEAR(CFILE* ledger, const char* property, const char* account);
