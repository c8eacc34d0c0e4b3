// Account totals held for a run. A run that reads the stored totals of
// every covered property's accounts (a consolidated statement sums each
// account over the properties, a batch prints one statement per property)
// holds the fields it reads: each property's total records are then read
// once, in the file's key order (property, then account), by one walk of
// that property's entries, instead of a find of each property's record for
// each account.
//
// A held value is what a read of the record gives: ATOF of field n of the
// total record as PUTACDAT reads it (at most ACTREADLEN bytes). TOTHELD
// answers only while the values are sure to be the file's: the same open
// block on the same file, nothing written through the block since (its
// write count) nor by another program (the header's update counter), and
// the block holding its session lock, so that nobody can have written since
// the counter was read. Everything else is left to the read of each record
// (PUTACDAT), which fails as it always does: a field not held, a property
// or account whose total record is not there, a lock let go of (a wait for
// a key: the next read takes the lock again and reads the counter), a file
// changed meanwhile (what was held is dropped and read again). The first
// answer for each account is read through PUTACDAT too, so an account
// missing from the chart is told as it always is.
#pragma once

#include <vector>

struct CFILE;

class TOTHOLD {
 public:
  // Holds fields (total record field numbers 1 ... ACTOTMAX; others, and
  // those past the first TOTHOLDMAX, are not held) of ledger's totals until
  // destroyed. One hold at a time: one made while another lasts holds
  // nothing.
  TOTHOLD(CFILE* ledger, const std::vector<int>& fields);
  ~TOTHOLD();
  TOTHOLD(const TOTHOLD&) = delete;
  TOTHOLD& operator=(const TOTHOLD&) = delete;

 private:
  bool active_ = false;
};

constexpr int TOTHOLDMAX = 16;  // fields one hold holds at most

// True with value = the held field of property's account total; false when
// the caller must read the record itself.
bool TOTHELD(CFILE* ledger, const char* property, const char* account, int field, double& value);

// Drops what the hold has read (LEDRESET); the hold itself stays.
void TOTFORGET();

// What the holds did since the last TOTFORGET or hold (tests): properties
// walked, answers given.
struct TOTSTATS {
  long walks = 0, answers = 0;
};
TOTSTATS TOTCOUNTS();
