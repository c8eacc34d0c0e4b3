// Posted ledger transactions of one property and account between two dates.
//
// The transaction file indexes every transaction (record type 1, empty key,
// its number) by a type-3 entry with the same number whose key is the
// property padded to 10, the account padded to 10 and the date YYMMDD, so
// the transactions of one property and account follow each other in date
// order. A walk starts at the first index entry not below (property,
// account, start date) and ends at the first entry that is of another
// property or account or dated after the end date.
#pragma once

#include <string>
#include <vector>

struct CFILE;

constexpr int TRANREADLEN = 256;              // read limit of a transaction record
constexpr int TRANBUFLEN = TRANREADLEN + 1;   // a walk's buffer: the record and a terminator

// First transaction of the walk into buffer (TRANBUFLEN bytes): 0, or -1
// when there is none. Dates MMDDYY.
int GETFTRAN(CFILE* trans, const char* property, const char* account, const char* from,
             const char* to, char* buffer);
// Whether the walk of GETFTRAN has a first transaction, without reading its
// record (the cursor of type 3 is left on its index entry).
bool ANYTRAN(CFILE* trans, const char* property, const char* account, const char* from,
             const char* to);
// Next transaction of the walk started by GETFTRAN: 0, or -1 at its end.
int GETNTRAN(CFILE* trans, const char* property, const char* account, const char* to,
             char* buffer);
// GETFTRAN and ANYTRAN seek from where the last seek or step of the file's
// cursor left it when the entry there is the one a find would land on (the
// next account of a property, asked after the walk of the one before it),
// while the file is unchanged. How many seeks did so (tests).
long TRANSEEKS();
// Sum of amount x class sign x debit/credit sign over the transactions dated
// from .. to (both included): positive in the account's normal direction.
// The last sum is kept for the same open, unchanged files (ledger/kept.h):
// asked again, the range is not walked again (nor the cursor moved). Every
// other sum of the run is kept too while the transaction file is unchanged.
// A kept sum is given only after an operation on the file that reads
// nothing (KEPTTOUCH), so that a change by another program since the last
// wait is seen. LEDOPEN and LEDRESET drop them (ledger/accounts.h: LEDEPOCH).
double GETTRANS(CFILE* ledger, CFILE* trans, const char* property, const char* account,
                const char* from, const char* to);

// The sums of a run over many properties as of one range: while a TRANSUMS
// is alive, GETTRANS asked for from .. to (the dates given here) about one
// of properties and an account of the ledger's chart whose class (TYPEACT)
// is one of classes answers from one pass made at the first such question:
// the walks of every such property and account, property by property in
// key order, then their data records in number order. A walk and its
// records are read once each, in the file's order, instead of a walk per
// question with the records found by number. The sums are the walks' own,
// added in the same order. They are given while the transaction file is
// unchanged since the pass (ledger/kept.h, after KEPTTOUCH); every other
// question, every question once the file changed, and every question after
// a pass that met a record missing or an engine failure (the walk then
// meets it and tells it as always) is answered by the walk. One pass a
// TRANSUMS at most; they do not nest. The pass is kept when it ends: a
// TRANSUMS after it with the same properties, classes and dates (the
// statements of a batch) answers from it while the file is as it read it.
class TRANSUMS {
 public:
  TRANSUMS(const std::vector<std::string>& properties, const char* classes, const char* from, const char* to);
  ~TRANSUMS();
  TRANSUMS(const TRANSUMS&) = delete;
  TRANSUMS& operator=(const TRANSUMS&) = delete;
};
// What the TRANSUMS did since the process started (tests): passes made,
// sums answered from them.
struct TRANSUMSTATS {
  long passes = 0, answers = 0;
};
TRANSUMSTATS TRANSUMCOUNTS();
