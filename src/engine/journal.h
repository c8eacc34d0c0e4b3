// Rollback journal (engine-internal): a kill of the process or a power cut
// at any moment leaves a file that, after its next open, holds each record
// either as it was before the interrupted epoch or as the epoch left it, and
// a commit that returned keeps the epoch's writes.
//
// Before a node or the header of the data file is overwritten for the first
// time since the file was last consistent, its bytes as they are on disk go
// to the journal, FILE.jnl beside the file: a header (magic, a nonce, the
// file's length and its 1024-byte header block at the start) and one
// record per node (number, bytes, checksum). Before the first byte of the
// data file is written over what the journal covers, the journal is synced
// (and, once, the folder that holds its new name), so a power cut never
// leaves a changed node whose old bytes the journal lacks. Node writes are
// gathered so that many share one such sync: an exclusive user's node
// writes wait in the cache until the operation ends (or its batch: CBATCH),
// and every flush saves all the nodes it will write before writing any.
// When the file is consistent again - the end of a write section or a
// batch with no node of the file left dirty in the cache and the header on
// disk current - the data file is synced, the journal removed and the
// folder synced: that is the commit. The data file itself only ever holds
// the bytes the format gives.
//
// A journal is only written while its writer holds the file lock byte (a
// shared user for each operation, an exclusive one while its journal is
// open), so one found beside the file by a user holding that lock is hot:
// its writer died before the commit. The next open, and in shared mode the
// next user to take the file lock, plays it back (writes the saved nodes
// and header block back, cuts the file to its old length, syncs it) and
// removes it. A journal whose header is torn covers no write yet and is just
// removed; a torn record likewise ends what it covers (nothing it would
// cover was written before the journal was synced).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/cfile.h"

// The journal's name for a data file.
std::string JRNLNAME(const char* fname);

// The open file f journals its writes from now on (not with nojournal set,
// nor in the single-user build).
void JRNLATTACH(CFILE* f);
// f's handle is about to close: with `commit`, commits a consistent epoch;
// a journal still open stays for the next open to play back.
void JRNLDETACH(CFILE* f, bool commit);
// The file moved to a new handle (reopened after a commit of a grown file).
void JRNLREFD(int oldfd, int newfd);

// Node n (or the header block, n == -1) of the file on fd is about to be
// written: saves its bytes first when the epoch has not yet, and makes the
// journal durable (DURABLE). 0, or the error that stops the write (the
// journal could not be written: -8 when the disk is full, else -4).
int16_t JRNLSAVE(int fd, int16_t n);
// As JRNLSAVE without the sync: for a flush that saves every node it will
// write first, so that one sync covers them all.
int16_t JRNLKEEP(int fd, int16_t n);
// The writes to the file on fd are covered without a sync of their own: an
// epoch is open (its commit syncs the file), or the file is a scratch copy
// (nojournal: its owner syncs it before it takes another file's place).
bool JRNLCOVERS(const CFILE* f);

// Commits f's epoch when the file is consistent on disk. 0 or -4.
int16_t JRNLCOMMIT(CFILE* f);
// Writes of f failed so that its file on disk may be neither old nor new
// (a failed write-back, an undo that could not be written): the epoch is
// never committed, and the next open plays it back.
void JRNLBROKEN(CFILE* f);
// Plays f's own open epoch back now (a shared user whose flush failed must
// not leave the file half-written behind it): 0 or -4.
int16_t JRNLUNDO(CFILE* f);

// Plays back a hot journal of the file open on fd with name fname: 1 when
// one was played back, 0 when there was none (or only a torn one, now
// removed), -4 when playing it back failed.
int16_t JRNLRECOVER(int fd, const char* fname);

// Applies the hot journal of fname, if any, to an image of the file in
// memory, as its next open would: for readers that must not change the
// file (the check). True when a journal was applied.
bool JRNLAPPLY(const char* fname, std::vector<uint8_t>& image);
