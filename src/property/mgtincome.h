// The income a management fee is taken on, and the fees themselves.
//
// Management income accounts are the ledger settings "PM1" ... "PM9"
// (record type 11, data an account number). When any is set, income is the
// sum over those accounts; otherwise it is the property's total income.
// Month to date and year to date as of a date: the stored totals for today
// (SYSDATE), else rebuilt from the stored months and the month's
// transactions (ledger/amounts.h).
#pragma once

constexpr int PMSLOTS = 9;    // "PM1" ... "PM9"
constexpr int PMSLOTLEN = 20; // an account number slot, terminator included

extern char PMACCT[PMSLOTS][PMSLOTLEN];  // slot k-1 holds "PMk", "" when unset
extern bool PMDEF;                       // any slot is set

// Reads "PM1" ... "PM9" from LEDFILE into PMACCT and sets PMDEF; a setting
// that is missing (or a ledger that is not open) leaves its slot empty.
// Engine failures other than not found go to DSPCERR.
void GETPMDEF();

// MTD and YTD management income of property as of date (MMDDYY), from
// LEDFILE and TRANS.
void MGTINCOM(const char* property, const char* date, double* mtd, double* ytd);

// The fee of one property: the terms' percentage of the month's and the
// year's income, plus the fixed monthly fee once for the month and once for
// every month of the year to date.
struct MGTFEES {
  double percent = 0;   // GETPERCE of the terms
  double fixed = 0;     // GETDOLLA of the terms: the month's fixed fee
  double mtdfee = 0;    // MTD income x percent / 100
  double ytdfee = 0;    // YTD income x percent / 100
  double ytdfixed = 0;  // fixed x months, rounded to cents
  double mtdtotal = 0;  // mtdfee + fixed
  double ytdtotal = 0;  // ytdfee + ytdfixed
};
// months: the months of the year to date, the end month included.
MGTFEES FEECALC(const char* terms, double mtd, double ytd, int months);

// The months of the fiscal year (from FISCAL) up to and including the month
// of date: with FISCAL 7 an end date in September is the third month.
int FISCMTHS(const char* date);
