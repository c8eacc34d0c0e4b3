#include "engine/internal.h"
#include "engine/cache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>


#include "engine/platform.h"
#include "engine/journal.h"
#include "engine/undo.h"

using namespace fmt;

namespace {

// The default cache holds every node a file can have (32767 nodes, 32 MB of
// node data), so a file that is read again and again is read from the disk
// once. The node and layout arrays are allocated untouched: memory is only
// taken as blocks are filled. ZUL_BCBNUM in the environment overrides it.
constexpr int BCBDEFAULT = MAXNODE + 1;
constexpr int BCBMAX = 1 << 20;

int initial_bcbnum() {
  const char* s = std::getenv("ZUL_BCBNUM");
  if (s == nullptr || *s == 0) return BCBDEFAULT;
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (*end != 0 || v < 0) return BCBDEFAULT;
  return v > BCBMAX ? BCBMAX : static_cast<int>(v);
}

}  // namespace

int BCBNUM = initial_bcbnum();
int16_t ERRCDE = 0;
uint32_t CACHEGEN = 0;

namespace {

// Block bookkeeping; the node bytes and their layouts live in separate
// arrays indexed like the blocks.
struct BCB {
  int owner;      // handle of the file, -1 when free
  int16_t node;   // node held, -1 when none
  bool dirty;     // changed and not yet written
  bool laid;      // lay[] holds the checked layout of the node
  bool listed;    // on the dirty list
  uint32_t moved; // MOVES when last put at the head of the recency list
  int newer;      // recency list: towards the most recently used, -1 at the head
  int older;      // towards the least recently used, -1 at the tail
  int hnext;      // next block in the same hash bucket, -1 at the end
  int dnext;      // next block on the dirty list, -1 at the end
};

// All blocks in use come before all free blocks on the recency list, so a
// victim is taken from the tail and a file's blocks are found by walking
// from the head until the first free block. Blocks FRESH ... BUILT - 1 were
// never used: their records are set up, and they join the list, as the
// cache grows into them (a short run touches only the memory it uses).
struct FreeMem {
  void operator()(void* p) const { std::free(p); }
};
std::unique_ptr<BCB[], FreeMem> BCBS;
std::unique_ptr<uint8_t[], FreeMem> DATA;  // NODESIZE bytes per block
// Raw memory (an array of an aggregate) from plat::big_alloc, like DATA's,
// so its pages are only taken as blocks fill.
std::unique_ptr<node::Layout[], FreeMem> LAYS;  // checked layout per block
plat::BigUse DATAUSE, LAYSUSE;  // how far the blocks in use reach into DATA and LAYS
// Per file handle below MAPFDS, node number -> block + 1 (0: not cached):
// a lookup is one load. The handles beyond have their blocks in a hash,
// made when the first of them is cached.
constexpr int MAPFDS = 256;
std::unique_ptr<int[], FreeMem> MAPS[MAPFDS];
std::unique_ptr<int[]> BUCKET;            // hash of (owner, node) -> first block
int NBUCKET = 0;                          // power of two
// Per handle below MAPFDS, a bit per node pushed out of the cache to make
// room since the file's blocks were last cleared: a miss on such a node
// grows the cache, a miss on a node never pushed out reuses the least
// recently used block once GROWFROM blocks are in use (see victim()).
constexpr int GHOSTWORDS = (MAXNODE + 1 + 63) / 64;
std::unique_ptr<uint64_t[]> GHOSTS[MAPFDS];
int HEAD = -1, TAIL = -1;
int DIRTY = -1;                           // dirty list of blocks (some may since be clean)
int BUILT = -1;                           // BCBNUM the cache was built for
int FRESH = 0;                            // blocks below it have been used
long PUSHED = 0;                          // blocks in use reused for another node
long RETURNED = 0;                        // misses on a node pushed out before
int INUSE = 0;
// Blocks put at the head of the recency list so far (wrapping): a block put
// there fewer than MOVES - moved puts ago has at most that many blocks ahead
// of it.
uint32_t MOVES = 0;

uint8_t* data_of(int b) { return DATA.get() + static_cast<size_t>(b) * NODESIZE; }

bool mapped(int fd) { return fd >= 0 && fd < MAPFDS; }

unsigned hash(int fd, int16_t n) {
  unsigned h = static_cast<unsigned>(fd) * 0x9E3779B1u ^ static_cast<uint16_t>(n) * 0x85EBCA77u;
  return (h ^ (h >> 15)) & static_cast<unsigned>(NBUCKET - 1);
}

void unlink_list(int b) {
  BCB& k = BCBS[b];
  if (k.newer >= 0) BCBS[k.newer].older = k.older; else HEAD = k.older;
  if (k.older >= 0) BCBS[k.older].newer = k.newer; else TAIL = k.newer;
  k.newer = k.older = -1;
}

void push_head(int b) {
  BCB& k = BCBS[b];
  k.moved = ++MOVES;
  k.newer = -1;
  k.older = HEAD;
  if (HEAD >= 0) BCBS[HEAD].newer = b; else TAIL = b;
  HEAD = b;
}

void push_tail(int b) {
  BCB& k = BCBS[b];
  k.older = -1;
  k.newer = TAIL;
  if (TAIL >= 0) BCBS[TAIL].older = b; else HEAD = b;
  TAIL = b;
}

int* map_of(int fd, bool make) {
  if (fd < 0 || fd >= MAPFDS) return nullptr;
  if (!MAPS[fd] && make) {
    MAPS[fd].reset(static_cast<int*>(std::calloc(MAXNODE + 1, sizeof(int))));
    if (!MAPS[fd]) throw std::bad_alloc();
  }
  return MAPS[fd].get();
}

void map_set(int fd, int16_t n, int v) {
  if (n < 0 || n > MAXNODE) return;
  if (int* m = map_of(fd, v != 0)) m[n] = v;
}

void unhash(int b) {
  BCB& k = BCBS[b];
  if (mapped(k.owner)) {
    map_set(k.owner, k.node, 0);
    return;
  }
  int* p = &BUCKET[hash(k.owner, k.node)];
  while (*p != b) p = &BCBS[*p].hnext;
  *p = k.hnext;
  k.hnext = -1;
}

// Frees block b (its node is dropped unwritten) and moves it to the tail.
void release(int b) {
  BCB& k = BCBS[b];
  if (k.owner == -1) return;
  ++CACHEGEN;
  unhash(b);
  k.owner = -1;
  k.node = -1;
  k.dirty = false;
  k.laid = false;
  --INUSE;
  unlink_list(b);
  push_tail(b);
}

// Builds the cache on first use; rebuilds for a changed BCBNUM only while no
// block is in use.
int cache_size() {
  int want = BCBNUM > 0 ? (BCBNUM > BCBMAX ? BCBMAX : BCBNUM) : 0;
  if (BUILT == want) return want;
  if (INUSE > 0) return BUILT;
  ++CACHEGEN;
  BCBS.reset();
  DATA.reset();
  LAYS.reset();
  DATAUSE = LAYSUSE = plat::BigUse{};
  BUCKET.reset();
  HEAD = TAIL = DIRTY = -1;
  NBUCKET = 0;
  FRESH = 0;
  PUSHED = RETURNED = 0;
  for (auto& m : MAPS) m.reset();
  for (auto& g : GHOSTS) g.reset();
  BUILT = want;
  if (want == 0) return 0;
  // Raw memory, like DATA's and LAYS': a record is set up when its block
  // is first used.
  BCBS.reset(static_cast<BCB*>(std::malloc(sizeof(BCB) * static_cast<size_t>(want))));
  if (!BCBS) throw std::bad_alloc();
  DATA.reset(static_cast<uint8_t*>(plat::big_alloc(static_cast<size_t>(want) * NODESIZE)));
  if (!DATA) throw std::bad_alloc();
  LAYS.reset(static_cast<node::Layout*>(plat::big_alloc(sizeof(node::Layout) * static_cast<size_t>(want))));
  if (!LAYS) throw std::bad_alloc();
  DATAUSE = plat::big_use(DATA.get(), static_cast<size_t>(want) * NODESIZE);
  LAYSUSE = plat::big_use(LAYS.get(), sizeof(node::Layout) * static_cast<size_t>(want));
  return want;
}

// The head of the hash chain of (fd, n), a handle beyond the node maps;
// the hash is made on first use.
int& bucket(int fd, int16_t n) {
  if (NBUCKET == 0) {
    int nb = 1;
    while (nb < 2 * BUILT) nb <<= 1;
    BUCKET.reset(new int[static_cast<size_t>(nb)]);
    for (int i = 0; i < nb; ++i) BUCKET[i] = -1;
    NBUCKET = nb;
  }
  return BUCKET[hash(fd, n)];
}

int find(int fd, int16_t n) {
  // The file's node map answers with one load; the hash serves the handles
  // beyond it.
  if (mapped(fd)) {
    const int* m = map_of(fd, false);
    return m != nullptr && n >= 0 && n <= MAXNODE ? m[n] - 1 : -1;
  }
  if (NBUCKET == 0) return -1;
  for (int b = BUCKET[hash(fd, n)]; b >= 0; b = BCBS[b].hnext)
    if (BCBS[b].owner == fd && BCBS[b].node == n) return b;
  return -1;
}

bool ghost(int fd, int16_t n) {
  if (!mapped(fd) || n < 0) return true;
  const uint64_t* g = GHOSTS[fd].get();
  return g != nullptr && (g[n >> 6] >> (n & 63) & 1) != 0;
}

void haunt(int fd, int16_t n) {
  if (!mapped(fd) || n < 0) return;
  if (!GHOSTS[fd]) GHOSTS[fd].reset(new uint64_t[GHOSTWORDS]());
  GHOSTS[fd][n >> 6] |= uint64_t{1} << (n & 63);
}

// A cache of the default size grows only as far as the nodes in use need:
// a walk that reads each node once (a report through a file) would
// otherwise fill fresh memory for the whole file, and the first touch of
// fresh memory costs more than a read of the node from the system's file
// cache. Once GROWFROM blocks are in use, a miss on a node that was never
// pushed out reuses the least recently used block when that one is clean;
// a miss on a node pushed out before (the run reads it again) takes a
// block never used, so the cache grows towards what the run rereads. A
// cache of at most GROWFROM blocks (internal.h) fills before it reuses, as
// always. A run that reads again at least half of the nodes it pushed out
// (finds all over a file) gains little from reusing and pays a second read
// for most nodes: from then on its misses grow the cache, as they did
// before (PUSHED and RETURNED count that; no block in use is reused
// once it holds, so it goes on holding until the cache is full).

// Block for a miss on node n of fd: a free block, else a block never used,
// else the least recently used one; it is at the tail of the list.
int victim(int fd, int16_t n) {
  if (TAIL >= 0 && BCBS[TAIL].owner == -1) return TAIL;
  if (FRESH < BUILT) {
    const bool again = ghost(fd, n);
    RETURNED += again;
    const bool growall = PUSHED >= GROWFROM && 2 * RETURNED >= PUSHED;
    if (INUSE >= GROWFROM && !again && !growall) {
      if (!BCBS[TAIL].dirty) return TAIL;
      // A changed block stays until the cache is full, as it always did
      // (its node is written when the file is flushed): it goes to the
      // head, so that the next miss looks at another one.
      const int t = TAIL;
      unlink_list(t);
      push_head(t);
    }
    BCBS[FRESH] = BCB{-1, -1, false, false, false, 0, -1, -1, -1, -1};
    push_tail(FRESH);
    plat::big_reach(DATAUSE, static_cast<size_t>(FRESH + 1) * NODESIZE);
    plat::big_reach(LAYSUSE, static_cast<size_t>(FRESH + 1) * sizeof(node::Layout));
    return FRESH++;
  }
  return TAIL;
}

int16_t raw_read(int fd, uint8_t* buf, int16_t n) {
  if (fd < 0 || n < 0) return ERRCDE = CSEEKERR;
  long r = plat::read_at(fd, buf, NODESIZE, static_cast<long long>(NODESIZE) * (n + 1));
  if (r != NODESIZE) return ERRCDE = CSHORTRD;
  return 0;
}

// A hit on block b: to the head of the recency list. A hit on a block that
// was put at the head only a few puts ago stays where it is: it lies within
// the first eighth of the blocks in use, far from the tail the victims come
// from, and the hit costs no list update. Fewer than 8 blocks in use keep
// the exact order.
void touch(int b) {
  if (b != HEAD && MOVES - BCBS[b].moved >= static_cast<uint32_t>(INUSE / 8)) {
    unlink_list(b);
    push_head(b);
  }
}

// Block for (fd, n), moved to the front: a hit, or the least recently used
// block emptied for it (its dirty node written to its own file first) and
// tagged with (fd, n) but not yet filled. -1 when that write failed.
int lookup(int fd, int16_t n, bool& hit, int16_t& err) {
  err = 0;
  int b = find(fd, n);
  hit = b >= 0;
  if (!hit) {
    b = victim(fd, n);
    BCB& k = BCBS[b];
    if (k.owner != -1 && k.dirty) {
      err = RAWWRITE(k.owner, data_of(b), k.node);
      if (err) return -1;
      k.dirty = false;
    }
    if (k.owner != -1) {
      haunt(k.owner, k.node);
      ++PUSHED;
    }
    release(b);
    k.owner = fd;
    k.node = n;
    k.laid = false;
    if (mapped(fd)) {
      map_set(fd, n, b + 1);
    } else {
      int& head = bucket(fd, n);
      k.hnext = head;
      head = b;
    }
    ++INUSE;
  }
  if (hit) {
    touch(b);
  } else if (b != HEAD) {
    unlink_list(b);
    push_head(b);
  }
  return b;
}

// Read-ahead: a miss on the node after the last one a file missed on (a
// walk through leaves that lie in order, as a load in key order writes
// them) reads the nodes after it that are not cached along with it, up to
// AHEAD in all, in one read. Not for caches of fewer than AHEADMIN blocks,
// where the nodes read ahead would push out the ones in use.
constexpr int AHEAD = 16;
constexpr int AHEADMIN = 16 * AHEAD;
int32_t LASTMISS[MAPFDS];  // per handle: the last node read on a miss, plus 1 (0 none)

// Nodes after n to read with it: none unless the file's last miss was n - 1;
// then those up to the first one cached or past the file's known end.
int ahead_of(const CFILE* f, int16_t n) {
  const int fd = f->handle;
  if (BUILT < AHEADMIN || fd < 0 || fd >= MAPFDS || LASTMISS[fd] != n) return 0;
  int k = 0;
  while (k + 1 < AHEAD) {
    const int m = n + k + 1;
    if (m > MAXNODE || (f->nodes > 0 && m >= f->nodes) || find(fd, static_cast<int16_t>(m)) >= 0) break;
    ++k;
  }
  return k;
}

// Reads node n of f into block b, and the k nodes after it into blocks of
// their own as far as the file holds them: the blocks are taken first, so
// that one read puts every node in its block. A block taken for a node the
// read did not reach is given back.
int16_t read_ahead(CFILE* f, int b, int16_t n, int k) {
  const int fd = f->handle;
  int blocks[AHEAD];
  uint8_t* into[AHEAD];
  blocks[0] = b;
  into[0] = data_of(b);
  int count = 1;
  while (count <= k) {
    bool hit;
    int16_t err;
    const int c = lookup(fd, static_cast<int16_t>(n + count), hit, err);
    if (c < 0) break;  // the write of the block it would take failed: the rest is not read ahead
    if (hit) break;    // cached already (never, as ahead_of looked): kept as it is
    blocks[count] = c;
    into[count] = data_of(c);
    ++count;
  }
  const long r = plat::read_pieces(fd, into, count, NODESIZE, static_cast<long long>(NODESIZE) * (n + 1));
  int last = n;
  for (int i = 1; i < count; ++i) {
    if (static_cast<long>(i + 1) * NODESIZE <= r) {
      BCBS[blocks[i]].dirty = false;
      last = n + i;
    } else {
      release(blocks[i]);
    }
  }
  if (r < NODESIZE) return ERRCDE = CSHORTRD;
  ++CACHEGEN;
  BCBS[b].dirty = false;
  LASTMISS[fd] = last + 1;
  return 0;
}

// Reads node n of f into a block: its number, or -1 with the error in err.
int fetch(CFILE* f, int16_t n, int16_t& err) {
  err = 0;
  if (shared(f) && f->flock != 'L') {
    err = UPDCHECK(f);
    if (err) return -1;
  }
  // A read from the file in a shared-mode read section that put off its
  // look for a dead writer's journal (share.cpp) makes that look first.
  if (f->jcheck && find(f->handle, n) < 0 && (err = FIRSTREAD(f)) != 0) return -1;
  bool hit;
  int b = lookup(f->handle, n, hit, err);
  if (b < 0) return -1;
  if (!hit) {
    ++CACHEGEN;
    const int k = ahead_of(f, n);
    if (k > 0) {
      err = read_ahead(f, b, n, k);
    } else {
      err = raw_read(f->handle, data_of(b), n);
      if (err == 0 && f->handle >= 0 && f->handle < MAPFDS) LASTMISS[f->handle] = n + 1;
    }
    if (err) {
      release(b);
      return -1;
    }
    BCBS[b].dirty = false;
  }
  return b;
}

}  // namespace

namespace {

// Pre-extension's zero-filled nodes that an exclusive policy-0 open has not
// written yet, per handle (below MAPFDS): the nodes lo ... hi - 1. Such an
// open writes its nodes at a flush anyway; its zeros go out before the
// file's next write of any kind (node or header) and at the latest with the
// nodes of the next flush, so that the file holds what it would have held
// with the zeros written at once, whenever it is written to or read by
// another.
struct Owed {
  int32_t lo = 0, hi = 0;
};
Owed OWED[MAPFDS];

Owed* owed_of(int fd) { return fd >= 0 && fd < MAPFDS && OWED[fd].lo < OWED[fd].hi ? &OWED[fd] : nullptr; }

// Writes nodes first ... first + count - 1 of fd from `bytes` (count nodes
// back to back) in one write, each node saved to the journal first. 0, or
// the error of the journal or of a write that failed or fell short.
int16_t run_write(int fd, const uint8_t* bytes, int32_t first, int count) {
  for (int i = 0; i < count; ++i)
    if (int16_t j = JRNLSAVE(fd, static_cast<int16_t>(first + i))) return ERRCDE = j;
  const long want = static_cast<long>(count) * NODESIZE;
  long r = plat::write_at(fd, bytes, want, static_cast<long long>(NODESIZE) * (first + 1));
  if (r == -1) return ERRCDE = CIOERR;
  if (r != want) return ERRCDE = CWRITEERR;
  return 0;
}

constexpr int RUNMAX = 128;  // nodes written in one write at most
uint8_t RUNBUF[RUNMAX * NODESIZE];

// Node n of fd waits in the cache to be written.
bool dirty_block(int fd, int32_t n) {
  if (BUILT <= 0 || n < 0 || n > MAXNODE) return false;
  const int b = find(fd, static_cast<int16_t>(n));
  return b >= 0 && BCBS[b].dirty;
}

// Writes the zeros owed on fd, in runs: 0, or the error of a write that
// failed (the zeros it should have written stay owed). A node that waits in
// the cache is left out: it is written over them anyway, at the latest by
// the next flush.
int16_t pay_owed(int fd) {
  Owed* o = owed_of(fd);
  if (!o) return 0;
  const int32_t hi = o->hi;
  std::memset(RUNBUF, 0, sizeof RUNBUF);
  for (int32_t n = o->lo; n < hi;) {
    if (dirty_block(fd, n)) {
      ++n;
      continue;
    }
    int32_t e = n + 1;
    while (e < hi && e - n < RUNMAX && !dirty_block(fd, e)) ++e;
    if (int16_t r = run_write(fd, RUNBUF, n, static_cast<int>(e - n))) {
      o->lo = n;
      return r;
    }
    n = e;
  }
  o->lo = o->hi = 0;
  return 0;
}

}  // namespace

int WRITERUNS = 1;

int16_t ZEROWRTE(CFILE* f, const uint8_t* zeros, int16_t n) {
  const int fd = f->handle;
  if (WRITERUNS && f->policy == 0 && !shared(f) && cache_size() > 0 && fd >= 0 && fd < MAPFDS && n >= 0) {
    Owed& o = OWED[fd];
    if (o.lo == o.hi) {
      o.lo = n;
      o.hi = n + 1;
      return 0;
    }
    if (n == o.hi) {
      o.hi = n + 1;
      return 0;
    }
  }
  return RAWWRITE(fd, zeros, n);
}

bool ZEROOWED(int fd, int16_t n) {
  const Owed* o = owed_of(fd);
  return o && n >= o->lo && n < o->hi;
}

int16_t RAWWRITE(int fd, const uint8_t* buf, int16_t n) {
  if (fd < 0 || n < 0) return ERRCDE = CWRITEERR;
  if (int16_t z = pay_owed(fd)) return z;
  if (int16_t j = JRNLSAVE(fd, n)) return ERRCDE = j;
  long r = plat::write_at(fd, buf, NODESIZE, static_cast<long long>(NODESIZE) * (n + 1));
  if (r == -1) return ERRCDE = CIOERR;
  if (r != NODESIZE) return ERRCDE = CWRITEERR;
  return 0;
}

int16_t NODEREAD(CFILE* f, uint8_t* buf, int16_t n) {
  if (n < 0) return ERRCDE = CSEEKERR;
  if (cache_size() == 0) {
    if (f->jcheck && FIRSTREAD(f)) return CSHORTRD;
    return raw_read(f->handle, buf, n);
  }
  int16_t err;
  int b = fetch(f, n, err);
  if (b < 0) return err;
  std::memcpy(buf, data_of(b), NODESIZE);
  return 0;
}

int16_t NODELOAD(CFILE* f, uint8_t* buf, int16_t n, node::Layout& lay, bool& ok) {
  ok = false;
  if (n < 0) return ERRCDE = CSEEKERR;
  if (cache_size() == 0) {
    if (f->jcheck && FIRSTREAD(f)) return CSHORTRD;
    int16_t r = raw_read(f->handle, buf, n);
    if (r == 0) ok = node::check(buf, NODESIZE, lay);
    return r;
  }
  int16_t err;
  int b = fetch(f, n, err);
  if (b < 0) return err;
  const uint8_t* d = data_of(b);
  BCB& k = BCBS[b];
  node::Layout& bl = LAYS[b];
  if (!k.laid) {
    if (!node::check(d, NODESIZE, bl)) {
      std::memcpy(buf, d, NODESIZE);
      return 0;
    }
    k.laid = true;
  }
  std::memcpy(buf, d, NODESIZE);
  lay.n = bl.n;
  lay.used = bl.used;
  std::memcpy(lay.off, bl.off, sizeof(int16_t) * static_cast<size_t>(bl.n + 1));
  ok = true;
  return 0;
}

bool NODEHIT(CFILE* f, int16_t n, const uint8_t*& p, const node::Layout*& lay) {
  // Where fetch would only find the block (no look at the header first):
  // straight from the handle's node map.
  if (!mapped(f->handle) || n < 0 || n > MAXNODE || (shared(f) && f->flock != 'L')) return false;
  const int* m = MAPS[f->handle].get();
  const int b = m != nullptr ? m[n] - 1 : -1;
  if (b < 0 || !BCBS[b].laid) return false;
  touch(b);
  p = data_of(b);
  lay = &LAYS[b];
  return true;
}

int16_t NODEPEEK(CFILE* f, int16_t n, const uint8_t*& p, const node::Layout*& lay) {
  if (n < 0) return ERRCDE = CSEEKERR;
  if (NODEHIT(f, n, p, lay)) return 0;
  if (cache_size() == 0) {
    static uint8_t buf[NODESIZE];
    static node::Layout bl;
    if (f->jcheck && FIRSTREAD(f)) return CSHORTRD;
    int16_t r = raw_read(f->handle, buf, n);
    if (r) return r;
    if (!node::check(buf, NODESIZE, bl)) return CBADTREE;
    p = buf;
    lay = &bl;
    return 0;
  }
  int16_t err;
  int b = fetch(f, n, err);
  if (b < 0) return err;
  if (!BCBS[b].laid) {
    if (!node::check(data_of(b), NODESIZE, LAYS[b])) return CBADTREE;
    BCBS[b].laid = true;
  }
  p = data_of(b);
  lay = &LAYS[b];
  return 0;
}

bool CACHING() { return BUILT > 0; }

int CACHEUSED() { return BUILT > 0 ? FRESH : 0; }

void NODEHINT(const CFILE* f, int16_t n) {
  if (BUILT <= 0 || n < 0 || n > MAXNODE) return;
  int b;
  if (const int* m = map_of(f->handle, false)) {
    b = m[n] - 1;
    if (b < 0 || b >= BUILT) return;
    // The read that follows looks at the block's record: it is fetched
    // along with the node.
    __builtin_prefetch(&BCBS[b]);
  } else {
    b = find(f->handle, n);
    if (b < 0) return;
  }
  const uint8_t* d = data_of(b);
  for (int i = 0; i < NODESIZE; i += 64) __builtin_prefetch(d + i);
  __builtin_prefetch(&LAYS[b]);
}

int16_t NODEWRTE(CFILE* f, const uint8_t* buf, int16_t n, const node::Layout* lay) {
  UNDONOTE(f, n);
  ++CACHEGEN;
  if (!SINGLE) f->hdrdirty = 1;
  if (n < 0) return ERRCDE = CWRITEERR;
  if (cache_size() == 0) return RAWWRITE(f->handle, buf, n);
  if (shared(f) && f->flock != 'L') {
    int16_t r = UPDCHECK(f);
    if (r) return r;
  }
  bool hit;
  int16_t err;
  int b = lookup(f->handle, n, hit, err);
  if (b < 0) return err;
  BCB& k = BCBS[b];
  std::memcpy(data_of(b), buf, NODESIZE);
  k.laid = false;
  if (lay != nullptr && lay->n >= 0 && lay->n <= MAXCOUNT) {
    node::Layout& bl = LAYS[b];
    bl.n = lay->n;
    bl.used = lay->used;
    std::memcpy(bl.off, lay->off, sizeof(int16_t) * static_cast<size_t>(lay->n + 1));
    k.laid = true;
  }
  k.dirty = true;
  if (!k.listed) {
    k.listed = true;
    k.dnext = DIRTY;
    DIRTY = b;
  }
  // An exclusive user's policy-3 writes wait until the operation (or its
  // batch) ends, and go out together then (WRITEOUT).
  bool now = (f->policy >= 3 && !HOLDS(f)) || (f->policy == 2 && level(buf) == 0);
  if (now) {
    int16_t r = RAWWRITE(f->handle, data_of(b), n);
    if (r) return r;
    k.dirty = false;
  }
  return 0;
}

// Every dirty node of the file goes to its journal before any is written,
// so that one sync of the journal covers the whole flush.
int16_t KEEPDIRTY(int handle) {
  if (cache_size() == 0) return 0;
  for (int b = DIRTY; b >= 0; b = BCBS[b].dnext)
    if (BCBS[b].dirty && BCBS[b].owner == handle)
      if (int16_t r = JRNLKEEP(handle, BCBS[b].node)) return ERRCDE = r;
  return 0;
}

bool HOLDS(const CFILE* f) { return !SINGLE && !shared(f) && f->policy >= 3 && (f->wnest > 0 || f->batch); }

int16_t BFLUSH(int handle, CFILE*) {
  int16_t first_err = KEEPDIRTY(handle);
  if (first_err) return first_err;
  // The file's dirty nodes, and the zeros it owes, in the order of their
  // numbers: each run of consecutive nodes goes out in one write (up to
  // RUNMAX nodes), node by node only when that write fails.
  static std::vector<std::pair<int16_t, int>> nodes;  // node, block (-1: owed zeros)
  nodes.clear();
  for (int b = DIRTY; b >= 0; b = BCBS[b].dnext)
    if (BCBS[b].dirty && BCBS[b].owner == handle) nodes.emplace_back(BCBS[b].node, b);
  std::sort(nodes.begin(), nodes.end());
  if (Owed* o = owed_of(handle)) {
    for (int32_t n = o->lo; n < o->hi; ++n) {
      if (int16_t j = JRNLKEEP(handle, static_cast<int16_t>(n))) return ERRCDE = j;
      if (!dirty_block(handle, n)) nodes.emplace_back(static_cast<int16_t>(n), -1);
    }
    o->lo = o->hi = 0;
    std::sort(nodes.begin(), nodes.end());
  }
  static const uint8_t zeros[NODESIZE] = {};
  const size_t most = WRITERUNS ? RUNMAX : 1;
  for (size_t i = 0; i < nodes.size();) {
    size_t j = i + 1;
    while (j < nodes.size() && j - i < most && nodes[j].first == nodes[j - 1].first + 1) ++j;
    // Nodes held in consecutive blocks (as a load that fills the cache in
    // node order leaves them) lie in the cache as they lie in the file: the
    // write takes them from there; other runs are put together first.
    bool inplace = nodes[i].second >= 0;
    for (size_t k = i + 1; inplace && k < j; ++k)
      inplace = nodes[k].second == nodes[i].second + static_cast<int>(k - i);
    if (!inplace)
      for (size_t k = i; k < j; ++k) {
        uint8_t* to = RUNBUF + (k - i) * NODESIZE;
        if (nodes[k].second >= 0)
          std::memcpy(to, data_of(nodes[k].second), NODESIZE);
        else
          std::memset(to, 0, NODESIZE);
      }
    int16_t r = run_write(handle, inplace ? data_of(nodes[i].second) : RUNBUF, nodes[i].first,
                          static_cast<int>(j - i));
    for (size_t k = i; k < j; ++k) {
      const int b = nodes[k].second;
      if (r) {
        int16_t e = RAWWRITE(handle, b >= 0 ? data_of(b) : zeros, nodes[k].first);
        if (e) {
          if (!first_err) first_err = e;
          continue;
        }
      }
      if (b >= 0) BCBS[b].dirty = false;
    }
    i = j;
  }
  // Drop the blocks that are clean by now from the dirty list.
  int* p = &DIRTY;
  while (*p >= 0) {
    BCB& k = BCBS[*p];
    if (!k.dirty) {
      *p = k.dnext;
      k.dnext = -1;
      k.listed = false;
    } else {
      p = &k.dnext;
    }
  }
  plat::disk_reset();
  return first_err;
}

bool DIRTYNODES(int handle) {
  if (owed_of(handle)) return true;
  if (BUILT <= 0) return false;
  // Blocks written since they were listed leave the list on the way, so
  // the walk stays as short as the dirty blocks are few.
  int* p = &DIRTY;
  while (*p >= 0) {
    BCB& k = BCBS[*p];
    if (!k.dirty) {
      int b = *p;
      *p = k.dnext;
      BCBS[b].dnext = -1;
      BCBS[b].listed = false;
      continue;
    }
    if (k.owner == handle) return true;
    p = &k.dnext;
  }
  return false;
}

int16_t CLSBCB(int handle, CFILE* f) {
  int16_t r = BFLUSH(handle, f);
  CLRBCB(handle);
  return r;
}

void CLRBCB(int handle) {
  if (Owed* o = owed_of(handle)) o->lo = o->hi = 0;
  if (BUILT <= 0) return;
  if (mapped(handle)) GHOSTS[handle].reset();
  for (int b = HEAD; b >= 0 && BCBS[b].owner != -1;) {
    int nx = BCBS[b].older;
    if (BCBS[b].owner == handle) release(b);
    b = nx;
  }
}

int16_t HDRREAD(CFILE* f, uint8_t* hdr) {
  if (f->handle < 0) return ERRCDE = CSEEKERR;
  long r = plat::read_at(f->handle, hdr, HDRSIZE, 0);
  if (r != HDRSIZE) return ERRCDE = CSHORTRD;
  for (int i = 0; i < 8; ++i)
    if (hdr[LETTEROFF[i]] != static_cast<uint8_t>(LETTERS[i])) return ERRCDE = CBADFILE;
  return 0;
}

void HDRADOPT(CFILE* f, const uint8_t* hdr) {
  f->root = get16(hdr + H_ROOT);
  f->height = get16(hdr + H_HEIGHT);
  f->nextnode = get16(hdr + H_NEXTNODE);
  f->spare = get32(hdr + H_SPARE);
  f->extent = get16(hdr + H_EXTENT);
}

void HDRBUILD(const CFILE* f, uint8_t* hdr) {
  std::memset(hdr, 0, HDRSIZE);
  for (int i = 0; i < 8; ++i) hdr[LETTEROFF[i]] = static_cast<uint8_t>(LETTERS[i]);
  put16(hdr + H_ROOT, f->root);
  put16(hdr + H_HEIGHT, f->height);
  put16(hdr + H_NEXTNODE, f->nextnode);
  put32(hdr + H_SPARE, f->spare);
  put16(hdr + H_EXTENT, f->extent);
  putu32(hdr + H_UPDCOUNT, SINGLE ? 0u : f->updcount);
}

int16_t HDRWRTE(CFILE* f) {
  uint8_t hdr[HDRSIZE];
  HDRBUILD(f, hdr);
  if (f->handle < 0) return ERRCDE = CIOERR;
  if (int16_t z = pay_owed(f->handle)) return z;
  if (int16_t j = JRNLSAVE(f->handle, -1)) return ERRCDE = j;
  long r = plat::write_at(f->handle, hdr, HDRSIZE, 0);
  if (r == -1) return ERRCDE = CIOERR;
  if (r != HDRSIZE) return ERRCDE = CWRITEERR;
  return 0;
}

int16_t HDRUPDTE(CFILE* f) {
  if (!SINGLE) f->updcount += 1;
  int16_t r = HDRWRTE(f);
  if (r == 0) f->hdrdirty = 0;
  return r;
}

int16_t MUFLUSH(CFILE* f) {
  f->error = 0;
  int16_t r = KEEPDIRTY(f->handle);
  if (r == 0 && f->hdrdirty) r = HDRUPDTE(f);
  int16_t b = BFLUSH(f->handle, f);
  return r ? r : b;
}

int32_t file_nodes(int fd) {
  long long s = plat::size(fd);
  if (s < NODESIZE) return 0;
  long long n = s / NODESIZE - 1;
  return n > MAXNODE + 1 ? MAXNODE + 1 : static_cast<int32_t>(n);
}

long max_nodes(const CFILE* f) {
  long n = f->nodes > 0 ? f->nodes : file_nodes(f->handle);
  if (f->nextnode > n) n = f->nextnode;
  ++n;  // nodes plus one: enough for any walk
  return n > MAXNODE + 2 ? MAXNODE + 2 : n;
}
