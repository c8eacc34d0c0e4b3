// Undo of one write operation (engine-internal). A write operation that
// fails part-way (no node number left, a full disk, a failed read of a
// node it had to change) must leave the file as it was: before a node is
// written for the first time within the operation its content is kept, and
// a failed operation writes every kept node back and puts the block's tree
// fields and cursors back. Nodes are written back through the cache by the
// write policy, like any other node write. Scopes nest; only the outermost
// one acts.
#pragma once

#include <cstdint>

#include "engine/cfile.h"

// Starts an operation on f (or nests into the one running).
void UNDOBEGIN(CFILE* f);
// Node n of f is about to be written: keeps its content the first time.
void UNDONOTE(CFILE* f, int16_t n);
// Depth of the operation under way (0: none); read by UNDOKEY's inline test.
extern int UNDODEPTH;
void UNDOKEYKEEP(CFILE* f, int t);
// Cursor t's key string in f is about to change: keeps it the first time
// within the operation. Only the keys an operation changes are kept, not
// every cursor's at its start; outside an operation this costs one test.
inline void UNDOKEY(CFILE* f, int t) {
  if (UNDODEPTH > 0) UNDOKEYKEEP(f, t);
}
// Ends the operation; when `failed`, undoes its writes first. Returns 0,
// or the error of a write-back that failed.
int16_t UNDOEND(CFILE* f, bool failed);
