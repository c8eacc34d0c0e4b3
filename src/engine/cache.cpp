#include "engine/cache.h"

#include <cstring>
#include <vector>

#include "engine/platform.h"

using namespace fmt;

int BCBNUM = 10;
int16_t ERRCDE = 0;

namespace {

struct BCB {
  int16_t owner;  // handle of the file, -1 when free
  int16_t node;   // node held, -1 when none
  int16_t dirty;  // changed and not yet written
  BCB* link;      // next block in most-recently-used order
  uint8_t data[NODESIZE];
};

std::vector<BCB> BCBBUF;
BCB* TOPBCB = nullptr;
int BUILT = -1;  // BCBNUM the list was built for

// Builds the list on first use; rebuilds for a changed BCBNUM only while no
// block is in use.
int cache_size() {
  int want = BCBNUM > 0 ? BCBNUM : 0;
  if (BUILT == want) return want;
  for (const BCB& b : BCBBUF)
    if (b.owner != -1) return BUILT;
  BCBBUF.assign(static_cast<size_t>(want), BCB{});
  TOPBCB = nullptr;
  for (int i = want - 1; i >= 0; --i) {
    BCBBUF[static_cast<size_t>(i)] = BCB{-1, -1, 0, TOPBCB, {}};
    TOPBCB = &BCBBUF[static_cast<size_t>(i)];
  }
  BUILT = want;
  return want;
}

int16_t raw_read(int fd, uint8_t* buf, int16_t n) {
  if (fd < 0 || n < 0) return ERRCDE = CSEEKERR;
  long r = plat::read_at(fd, buf, NODESIZE, static_cast<long long>(NODESIZE) * (n + 1));
  if (r != NODESIZE) return ERRCDE = CSHORTRD;
  return 0;
}

// Moves `b` (preceded by `before`, or at the top) to the front.
void to_front(BCB* b, BCB* before) {
  if (before == nullptr) return;
  before->link = b->link;
  b->link = TOPBCB;
  TOPBCB = b;
}

// Block for (fd, n): a hit, or the least recently used block emptied for it
// (its dirty node written to its own file first). Moved to the front.
BCB* lookup(int fd, int16_t n, bool& hit, int16_t& err) {
  BCB* before = nullptr;
  BCB* b = TOPBCB;
  BCB* lastbefore = nullptr;
  hit = false;
  err = 0;
  for (; b != nullptr; before = b, b = b->link) {
    if (b->owner == fd && b->node == n) {
      hit = true;
      to_front(b, before);
      return b;
    }
    if (b->link == nullptr) break;
  }
  // b is the last block; `before` precedes it.
  lastbefore = before;
  if (b->owner != -1 && b->dirty) {
    err = RAWWRITE(b->owner, b->data, b->node);
    if (err) return nullptr;
    b->dirty = 0;
  }
  b->owner = -1;
  b->node = -1;
  b->dirty = 0;
  to_front(b, lastbefore);
  return b;
}

}  // namespace

int16_t RAWWRITE(int fd, const uint8_t* buf, int16_t n) {
  if (fd < 0 || n < 0) return ERRCDE = CWRITEERR;
  long r = plat::write_at(fd, buf, NODESIZE, static_cast<long long>(NODESIZE) * (n + 1));
  if (r == -1) return ERRCDE = CIOERR;
  if (r != NODESIZE) return ERRCDE = CWRITEERR;
  return 0;
}

int16_t NODEREAD(CFILE* f, uint8_t* buf, int16_t n) {
  if (n < 0) return ERRCDE = CSEEKERR;
  if (cache_size() == 0) return raw_read(f->handle, buf, n);
  if (shared(f) && f->flock == 'U') {
    int16_t r = UPDCHECK(f);
    if (r) return r;
  }
  bool hit;
  int16_t err;
  BCB* b = lookup(f->handle, n, hit, err);
  if (!b) return err;
  if (!hit) {
    int16_t r = raw_read(f->handle, b->data, n);
    if (r) return r;
    b->owner = f->handle;
    b->node = n;
    b->dirty = 0;
  }
  std::memcpy(buf, b->data, NODESIZE);
  return 0;
}

int16_t NODEWRTE(CFILE* f, const uint8_t* buf, int16_t n) {
  if (!SINGLE) f->hdrdirty = 1;
  if (n < 0) return ERRCDE = CWRITEERR;
  if (cache_size() == 0) return RAWWRITE(f->handle, buf, n);
  if (shared(f) && f->flock == 'U') {
    int16_t r = UPDCHECK(f);
    if (r) return r;
  }
  bool hit;
  int16_t err;
  BCB* b = lookup(f->handle, n, hit, err);
  if (!b) return err;
  std::memcpy(b->data, buf, NODESIZE);
  b->owner = f->handle;
  b->node = n;
  b->dirty = 1;
  bool now = f->policy >= 3 || (f->policy == 2 && level(buf) == 0);
  if (now) {
    int16_t r = RAWWRITE(f->handle, b->data, n);
    if (r) return r;
    b->dirty = 0;
  }
  return 0;
}

int16_t BFLUSH(int handle, CFILE*) {
  int16_t first_err = 0;
  cache_size();
  for (BCB& b : BCBBUF)
    if (b.owner == handle && b.dirty) {
      int16_t r = RAWWRITE(handle, b.data, b.node);
      if (r && !first_err) first_err = r;
      if (!r) b.dirty = 0;
    }
  plat::disk_reset();
  return first_err;
}

int16_t CLSBCB(int handle, CFILE* f) {
  int16_t r = BFLUSH(handle, f);
  CLRBCB(handle);
  return r;
}

void CLRBCB(int handle) {
  for (BCB& b : BCBBUF)
    if (b.owner == handle) {
      b.owner = -1;
      b.node = -1;
      b.dirty = 0;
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
  int16_t r = 0;
  if (f->hdrdirty) r = HDRUPDTE(f);
  int16_t b = BFLUSH(f->handle, f);
  return r ? r : b;
}

long max_nodes(const CFILE* f) {
  long long s = plat::size(f->handle);
  if (s < NODESIZE) return 1;
  long long n = s / NODESIZE;  // nodes plus one: enough for any walk
  return n > MAXNODE + 2 ? MAXNODE + 2 : static_cast<long>(n);
}
