// Accounts of the general ledger: classifying an account number, the class
// and debit/credit signs, reading an account with its total record, the
// printable caption of an account, and the account-number question.
//
// The chart of accounts is shared by all properties of a group; every
// property has one account total record per chart entry (see data/records.h
// for the field numbers). Stored amounts are positive in the account's
// normal direction: debits for assets and expenses, credits for liabilities,
// capital and income. A class sign turns them into debit-positive figures.
//
// Every failure to find an account, a total record or the ledger definition
// is fatal (DSPCERR ends the program): no report goes on without them.
#pragma once

#include <cstdint>

struct CFILE;

// Classes: 'A' asset, 'L' liability, 'Q' capital, 'I' income, 'E' expense;
// 0 when the leading character fits no range of the ledger definition.
constexpr int ACTREADLEN = 512;               // read limit of an account / a total record
constexpr int ACCAPLEN = 96;                  // MAKEANAM's output, terminator included

constexpr int ACTOTMAX = 56;                  // fields of a total record

// An account record followed by its account total record, as read by
// PUTACDAT. Combined field numbers: 1-2 the account record, n + 2 field n
// of the total record. The total record is unpacked once: toff[n] is where
// its field n starts in data (after acclen), -1 past its end.
struct ACDAT {
  char data[2 * ACTREADLEN + 2];
  int16_t acclen;  // bytes of the account record
  int16_t len;     // bytes of both records
  int16_t toff[ACTOTMAX + 1];
};

// Class of the account whose number starts with c, by the ranges of the
// ledger definition (first match in the order A, L, Q, I, E, both ends
// inclusive, bytes compared unsigned). The definition is read once and
// kept while the same file stays open with the same update counter (same
// block, descriptor and path); a reopen of a file changed meanwhile, a
// change seen through the counter, LEDOPEN or LEDRESET makes the next call
// read it again.
int TYPEACT(CFILE* ledger, char c);
int ACTVAL(int cls);      // +1 for 'A' and 'E', -1 for anything else
int TRANVAL(char flag);   // +1 for 'D', -1 for anything else
// Reads account and total record of property into out; fatal when either is
// missing. The last account record and the last total record read are kept
// for the open file they came from (as the ledger definition is, see
// TYPEACT): asked again, they are not read again. The file's cursor is then
// left where it was; every walk of the ledger finds its place again anyway.
void PUTACDAT(CFILE* ledger, const char* property, const char* account, ACDAT& out);
// Combined field n of out (empty text when absent).
const char* ACFIELD(const ACDAT& in, int n);
// Field n of the total record in out (empty text when absent).
const char* TOTFIELD(const ACDAT& in, int n);
// out (ACCAPLEN bytes) = account number, one blank, account name; the name
// is empty when the account does not exist.
void MAKEANAM(CFILE* ledger, const char* account, char* out);
// Asks "Do you want account numbers on report? (Y/N): "; 'Y' or 'N'.
int PRINTCA();

// Opens the ledger file name into ledger (COPEN) and drops any definition
// kept from an earlier open; returns the engine's result.
int LEDOPEN(CFILE* ledger, const char* name);
// Drops the kept ledger definition and records (tests, and after a group
// change), and raises LEDEPOCH.
void LEDRESET();
// Raised by every LEDRESET (so by every LEDOPEN): what a routine above keeps
// from a ledger (the transaction sum of GETTRANS) holds only while it is
// unchanged.
uint32_t LEDEPOCH();

// The role of a chart entry, by its character at position digits (1-based):
// 'A'-'Z' a format line (returns the letter), a digit a posting account
// (returns '0'), anything else (a shorter number) returns 0.
int ACCROLE(const char* account, int digits);
