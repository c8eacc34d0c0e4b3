// Kills in the middle of writes: after the next open the file checks valid
// and holds each record as it was before the interrupted operation or as
// that operation left it, and a completed operation leaves exactly the
// bytes it leaves without a journal.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/cfile.h"
#include "engine/check.h"
#include "engine/format.h"
#include "engine/journal.h"
#include "engine/platform.h"
#include "engine/testutil.h"

using namespace fmt;

namespace {

using Model = std::map<std::string, std::string>;

// Operation i of the writers: saves or deletes one of 40 keys, with data
// from a few bytes to several segments.
struct Op {
  bool del;
  std::string key, data;
};
Op op_of(int i) {
  Op o;
  o.key = "K" + std::to_string(100 + (i * 7) % 40);
  o.del = i % 5 == 4;
  if (!o.del) o.data = pattern(20 + (i * 131) % 1400, i);
  return o;
}
void apply_op(Model& m, const Op& o) {
  if (o.del)
    m.erase(o.key);
  else
    m[o.key] = o.data;
}
int16_t run_op(CFILE* f, const Op& o) {
  if (o.del) {
    int16_t r = CDELETE(f, 2, o.key.c_str(), 0);
    return r == CNOTFOUND ? int16_t{0} : r;
  }
  return CSAVE(f, 2, o.key.c_str(), 0, o.data.data(), static_cast<int>(o.data.size()));
}

// A closed file holding the first `n` operations.
Model base_file(const std::string& name, int n) {
  CFILE f = fresh_block();
  EXPECT_EQ(CCREATE(&f, name.c_str()), 0);
  Model m;
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(run_op(&f, op_of(i)), 0);
    apply_op(m, op_of(i));
  }
  EXPECT_EQ(CCLOSE(&f), 0);
  return m;
}

bool valid(const std::string& name) {
  std::vector<CheckFault> faults;
  if (CHKFILE(name.c_str(), faults) != 0) return false;
  for (const CheckFault& c : faults) ADD_FAILURE() << "node " << c.node << ": " << c.message;
  return faults.empty();
}

Model records(const std::string& name, char mode) {
  Model m;
  CFILE f = fresh_block();
  EXPECT_EQ(MOPEN(&f, name.c_str(), mode), 0);
  static char buf[CMAXDATA + 1];
  for (int16_t r = CFIRST(&f, 2, buf, sizeof buf); r == 0; r = CNEXT(&f, 2, buf, sizeof buf))
    m[f.keyp] = std::string(buf, static_cast<size_t>(f.datalen));
  EXPECT_EQ(CCLOSE(&f), 0);
  return m;
}

// Ends the process at the n-th write, as a kill there would.
long TRAPAT = -1;
void trap() {
  if (--TRAPAT == 0) _exit(0);
}

}  // namespace

// A writer killed at random moments, 25 times in each mode: each file
// checks valid, and after its next open it holds exactly the records of
// the first k operations for some k, never a part of an operation.
TEST(Journal, KilledWriterLeavesTheRecordsOfWholeOperations) {
  std::mt19937 rng(1515);
  for (char mode : {'E', 'S'}) {
    for (int round = 0; round < 25; ++round) {
      SCOPED_TRACE(std::string(1, mode) + " round " + std::to_string(round));
      zt::TempDir dir;
      std::string name = dir.file("k.fle");
      base_file(name, 60);
      pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        alarm(20);
        CFILE f = fresh_block();
        if (MOPEN(&f, name.c_str(), mode) != 0) _exit(91);
        for (int i = 60; i < 100000; ++i)
          if (run_op(&f, op_of(i)) != 0) _exit(92);
        _exit(0);
      }
      usleep(static_cast<useconds_t>(1000 + rng() % 30000));
      kill(pid, SIGKILL);
      int st = 0;
      ASSERT_EQ(waitpid(pid, &st, 0), pid);
      ASSERT_TRUE(WIFSIGNALED(st)) << "the writer ended by itself: " << WEXITSTATUS(st);
      EXPECT_TRUE(valid(name));  // as the next open leaves it
      Model now = records(name, 'E');
      EXPECT_FALSE(plat::exists(JRNLNAME(name.c_str()).c_str()));
      EXPECT_TRUE(valid(name));
      Model m;
      bool found = false;
      for (int i = 0; i < 100000 && !found; ++i) {
        if (i >= 60 && m == now) found = true;
        apply_op(m, op_of(i));
      }
      EXPECT_TRUE(found) << "the file holds no state between two operations";
    }
  }
}

// One operation that splits nodes and grows the file, cut short at each of
// its writes in turn: after the next open the file is byte for byte what
// it was before, or, once the operation got through, byte for byte what
// the same operation leaves without a journal.
TEST(Journal, CutAtEveryWriteTheFileIsOldOrNewByteForByte) {
  zt::TempDir dir;
  const std::string base = dir.file("base.fle");
  base_file(base, 60);
  const auto before = read_all(base);
  const std::string big = pattern(CMAXDATA, 77);
  for (char mode : {'E', 'S'}) {
    // The file the operation leaves without a journal, in the same mode.
    const std::string plain = dir.file("plain.fle");
    write_all(plain, before);
    {
      CFILE f = fresh_block();
      ASSERT_EQ(MOPEN(&f, plain.c_str(), mode), 0);
      f.nojournal = 1;
      ASSERT_EQ(CSAVE(&f, 2, "K105", 0, big.data(), CMAXDATA), 0);
      ASSERT_EQ(CCLOSE(&f), 0);
    }
    const auto after = read_all(plain);
    ASSERT_GT(after.size(), before.size());
    bool completed = false;
    int cuts = 0;
    for (long at = 1; !completed && at < 5000; ++at) {
      SCOPED_TRACE(std::string(1, mode) + " write " + std::to_string(at));
      const std::string name = dir.file("cut.fle");
      write_all(name, before);
      pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        alarm(20);
        CFILE f = fresh_block();
        if (MOPEN(&f, name.c_str(), mode) != 0) _exit(91);
        TRAPAT = at;
        plat::WRITETRAP = trap;
        int16_t r = CSAVE(&f, 2, "K105", 0, big.data(), CMAXDATA);
        r = r ? r : CCLOSE(&f);
        plat::WRITETRAP = nullptr;
        _exit(r == 0 ? 3 : 92);
      }
      int st = 0;
      ASSERT_EQ(waitpid(pid, &st, 0), pid);
      ASSERT_TRUE(WIFEXITED(st));
      ASSERT_NE(WEXITSTATUS(st), 92);
      completed = WEXITSTATUS(st) == 3;
      cuts += completed ? 0 : 1;
      EXPECT_TRUE(valid(name));
      CFILE f = fresh_block();
      ASSERT_EQ(COPEN(&f, name.c_str()), 0);
      ASSERT_EQ(CCLOSE(&f), 0);
      auto now = read_all(name);
      // The update counter differs by mode and by how far the writer got;
      // a cut while a shared user commits the grown file leaves the commit
      // marker set, for the next shared open to clear.
      auto plainish = [](std::vector<uint8_t> b) {
        if (b.size() >= HDRSIZE) std::fill(b.begin() + H_UPDCOUNT, b.begin() + HDRSIZE, 0);
        if (b.size() >= MARKEROFF + 2) b[MARKEROFF] = b[MARKEROFF + 1] = 0;
        return b;
      };
      if (plainish(now) != plainish(before)) {
        EXPECT_EQ(plainish(now), plainish(after));
      }
      EXPECT_FALSE(plat::exists(JRNLNAME(name.c_str()).c_str()));
    }
    EXPECT_TRUE(completed);
    EXPECT_GT(cuts, 10);
  }
}

// A journal that cannot be played back because its header is torn or not
// a journal at all covers no write yet: the open removes it and the file
// is used as it is.
TEST(Journal, TornOrForeignJournalIsRemoved) {
  zt::TempDir dir;
  const std::string name = dir.file("t.fle");
  const Model m = base_file(name, 30);
  const auto bytes = read_all(name);
  const std::string jnl = JRNLNAME(name.c_str());
  struct Case {
    const char* what;
    std::vector<uint8_t> journal;
  } cases[] = {
      {"empty", {}},
      {"a few bytes", {'Z', 'U', 'L', 'J'}},
      {"not a journal", std::vector<uint8_t>(3000, 0xAB)},
      {"header cut short", [] {
         std::vector<uint8_t> j(500, 0);
         std::memcpy(j.data(), "ZULJRNL1", 8);
         return j;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_all(jnl, c.journal);
    EXPECT_EQ(records(name, 'E'), m);
    EXPECT_FALSE(plat::exists(jnl.c_str()));
    EXPECT_EQ(read_all(name), bytes);
  }
}

// A shared user that has the file open when another one dies in the middle
// of a write: its next operation takes the file lock, finds the journal and
// plays it back before it reads, so it sees the records as they were.
TEST(Journal, OpenSharedUserPlaysBackTheJournalOfOneWhoDied) {
  zt::TempDir dir;
  const std::string name = dir.file("s.fle");
  const Model m = base_file(name, 60);
  CFILE a = fresh_block();
  ASSERT_EQ(MOPEN(&a, name.c_str(), 'S'), 0);
  static char buf[CMAXDATA + 1];
  ASSERT_EQ(CFIND(&a, 2, "K105", 0, buf, sizeof buf), 0);  // a has the tree cached
  const std::string big = pattern(CMAXDATA, 5);
  for (long at : {3L, 8L, 20L}) {
    SCOPED_TRACE(at);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      alarm(20);
      CFILE b = fresh_block();
      if (MOPEN(&b, name.c_str(), 'S') != 0) _exit(91);
      TRAPAT = at;
      plat::WRITETRAP = trap;
      CSAVE(&b, 2, "K105", 0, big.data(), CMAXDATA);
      _exit(92);
    }
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFEXITED(st));
    ASSERT_EQ(WEXITSTATUS(st), 0);  // cut at the chosen write
    ASSERT_TRUE(plat::exists(JRNLNAME(name.c_str()).c_str()));
    Model seen;
    for (int16_t r = CFIRST(&a, 2, buf, sizeof buf); r == 0; r = CNEXT(&a, 2, buf, sizeof buf))
      seen[a.keyp] = std::string(buf, static_cast<size_t>(a.datalen));
    EXPECT_EQ(seen, m);
    EXPECT_FALSE(plat::exists(JRNLNAME(name.c_str()).c_str()));
  }
  EXPECT_EQ(CCLOSE(&a), 0);
  EXPECT_TRUE(valid(name));
}

// A close whose write-back of cached nodes fails part-way (the disk fills)
// leaves nodes on disk that point at nodes never written: the journal is
// then kept, not committed, and the next open puts the file back as it was
// when it was opened.
TEST(Journal, FailedWriteBackAtCloseIsPlayedBackAtTheNextOpen) {
  zt::TempDir dir;
  const std::string name = dir.file("w.fle");
  base_file(name, 12);
  auto b = read_all(name);
  // Room recorded ahead, so the adds below grow the file only at the close.
  put16(b.data() + H_EXTENT, 32000);
  write_all(name, b);
  const auto before = read_all(name);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    alarm(20);
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit rl;
    rl.rlim_cur = rl.rlim_max = static_cast<rlim_t>(before.size() + 2 * NODESIZE + 4096);
    if (setrlimit(RLIMIT_FSIZE, &rl) != 0) _exit(90);
    CFILE f = fresh_block();
    if (COPEN(&f, name.c_str()) != 0 || CSETFILE(&f, 0) != 0) _exit(91);
    for (int i = 0; i < 60; ++i) {
      std::string d = pattern(200, i);
      if (CDUPADD(&f, 4, ("N" + std::to_string(1000 + i)).c_str(), 0, d.data(), 200) != 0) _exit(92);
    }
    _exit(CCLOSE(&f) == CIOERR ? 4 : 93);
  }
  int st = 0;
  ASSERT_EQ(waitpid(pid, &st, 0), pid);
  ASSERT_TRUE(WIFEXITED(st));
  ASSERT_EQ(WEXITSTATUS(st), 4);
  EXPECT_TRUE(plat::exists(JRNLNAME(name.c_str()).c_str()));
  EXPECT_TRUE(valid(name));
  CFILE f = fresh_block();
  ASSERT_EQ(COPEN(&f, name.c_str()), 0);
  ASSERT_EQ(CCLOSE(&f), 0);
  EXPECT_EQ(read_all(name), before);
}

namespace {
int PAUSEFD = -1;
// At the chosen write: tells the parent, waits a moment, goes on.
void pause_trap() {
  if (--TRAPAT != 0) return;
  if (write(PAUSEFD, "x", 1) != 1) _exit(95);
  usleep(500000);
}
}  // namespace

// An exclusive writer in the middle of an operation, its journal open: an
// open of the file by another process must not take that journal for one
// left by a dead writer. It waits until the writer is done, and the file
// then holds the writer's whole operation.
TEST(Journal, OpenWaitsForTheJournalOfALiveWriter) {
  for (char mode : {'E', 'S'}) {
    SCOPED_TRACE(mode);
    zt::TempDir dir;
    const std::string name = dir.file("l.fle");
    Model m = base_file(name, 60);
    const std::string big = pattern(CMAXDATA, 3);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      alarm(20);
      close(fds[0]);
      PAUSEFD = fds[1];
      CFILE f = fresh_block();
      if (MOPEN(&f, name.c_str(), mode) != 0) _exit(91);
      TRAPAT = 6;
      plat::WRITETRAP = pause_trap;
      int16_t r = CSAVE(&f, 2, "K105", 0, big.data(), CMAXDATA);
      plat::WRITETRAP = nullptr;
      _exit(r == 0 && CCLOSE(&f) == 0 ? 0 : 92);
    }
    close(fds[1]);
    char c;
    ASSERT_EQ(read(fds[0], &c, 1), 1);  // the writer is in the middle of the save
    close(fds[0]);
    ASSERT_TRUE(plat::exists(JRNLNAME(name.c_str()).c_str()));
    CFILE f = fresh_block();
    ASSERT_EQ(MOPEN(&f, name.c_str(), mode), 0);
    static char buf[CMAXDATA + 1];
    ASSERT_EQ(CFIND(&f, 2, "K105", 0, buf, sizeof buf), 0);
    EXPECT_EQ(std::string(buf, static_cast<size_t>(f.datalen)), big);
    EXPECT_EQ(CCLOSE(&f), 0);
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0);
    EXPECT_TRUE(valid(name));
    m["K105"] = big;
    EXPECT_EQ(records(name, 'E'), m);
  }
}
