// Stepping through many records of one type at less than a CNEXT's cost
// each: while the cursor's leaf stands in the node cache as the last step
// read it and the block holds its session lock, the next record of the leaf
// is taken from it in place, without a read section and without copying the
// whole entry into the answer area. Anywhere else (the leaf's end, a record
// in several segments, another type's entry, a shared-mode open, a block
// that let go of its lock, a leaf changed or dropped from the cache) the
// step is CNEXT itself.
#pragma once

#include <cstdint>

#include "engine/cfile.h"

// CNEXT(f, type, data, len): the same result, cursor (lnode, lpos, ctype,
// ckey, cnum, cseg, deleted, stale, locked), number, seg, datalen, total,
// result and data bytes; keyp points at the same key text (in ckey[type]
// when the step was taken from the leaf). Only cur, the copy of the entry,
// may be left as an earlier operation left it, until CSCANEND.
int16_t CSCAN(CFILE* f, int type, void* data, int len);
// After CSCAN calls: cur and keyp as the same CNEXT calls would have left
// them (nothing to do when the last step was CNEXT's). When the file may
// have changed since (the lock was let go of), the entry is read again
// under the cursor: cur then holds it as the file now stands.
void CSCANEND(CFILE* f, int type);
// Steps CSCAN took from the leaf in place (for tests and measurements).
extern long SCANNED;
