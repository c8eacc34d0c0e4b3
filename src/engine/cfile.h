// The indexed file engine's programming interface: the file control block
// CFILE and the record operations on it.
//
// A file is one B+-tree of entries (see format.h for the bytes on disk). A
// record is addressed by its record type (1 ... 20), a key string of at most
// 99 characters and a 32-bit number chosen by the caller. Each record type
// has its own cursor in the block, so a caller can walk several types of one
// file at once.
//
// Every operation takes the block first and returns one of the result codes
// below; the code is also left in `result` unless the operation was refused
// at its start (-3, and -102 for a write section).
#pragma once

#include <cstdint>

// Result codes.
enum : int16_t {
  CNEARKEY = 2,     // find: no record with this key; positioned on the next greater key
  CNEARNUM = 1,     // find: key exists but not with this number
  COK = 0,          // success; find: exact match
  CNOTFOUND = -1,   // not found, end of type, no current record, duplicate refused, open failed
  CBADARG = -2,     // bad record type, negative/too long length, key too long
  CNOTOPEN = -3,    // control block not open (CCREATE: already open)
  CIOERR = -4,      // a write failed, root unreadable at open, commit failed
  CBADFILE = -5,    // header letters wrong: not a file of this kind
  CSEEKERR = -7,    // seek failed while reading
  CWRITEERR = -8,   // short write / disk full / seek for writing failed
  CSHORTRD = -9,    // short read of header or node
  CSEQERR = -12,    // segments of a record out of sequence
  CLOCKREF = -16,   // record lock refused: no current record or it is gone
  CEXISTS = -29,    // CCREATE: file already exists
  CBADTREE = -30,   // the tree could not be searched
  CNONODE = -31,    // node numbers exhausted
  CFLOCKERR = -102, // the file lock could not be taken
  CHELDOTHER = -104,
  CHELDSELF = -105,
  CNOTHELD = -106,
  CMUSTLOCK = -107, // shared mode: lock the record before change/delete current
  CSLOTLOST = -108, // user slot could not be locked again after a commit
  CCHANGED = -109,  // change current: another program changed the file while this one waited
};

constexpr int CMAXTYPE = 20;     // record types are 1 ... CMAXTYPE
constexpr int CTYPES = 22;       // per-type arrays are indexed 0 ... 21
constexpr int CMAXKEY = 99;      // longest key string
constexpr int CMAXDATA = 16318;  // longest record data
constexpr int CSEMTYPE = 17;     // record type reserved for semaphores in shared mode

// File control block. Owned by the caller; pass the same block to every
// operation on the file. Field order follows the stored layout; the check
// letters V A L I D A T E spread over the block mark it as valid.
struct CFILE {
  char chk_v, chk_a1;
  int16_t rtype;          // request: record type
  const char* keyp;       // request: key string; answer: found key (inside this block)
  int32_t number;         // request: number; answer: found number
  void* datap;            // request: caller's data buffer
  int16_t datalen;        // request: buffer size or data length; answer: bytes delivered
  char status;            // 'O' open, 'C' closed
  int16_t total;          // answer: full data length of the record read
  int16_t result;         // result of the last operation that got past its start
  int16_t error;          // last low-level error code
  char chk_l;
  int16_t root;
  char chk_i;
  int16_t height, nextnode;
  int32_t spare;
  int16_t extent;
  char chk_d;
  int16_t handle;         // host file descriptor, -1 when none
  int16_t hdrdirty;       // 1 when the header must be written at the next flush
  char chk_a2;
  uint8_t seg;            // segment byte of the current entry / of a probe
  uint8_t cur[256];       // current entry body: type byte, key, 0, number, segment byte, payload
  int16_t lpos[CTYPES];   // cursor position in its leaf (-1 before the first entry)
  int16_t lnode[CTYPES];  // cursor leaf node
  int16_t ctype[CTYPES];  // -1 never positioned; the type when on one of its records; else past the end
  uint8_t deleted[CTYPES];// 1 after the entry under the cursor was deleted
  char fname[50];         // file name given to the open
  int16_t policy;         // write policy 0 ... 3
  int16_t extended;       // 1 after pre-extension grew the file and it was not yet committed
  char ckey[CTYPES][CMAXKEY + 1];  // key string of the cursor's entry, "" when none
  int32_t cnum[CTYPES];   // number of the cursor's entry
  uint8_t cseg[CTYPES];   // segment byte of the cursor's entry
  uint32_t updcount;      // update counter last seen in the header
  int16_t slot;           // user slot held in shared mode, -1 none
  char locked[CTYPES];    // 'L' when this user holds the record lock on the cursor's record
  char mode;              // 'E' exclusive, 'S' shared
  char flock;             // 'L' while the file lock byte is held
  uint8_t rnest, wnest;   // nesting depth of read and write sections
  int16_t insema;         // 1 while the engine works on its own semaphore records
  char chk_t, chk_e;
  // Beyond the stored layout: the full name given to the open, for the
  // reopen that commits a grown file (fname keeps only 49 characters).
  char fpath[1024];
  // Nodes the file is known to hold (its length in nodes, header block not
  // counted), kept up as it grows; 0 when not yet known.
  int32_t nodes;
  // 1: writes to this file are not journaled, for a scratch copy that
  // takes another file's place whole when done (see engine/journal.h).
  int16_t nojournal;
  // Write operations begun on this block (+1 at each, wrapping): a caller
  // that keeps what it read from the file knows from it that the file may
  // have changed since, as the header's update counter tells it of others.
  uint32_t writes;
  // 1 between CBATCH and CCOMMIT: the write operations' nodes wait in the
  // cache and their epoch is committed once, at CCOMMIT (or the close).
  int16_t batch;
  // The session lock of an exclusive-mode open (share.cpp): 'U' none, 'R'
  // held shared while reading, 'W' held exclusively while writing.
  char slock;
  // Per type, 1 when another program changed the file since the cursor was
  // placed: the cursor is found again by its key and number.
  uint8_t stale[CTYPES];
  // 1 when the last write section had to let go of the file to wait for it
  // and another program changed the file meanwhile.
  int16_t waitchg;
  // Identity of the file (device, inode) for the session locks.
  unsigned long long dev, ino;
  // Shared mode, in a read section whose lock found the update counter as
  // this block left it: the nodes cached are the file as it stands, so the
  // look for a journal left by a writer that died is put off to the first
  // node read from the file (1); 2 when that look found one: the section's
  // reads from the file fail, and the operation runs again once the journal
  // is played back. 0 otherwise.
  int16_t jcheck;
  // Shared mode: the file lock kept between read operations for a short
  // time (share.cpp). flock is 'K' while it is kept with no operation
  // running; holding is 1 while the lock belongs to such a hold, begun when
  // the hold timer had fired holdgen times; holdwrites is `writes` when the
  // lock was taken (a write in the section ends the hold).
  int16_t holding;
  uint32_t holdgen, holdwrites;
  // cur's bytes from this offset on are zero (sizeof cur when not known):
  // placing the cursor clears only the bytes the entry before it left.
  int16_t curend;
  // Per type, the two index nodes above the leaf the last find from the
  // root came to (-1 none), and the update counter and `writes` then: while
  // both hold, a find whose key lies between one of those nodes' first and
  // last entries is routed from it instead of from the root.
  int16_t fnode[CTYPES][2];
  uint32_t fupd[CTYPES], fwrites[CTYPES];
  // Serial number of the open, from a count of the run's successful opens
  // (0 before the first): a caller that keeps what it read of the file
  // tells by it that the block still holds the same open of the same file.
  uint64_t opened;
};

// 1 (the default): every write reported done survives a power cut. The
// engine syncs the journal before the data it covers, the data file at each
// commit and the folder after a journal's creation and removal; the tools
// sync the files they write and the folder after a rename. 0 (ZUL_SYNC=off
// in the environment): no syncs; a kill is still survived (the system
// keeps what was written), a power cut may lose writes reported done and
// leave a file half-written. Tests and benchmarks may change it.
extern int DURABLE;

// Size of the node cache shared by all open files, read on the first node
// access of the run. 0 means no cache: every node read and write goes to the
// file. Tests and tools may change it before any file is opened.
extern int BCBNUM;

// Opening and closing.
int16_t COPEN(CFILE* f, const char* name);                 // open exclusively
int16_t MOPEN(CFILE* f, const char* name, char mode);      // mode 'E' or 'S'
int16_t CCREATE(CFILE* f, const char* name);               // create empty file, leave it open
int16_t CSETFILE(CFILE* f, int policy);                    // write policy 0 ... 3
int16_t CCLOSE(CFILE* f);
int16_t MCLOSE(CFILE* f);
// Many write operations in one commit (an exclusive open; in shared mode
// each operation commits at its end as always, and these answer 0). After
// CBATCH the operations' changes are seen by this block at once but reach
// the file only at CCOMMIT, with one sync of the journal and one of the
// file instead of a commit of their own each: a kill or a power cut before
// CCOMMIT returns leaves the file as it was at CBATCH, one after it keeps
// them all. CCLOSE commits an open batch too, and so does a wait that lets
// go of the file for other programs (CIDLE, below): the batch goes on after
// it. 0, or the code of the write that failed (then the next open plays the
// batch back).
int16_t CBATCH(CFILE* f);
int16_t CCOMMIT(CFILE* f);

// Finding and walking. `data`/`len` name the caller's buffer; len 0 reads no data.
int16_t CFIND(CFILE* f, int type, const char* key, int32_t number, void* data, int len);
int16_t CFIRST(CFILE* f, int type, void* data, int len);
int16_t CNEXT(CFILE* f, int type, void* data, int len);
int16_t CGETCUR(CFILE* f, int type, void* data, int len);
// A hint for reading ahead, never an answer: the numbers of the entries
// after type's cursor, in walk order, up to `most` of them and as far as
// they lie in the cursor's leaf as the last find or step left it in the
// node cache, unchanged since, and are of the type; how many it told (0
// when it cannot tell so cheaply: no cache, another leaf read since, the
// cursor not on an entry of the type). Takes no lock and reads nothing
// from the file: another program may have changed the file since this
// block's last operation, so the numbers may only be used to fetch memory
// early.
int CAHEAD(const CFILE* f, int type, int32_t* numbers, int most);

// Changing. `data`/`len` are the record's new data.
int16_t CCHGCUR(CFILE* f, int type, const void* data, int len);
int16_t CSAVE(CFILE* f, int type, const char* key, int32_t number, const void* data, int len);
int16_t CADD(CFILE* f, int type, const char* key, int32_t number, const void* data, int len,
             int addmode);                                  // add modes 1 ... 4
int16_t CDUPADD(CFILE* f, int type, const char* key, int32_t number, const void* data, int len);
int16_t CDELETE(CFILE* f, int type, const char* key, int32_t number);
int16_t CDELCUR(CFILE* f, int type);

// Why the engine's last write that failed (a node, a header, a journal, a
// new file) failed, when it was for want of room: "the disk is full" (no
// space left on the disk or in the user's quota), or "the file is too
// large" (it reached the largest size the system allows); nullptr for any
// other cause. For telling a -4 or -8 result truthfully.
const char* CNOROOM();

// Several programs at once. An exclusive-mode open (COPEN) shares its file
// with the other programs that use it: the block takes the file lock byte
// shared at its first read and exclusively at its first write, and keeps it
// until CIDLE (or the close). While it holds nothing, others may write; at
// its next operation it sees so by the header's update counter, drops what
// it cached of the file and finds its cursors again by key. A block that
// cannot have the lock at once lets go of every lock of the program and
// waits (so two programs each holding a file the other wants both go on);
// shared-mode users of the file are kept out while the lock is held.
//
// Lets go of the lock of every file: called before the program waits for a
// person (a key), so that nobody waits for a person. 0, or the error of a
// flush of written nodes (the file is then played back to before them).
int16_t CIDLE();
// Called about every 100 ms while an operation waits for another program
// to let go of fname, with the kind of lock that program holds ('W'
// writing, 'R' reading) and the time waited; false gives up the wait (the
// operation answers -102). Called once more with waited_ms -1 when the
// wait ends. Unset, a wait lasts until the file is free.
extern bool (*CWAITING)(const char* fname, char holder, long waited_ms);

// Record locks on the current record of a type, and named semaphores
// (type-17 entries); meaningful in shared mode.
int16_t MSETLOCK(CFILE* f, int type);
int16_t MCLRLOCK(CFILE* f, int type);
int16_t MTSTLOCK(CFILE* f, int type);
int16_t MSETSEMA(CFILE* f, const char* key, int32_t number, int16_t value);
int16_t MCLRSEMA(CFILE* f, const char* key, int32_t number, int16_t value);
int16_t MTSTSEMA(CFILE* f, const char* key, int32_t number, int16_t value);
