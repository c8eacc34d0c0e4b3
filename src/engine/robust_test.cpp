// Files left in odd states by other programs or by a failure: a commit
// marker nobody clears, header bytes this system never reads, and a disk
// that fills in the middle of a multi-segment add.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/cfile.h"
#include "engine/check.h"
#include "engine/format.h"
#include "engine/internal.h"
#include "engine/platform.h"
#include "engine/testutil.h"

using namespace fmt;

namespace {

// A closed file of `n` records of type 2, keys K1000 ..., 60 data bytes each.
std::string filled(const zt::TempDir& dir, const std::string& file, int n) {
  std::string name = dir.file(file);
  CFILE f = fresh_block();
  EXPECT_EQ(CCREATE(&f, name.c_str()), 0);
  for (int i = 0; i < n; ++i) {
    std::string d = pattern(60, i);
    EXPECT_EQ(CDUPADD(&f, 2, ("K" + std::to_string(1000 + i)).c_str(), 0, d.data(), 60), 0);
  }
  EXPECT_EQ(CCLOSE(&f), 0);
  return name;
}

bool valid(const std::string& name) {
  std::vector<CheckFault> faults;
  if (CHKFILE(name.c_str(), faults) != 0) return false;
  for (const CheckFault& c : faults) ADD_FAILURE() << name << " node " << c.node << ": " << c.message;
  return faults.empty();
}

// Records of type 2 K1000 ... K(1000+n-1) read back with their data.
void expect_records(CFILE* f, int n) {
  static char buf[CMAXDATA + 1];
  for (int i = 0; i < n; ++i) {
    ASSERT_EQ(CFIND(f, 2, ("K" + std::to_string(1000 + i)).c_str(), 0, buf, sizeof buf), 0) << i;
    EXPECT_EQ(std::string(buf, 60), pattern(60, i)) << i;
  }
}

}  // namespace

// A marker left at 0x33BD by a user who died while committing: a shared
// open waits out its reads, clears the marker and works.
TEST(Robust, StuckCommitMarkerIsClearedBySharedOpen) {
  zt::TempDir dir;
  std::string name = filled(dir, "m.fle", 30);
  auto b = read_all(name);
  putu16(b.data() + MARKEROFF, MARKER);
  write_all(name, b);

  CFILE f = fresh_block();
  ASSERT_EQ(MOPEN(&f, name.c_str(), 'S'), 0);
  EXPECT_EQ(f.mode, 'S');
  EXPECT_EQ(getu16(read_all(name).data() + MARKEROFF), 0);
  expect_records(&f, 30);
  std::string d = pattern(700, 99);
  EXPECT_EQ(CDUPADD(&f, 3, "AFTER", 0, d.data(), 700), 0);
  EXPECT_EQ(CCLOSE(&f), 0);
  EXPECT_TRUE(valid(name));
  // A second shared open finds the marker clear.
  ASSERT_EQ(MOPEN(&f, name.c_str(), 'S'), 0);
  expect_records(&f, 30);
  EXPECT_EQ(CCLOSE(&f), 0);
}

// Reserved header bytes, the rest of the header block and updcount hold
// whatever another program wrote: the file opens and works in both modes.
// A write keeps the rest of the header block and spare; updcount moves on
// and the reserved bytes are written as zero with the header record.
TEST(Robust, ForeignHeaderBytesAreIgnoredAndKept) {
  zt::TempDir dir;
  std::string base = filled(dir, "base.fle", 20);
  auto orig = read_all(base);
  for (int i : {4, 5, 7, 8}) orig[static_cast<size_t>(i)] = static_cast<uint8_t>(0xA0 + i);
  for (int i = HDRSIZE; i < NODESIZE; ++i) orig[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 + 3);
  ASSERT_NE(getu16(orig.data() + MARKEROFF), MARKER);
  putu32(orig.data() + H_UPDCOUNT, 0xFFFFFFF0u);  // wraps during the writes below
  put32(orig.data() + H_SPARE, 123456);

  for (char mode : {'E', 'S'}) {
    SCOPED_TRACE(mode);
    std::string name = dir.file(std::string("f") + mode + ".fle");
    write_all(name, orig);
    CFILE f = fresh_block();
    ASSERT_EQ(MOPEN(&f, name.c_str(), mode), 0);
    ASSERT_EQ(f.mode, mode);
    expect_records(&f, 20);
    // Enough new data to split leaves, grow the root and extend the file.
    for (int i = 0; i < 40; ++i) {
      std::string d = pattern(300, i);
      ASSERT_EQ(CDUPADD(&f, 4, ("N" + std::to_string(i)).c_str(), 0, d.data(), 300), 0) << i;
    }
    EXPECT_EQ(CCLOSE(&f), 0);

    auto now = read_all(name);
    ASSERT_GT(now.size(), orig.size());
    // The header record is rewritten whole, its reserved bytes as zero.
    for (int i : {4, 5, 7, 8}) EXPECT_EQ(now[static_cast<size_t>(i)], 0) << i;
    for (int i = HDRSIZE; i < NODESIZE; ++i) {
      // A shared user that grows the file announces the commit at the
      // marker and clears it afterwards.
      if (mode == 'S' && (i == MARKEROFF || i == MARKEROFF + 1)) continue;
      EXPECT_EQ(now[static_cast<size_t>(i)], orig[static_cast<size_t>(i)]) << i;
    }
    if (mode == 'S') {
      EXPECT_NE(getu16(now.data() + MARKEROFF), MARKER);
    }
    EXPECT_NE(getu32(now.data() + H_UPDCOUNT), 0xFFFFFFF0u);
    EXPECT_EQ(get32(now.data() + H_SPARE), 123456);
    EXPECT_TRUE(valid(name));

    ASSERT_EQ(MOPEN(&f, name.c_str(), mode), 0);
    expect_records(&f, 20);
    static char buf[CMAXDATA + 1];
    for (int i = 0; i < 40; ++i) {
      ASSERT_EQ(CFIND(&f, 4, ("N" + std::to_string(i)).c_str(), 0, buf, sizeof buf), 0) << i;
      EXPECT_EQ(std::string(buf, 300), pattern(300, i)) << i;
    }
    EXPECT_EQ(CCLOSE(&f), 0);
  }
}

// The disk fills while a long record is being added: the segments already
// stored are taken out again, so no part of the record is left and the file
// stays sound. The file size limit stands for the full disk; it is set in a
// child process so the test process keeps its own. Several limits put the
// failure at different points of the add.
TEST(Robust, DiskFullDuringMultiSegmentAddLeavesNoSegment) {
  zt::TempDir dir;
  std::string base = filled(dir, "base.fle", 12);
  const auto orig = read_all(base);
  const std::string big = pattern(CMAXDATA, 7);
  int failed = 0;
  for (int extra = 0; extra <= 12; ++extra) {
    SCOPED_TRACE(extra);
    std::string name = dir.file("full.fle");
    write_all(name, orig);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      alarm(60);  // a child that hangs ends by itself, it never holds up the run
      signal(SIGXFSZ, SIG_IGN);
      struct rlimit rl;
      rl.rlim_cur = rl.rlim_max = static_cast<rlim_t>(orig.size() + NODESIZE * static_cast<size_t>(extra));
      if (setrlimit(RLIMIT_FSIZE, &rl) != 0) _exit(90);
      CFILE f = fresh_block();
      if (COPEN(&f, name.c_str()) != 0) _exit(91);
      int16_t r = CDUPADD(&f, 3, "BIG", 0, big.data(), CMAXDATA);
      CCLOSE(&f);
      _exit(r == 0 ? 0 : r == CWRITEERR ? 8 : 92);
    }
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFEXITED(st));
    const int code = WEXITSTATUS(st);
    ASSERT_TRUE(code == 0 || code == 8) << code;
    if (code == 0) break;  // room enough from here on
    ++failed;

    EXPECT_TRUE(valid(name));
    CFILE f = fresh_block();
    ASSERT_EQ(COPEN(&f, name.c_str()), 0);
    static char buf[CMAXDATA + 1];
    EXPECT_EQ(CFIRST(&f, 3, buf, sizeof buf), CNOTFOUND);
    expect_records(&f, 12);
    // The file still takes the record once there is room.
    EXPECT_EQ(CDUPADD(&f, 3, "BIG", 0, big.data(), CMAXDATA), 0);
    EXPECT_EQ(CCLOSE(&f), 0);
    EXPECT_TRUE(valid(name));
  }
  EXPECT_GT(failed, 1);
}

namespace {

// A file of 12 records whose node numbers are all but used up: nextnode
// 32765, the file as long as the last node, so an add may split twice
// (a new leaf and a new root) and then finds no node number left.
std::string nearly_full(const zt::TempDir& dir, const std::string& file) {
  std::string name = filled(dir, file, 12);
  auto b = read_all(name);
  put16(b.data() + H_NEXTNODE, MAXNODE - 1);
  put16(b.data() + H_EXTENT, MAXNODE + 1);
  write_all(name, b);
  CFILE f = fresh_block();
  EXPECT_EQ(COPEN(&f, name.c_str()), 0);
  EXPECT_EQ(CCLOSE(&f), 0);
  // Sparse zero nodes up to the last one.
  int fd = plat::open_rw(name.c_str());
  uint8_t zero[NODESIZE] = {};
  EXPECT_EQ(plat::write_at(fd, zero, NODESIZE, static_cast<long long>(NODESIZE) * (MAXNODE + 1)),
            NODESIZE);
  plat::close(fd);
  EXPECT_TRUE(valid(name));
  return name;
}

// The file's bytes apart from the update counter.
std::vector<uint8_t> without_counter(std::vector<uint8_t> b) {
  if (b.size() >= HDRSIZE) std::fill(b.begin() + H_UPDCOUNT, b.begin() + HDRSIZE, 0);
  return b;
}

}  // namespace

// Adds and replaces that run out of node numbers part-way: the operation
// answers -31 and the file is left byte for byte as it was (the update
// counter aside), the old record of a replace included, in both modes.
TEST(Robust, FailedWritesLeaveTheFileAsItWas) {
  const std::string big = pattern(CMAXDATA, 9);
  struct Case {
    const char* what;
    char mode;
    int16_t (*op)(CFILE*, const std::string&);
  } cases[] = {
      {"add", 'E', [](CFILE* f, const std::string& d) {
         return CDUPADD(f, 3, "BIG", 0, d.data(), static_cast<int>(d.size()));
       }},
      {"add, shared", 'S', [](CFILE* f, const std::string& d) {
         return CDUPADD(f, 3, "BIG", 0, d.data(), static_cast<int>(d.size()));
       }},
      {"save over a record", 'E', [](CFILE* f, const std::string& d) {
         return CSAVE(f, 2, "K1005", 0, d.data(), static_cast<int>(d.size()));
       }},
      {"save over a record, shared", 'S', [](CFILE* f, const std::string& d) {
         return CSAVE(f, 2, "K1005", 0, d.data(), static_cast<int>(d.size()));
       }},
      {"change current", 'E', [](CFILE* f, const std::string& d) {
         char buf[100];
         if (CFIND(f, 2, "K1005", 0, buf, sizeof buf) != 0) return int16_t{99};
         return CCHGCUR(f, 2, d.data(), static_cast<int>(d.size()));
       }},
      {"replace by add mode 1", 'E', [](CFILE* f, const std::string& d) {
         return CADD(f, 2, "K1005", 0, d.data(), static_cast<int>(d.size()), 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zt::TempDir dir;
    std::string name = nearly_full(dir, "n.fle");
    const auto before = without_counter(read_all(name));
    CFILE f = fresh_block();
    ASSERT_EQ(MOPEN(&f, name.c_str(), c.mode), 0);
    EXPECT_EQ(c.op(&f, big), CNONODE);
    // The block goes on working: the cursor and the tree fields are as before.
    static char buf[CMAXDATA + 1];
    EXPECT_EQ(CFIND(&f, 3, "BIG", 0, buf, sizeof buf), CNOTFOUND);
    expect_records(&f, 12);
    EXPECT_EQ(CCLOSE(&f), 0);
    EXPECT_TRUE(valid(name));
    EXPECT_EQ(without_counter(read_all(name)), before);
  }
}

// The cursors' fields of the block, byte for byte.
std::string cursors_of(const CFILE& f) {
  std::string s;
  auto add = [&s](const void* p, size_t n) { s.append(static_cast<const char*>(p), n); };
  add(f.lpos, sizeof f.lpos);
  add(f.lnode, sizeof f.lnode);
  add(f.ctype, sizeof f.ctype);
  add(f.deleted, sizeof f.deleted);
  add(f.cseg, sizeof f.cseg);
  add(f.ckey, sizeof f.ckey);
  add(f.cnum, sizeof f.cnum);
  add(f.locked, sizeof f.locked);
  return s;
}

// A write that runs out of node numbers part-way, after it placed the
// cursor of its own type on what it stored: every cursor of the block is
// put back as it was, key strings included.
TEST(Robust, FailedWritesPutTheCursorsBack) {
  const std::string big = pattern(CMAXDATA, 9);
  struct Case {
    const char* what;
    int16_t (*op)(CFILE*, const std::string&);
  } cases[] = {
      {"add of a type with no record",
       [](CFILE* f, const std::string& d) { return CDUPADD(f, 3, "BIG", 0, d.data(), static_cast<int>(d.size())); }},
      {"add beside the cursor's record",
       [](CFILE* f, const std::string& d) {
         return CDUPADD(f, 2, "K1005A LONGER KEY", 7, d.data(), static_cast<int>(d.size()));
       }},
      {"save over the cursor's record",
       [](CFILE* f, const std::string& d) { return CSAVE(f, 2, "K1005", 0, d.data(), static_cast<int>(d.size())); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zt::TempDir dir;
    std::string name = nearly_full(dir, "n.fle");
    CFILE f = fresh_block();
    ASSERT_EQ(COPEN(&f, name.c_str()), 0);
    char buf[100];
    ASSERT_EQ(CFIND(&f, 2, "K1011", 0, buf, sizeof buf), 0);
    ASSERT_EQ(CFIND(&f, 2, "K1005", 0, buf, sizeof buf), 0);
    EXPECT_EQ(CFIND(&f, 3, "A", 0, buf, sizeof buf), CNOTFOUND);
    const std::string before = cursors_of(f);
    EXPECT_EQ(c.op(&f, big), CNONODE);
    EXPECT_EQ(cursors_of(f), before);
    EXPECT_STREQ(f.ckey[2], "K1005");
    EXPECT_EQ(CCLOSE(&f), 0);
  }
}

// A file put in place of another by a rename (as zuldata load does) while a
// shared open of it waited for the file lock: the open goes to the new
// file, never to the old one that no name leads to any more.
TEST(Robust, SharedOpenThatWaitedForAReplacedFileOpensTheNewOne) {
  zt::TempDir dir;
  const std::string name = filled(dir, "a.fle", 3);
  std::string fresh = dir.file("b.fle");
  {
    CFILE f = fresh_block();
    ASSERT_EQ(CCREATE(&f, fresh.c_str()), 0);
    ASSERT_EQ(CDUPADD(&f, 2, "NEW", 0, "n", 1), 0);
    ASSERT_EQ(CCLOSE(&f), 0);
  }
  const int guard = plat::open_rw(name.c_str());
  ASSERT_GE(guard, 0);
  ASSERT_EQ(plat::lock_try(guard, LOCKBYTE), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    alarm(30);
    CFILE f = fresh_block();
    if (MOPEN(&f, name.c_str(), 'S') != 0 || f.mode != 'S') _exit(91);
    char buf[8];
    int16_t r = CFIND(&f, 2, "NEW", 0, buf, sizeof buf);
    CCLOSE(&f);
    _exit(r == 0 ? 0 : 1);
  }
  usleep(300000);  // the open is waiting for the lock by now
  ASSERT_EQ(std::rename(fresh.c_str(), name.c_str()), 0);
  plat::unlock(guard, LOCKBYTE);
  plat::close(guard);
  int st = 0;
  ASSERT_EQ(waitpid(pid, &st, 0), pid);
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0) << "the open worked on the replaced file";
}

// The disk fills while a policy-0 open of a scratch copy (no journal, as
// zuldata load makes) adds many records to a file whose pre-extension
// reaches far beyond its nodes, so that no add writes to the file. Its nodes
// go to the file at the close in runs of consecutive nodes; the run that the
// full disk cuts short is written again node by node. The close fails, and
// the file holds the same bytes as when every node is written by itself:
// each node that found room. Several limits put the failure at different
// points.
TEST(Robust, DiskFullAtAPolicy0CloseWritesWhatFits) {
  zt::TempDir dir;
  std::string base = filled(dir, "base.fle", 200);
  auto orig = read_all(base);
  const int16_t used = get16(orig.data() + H_NEXTNODE);
  put16(orig.data() + H_EXTENT, 2000);
  orig.resize(static_cast<size_t>(NODESIZE) * 2001, 0);
  for (int extra : {3, 40, 150}) {
    SCOPED_TRACE(extra);
    std::vector<uint8_t> left[2];
    for (int runs = 0; runs < 2; ++runs) {
      std::string name = dir.file("full" + std::to_string(runs) + ".fle");
      write_all(name, orig);
      pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        alarm(60);
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit rl;
        rl.rlim_cur = rl.rlim_max = static_cast<rlim_t>(NODESIZE) * static_cast<rlim_t>(used + 1 + extra);
        if (setrlimit(RLIMIT_FSIZE, &rl) != 0) _exit(90);
        WRITERUNS = runs;
        CFILE f = fresh_block();
        if (COPEN(&f, name.c_str()) != 0 || CSETFILE(&f, 0) != 0) _exit(91);
        f.nojournal = 1;
        int16_t r = 0;
        for (int i = 0; i < 3000 && r == 0; ++i) {
          const std::string d = pattern(60, i);
          r = CDUPADD(&f, 1, ("L" + std::to_string(100000 + i)).c_str(), 0, d.data(), 60);
        }
        const int16_t c = CCLOSE(&f);
        _exit(r != 0 ? 92 : c != 0 ? 8 : 0);
      }
      int st = 0;
      ASSERT_EQ(waitpid(pid, &st, 0), pid);
      ASSERT_TRUE(WIFEXITED(st));
      ASSERT_EQ(WEXITSTATUS(st), 8);
      left[runs] = read_all(name);
    }
    EXPECT_TRUE(left[0] != orig);
    EXPECT_TRUE(left[0] == left[1]);
  }
}
