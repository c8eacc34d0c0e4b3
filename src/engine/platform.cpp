/*
 * Turns the engine's requests for files, byte locks, clocks and cache memory into Linux system
 * calls. File calls that consult FILES return its answer directly, so on that path the failure
 * reason kept in room stays as it was. On the host path, creating, truncating, writing and
 * committing pass a failure through failed(), and no_room() reads the result. The lock calls share
 * region(), which describes a single byte. An array from big_alloc gets its record from big_use,
 * and big_grow then moves that record forward as the array fills.
 */
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include "engine/platform.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

namespace plat {

Files* FILES = nullptr;

namespace {

// Why the last write, creation, truncation or sync that failed, failed:
// see no_room().
int room = 0;

// Notes a failed call's errno; returns r.
template <typename T>
T failed(T r) {
  // Reads errno, so it has to run before another call can change it. A failure for any other cause
  // sets 0 and so replaces an older disk-full reason.
  room = errno == ENOSPC || errno == EDQUOT ? ROOM_DISK : errno == EFBIG ? ROOM_SIZE : 0;
  return r;
}

}  // namespace

// A success does not clear the reason, so the answer means something only right after a call that
// failed.
int no_room() { return room; }

int open_rw(const char* name) {
  if (FILES) return FILES->open(name, true);
  int fd;
  do fd = ::open(name, O_RDWR | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  return fd < 0 ? -1 : fd;
}

int open_ro(const char* name) {
  if (FILES) return FILES->open(name, false);
  int fd;
  do fd = ::open(name, O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  return fd < 0 ? -1 : fd;
}

int create_new(const char* name) {
  if (FILES) return FILES->create(name, true);
  int fd;
  do fd = ::open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  return fd < 0 ? failed(-1) : fd;
}

int create_trunc(const char* name) {
  if (FILES) return FILES->create(name, false);
  int fd;
  do fd = ::open(name, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  // The result is chosen from errno before failed() reads the same errno. The three causes that
  // give -2 are not about room, so no_room() answers 0 after them.
  if (fd < 0) return failed(errno == EACCES || errno == EPERM || errno == EROFS ? -2 : -1);
  return fd;
}

int truncate(int fd, long long size) {
  if (FILES) return FILES->truncate(fd, size);
  int r;
  do r = ::ftruncate(fd, static_cast<off_t>(size));
  while (r != 0 && errno == EINTR);
  return r == 0 ? 0 : failed(-1);
}

bool exists(const char* name) {
  if (FILES) {
    int fd = FILES->open(name, false);
    // The modelled disk has no separate query, so the probe opens a handle and must give it back.
    if (fd >= 0) FILES->close(fd);
    return fd >= 0;
  }
  int fd = ::open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

int close(int fd) {
  if (FILES) return FILES->close(fd);
  // Not repeated on EINTR: Linux has released the descriptor by then, and a second close could hit
  // a file another thread has just opened under the same number.
  return ::close(fd) == 0 ? 0 : -1;
}

int remove(const char* name) {
  if (FILES) return FILES->remove(name);
  return ::unlink(name) == 0 ? 0 : -1;
}

long read_at(int fd, void* buf, long n, long long off) {
  if (FILES) return off < 0 ? -1 : FILES->read_at(fd, buf, n, off);
  if (off < 0 || fd < 0) return -1;
  long done = 0;
  while (done < n) {
    ssize_t r = ::pread(fd, static_cast<char*>(buf) + done, static_cast<size_t>(n - done),
                        static_cast<off_t>(off + done));
    if (r < 0 && errno == EINTR) continue;
    // An error after some bytes is reported as a short read; the caller meets the error itself
    // only if it reads on from there.
    if (r < 0) return done > 0 ? done : -1;
    if (r == 0) break;
    done += r;
  }
  return done;
}

long read_pieces(int fd, uint8_t* const* bufs, int count, long each, long long off) {
  if (count <= 0 || each <= 0) return 0;
  // Files has no call for several buffers, and a single piece gains nothing from one, so both
  // cases go piece by piece through read_at.
  if (FILES || count == 1) {
    long done = 0;
    for (int i = 0; i < count; ++i) {
      const long r = read_at(fd, bufs[i], each, off + done);
      if (r < 0) return done > 0 ? done : -1;
      done += r;
      // A short piece ends the read, since filling the next buffer would leave a gap in the bytes
      // counted by done.
      if (r < each) break;
    }
    return done;
  }
  if (off < 0 || fd < 0) return -1;
  constexpr int MAXIOV = 64;
  struct iovec iov[MAXIOV];
  const long total = each * count;
  long done = 0;
  while (done < total) {
    // The pieces from the first byte not yet read, as many as one call takes.
    int first = static_cast<int>(done / each), k = 0;
    // Rebuilt on each round because preadv may stop inside a piece. With each = 16 and done = 40,
    // first is 2 and skip is 8, so the read resumes in the middle of bufs[2]. 90 pieces take at
    // least two calls, 64 and then 26.
    for (int i = first; i < count && k < MAXIOV; ++i, ++k) {
      const long skip = i == first ? done - static_cast<long>(first) * each : 0;
      iov[k].iov_base = bufs[i] + skip;
      iov[k].iov_len = static_cast<size_t>(each - skip);
    }
    const ssize_t r = ::preadv(fd, iov, k, static_cast<off_t>(off + done));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return done > 0 ? done : -1;
    if (r == 0) break;
    done += r;
  }
  return done;
}

void (*WRITETRAP)() = nullptr;

long write_at(int fd, const void* buf, long n, long long off) {
  // Runs ahead of the argument checks and the FILES branch, so refused and modelled writes trigger
  // it too.
  if (WRITETRAP) WRITETRAP();
  if (off < 0 || fd < 0) return -1;
  if (FILES) return FILES->write_at(fd, buf, n, off);
  long done = 0;
  while (done < n) {
    ssize_t r = ::pwrite(fd, static_cast<const char*>(buf) + done, static_cast<size_t>(n - done),
                         static_cast<off_t>(off + done));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      // Called only to note the reason; its result is dropped. If 4096 of 8192 bytes fit, the
      // second pwrite fails, the reason is noted and 4096 is returned; -2 is kept for a write that
      // stored nothing.
      failed(0);
      if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) return done > 0 ? done : -2;
      return done > 0 ? done : -1;
    }
    if (r == 0) break;
    done += r;
  }
  return done;
}

long long size(int fd) {
  if (FILES) return FILES->size(fd);
  struct stat st;
  if (::fstat(fd, &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

bool same_file(int fd, const char* name) {
  if (FILES) return FILES->same_file(fd, name);
  struct stat a, b;
  if (::fstat(fd, &a) != 0 || ::stat(name, &b) != 0) return false;
  // Inode numbers are unique only within one device, so both must match.
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

static struct flock region(short type, long long off) {
  // The zeroing matters: Linux refuses the F_OFD commands unless l_pid is 0.
  struct flock l {};
  l.l_type = type;
  l.l_whence = SEEK_SET;
  l.l_start = static_cast<off_t>(off);
  l.l_len = 1;
  return l;
}

int lock_wait(int fd, long long off) {
  for (;;) {
    struct flock l = region(F_WRLCK, off);
    if (::fcntl(fd, F_OFD_SETLKW, &l) == 0) return 0;
    if (errno == EINTR || errno == EAGAIN || errno == EACCES) continue;
    return -1;
  }
}

static int lock_kind_try(short type, int fd, long long off) {
  struct flock l = region(type, off);
  int r;
  do r = ::fcntl(fd, F_OFD_SETLK, &l);
  while (r != 0 && errno == EINTR);
  if (r == 0) return 0;
  // -1 means that another holder is in the way, -2 that locking itself failed, for instance a
  // write lock on a handle opened only for reading. lock_try folds both into -1.
  return errno == EAGAIN || errno == EACCES ? -1 : -2;
}

int lock_try(int fd, long long off) { return lock_kind_try(F_WRLCK, fd, off) == 0 ? 0 : -1; }

int unlock(int fd, long long off) {
  struct flock l = region(F_UNLCK, off);
  return ::fcntl(fd, F_OFD_SETLK, &l) == 0 ? 0 : -1;
}

bool held_elsewhere(int fd, long long off) {
  // A query that fails tells nothing about the byte's holder. Callers remove
  // a user's semaphores and record locks when its slot byte is free, so the
  // unknown case answers "held": nothing of a user who may be alive is lost.
  // A modelled disk (FILES) has no other user.
  if (FILES) return false;
  // Asks about a write lock because shared and exclusive locks both conflict with it. The kernel
  // overwrites l with a conflicting lock, or sets only its type to F_UNLCK when there is none.
  struct flock l = region(F_WRLCK, off);
  int r;
  do r = ::fcntl(fd, F_OFD_GETLK, &l);
  while (r != 0 && errno == EINTR);
  if (r != 0) return true;
  return l.l_type != F_UNLCK;
}

int lock_read_try(int fd, long long off) { return lock_kind_try(F_RDLCK, fd, off); }
int lock_write_try(int fd, long long off) { return lock_kind_try(F_WRLCK, fd, off); }

char lock_holder(int fd, long long off, char want) {
  // A shared request conflicts only with an exclusive lock, so want 'R' yields 'W' or 0, while 'W'
  // can also yield 'R'.
  struct flock l = region(want == 'R' ? F_RDLCK : F_WRLCK, off);
  int r;
  do r = ::fcntl(fd, F_OFD_GETLK, &l);
  while (r != 0 && errno == EINTR);
  if (r != 0 || l.l_type == F_UNLCK) return 0;
  return l.l_type == F_RDLCK ? 'R' : 'W';
}

bool file_id(int fd, unsigned long long& dev, unsigned long long& ino) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  dev = static_cast<unsigned long long>(st.st_dev);
  ino = static_cast<unsigned long long>(st.st_ino);
  return true;
}

long long now_ms() {
  struct timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void pause_ms(int ms) {
  struct timespec ts {ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  // nanosleep leaves the unslept time in ts, so after a signal the loop sleeps only the remainder.
  while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

bool dos_before_310() { return false; }

bool on_network(int fd) {
  struct statfs s;
  if (::fstatfs(fd, &s) != 0) return false;
  // Keeps the low 32 bits, so a type with its top bit set, such as 0xFF534D42, still matches if
  // f_type was sign-extended.
  unsigned long t = static_cast<unsigned long>(s.f_type) & 0xFFFFFFFFul;
  return t == 0x6969ul /* NFS */ || t == 0x517Bul /* SMB */ || t == 0xFF534D42ul /* CIFS */ ||
         t == 0xFE534D42ul /* SMB2 */;
}

int commit(int fd) {
  if (FILES) return FILES->commit(fd);
  int r;
  do r = ::fsync(fd);
  while (r != 0 && errno == EINTR);
  return r == 0 ? 0 : failed(-1);
}

int rename(const char* from, const char* to) {
  if (FILES) return FILES->rename(from, to);
  return ::rename(from, to) == 0 ? 0 : -1;
}

int link(const char* from, const char* to) {
  if (FILES) return FILES->link(from, to);
  return ::link(from, to) == 0 ? 0 : -1;
}

int sync_dir(const char* name) {
  if (FILES) return FILES->sync_dir(name);
  const char* slash = std::strrchr(name, '/');
  // "a/p.fle" gives "a", "/p.fle" gives "/" and "p.fle" gives ".".
  const std::string dir = slash == nullptr ? std::string(".")
                          : slash == name  ? std::string("/")
                                           : std::string(name, static_cast<size_t>(slash - name));
  int fd;
  do fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  int r;
  do r = ::fsync(fd);
  while (r != 0 && errno == EINTR);
  ::close(fd);
  // Does not go through failed(), so no_room() says nothing about this failure.
  return r == 0 ? 0 : -1;
}

unsigned pid() { return static_cast<unsigned>(::getpid()); }

void disk_reset() {}

void pause_short() {
  struct timespec ts {0, 1000000};  // 1 ms
  ::nanosleep(&ts, nullptr);
}

namespace {

constexpr size_t HUGEPAGE = size_t{2} << 20;

// Rounds up to whole huge pages: 1 byte becomes 2 MB, 2 MB stays, and one byte more becomes 4 MB.
// aligned_alloc is given a multiple of its alignment this way.
size_t huge_size(size_t bytes) { return (bytes + HUGEPAGE - 1) / HUGEPAGE * HUGEPAGE; }

long long clock_ns() {
  struct timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

}  // namespace

long long (*BIGCLOCK)() = clock_ns;

void* big_alloc(size_t bytes) {
  static_assert(SMALLPAGES % HUGEPAGE == 0, "the huge pages begin on a huge page boundary");
  const size_t size = huge_size(bytes);
  void* p = std::aligned_alloc(HUGEPAGE, size);
#ifdef MADV_HUGEPAGE
  if (p != nullptr && size > SMALLPAGES)
    ::madvise(static_cast<char*>(p) + SMALLPAGES, size - SMALLPAGES, MADV_HUGEPAGE);
#endif
  return p;
}

BigUse big_use(void* base, size_t bytes) {
  BigUse u;
  u.base = base;
  u.bytes = bytes;
  // For a null base or an array within the small pages, next starts at the rounded size, so
  // big_grow's loop never runs and nothing is written through base.
  u.next = base != nullptr && huge_size(bytes) > SMALLPAGES ? SMALLPAGES : huge_size(bytes);
  return u;
}

void big_grow(BigUse& u, size_t end) {
  // Small pages for 2 MB cost about 1 ms here; a huge page the host has
  // ready about 0.07 ms, one it has not 4-6 ms.
  constexpr long long SLOW = 1000000;
  const size_t size = huge_size(u.bytes);
  auto* base = static_cast<volatile char*>(u.base);
  while (u.next < end && u.next < size) {
    const long long t0 = BIGCLOCK();
    // Overwrites the page's first byte, so big_reach must come before data is stored there. The
    // volatile access keeps the store between the two clock readings.
    base[u.next] = 0;
    const long long t = BIGCLOCK() - t0;
    // Moved on before the test, so the advice below starts behind the page just touched. If
    // touches take 70000, 70000 and 4000000 ns, the third ends the timing and three huge pages
    // keep their advice.
    u.next += HUGEPAGE;
    if (t > SLOW) {
#ifdef MADV_NOHUGEPAGE
      if (u.next < size) ::madvise(static_cast<char*>(u.base) + u.next, size - u.next, MADV_NOHUGEPAGE);
#endif
      // Ends the timing for good, even where the advice cannot be given.
      u.next = size;
    }
  }
}

}  // namespace plat
