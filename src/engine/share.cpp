#include "engine/share.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "engine/journal.h"
#include "engine/platform.h"

using namespace fmt;

int16_t MTSTOS() { return plat::dos_before_310() ? 1 : 0; }

int QUICKREAD = 1;
int HOLDUS = 2000;

// ---- the file lock kept between a shared-mode reader's operations ----
//
// A shared-mode read section ends keeping its file lock (flock 'K') when
// nothing was written in it: while it is kept nobody else can write the
// file, so the next read section needs neither the lock nor the header
// again. A one-shot timer started with the first hold fires HOLDUS after it;
// each firing ends every hold: the signal handler lets go of the locks kept
// with no operation running, and an operation running then lets go of its
// own at its end. After a firing no new hold begins for a quarter of
// HOLDUS, so that a program waiting for the file gets it. A wait for any
// lock, CIDLE, a write and the close let go of the kept locks first.

namespace {

constexpr int MAXKEPT = 8;
// Descriptors of the locks kept with no operation running (-1: a free
// entry) and their blocks; the handler reads and clears the descriptors
// only, never a block (which its owner may have let go of).
volatile sig_atomic_t KEPTFD[MAXKEPT] = {-1, -1, -1, -1, -1, -1, -1, -1};
CFILE* KEPTF[MAXKEPT];
volatile sig_atomic_t BUSY = 0;    // the list is being changed: the handler leaves it
volatile sig_atomic_t MISSED = 0;  // the timer fired while BUSY
volatile sig_atomic_t FIRES = 0;   // firings so far: each ends the holds begun before it
volatile sig_atomic_t ARMED = 0;
int TIMERSTATE = 0;                // 0 not made yet, 1 made, -1 none (no holds)
timer_t TIMER;
sig_atomic_t SEEN = 0;             // FIRES when the last cool-down began
long long COOLTO = 0;              // no new hold before this time (microseconds)

long long now_us() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Lets go of the kept locks: the number let go of. Called from the signal
// handler too: plat::unlock is one fcntl call, safe in a handler.
int free_kept() {
  int n = 0;
  for (int i = 0; i < MAXKEPT; ++i)
    if (KEPTFD[i] >= 0) {
      plat::unlock(KEPTFD[i], LOCKBYTE);
      KEPTFD[i] = -1;
      ++n;
    }
  return n;
}

void on_timer(int) {
  int saved = errno;
  FIRES = FIRES + 1;
  ARMED = 0;
  if (BUSY)
    MISSED = 1;
  else
    free_kept();
  errno = saved;
}

void busy() {
  BUSY = 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

// Ends a change of the list; a firing meanwhile is carried out now.
void unbusy() {
  std::atomic_signal_fence(std::memory_order_seq_cst);
  BUSY = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (MISSED) {
    busy();
    MISSED = 0;
    free_kept();
    std::atomic_signal_fence(std::memory_order_seq_cst);
    BUSY = 0;
  }
}

// A child process shares its parent's open files, not its timer: it forgets
// the parent's holds without letting go of them.
void forget_in_child() {
  for (int i = 0; i < MAXKEPT; ++i) {
    KEPTFD[i] = -1;
    KEPTF[i] = nullptr;
  }
  BUSY = 0;
  MISSED = 0;
  ARMED = 0;
  TIMERSTATE = 0;
}

bool timer_ready() {
  if (TIMERSTATE == 0) {
    static bool once = false;
    if (!once) {
      once = true;
      struct sigaction sa {};
      sa.sa_handler = on_timer;
      sa.sa_flags = SA_RESTART;
      sigemptyset(&sa.sa_mask);
      if (sigaction(SIGRTMIN + 3, &sa, nullptr) != 0 ||
          pthread_atfork(nullptr, nullptr, forget_in_child) != 0) {
        TIMERSTATE = -1;
        return false;
      }
    }
    struct sigevent ev {};
    ev.sigev_notify = SIGEV_SIGNAL;
    ev.sigev_signo = SIGRTMIN + 3;
    TIMERSTATE = timer_create(CLOCK_MONOTONIC, &ev, &TIMER) == 0 ? 1 : -1;
  }
  return TIMERSTATE == 1;
}

void arm() {
  if (ARMED) return;
  ARMED = 1;
  struct itimerspec t {};
  t.it_value.tv_sec = HOLDUS / 1000000;
  t.it_value.tv_nsec = static_cast<long>(HOLDUS % 1000000) * 1000L;
  if (timer_settime(TIMER, 0, &t, nullptr) != 0) {
    // No timer: the holds end now.
    ARMED = 0;
    FIRES = FIRES + 1;
  }
}

// Lets go of every kept lock: the number let go of.
int release_kept() {
  busy();
  const int n = free_kept();
  for (auto& k : KEPTF) k = nullptr;
  MISSED = 0;
  unbusy();
  return n;
}

// Takes f's entry off the list: true when its lock was still kept.
bool unkeep(CFILE* f) {
  bool kept = false;
  busy();
  for (int i = 0; i < MAXKEPT; ++i)
    if (KEPTF[i] == f) {
      kept = KEPTFD[i] == f->handle;
      KEPTFD[i] = -1;
      KEPTF[i] = nullptr;
    }
  unbusy();
  return kept;
}

// A kept lock taken up by f's next read section: 'L', header as it was; or
// the handler let go of it meanwhile: 'U'.
void resume(CFILE* f) {
  bool kept = unkeep(f);
  f->flock = kept ? 'L' : 'U';
  if (!kept) {
    f->holding = 0;
    f->jcheck = 0;
  }
}

// End of a shared-mode read section holding the lock: true when the lock
// is kept for the next one (flock 'K').
bool keep(CFILE* f) {
  if (HOLDUS <= 0 || !QUICKREAD || !CACHING() || f->jcheck == 2 || f->writes != f->holdwrites)
    return false;
  if (!f->holding) {
    if (!timer_ready()) return false;
    if (SEEN != FIRES) {
      SEEN = FIRES;
      COOLTO = now_us() + HOLDUS / 4;
    }
    if (COOLTO != 0 && now_us() < COOLTO) return false;
    COOLTO = 0;
    f->holdgen = static_cast<uint32_t>(FIRES);
    f->holding = 1;
    arm();
  }
  if (f->holdgen != static_cast<uint32_t>(FIRES)) return false;
  busy();
  int i = 0;
  while (i < MAXKEPT && KEPTFD[i] >= 0) ++i;
  if (i < MAXKEPT) {
    KEPTF[i] = f;
    KEPTFD[i] = f->handle;
    f->flock = 'K';
  }
  unbusy();
  return i < MAXKEPT;
}

}  // namespace

void HOLDDROP(CFILE* f) {
  if (f->flock == 'K') {
    if (unkeep(f)) plat::unlock(f->handle, LOCKBYTE);
    f->flock = 'U';
    f->jcheck = 0;
  }
  f->holding = 0;
}

// Cursors of f are found again by key from now on: the nodes their places
// were in were dropped or written back to what they held before.
static void all_stale(CFILE* f) { std::memset(f->stale, 1, sizeof f->stale); }

int16_t UPDCHECK(CFILE* f) {
  uint8_t hdr[HDRSIZE];
  int16_t r = HDRREAD(f, hdr);
  if (r) return r;
  HDRADOPT(f, hdr);
  uint32_t u = getu32(hdr + H_UPDCOUNT);
  if (u != f->updcount) {
    f->updcount = u;
    CLRBCB(f->handle);
    TAILFORGET();
    f->nodes = file_nodes(f->handle);  // another user may have grown it
    all_stale(f);  // positions in the old tree mean nothing now
  }
  return 0;
}

// A journal beside the file while this user holds the file lock was left
// by a user who died in the middle of a write: play it back before the file
// is read, and forget every node cached from it.
static int16_t hot_journal(CFILE* f) {
  if (!plat::exists(JRNLNAME(f->fpath).c_str())) return 0;
  int16_t r = JRNLRECOVER(f->handle, f->fpath);
  if (r == 1) {
    CLRBCB(f->handle);
    TAILFORGET();
    f->nodes = file_nodes(f->handle);
    all_stale(f);
  }
  return r < 0 ? r : 0;
}

// What a section does under the file lock before it reads: a journal of a
// dead writer played back, the header taken again.
static int16_t settle(CFILE* f) {
  f->jcheck = 0;
  int16_t r = hot_journal(f);
  return r ? r : UPDCHECK(f);
}

// Takes the file lock byte for a section in shared mode. A read section
// whose header shows the update counter as this block left it knows that
// nobody changed the file since: what it cached of the file still holds,
// whereas a writer that died in the middle of a write may have left nodes
// on the file that its journal puts back, so the look for that journal (a
// system call on its name) is put off until a node is read from the file.
//
// A lock kept from the last read section is taken up by a read as it is;
// a write lets go of it and takes the lock anew. Before it waits for the
// lock, this program lets go of every lock it keeps: nobody waits for a
// program that waits.
static int16_t take_flock(CFILE* f, bool reading) {
  if (!shared(f)) return 0;
  if (f->flock == 'K') {
    if (reading)
      resume(f);
    else
      HOLDDROP(f);
  }
  if (f->flock != 'U') return 0;
  if (plat::lock_try(f->handle, LOCKBYTE) != 0) {
    release_kept();
    if (plat::lock_wait(f->handle, LOCKBYTE) != 0) return CFLOCKERR;
  }
  f->flock = 'L';
  f->holding = 0;
  f->holdwrites = f->writes;
  int16_t r;
  uint8_t hdr[HDRSIZE];
  if (reading && QUICKREAD && CACHING() && HDRREAD(f, hdr) == 0 &&
      getu32(hdr + H_UPDCOUNT) == f->updcount) {
    HDRADOPT(f, hdr);
    f->jcheck = 1;
    r = 0;
  } else {
    r = settle(f);
  }
  if (r) {
    plat::unlock(f->handle, LOCKBYTE);
    f->flock = 'U';
    f->jcheck = 0;
    return CFLOCKERR;
  }
  return 0;
}

static void drop_flock(CFILE* f) {
  if (f->flock == 'L') plat::unlock(f->handle, LOCKBYTE);
  f->flock = 'U';
  f->jcheck = 0;
  f->holding = 0;
}

int16_t FIRSTREAD(CFILE* f) {
  if (f->jcheck == 1) {
    if (!plat::exists(JRNLNAME(f->fpath).c_str())) {
      f->jcheck = 0;
      return 0;
    }
    f->jcheck = 2;
  }
  return f->jcheck == 2 ? int16_t{CSHORTRD} : int16_t{0};
}

int16_t JRNLLATE(CFILE* f) { return settle(f) ? int16_t{CFLOCKERR} : int16_t{0}; }

// Nothing of a failed commit stays half-written: the journal puts the file
// back, and the block forgets what it held of it.
static void play_back(CFILE* f) {
  JRNLUNDO(f);
  CLRBCB(f->handle);
  TAILFORGET();
  uint8_t hdr[HDRSIZE];
  if (HDRREAD(f, hdr) == 0) {
    HDRADOPT(f, hdr);
    f->updcount = getu32(hdr + H_UPDCOUNT);
    f->hdrdirty = 0;
  }
  f->nodes = file_nodes(f->handle);
  NODEAFORGET();
}

// ---- session locks of exclusive-mode opens ----

bool (*CWAITING)(const char* fname, char holder, long waited_ms) = nullptr;

namespace {

// The blocks of this program that hold a session lock.
std::vector<CFILE*> HOLDERS;

void hold(CFILE* f) {
  for (CFILE* h : HOLDERS)
    if (h == f) return;
  HOLDERS.push_back(f);
}

void unhold(CFILE* f) {
  for (size_t i = 0; i < HOLDERS.size(); ++i)
    if (HOLDERS[i] == f) {
      HOLDERS.erase(HOLDERS.begin() + static_cast<long>(i));
      return;
    }
}

// Lets go of f's session lock: what it wrote goes to the file first (the
// header with its new update counter, the journal committed), so that the
// next holder finds the file whole and sees that it changed. A batch open
// on f is committed so far and goes on.
int16_t let_go(CFILE* f) {
  int16_t r = 0;
  if (f->slock == 'W') {
    r = MUFLUSH(f);
    // On a failure the file is played back to before the epoch.
    if (r == 0)
      r = WRITEOUT(f);
    else
      play_back(f);
    if (r != 0) f->error = r;
  }
  if (f->slock != 'U') plat::unlock(f->handle, LOCKBYTE);
  f->slock = 'U';
  f->flock = 'U';
  unhold(f);
  return r;
}

// One try at the lock of kind `want`. A lock that another block of this
// program holds on the same file (two opens of one file conflict as two
// programs do) is let go of first: this program runs one operation at a time.
bool take(CFILE* f, char want) {
  for (int round = 0; round < 2; ++round) {
    int r = want == 'W' ? plat::lock_write_try(f->handle, LOCKBYTE)
                        : plat::lock_read_try(f->handle, LOCKBYTE);
    // -2: no locks on this file (a file system without them): it is used
    // as it was before there were locks.
    if (r == 0 || r == -2) return true;
    if (round > 0) break;
    bool own = release_kept() > 0;
    for (size_t i = 0; i < HOLDERS.size(); ++i) {
      CFILE* h = HOLDERS[i];
      if (h == f || h->dev != f->dev || h->ino != f->ino) continue;
      if (want == 'R' && h->slock != 'W') continue;
      let_go(h);
      own = true;
      i = static_cast<size_t>(-1);  // the list changed: look again from its start
    }
    if (!own) break;
  }
  return false;
}

// A brief conflict (a shared-mode user's one operation) is waited out while
// holding what this program holds; a longer one is waited for holding nothing.
constexpr int SPINMS = 20;
constexpr int TELLMS = 200;  // a wait is told once it lasts this long

// Waits for the lock of kind `want` holding nothing: every lock of this
// program is let go of first, so nobody ever waits for a program that
// waits. 0, or -102 when CWAITING gave up.
int16_t wait_for(CFILE* f, char want) {
  CIDLE();
  const long long start = plat::now_ms();
  long long told = -1;
  int nap = 1;
  for (;;) {
    if (take(f, want)) break;
    const long long ms = plat::now_ms() - start;
    if (CWAITING && ms >= TELLMS && (told < 0 || ms - told >= 100)) {
      char who = plat::lock_holder(f->handle, LOCKBYTE, want);
      told = ms;
      if (!CWAITING(f->fpath, who ? who : 'W', static_cast<long>(ms))) {
        CWAITING(f->fpath, 0, -1);
        return CFLOCKERR;
      }
    }
    plat::pause_ms(nap);
    if (nap < 20) nap *= 2;
  }
  if (told >= 0 && CWAITING) CWAITING(f->fpath, 0, -1);
  return 0;
}

}  // namespace

bool session(const CFILE* f) { return !SINGLE && f->mode == 'E' && f->handle >= 0; }

int16_t SESSLOCK(CFILE* f, char want) {
  if (!session(f)) return 0;
  for (;;) {
    if (f->slock == 'W' || f->slock == want) return 0;
    const bool had = f->slock != 'U';
    bool kept = take(f, want);
    for (long long t0 = plat::now_ms(); !kept && plat::now_ms() - t0 < SPINMS;) {
      plat::pause_short();
      kept = take(f, want);
    }
    if (!kept) {
      int16_t r = wait_for(f, want);
      if (r) return r;
    }
    f->slock = want;
    if (want == 'W') f->flock = 'L';
    hold(f);
    // Held all along (a read lock made a write lock at once): nobody wrote.
    if (kept && had) return 0;
    // A journal beside the file now is hot: its writer died before the
    // commit. It is played back under the write lock.
    if (plat::exists(JRNLNAME(f->fpath).c_str())) {
      if (f->slock != 'W') {
        want = 'W';
        continue;
      }
      if (hot_journal(f)) return CFLOCKERR;
    }
    // A header that cannot be read leaves nothing cached to trust; the
    // operation then meets the fault itself (an open: not a file of this kind).
    if (UPDCHECK(f) != 0) {
      CLRBCB(f->handle);
      all_stale(f);
    }
    return 0;
  }
}

int16_t SESSRELEASE(CFILE* f) { return session_held(f) ? let_go(f) : 0; }

void SESSFORGET(CFILE* f) {
  unhold(f);
  f->slock = 'U';
}

void SESSYIELD(int fd) {
  unsigned long long dev, ino;
  if (!plat::file_id(fd, dev, ino)) return;
  for (size_t i = 0; i < HOLDERS.size();) {
    CFILE* h = HOLDERS[i];
    if (h->slock == 'W' && h->dev == dev && h->ino == ino)
      let_go(h);
    else
      ++i;
  }
}

int16_t CIDLE() {
  // Every hold ends here, also one whose operation runs (its lock goes at
  // the operation's end): the timer is stopped, without a cool-down.
  if (release_kept() > 0 || ARMED) {
    struct itimerspec t {};
    if (TIMERSTATE == 1) timer_settime(TIMER, 0, &t, nullptr);
    ARMED = 0;
    FIRES = FIRES + 1;
    SEEN = FIRES;
  }
  int16_t res = 0;
  while (!HOLDERS.empty()) {
    int16_t r = let_go(HOLDERS.back());
    if (r && !res) res = r;
  }
  return res;
}

int16_t STRTREAD(CFILE* f) {
  if (!shared(f)) return f->slock == 'U' ? SESSLOCK(f, 'R') : 0;
  int16_t r = take_flock(f, true);
  if (r) return r;
  f->rnest++;
  return 0;
}

int16_t ENDREAD(CFILE* f) {
  if (!shared(f)) return 0;
  if (f->rnest > 0) f->rnest--;
  if (f->rnest == 0 && f->wnest == 0 && (f->flock != 'L' || !keep(f))) drop_flock(f);
  return 0;
}

int16_t STRTWRIT(CFILE* f) {
  f->writes++;
  int16_t r = shared(f) ? take_flock(f, false) : f->slock == 'W' ? 0 : SESSLOCK(f, 'W');
  // A write inside a read section (a record lock let go of) may read from
  // the file and writes to it: the look put off is made now.
  if (r == 0 && f->jcheck && settle(f)) r = CFLOCKERR;
  if (r) return r;
  f->wnest++;
  return 0;
}

int16_t WRITEOUT(CFILE* f) {
  // The header goes out with the nodes (its update counter current), so
  // that the commit leaves nothing for the close to write.
  int16_t r = 0;
  if (f->policy >= 3) {
    r = KEEPDIRTY(f->handle);
    if (r == 0 && f->hdrdirty) r = HDRUPDTE(f);
    if (r == 0) r = BFLUSH(f->handle, f);
  }
  plat::disk_reset();
  if (r == 0) r = JRNLCOMMIT(f);
  if (r != 0) play_back(f);
  return r;
}

int16_t ENDWRIT(CFILE* f) {
  if (f->wnest > 0) f->wnest--;
  if (f->wnest != 0) return 0;
  if (!shared(f)) return f->batch ? 0 : WRITEOUT(f);
  int16_t keep = f->result;
  int16_t r = MUFLUSH(f);
  // The file lock is released only on a file that is whole again: the
  // journal is committed, or, when the flush failed, played back.
  if (r == 0) r = JRNLCOMMIT(f);
  if (r != 0) {
    JRNLUNDO(f);
    CLRBCB(f->handle);
    TAILFORGET();
    all_stale(f);
  }
  if (f->rnest == 0) {
    drop_flock(f);
    if (f->extended && r == 0) {
      r = UPDDISK(f);
      f->extended = 0;
    }
  }
  f->result = keep;
  return r;
}

int16_t STRTOPEN(CFILE* f) {
  f->wnest++;
  if (shared(f)) {
    if (plat::lock_try(f->handle, LOCKBYTE) == 0)
      f->flock = 'L';
    else if (release_kept(), plat::lock_wait(f->handle, LOCKBYTE) != 0)
      f->mode = 'E';
    else
      f->flock = 'L';
  }
  return 0;
}

int16_t ENDOPEN(CFILE* f) {
  if (f->wnest > 0) f->wnest--;
  if (!shared(f)) {
    plat::disk_reset();
    return JRNLCOMMIT(f);
  }
  int16_t r = MUFLUSH(f);
  if (r == 0) r = JRNLCOMMIT(f);
  if (r != 0) {
    JRNLUNDO(f);
    CLRBCB(f->handle);
    TAILFORGET();
    all_stale(f);
  }
  drop_flock(f);
  return r;
}

int16_t READUPD(CFILE* f, uint16_t& value) {
  uint8_t b[2];
  if (plat::read_at(f->handle, b, 2, MARKEROFF) != 2) return CIOERR;
  value = getu16(b);
  return 0;
}

int16_t WRTUPD(CFILE* f, uint16_t value) {
  uint8_t b[2];
  putu16(b, value);
  if (plat::write_at(f->handle, b, 2, MARKEROFF) != 2) return CIOERR;
  return 0;
}

// Polls until the marker is gone. One that outlasts all 5000 tries is cleared here, so a user who
// died during a commit cannot block the others for good.
int16_t WAITCOMMIT(CFILE* f) {
  for (int i = 0; i < 5000; ++i) {
    uint16_t v;
    if (READUPD(f, v)) return CIOERR;
    if (v != MARKER) return 0;
    plat::pause_short();
  }
  return WRTUPD(f, 0);
}

int16_t UPDDISK(CFILE* f) {
  // An exclusive user's held writes (HOLDS) stay in the cache: the commit
  // at the end of its operation or batch writes them and makes the growth
  // durable with them, under one sync of the journal. Only a file that is
  // reopened to commit its growth (on a network) needs them written now.
  if (HOLDS(f) && JRNLCOVERS(f) && !plat::on_network(f->handle)) return 0;
  int16_t res = 0;
  bool sh = shared(f);
  if (sh && WRTUPD(f, MARKER)) res = CIOERR;
  if (CLSBCB(f->handle, f) && !res) res = CIOERR;
  plat::disk_reset();
  // A session block keeps its handle (a close would let go of its lock
  // in the middle of a write): a sync makes the length durable on a
  // network file system too.
  if (SINGLE || (!session(f) && plat::on_network(f->handle))) {
    plat::close(f->handle);
    int fd = plat::open_rw(f->fpath);
    JRNLREFD(f->handle, fd);
    f->handle = static_cast<int16_t>(fd < 0 ? -1 : fd);
    if (fd < 0) return CNOTFOUND;
  } else if (DURABLE && !JRNLCOVERS(f) && plat::commit(f->handle) != 0 && !res) {
    // A journaled file's growth is made durable by its commit, a scratch
    // copy's by its owner before it takes its place: only an unjournaled
    // file is synced here.
    res = CIOERR;
  }
  if (sh) {
    int16_t r = WRTUPD(f, 0);
    if (r && !res) res = r;
    if (!res && f->slot >= 0 && plat::lock_try(f->handle, SLOTBASE + f->slot) != 0) res = CSLOTLOST;
  }
  return res;
}

// Takes the lowest free slot. Its number then stands for this user in semaphore entries.
int16_t SETSHRBY(CFILE* f) {
  for (int s = 0; s < NSLOTS; ++s)
    if (plat::lock_try(f->handle, SLOTBASE + s) == 0) {
      f->slot = static_cast<int16_t>(s);
      return 0;
    }
  return CNOTFOUND;
}

int16_t CLRSHRBY(CFILE* f) {
  if (f->slot >= 0 && f->handle >= 0) plat::unlock(f->handle, SLOTBASE + f->slot);
  f->slot = -1;
  return 0;
}

// Answers 0 when the slot is in use. A number out of range gives CNOTFOUND like a free slot, so an
// entry with such a holder counts as abandoned.
int16_t TESTSHRB(CFILE* f, int slot) {
  if (!is_open(f)) return CNOTOPEN;
  if (slot < 0 || slot >= NSLOTS) return CNOTFOUND;
  if (slot == f->slot) return 0;  // our own byte: held
  return plat::held_elsewhere(f->handle, SLOTBASE + slot) ? 0 : CNOTFOUND;
}

// ---- semaphores ----

namespace {

// The caller's request fields, put back after the engine's own work.
struct Request {
  int16_t rtype;
  const char* keyp;
  int32_t number;
  void* datap;
  int16_t datalen, total;
  uint8_t seg;
  uint8_t cur[256];
  explicit Request(const CFILE* f)
      : rtype(f->rtype), keyp(f->keyp), number(f->number), datap(f->datap),
        datalen(f->datalen), total(f->total), seg(f->seg) {
    std::memcpy(cur, f->cur, sizeof cur);
  }
  void restore(CFILE* f) const {
    f->rtype = rtype;
    f->keyp = keyp;
    f->number = number;
    f->datap = datap;
    f->datalen = datalen;
    f->total = total;
    f->seg = seg;
    std::memcpy(f->cur, cur, sizeof cur);
    f->curend = sizeof f->cur;
  }
};

// Runs `work` on the semaphore entries in a write section with insema set.
template <class Work>
int16_t sema(CFILE* f, Work work) {
  if (STRTWRIT(f)) return CFLOCKERR;
  Request req(f);
  // While insema is set, MSETLOCK, MCLRLOCK and MCLRSEMA return 0 at once, which keeps record work
  // on the entries from locking in turn.
  int16_t was = f->insema;
  f->insema = 1;
  int16_t r = work();
  f->insema = was;
  req.restore(f);
  int16_t e = ENDWRIT(f);
  // An error of the work itself wins over one from the end of the section.
  if (e && r >= 0) r = e;
  f->result = r;
  return r;
}

bool sema_key_ok(const char* key) { return key != nullptr && std::strlen(key) <= CMAXKEY; }

}  // namespace

// Tries a plain add first and looks at the holder when that answers CNOTFOUND. If the entry names
// slot 3 and nobody holds byte SLOTBASE + 3, it is deleted and added anew with `value`. A
// semaphore the caller already holds also gives CHELDOTHER, as TESTSHRB reports one's own slot as
// held.
int16_t MSETSEMA(CFILE* f, const char* key, int32_t number, int16_t value) {
  if (!is_open(f)) return CNOTOPEN;
  if (!shared(f)) return f->result = 0;
  if (!sema_key_ok(key)) return f->result = CBADARG;
  return sema(f, [&]() -> int16_t {
    uint8_t v[2];
    put16(v, value);
    int16_t r = ADDREC(f, CSEMTYPE, key, number, v, 2, 4);
    if (r != CNOTFOUND) return r;
    uint8_t got[2] = {0, 0};
    r = FINDKEY(f, CSEMTYPE, key, number, got, 2);
    if (r != 0) return r < 0 ? r : int16_t{CHELDOTHER};
    if (TESTSHRB(f, get16(got)) == 0) return CHELDOTHER;
    r = DELCUR(f, CSEMTYPE);
    if (r) return r;
    return ADDREC(f, CSEMTYPE, key, number, v, 2, 4);
  });
}

int16_t MCLRSEMA(CFILE* f, const char* key, int32_t number, int16_t value) {
  if (!is_open(f)) return CNOTOPEN;
  if (!shared(f) || f->insema) return f->result = 0;
  if (!sema_key_ok(key)) return f->result = CBADARG;
  return sema(f, [&]() -> int16_t {
    uint8_t got[2] = {0, 0};
    int16_t r = FINDKEY(f, CSEMTYPE, key, number, got, 2);
    if (r != 0) return r;
    // Only the holder named in the entry may clear it.
    if (get16(got) != value) return CHELDOTHER;
    return DELCUR(f, CSEMTYPE);
  });
}

int16_t MTSTSEMA(CFILE* f, const char* key, int32_t number, int16_t value) {
  if (!is_open(f)) return CNOTOPEN;
  if (!shared(f)) return f->result = CHELDSELF;
  if (!sema_key_ok(key)) return f->result = CBADARG;
  return sema(f, [&]() -> int16_t {
    uint8_t got[2] = {0, 0};
    int16_t r = FINDKEY(f, CSEMTYPE, key, number, got, 2);
    // Codes below CNOTFOUND are real errors; CNOTFOUND itself and positive answers mean that the
    // semaphore is not held.
    if (r < CNOTFOUND) return r;
    if (r != 0) return CNOTHELD;
    int16_t holder = get16(got);
    if (holder == value) return CHELDSELF;
    if (TESTSHRB(f, holder) == 0) return CHELDOTHER;
    // The holder is gone, so the test removes the stale entry on its way.
    r = DELCUR(f, CSEMTYPE);
    return r ? r : int16_t{CNOTHELD};
  });
}

int16_t MZAPSEMA(CFILE* f) {
  if (!shared(f)) return 0;
  uint8_t got[2] = {0, 0};
  int16_t r = FIRSTKEY(f, CSEMTYPE, got, 2);
  // No file can hold more entries than this, so the walk ends even if the chain runs in a circle.
  long limit = max_nodes(f) * (MAXCOUNT + 1);
  for (long i = 0; r == 0 && i < limit; ++i) {
    if (get16(got) == f->slot) {
      int16_t d = DELCUR(f, CSEMTYPE);
      if (d) return d;
    }
    r = NEXTREC(f, CSEMTYPE, got, 2);
  }
  return r == CNOTFOUND ? 0 : r;
}

// ---- record locks ----

void lock_key(const CFILE* f, int t, char* out) {
  out[0] = static_cast<char>(t);
  std::memcpy(out + 1, f->ckey[t], CMAXKEY + 1);
  out[CMAXKEY + 1] = 0;
}

static bool valid_current(const CFILE* f, int t) { return f->ctype[t] == t && !f->deleted[t]; }

static int16_t lock_args(CFILE* f, int t) {
  if (!is_open(f)) return CNOTOPEN;
  if (t < 1 || t > CMAXTYPE) return f->result = CBADARG;
  return 0;
}

int16_t MSETLOCK(CFILE* f, int t) {
  if (int16_t a = lock_args(f, t)) return a;
  if (!shared(f)) {
    f->locked[t] = 'L';
    return f->result = 0;
  }
  if (f->locked[t] == 'L' || f->insema) return f->result = 0;
  if (!valid_current(f, t)) return f->result = CLOCKREF;
  if (STRTWRIT(f)) return CFLOCKERR;
  // Looks the record up again under the file lock, since another user may have deleted it; the
  // section stays open until the semaphore is set.
  int16_t r = CURKEY(f, t, nullptr, 0);
  if (r != 0) {
    r = CLOCKREF;
  } else {
    char lk[CMAXKEY + 3];
    lock_key(f, t, lk);
    r = MSETSEMA(f, lk, f->cnum[t], f->slot);
    if (r == 0) f->locked[t] = 'L';
  }
  int16_t e = ENDWRIT(f);
  if (e && r >= 0) r = e;
  return f->result = r;
}

int16_t MTSTLOCK(CFILE* f, int t) {
  if (int16_t a = lock_args(f, t)) return a;
  if (!valid_current(f, t)) return f->result = CLOCKREF;
  if (!shared(f) || f->locked[t] == 'L')
    return f->result = f->locked[t] == 'L' ? CHELDSELF : CNOTHELD;
  char lk[CMAXKEY + 3];
  lock_key(f, t, lk);
  return f->result = MTSTSEMA(f, lk, f->cnum[t], f->slot);
}

int16_t MCLRLOCK(CFILE* f, int t) {
  if (int16_t a = lock_args(f, t)) return a;
  if (!shared(f)) {
    f->locked[t] = 'U';
    return f->result = 0;
  }
  if (f->insema) return f->result = 0;
  // Without a lock of our own, clearing succeeds if nobody holds the record and otherwise passes
  // on the test's answer, such as CHELDOTHER.
  if (f->locked[t] == 'U') {
    int16_t r = MTSTLOCK(f, t);
    return f->result = r == CNOTHELD ? 0 : r;
  }
  if (!valid_current(f, t)) return f->result = CLOCKREF;
  char lk[CMAXKEY + 3];
  lock_key(f, t, lk);
  int16_t r = MCLRSEMA(f, lk, f->cnum[t], f->slot);
  if (r == 0) f->locked[t] = 'U';
  return f->result = r;
}
