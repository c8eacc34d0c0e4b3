// Engine-internal declarations shared by its units: module state, the node
// cache and header I/O (cache.cpp), sections, locks and semaphores
// (share.cpp), the tree (tree.cpp) and the record cores (records.cpp).
// Callers outside the engine use cfile.h only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/cfile.h"
#include "engine/node.h"

#ifdef ZUL_SINGLE_USER
constexpr bool SINGLE = true;   // sysinit's build: one user, no sharing
#else
constexpr bool SINGLE = false;
#endif

// Last low-level I/O error (0, -4, -7, -8, -9).
extern int16_t ERRCDE;

// Block check letters: CHECKPSP answers `status` when all eight letters are
// in place, else 'I'; SETPSP writes the letters and a status.
char CHECKPSP(const CFILE* f);
void SETPSP(CFILE* f, char status);
inline bool is_open(const CFILE* f) { return f != nullptr && CHECKPSP(f) == 'O'; }
inline bool shared(const CFILE* f) { return !SINGLE && f->mode == 'S'; }
// f holds its session lock: nobody else writes the file until it lets go.
inline bool session_held(const CFILE* f) { return f->slock == 'R' || f->slock == 'W'; }
// Type t's cursor is found again by key, not by its place in a leaf: in
// shared mode always, else once another program changed the file.
inline bool bykey(const CFILE* f, int t) { return shared(f) || f->stale[t]; }

// ---- cache.cpp: node cache, node and header I/O ----
int16_t NODEREAD(CFILE* f, uint8_t* buf, int16_t n);         // read node n through the cache
// Read node n through the cache with its checked layout (node::check, kept
// with the cached block); ok is false when the check failed.
int16_t NODELOAD(CFILE* f, uint8_t* buf, int16_t n, node::Layout& lay, bool& ok);
// Node n with its checked layout in place in the cache, without a copy: 0,
// an I/O code, or -30 when the check failed. Valid until the next cache call.
int16_t NODEPEEK(CFILE* f, int16_t n, const uint8_t*& p, const node::Layout*& lay);
// NODEPEEK's answer when node n is cached and checked and may be taken as
// it is (no read of anything); false, nothing read, otherwise.
bool NODEHIT(CFILE* f, int16_t n, const uint8_t*& p, const node::Layout*& lay);
// Changes whenever a cached node may have changed, been dropped or re-read.
extern uint32_t CACHEGEN;
bool CACHING();                                              // a cache is in use (BCBNUM > 0)
int CACHEUSED();                                             // blocks the cache has used so far
constexpr int GROWFROM = 512;   // blocks in use before a miss may reuse one rather than grow
void NODEHINT(const CFILE* f, int16_t n);                    // node n is likely next: fetch it into the CPU cache
// Write node n by the write policy; lay, when given, is node::check's layout
// of buf (the writer's own), kept with the block so the next read of the
// node need not check it again.
int16_t NODEWRTE(CFILE* f, const uint8_t* buf, int16_t n, const node::Layout* lay = nullptr);
// Write node n straight to the file (after the zeros it owes, see ZEROWRTE).
int16_t RAWWRITE(int fd, const uint8_t* buf, int16_t n);
// Pre-extension's zero-filled node n of f (zeros: its bytes): written at
// once, or, for an exclusive open with policy 0 and a cache (whose nodes wait
// for a flush anyway), owed: written before the next write to the file and
// at the latest with the nodes of the next flush.
int16_t ZEROWRTE(CFILE* f, const uint8_t* zeros, int16_t n);
bool ZEROOWED(int fd, int16_t n);                            // node n of the file on fd is owed zeros
// 0 makes pre-extension write its zeros at once and a flush write its nodes
// one by one (for tests); 1 lets the zeros wait as above and writes each run
// of consecutive nodes in one write.
extern int WRITERUNS;
int16_t BFLUSH(int handle, CFILE* f);                        // write the file's dirty nodes
int16_t KEEPDIRTY(int handle);                               // journal the file's dirty nodes before a flush
// An exclusive open with policy 3 inside a write section or a batch: its
// node writes wait in the cache for the section's (or batch's) end.
bool HOLDS(const CFILE* f);
int16_t CLSBCB(int handle, CFILE* f);                        // write and free the file's nodes
void CLRBCB(int handle);                                     // free the file's nodes unwritten
int16_t HDRREAD(CFILE* f, uint8_t* hdr);                     // read 28 bytes, check letters
void HDRADOPT(CFILE* f, const uint8_t* hdr);                 // copy root ... extent into the block
void HDRBUILD(const CFILE* f, uint8_t* hdr);                 // header record from the block
int16_t HDRWRTE(CFILE* f);                                   // write the header record
int16_t HDRUPDTE(CFILE* f);                                  // updcount + 1, write, clear hdrdirty
int16_t MUFLUSH(CFILE* f);                                   // header if changed, then BFLUSH
bool DIRTYNODES(int handle);                                 // a node of the file is dirty in the cache
long max_nodes(const CFILE* f);                              // bound for walks: nodes in the file
int32_t file_nodes(int fd);                                  // nodes in the file by its length (fstat)

// ---- share.cpp: sections, update counter, commit, slots, semaphores ----
int16_t UPDCHECK(CFILE* f);     // re-read header; adopt it; drop cached nodes if updcount changed
// A node is about to be read from the file while f->jcheck is set: 0 when
// no journal of a dead writer lies beside the file (the read goes on), else
// the read fails (jcheck 2; see cfile.h).
int16_t FIRSTREAD(CFILE* f);
// The look put off (jcheck 2): the journal is played back and the header
// taken again. 0, or -102 as when the file lock is taken.
int16_t JRNLLATE(CFILE* f);
// 1 (the default): shared-mode reads trust the cached nodes while the update
// counter is unchanged (the look for a journal put off to the first read
// from the file) and a walk goes on from its place in the leaf while its
// cursor is fresh. 0: every lock looks for a journal and every step finds
// its place again by key (for tests).
extern int QUICKREAD;
// Longest time in microseconds that a shared-mode reader keeps the file lock
// between its read operations (default 2000); 0: the lock is let go of at
// the end of every operation. A timer signal lets go of a lock kept longer
// while no operation runs; a wait for any lock, CIDLE, a write and the close
// let go of it at once.
extern int HOLDUS;
// Lets go of f's file lock when it is kept between operations.
void HOLDDROP(CFILE* f);
int16_t STRTOPEN(CFILE* f);
int16_t ENDOPEN(CFILE* f);
int16_t STRTREAD(CFILE* f);
int16_t ENDREAD(CFILE* f);
int16_t STRTWRIT(CFILE* f);
int16_t ENDWRIT(CFILE* f);
int16_t UPDDISK(CFILE* f);      // commit a grown file
// Exclusive mode, at the end of a write section or batch: writes the nodes
// held for it and commits the journal. When that fails the file is played
// back to the journal's start and the block takes its header again.
int16_t WRITEOUT(CFILE* f);
int16_t SETSHRBY(CFILE* f);     // take a free user slot
int16_t CLRSHRBY(CFILE* f);     // release the user slot
int16_t TESTSHRB(CFILE* f, int slot);  // 0 while the slot's user is alive (or it cannot be told), -1 when gone
int16_t READUPD(CFILE* f, uint16_t& value);
int16_t WRTUPD(CFILE* f, uint16_t value);
int16_t MTSTOS();
int16_t MZAPSEMA(CFILE* f);
int16_t WAITCOMMIT(CFILE* f);   // open: wait while the commit marker is set
bool session(const CFILE* f);   // an exclusive-mode open that shares its file with other programs
// Takes f's session lock, 'R' shared or 'W' exclusive, waiting when others
// hold it (CWAITING is told): 0, or -102.
int16_t SESSLOCK(CFILE* f, char want);
int16_t SESSRELEASE(CFILE* f);  // lets go of f's session lock (its writes flushed first)
void SESSFORGET(CFILE* f);      // f's handle is closed: it holds no session lock
void SESSYIELD(int fd);         // this program's write locks on the file open on fd are let go of
void lock_key(const CFILE* f, int t, char* out);  // record-lock semaphore key of type t

// ---- tree.cpp: search, insertion, splitting, deletion ----
extern uint8_t WORKA[fmt::WORKSIZE], NODEB[fmt::WORKSIZE], EBUFFER[fmt::WORKSIZE];
// The leaf being read: the work buffer WORKA, or, while its cache block is
// unchanged, the block itself (a walk reads leaves in place). Changes are
// only ever made in WORKA: insertion and deletion copy the leaf there first.
extern const uint8_t* NODEA;
extern int16_t PATH[fmt::MAXLEVELS];
extern node::Layout LAYA;  // layout of NODEA after TREESRCH / leaf moves
// NODEA no longer holds a node as read: the next LOADLEAF reads it again.
void NODEAFORGET();
// NODEA and LAYA hold leaf n of f as read, unchanged since in the cache
// (the next LOADLEAF(f, n) reads nothing).
bool LEAFHELD(const CFILE* f, int16_t n);

// Probe bytes for (type, key): out holds type byte + key string.
int make_key(int t, const char* key, uint8_t* out, int cap);
// Search from the root to a leaf; NODEA/LAYA hold the leaf. 0 or -30.
int16_t TREESRCH(CFILE* f, const node::Probe& p, int16_t& leaf, int& pos);
// The search of a find from near the last one: from type t's cursor's
// leaf, or from the index node above the leaf of the last search from the
// root (NEARTAKE), when the probe lies within that node's entries. True:
// NODEA and LAYA hold the leaf, (leaf, pos) the place TREESRCH gives (the
// same entry once LEAFSKIP has run). False when neither node is known to
// hold the probe, when the file may have changed since (another program's
// change, or a write for the index node), or when NEARFIND is 0: then the
// caller searches from the root.
bool NEARSRCH(CFILE* f, int t, const node::Probe& p, int16_t& leaf, int& pos);
// After a find's search from the root for type t: keeps the index node
// above its leaf for NEARSRCH.
void NEARTAKE(CFILE* f, int t);
// 0 makes every find search from the root (for tests); NEARUSED counts the
// finds that NEARSRCH answered.
extern int NEARFIND;
extern long NEARUSED;
// Insertions keep their way down to the last leaf for the next one (see
// tree.cpp); this drops it, as any change of the tree but that leaf's does.
void TAILFORGET();
// 0 makes insertions descend from the root every time (for tests);
// TAILUSED counts the insertions that went straight to the kept leaf.
extern int TAILKEEP;
extern long TAILUSED;
// Step from (leaf, pos) in NODEA to the next entry, skipping empty leaves:
// 0 moved, -1 no more entries, else an error.
int16_t LEAFNEXT(CFILE* f, int16_t& leaf, int& pos);
// If pos is past the last entry of the leaf in NODEA, move to the first entry
// of the next non-empty leaf: 0, -1 when none, else an error.
int16_t LEAFSKIP(CFILE* f, int16_t& leaf, int& pos);
// Read leaf n into NODEA/LAYA: 0, an I/O code, or -30 when it is no leaf.
int16_t LOADLEAF(CFILE* f, int16_t n);
// Step back from (leaf, pos) in NODEA to the previous entry over the prev
// chain: 0 moved, -1 none, else an error.
int16_t LEAFPREV(CFILE* f, int16_t& leaf, int& pos);
// Insert one entry. The add mode applies when seg's sequence is 0, and
// `existed` then tells whether another record of the same key and number
// (a duplicate) stands beside the new one. `after_prev` places a
// continuation right after the record's previous segment, as needed then.
int16_t ADDKEY(CFILE* f, int t, const char* key, int32_t number, uint8_t seg,
               const uint8_t* data, int len, int mode, bool after_prev = false,
               bool* existed = nullptr);
// Pre-extension before a split.
int16_t EXTEND(CFILE* f);
// Delete the record starting at entry `pos` of leaf `leaf` (in NODEA):
// 0 only that leaf changed, 1 later leaves too, -4 on error.
int16_t DELSEG(CFILE* f, int t, int16_t leaf, int pos);
// memcpy/memset of n bytes, n at most a few hundred (a cursor's key, an
// entry): through the library's vector copy.
void copy_short(void* to, const void* from, size_t n);
void clear_short(void* to, size_t n);
// Point type t's cursor at entry `pos` of `leaf` in NODEA and load cur;
// kl is the entry's key length when the caller has it.
void SETCUR(CFILE* f, int t, int16_t leaf, int pos, int kl = -1);
// SETCUR without cur: the cursor, number and seg placed on entry e (entry
// `pos` of `leaf`, key length kl); keyp is left to the caller.
void PLACECUR(CFILE* f, int t, int16_t leaf, int pos, const uint8_t* e, int kl);

// ---- records.cpp: record cores without sections or lock release ----
int16_t FINDKEY(CFILE* f, int t, const char* key, int32_t number, void* data, int len);
int16_t FIRSTKEY(CFILE* f, int t, void* data, int len);
int16_t NEXTREC(CFILE* f, int t, void* data, int len);
int16_t CURKEY(CFILE* f, int t, void* data, int len);
int16_t CHGCUR(CFILE* f, int t, const void* data, int len);
int16_t ADDREC(CFILE* f, int t, const char* key, int32_t number, const void* data, int len,
               int mode);
int16_t DELKEY(CFILE* f, int t, const char* key, int32_t number);
int16_t DELCUR(CFILE* f, int t);
int16_t RELLOCK(CFILE* f, int t);  // release this user's record lock of type t
