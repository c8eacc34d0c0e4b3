// Delinquent tenants (members) and late fees: the tenants of the chosen
// properties who are at least a given number of days behind, as a list or as
// a custom dunning letter per tenant; with late fees included the report
// also charges them into the tenant records.
//
// A tenant is evaluated as of SYSDATE (LATECALC, charges.h, gives its
// balance, days since due and days late):
//   - not listed when the balance is 0 or less, or days late < the minimum
//     (a tenant due today is never listed: its days are 0);
//   - listed, record unchanged, unless late fees are included, the days
//     since due reach the minimum and field 41 carries no 'L' as its second
//     character;
//   - otherwise the record is changed and written back:
//       when the balance without the late fees due is above 0, and the
//       accumulate answer was Y or field 42 is empty: a late fee is charged
//       (43 += Late Fee 29, two decimals), # Times Late (19) + 1, and 'L'
//       set as character 2 of field 41 (a blank first when 41 is empty);
//       when field 42 is empty: it becomes SYSDATE with the day of the
//       month replaced by the day rent due (18), two digits.
// Only fields 19, 41, 42 and 43 ever change; every other byte of the
// record stays as stored (LATEPACK).
//
// One entry of the printed list (amounts as money in 10 columns from 38):
//
//   Unit 101      John Smith              Phone 555-0123          Days Late: 11
//
//                        Amount Past Due:  $1,200.00
//                        Current Rent:       $650.00    field 41 starts with 'N'
//                        Late Fee(s):         $25.00    late fees included
//                                         ----------
//                        Total Due:        $1,875.00
//   -------...                                          79 dashes
#pragma once

struct LATEOPTS {
  int minimum = 0;          // days late at least
  bool latefees = false;    // include late fees (and charge them)
  bool accumulate = false;  // charge again while field 42 is set
};

// Evaluates the tenant in FLD, changing FLD's fields 19, 41, 42 and 43 as
// above. Returns the days late, 0 for a tenant that is not listed;
// *rewrite is set true exactly when the record must be written back.
int LATEEVAL(const LATEOPTS& o, bool* rewrite);

// The stored record rec (len bytes) with its fields 19, 41, 42 and 43
// replaced by FLD's, into out (size bytes). Every other field keeps its
// bytes, also beyond 79 characters or beyond field 57; a record of fewer
// than 57 fields is filled up with empty fields to 57. Returns the new
// length, -1 when it does not fit.
int LATEPACK(const char* rec, int len, char* out, int size);

// Writes the tenant in FLD back over the tenant the type-1 cursor of TENFILE
// stands on (CCHGCUR), from its stored record rec (len bytes) through
// LATEPACK. A failure is fatal (DSPCERR naming the tenant), so no fee is
// ever reported as charged that was not stored. Answers 0, or CCHANGED
// when another user changed the tenant file since the record was read:
// nothing was written, and the record is to be read and weighed again.
int LATESAVE(const char* rec, int len);
// One run's rewrites reach the file together: from LATEBATCH the records
// LATESAVE changes wait in TENFILE's cache, and LATECOMMIT writes them with
// one sync of the journal and one of the file instead of two per tenant
// (and starts the next batch). A power cut or a kill before LATECOMMIT
// returns leaves every tenant as before the batch; after it, charged (a
// wait for a file another program holds commits the batch so far, so that
// the other finds the file whole). A failed commit is fatal (DSPCERR), the
// file then as before the batch.
void LATEBATCH();
void LATECOMMIT();

void TENLATE();
