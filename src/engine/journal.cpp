#include "engine/journal.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/internal.h"
#include "engine/platform.h"

using namespace fmt;

namespace {

constexpr char MAGIC[8] = {'Z', 'U', 'L', 'J', 'R', 'N', 'L', '1'};
constexpr int JHDR = 8 + 4 + 8 + NODESIZE + 4;  // magic, nonce, length, header block, checksum
constexpr int JREC = 4 + NODESIZE + 4;          // node number, bytes, checksum

int initial_sync() {
  const char* s = std::getenv("ZUL_SYNC");
  return s != nullptr && std::strcmp(s, "off") == 0 ? 0 : 1;
}

uint32_t fnv(uint32_t h, const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}

// The epoch of one open file: from its first write after it was last
// consistent to the next commit.
struct Epoch {
  int fd = -1;
  CFILE* f = nullptr;
  std::string jpath;
  bool off = false;       // no journal can be made beside the file: writes go unjournaled
  bool broken = false;    // the epoch must not be committed
  bool locked = false;    // the epoch took the file lock byte (exclusive mode)
  int jfd = -1;           // the journal while an epoch is open
  long long jend = 0;     // bytes written to it
  uint32_t nonce = 0;
  long long origsize = 0;
  bool unsynced = false;  // journal bytes written since its last sync
  bool named = false;     // the folder holding the journal's name was synced since its creation
  std::vector<int16_t> saved;
  std::vector<char> covered;  // per node: saved, or beyond the old end
};

std::vector<Epoch> EPOCHS;

Epoch* find(int fd) {
  for (Epoch& e : EPOCHS)
    if (e.fd == fd && fd >= 0) return &e;
  return nullptr;
}

// A journal write that failed outright is -4; a short one (the disk is
// full) is -8, as for a node.
int16_t write_err(long r) { return r == -1 ? CIOERR : CWRITEERR; }

void end_epoch(Epoch& e, bool remove) {
  if (e.jfd >= 0) plat::close(e.jfd);
  e.jfd = -1;
  if (remove) plat::remove(e.jpath.c_str());
  if (e.locked) plat::unlock(e.fd, LOCKBYTE);
  e.locked = false;
  for (int16_t n : e.saved) e.covered[static_cast<size_t>(n)] = 0;
  e.saved.clear();
  e.unsynced = false;
  e.named = false;
  e.broken = false;
}

// The journal is on the disk, name and all, before the data it covers.
int16_t make_durable(Epoch& e) {
  if (DURABLE && e.unsynced && plat::commit(e.jfd) != 0) return CIOERR;
  e.unsynced = false;
  if (DURABLE && !e.named && plat::sync_dir(e.jpath.c_str()) != 0) return CIOERR;
  e.named = true;
  return 0;
}

int16_t start_epoch(Epoch& e) {
  uint8_t h[JHDR] = {};
  // An exclusive user holds the file lock byte while its journal is open,
  // as a shared user does for every operation, so that nobody else plays
  // the journal back as if its writer had died. Best effort: a lock held
  // elsewhere (a user who should not be in the file) does not stop the write.
  if (e.f->mode != 'S' && e.f->flock != 'L') e.locked = plat::lock_try(e.fd, LOCKBYTE) == 0;
  e.origsize = plat::size(e.fd);
  if (e.origsize < 0) return CIOERR;
  static uint32_t counter = 0;
  e.nonce = static_cast<uint32_t>(std::time(nullptr)) * 2654435761u ^
            static_cast<uint32_t>(plat::pid()) * 40503u ^ ++counter * 97u;
  std::memcpy(h, MAGIC, 8);
  putu32(h + 8, e.nonce);
  putu32(h + 12, static_cast<uint32_t>(e.origsize));
  putu32(h + 16, static_cast<uint32_t>(static_cast<unsigned long long>(e.origsize) >> 32));
  long got = plat::read_at(e.fd, h + 20, NODESIZE, 0);
  if (got < 0) return CIOERR;
  putu32(h + 20 + NODESIZE, fnv(2166136261u, h, JHDR - 4));
  e.jfd = plat::create_trunc(e.jpath.c_str());
  if (e.jfd == -2) {
    // A directory the user may write files in but not create them: the
    // file works as it did without a journal, only not safe from a kill.
    e.jfd = -1;
    e.off = true;
    return 0;
  }
  if (e.jfd < 0) return CIOERR;
  long w = plat::write_at(e.jfd, h, JHDR, 0);
  if (w != JHDR) {
    end_epoch(e, true);
    return write_err(w);
  }
  e.jend = JHDR;
  e.unsynced = true;
  if (e.covered.empty()) e.covered.assign(MAXNODE + 1, 0);
  return 0;
}

// Reads and checks a journal's header: false when there is none or it is
// torn (then nothing it covers was written yet).
bool read_header(int jfd, uint32_t& nonce, long long& origsize, uint8_t* hdrblock) {
  uint8_t h[JHDR];
  if (plat::read_at(jfd, h, JHDR, 0) != JHDR) return false;
  if (std::memcmp(h, MAGIC, 8) != 0) return false;
  if (getu32(h + 20 + NODESIZE) != fnv(2166136261u, h, JHDR - 4)) return false;
  nonce = getu32(h + 8);
  origsize = static_cast<long long>(getu32(h + 12)) | (static_cast<long long>(getu32(h + 16)) << 32);
  std::memcpy(hdrblock, h + 20, NODESIZE);
  return true;
}

// Calls put(node, bytes) for every whole record of the journal.
template <class Put>
bool each_record(int jfd, uint32_t nonce, Put put) {
  uint8_t r[JREC];
  for (long long off = JHDR;; off += JREC) {
    if (plat::read_at(jfd, r, JREC, off) != JREC) return true;
    int32_t n = get32(r);
    if (n < 0 || n > MAXNODE) return true;
    if (getu32(r + 4 + NODESIZE) != fnv(nonce * 16777619u, r, 4 + NODESIZE)) return true;  // torn
    if (!put(n, r + 4)) return false;
  }
}

}  // namespace

int DURABLE = initial_sync();

std::string JRNLNAME(const char* fname) { return std::string(fname) + ".jnl"; }

void JRNLATTACH(CFILE* f) {
  if (SINGLE || f->handle < 0) return;
  Epoch* e = find(f->handle);
  if (!e) {
    EPOCHS.emplace_back();
    e = &EPOCHS.back();
  }
  e->fd = f->handle;
  e->f = f;
  e->jpath = JRNLNAME(f->fpath);
}

void JRNLDETACH(CFILE* f, bool commit) {
  for (size_t i = 0; i < EPOCHS.size(); ++i) {
    if (EPOCHS[i].fd != f->handle) continue;
    if (commit) JRNLCOMMIT(f);
    end_epoch(EPOCHS[i], false);  // a journal still open stays for the next open
    EPOCHS.erase(EPOCHS.begin() + static_cast<long>(i));
    return;
  }
}

void JRNLREFD(int oldfd, int newfd) {
  Epoch* e = find(oldfd);
  if (e) e->fd = newfd;
}

namespace {

// Saves node n's bytes as they are on disk into the epoch's journal (opened
// first when the epoch is not): 0, or the error that stops the write.
int16_t keep(Epoch* e, int16_t n) {
  if (e->jfd < 0) {
    int16_t r = start_epoch(*e);
    if (r || e->off) return r;
  }
  if (n >= 0 && n <= MAXNODE && !e->covered[static_cast<size_t>(n)]) {
    const long long off = static_cast<long long>(NODESIZE) * (n + 1);
    if (off + NODESIZE <= e->origsize) {
      uint8_t r[JREC];
      put32(r, n);
      if (plat::read_at(e->fd, r + 4, NODESIZE, off) != NODESIZE) return CIOERR;
      putu32(r + 4 + NODESIZE, fnv(e->nonce * 16777619u, r, 4 + NODESIZE));
      long w = plat::write_at(e->jfd, r, JREC, e->jend);
      if (w != JREC) return write_err(w);
      e->jend += JREC;
      e->unsynced = true;
    }
    e->covered[static_cast<size_t>(n)] = 1;
    e->saved.push_back(n);
  }
  return 0;
}

Epoch* journaled(int fd) {
  Epoch* e = find(fd);
  if (!e || e->f == nullptr || e->f->nojournal || e->off) return nullptr;
  return e;
}

}  // namespace

int16_t JRNLKEEP(int fd, int16_t n) {
  Epoch* e = journaled(fd);
  return e ? keep(e, n) : 0;
}

int16_t JRNLSAVE(int fd, int16_t n) {
  Epoch* e = journaled(fd);
  if (!e) return 0;
  int16_t r = keep(e, n);
  if (r || e->off) return r;
  return make_durable(*e);
}

bool JRNLCOVERS(const CFILE* f) {
  if (f->nojournal) return true;
  Epoch* e = find(f->handle);
  return e && e->jfd >= 0;
}

void JRNLBROKEN(CFILE* f) {
  Epoch* e = find(f->handle);
  if (e && e->jfd >= 0) e->broken = true;
}

int16_t JRNLCOMMIT(CFILE* f) {
  Epoch* e = find(f->handle);
  if (!e || e->jfd < 0 || e->broken) return 0;
  if (DIRTYNODES(f->handle)) return 0;
  uint8_t h[HDRSIZE];
  if (plat::read_at(f->handle, h, HDRSIZE, 0) != HDRSIZE) return 0;
  if (get16(h + H_ROOT) != f->root || get16(h + H_HEIGHT) != f->height ||
      get16(h + H_NEXTNODE) != f->nextnode || get16(h + H_EXTENT) != f->extent)
    return 0;
  if (DURABLE && plat::commit(f->handle) != 0) return CIOERR;
  end_epoch(*e, true);
  // The journal's removal is the commit: once it is durable no next open
  // plays the epoch back.
  if (DURABLE && plat::sync_dir(e->jpath.c_str()) != 0) return CIOERR;
  return 0;
}

int16_t JRNLUNDO(CFILE* f) {
  Epoch* e = find(f->handle);
  if (!e || e->jfd < 0) return 0;
  end_epoch(*e, false);
  int16_t r = JRNLRECOVER(f->handle, f->fpath);
  return r < 0 ? r : 0;
}

int16_t JRNLRECOVER(int fd, const char* fname) {
  Epoch* own = find(fd);
  if (own && own->jfd >= 0) return 0;  // this user's own epoch is not hot
  const std::string jpath = own ? own->jpath : JRNLNAME(fname);
  int jfd = plat::open_ro(jpath.c_str());
  if (jfd < 0) return 0;
  uint32_t nonce;
  long long origsize;
  uint8_t hdr[NODESIZE];
  if (!read_header(jfd, nonce, origsize, hdr)) {
    plat::close(jfd);
    plat::remove(jpath.c_str());
    return 0;
  }
  bool ok = each_record(jfd, nonce, [&](int32_t n, const uint8_t* b) {
    return plat::write_at(fd, b, NODESIZE, static_cast<long long>(NODESIZE) * (n + 1)) == NODESIZE;
  });
  ok = ok && plat::write_at(fd, hdr, NODESIZE, 0) == NODESIZE;
  ok = ok && plat::truncate(fd, origsize) == 0;
  ok = ok && (!DURABLE || plat::commit(fd) == 0);
  plat::close(jfd);
  if (!ok) return CIOERR;
  plat::remove(jpath.c_str());
  if (DURABLE && plat::sync_dir(jpath.c_str()) != 0) return CIOERR;
  return 1;
}

bool JRNLAPPLY(const char* fname, std::vector<uint8_t>& image) {
  const std::string jpath = JRNLNAME(fname);
  int jfd = plat::open_ro(jpath.c_str());
  if (jfd < 0) return false;
  uint32_t nonce;
  long long origsize;
  uint8_t hdr[NODESIZE];
  bool got = read_header(jfd, nonce, origsize, hdr);
  if (got) {
    if (origsize < 0 || origsize > static_cast<long long>(NODESIZE) * (MAXNODE + 2)) origsize = 0;
    if (image.size() < static_cast<size_t>(origsize)) image.resize(static_cast<size_t>(origsize), 0);
    each_record(jfd, nonce, [&](int32_t n, const uint8_t* b) {
      const size_t off = static_cast<size_t>(NODESIZE) * static_cast<size_t>(n + 1);
      if (off + NODESIZE <= image.size()) std::memcpy(image.data() + off, b, NODESIZE);
      return true;
    });
    if (image.size() < NODESIZE) image.resize(NODESIZE, 0);
    std::memcpy(image.data(), hdr, NODESIZE);
    image.resize(static_cast<size_t>(origsize));
  }
  plat::close(jfd);
  return got;
}
