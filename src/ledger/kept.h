// The open file something was read from, to know it again: what the ledger
// routines keep of a file (the ledger definition, the last account and
// total record, the last transaction sum) holds while the same block stays
// open on the same file with the same update counter (a write by another
// program raises it in the header, and an open reads it) and the same
// write count (writes through the block itself), and while the block holds
// its session lock: the counter is read when the lock is taken, and nobody
// else writes while it is held. After a wait that let go of it (CIDLE) the
// next operation takes it again and reads the counter (see KEPTTOUCH), so
// until then nothing kept is trusted.
#pragma once

#include "engine/cfile.h"

// True while f holds its session lock (an exclusive-mode open between its
// first read and the next wait; a shared-mode user holds none between its
// operations).
inline bool KEPTLOCK(const CFILE* f) { return f->slock == 'R' || f->slock == 'W'; }

// The open is known by its serial number (CFILE::opened): a block closed
// and opened again, on this file or another, is a new open, whatever
// handle it got.
struct KEPTFROM {
  const CFILE* file = nullptr;
  int16_t handle = -1;
  uint32_t updcount = 0, writes = 0;
  uint64_t opened = 0;

  bool is(const CFILE* f) const {
    return f != nullptr && file == f && f->status == 'O' && opened == f->opened && handle == f->handle &&
           updcount == f->updcount && writes == f->writes && KEPTLOCK(f);
  }
  void take(const CFILE* f) {
    file = f;
    handle = f->handle;
    updcount = f->updcount;
    writes = f->writes;
    opened = f->opened;
  }
};

// An operation on f that reads nothing (a look at the cursor of the last
// record type, which no file of the system uses, so it is never placed):
// after it f's update counter is current, and a change by another program
// since the last wait (CIDLE) is seen by KEPTFROM::is. For a routine that
// answers from what it kept without reading the file.
inline void KEPTTOUCH(CFILE* f) { CGETCUR(f, CMAXTYPE, nullptr, 0); }

// What a walk over a file may hold of it: the entries it passes, read
// whole on the second walk begun on the same open, unchanged file (a walk
// done once costs nothing more), and stepped through by the walks after it
// while KEPTFROM::is holds. A file whose entries cannot be held (the
// reader refuses them) is remembered as refused while it stays unchanged.
// The reader's entries live beside it; KEPTWALK tells when they are good.
struct KEPTWALK {
  KEPTFROM from;  // the file the entries, or the refusal to hold them, are of
  enum { NONE, WHOLE, REFUSED } state = NONE;
  KEPTFROM walked;  // the file of the last walk begun through the file
  long reads = 0;   // times the entries were read to be held

  // True while the entries held are f's as it stands.
  bool whole(const CFILE* f) const { return state == WHOLE && from.is(f); }

  // For a walk beginning on f: true when it steps through the held
  // entries. Else false, and the walk goes through the file, unless f was
  // walked before (or its entries held before and changed since): then
  // read(f) reads them now, through KEPTWALK::reading, started and done,
  // and answers whether they are held.
  template <class READ>
  bool begin(CFILE* f, READ&& read) {
    if (state != NONE && from.is(f)) return state == WHOLE;
    if (!(state == WHOLE && from.file == f) && !walked.is(f)) {
      walked.take(f);
      return false;
    }
    return read(f);
  }
  // The reader begins: nothing is held until started.
  void reading() {
    state = NONE;
    ++reads;
  }
  // The reader's first operation on f took its lock: what follows is of f
  // as it stands now, refused until done.
  void started(const CFILE* f) {
    from.take(f);
    state = REFUSED;
  }
  // The reader read every entry: held when f is still unchanged. Answers
  // whether it is.
  bool done(const CFILE* f) {
    if (from.is(f)) state = WHOLE;
    return state == WHOLE;
  }
};
