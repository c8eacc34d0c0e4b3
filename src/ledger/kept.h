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

#include <cstdio>
#include <cstring>

#include "engine/cfile.h"

// True while f holds its session lock (an exclusive-mode open between its
// first read and the next wait; a shared-mode user holds none between its
// operations).
inline bool KEPTLOCK(const CFILE* f) { return f->slock == 'R' || f->slock == 'W'; }

struct KEPTFROM {
  const CFILE* file = nullptr;
  int16_t handle = -1;
  uint32_t updcount = 0, writes = 0;
  char path[sizeof(CFILE::fpath)] = {};

  bool is(const CFILE* f) const {
    return f != nullptr && file == f && f->status == 'O' && handle == f->handle && updcount == f->updcount &&
           writes == f->writes && KEPTLOCK(f) && std::strcmp(path, f->fpath) == 0;
  }
  void take(const CFILE* f) {
    file = f;
    handle = f->handle;
    updcount = f->updcount;
    writes = f->writes;
    if (std::strcmp(path, f->fpath) != 0) std::snprintf(path, sizeof path, "%s", f->fpath);
  }
};

// An operation on f that reads nothing (a look at the cursor of the last
// record type, which no file of the system uses, so it is never placed):
// after it f's update counter is current, and a change by another program
// since the last wait (CIDLE) is seen by KEPTFROM::is. For a routine that
// answers from what it kept without reading the file.
inline void KEPTTOUCH(CFILE* f) { CGETCUR(f, CMAXTYPE, nullptr, 0); }
