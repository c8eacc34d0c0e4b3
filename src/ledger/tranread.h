// Reading a transaction's data record by its number, for a run that reads
// most of the transactions of a file.
//
// A find of each record by its number is a descent of the tree from its
// root. A report over every property reads the data records of nearly every
// transaction of its period, which are numbered in the order they were
// posted: while a TRANHOLD is alive, a record not yet held is found as
// before and the records after it in number order are read on with it (up
// to RUNLEN, or as far as they go for a run that reads nearly all of them,
// until one already held or one outside the hold's dates, of which every
// eighth record read on is looked at) and kept, so that later reads of
// those numbers are answered from memory. A walk over the transaction
// index asks the CPU's cache early for the held records of the entries
// after its cursor's (engine CAHEAD): they lie far apart in memory.
//
// Contract:
// - READTRAN gives exactly what CFIND(trans, TRNREC, "", number, buffer,
//   TRANREADLEN) gives into a buffer of TRANBUFLEN zero bytes: the same
//   bytes, the same length in trans->datalen and the same result. A number
//   not held is read by that find itself (a failing find fails as before).
// - A held record is given only while trans is the same open of the same file
//   with the same update counter and write count as when it was read
//   (ledger/kept.h); otherwise everything held is dropped first. The update
//   counter is current only after an operation on the block since its last
//   wait (CIDLE): the caller must have made one, as the transaction walks do
//   (each read of a record follows the read of its index entry).
// - The type-1 cursor of trans is left wherever the last find or walk left
//   it; nothing else of the block is used.
// - Without a TRANHOLD, READTRAN is that find alone. Holds do not nest; the
//   held records are freed when the hold ends.
#pragma once

#include <cstdint>

struct CFILE;

constexpr int RUNLEN = 64;  // records read on after a record not held

class TRANHOLD {
 public:
  // Holds the records read through READTRAN while alive when on; from and
  // to (MMDDYY, both included) are the dates the run reads: a walk after a
  // record not held stops at a record dated outside them. every: the run
  // reads nearly every record of those dates (every account over every
  // property), so the walk after a record not held is not cut at RUNLEN:
  // the first one reads the file's records of the dates in one pass, and
  // none of them is read twice.
  TRANHOLD(bool on, const char* from, const char* to, bool every = false);
  ~TRANHOLD();
  TRANHOLD(const TRANHOLD&) = delete;
  TRANHOLD& operator=(const TRANHOLD&) = delete;
};

// The data record of transaction number into buffer (TRANBUFLEN bytes):
// COK, or the find's result when it is not COK.
int READTRAN(CFILE* trans, int32_t number, char* buffer);

// Records read into memory by walks since the process started (tests).
long TRANHELD();

// Where the held numbers are found: by an array indexed by number - base
// while the numbers held lie close together (at most a few numbers of span
// per record held), by a hash table for the numbers outside it. For tests:
// TRANINARRAY tells whether number's record is held in the array, and
// TRANARRAY(false) keeps every number in the table (true again by default).
bool TRANINARRAY(int32_t number);
void TRANARRAY(bool on);
