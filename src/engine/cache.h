// Node cache shared by all open files (BCBNUM blocks, most recently used
// first), node and header I/O and the write policies. Declarations live in
// internal.h; this header documents the unit.
//
//   NODEREAD  read node n: from the cache, else from the file into a free
//             block, a block never used (the cache grows into BCBNUM blocks
//             only as far as the run reads nodes again, see victim()) or the
//             least recently used block (a dirty victim is written first)
//   NODEWRTE  copy a node into its block and, by policy: 0/1 leave it dirty,
//             2 write leaves at once, 3 write at once; marks the header changed
//   BFLUSH / CLSBCB / CLRBCB   write / write and free / free a file's blocks
//   HDRREAD / HDRWRTE / HDRUPDTE / MUFLUSH   header record I/O and flushing
//
// With BCBNUM 0 every node read and write goes straight to the file.
#pragma once
#include "engine/internal.h"
