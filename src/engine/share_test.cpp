// Several users on one file in shared mode: separate processes (fork), or
// separate opens inside this process, which conflict like two users.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/cfile.h"
#include "engine/check.h"
#include "engine/internal.h"
#include "engine/platform.h"
#include "engine/testutil.h"

namespace {

// Seconds a child process may run: a child left waiting by a test that
// failed early ends by itself instead of keeping the test run open.
constexpr unsigned CHILD_SECONDS = 60;

// Runs `body` in a child process; returns its pid. The child's exit status is
// the body's result.
pid_t spawn(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) {
    alarm(CHILD_SECONDS);
    _exit(body());
  }
  return pid;
}

// A pipe whose ends close when it goes out of scope or when closed by hand.
struct Pipe {
  int fd[2] = {-1, -1};
  Pipe() {
    if (pipe(fd) != 0) fd[0] = fd[1] = -1;
  }
  ~Pipe() {
    close_end(0);
    close_end(1);
  }
  bool ok() const { return fd[0] >= 0; }
  void close_end(int i) {
    if (fd[i] >= 0) close(fd[i]);
    fd[i] = -1;
  }
};

int wait_for(pid_t pid) {
  int st = 0;
  waitpid(pid, &st, 0);
  return WIFEXITED(st) ? WEXITSTATUS(st) : 100;
}

std::string created(const zt::TempDir& dir) {
  std::string name = dir.file("s.fle");
  CFILE f = fresh_block();
  EXPECT_EQ(CCREATE(&f, name.c_str()), 0);
  EXPECT_EQ(CDUPADD(&f, 2, "COUNTER", 0, "0", 2), 0);
  EXPECT_EQ(CCLOSE(&f), 0);
  return name;
}

std::string key(int user, int i) { return "U" + std::to_string(user) + "-" + std::to_string(1000 + i); }

// One user's work: adds, counter increments under the record lock, deletes;
// n rounds, and more while `more` answers true.
int user_work(const std::string& name, int user, int n, const std::function<bool()>& more = nullptr) {
  CFILE f = fresh_block();
  if (MOPEN(&f, name.c_str(), 'S') != 0 || f.mode != 'S') return 1;
  for (int i = 0; i < n || (more && more()); ++i) {
    std::string d = pattern(i % 7 == 0 ? 600 : 40, user * 1000 + i);
    if (CDUPADD(&f, 3, key(user, i).c_str(), 0, d.data(), static_cast<int>(d.size())) != 0) return 2;
    if (i % 3 == 0) {
      char buf[16];
      for (;;) {
        if (CFIND(&f, 2, "COUNTER", 0, buf, sizeof buf) != 0) return 3;
        int16_t r = MSETLOCK(&f, 2);
        if (r == 0) break;
        if (r != CHELDOTHER) return 4;
        usleep(200);
      }
      if (CGETCUR(&f, 2, buf, sizeof buf) != 0) return 5;
      std::string v = std::to_string(std::stoi(std::string(buf)) + 1);
      if (CCHGCUR(&f, 2, v.c_str(), static_cast<int>(v.size()) + 1) != 0) return 6;
      if (MCLRLOCK(&f, 2) != 0) return 7;
    }
    if (i % 5 == 4 && CDELETE(&f, 3, key(user, i - 2).c_str(), 0) != 0) return 8;
  }
  return CCLOSE(&f) == 0 ? 0 : 9;
}

}  // namespace

TEST(Shared, UsersWorkingAtOnceLoseNothing) {
  zt::TempDir dir;
  std::string name = created(dir);
  const int USERS = 4, N = 150;
  std::vector<pid_t> kids;
  for (int u = 0; u < USERS; ++u) kids.push_back(spawn([&, u] { return user_work(name, u, N); }));
  for (pid_t p : kids) EXPECT_EQ(wait_for(p), 0);

  std::vector<CheckFault> faults;
  ASSERT_EQ(CHKFILE(name.c_str(), faults), 0);
  for (auto& x : faults) ADD_FAILURE() << "node " << x.node << ": " << x.message;
  CFILE f = fresh_block();
  ASSERT_EQ(COPEN(&f, name.c_str()), 0);
  char buf[1024];
  for (int u = 0; u < USERS; ++u)
    for (int i = 0; i < N; ++i) {
      bool deleted = (i + 2) % 5 == 4 && i + 2 < N;
      int16_t r = CFIND(&f, 3, key(u, i).c_str(), 0, buf, sizeof buf);
      if (deleted) {
        EXPECT_NE(r, 0) << key(u, i);
      } else {
        ASSERT_EQ(r, 0) << key(u, i);
        EXPECT_EQ(std::string(buf, static_cast<size_t>(f.datalen)),
                  pattern(i % 7 == 0 ? 600 : 40, u * 1000 + i));
      }
    }
  ASSERT_EQ(CFIND(&f, 2, "COUNTER", 0, buf, sizeof buf), 0);
  EXPECT_EQ(std::string(buf), std::to_string(USERS * ((N + 2) / 3)));
  EXPECT_EQ(CFIRST(&f, 17, buf, sizeof buf), CNOTFOUND);  // no record lock left behind
  ASSERT_EQ(CCLOSE(&f), 0);
}

TEST(Shared, TheHundredAndTwentyNinthOpenFails) {
  zt::TempDir dir;
  std::string name = created(dir);
  std::vector<CFILE> users(129, fresh_block());
  for (int i = 0; i < 128; ++i) {
    ASSERT_EQ(MOPEN(&users[static_cast<size_t>(i)], name.c_str(), 'S'), 0) << i;
    EXPECT_EQ(users[static_cast<size_t>(i)].slot, i);
  }
  EXPECT_EQ(MOPEN(&users[128], name.c_str(), 'S'), CNOTFOUND);
  EXPECT_EQ(CCLOSE(&users[5]), 0);
  ASSERT_EQ(MOPEN(&users[128], name.c_str(), 'S'), 0);  // a freed slot is taken again
  EXPECT_EQ(users[128].slot, 5);
  for (int i = 0; i < 129; ++i)
    if (i != 5) {
      EXPECT_EQ(CCLOSE(&users[static_cast<size_t>(i)]), 0);
    }
}

TEST(Shared, SemaphoreOfAGoneUserIsTakenOver) {
  zt::TempDir dir;
  std::string name = created(dir);
  CFILE me = fresh_block();
  ASSERT_EQ(MOPEN(&me, name.c_str(), 'S'), 0);
  // The child signals on `done` once it holds the semaphore and the lock, and
  // ends when `go` says so or closes. Each side closes the ends it does not
  // use, so a side that is gone is seen as the end of its pipe: the child
  // never waits on a write end it holds itself.
  Pipe go, done;
  ASSERT_TRUE(go.ok() && done.ok());
  pid_t kid = spawn([&] {
    go.close_end(1);
    done.close_end(0);
    CFILE f = fresh_block();
    if (MOPEN(&f, name.c_str(), 'S') != 0) return 1;
    if (MSETSEMA(&f, "JOB", 7, f.slot) != 0) return 2;
    if (CFIND(&f, 2, "COUNTER", 0, nullptr, 0) != 0 || MSETLOCK(&f, 2) != 0) return 3;
    char c = 1;
    if (write(done.fd[1], &c, 1) != 1 || read(go.fd[0], &c, 1) != 1) return 4;
    return 0;  // ends without closing: its slot byte is released with the process
  });
  ASSERT_GT(kid, 0);
  go.close_end(0);
  done.close_end(1);
  char c;
  ASSERT_EQ(read(done.fd[0], &c, 1), 1);
  EXPECT_EQ(MSETSEMA(&me, "JOB", 7, me.slot), CHELDOTHER);
  EXPECT_EQ(MTSTSEMA(&me, "JOB", 7, me.slot), CHELDOTHER);
  // The other user holds the lock on COUNTER.
  char buf[8];
  ASSERT_EQ(CFIND(&me, 2, "COUNTER", 0, buf, sizeof buf), 0);
  EXPECT_EQ(CDELETE(&me, 2, "COUNTER", 0), CHELDOTHER);
  ASSERT_EQ(CFIND(&me, 2, "COUNTER", 0, buf, sizeof buf), 0);
  EXPECT_EQ(CCHGCUR(&me, 2, "1", 2), CMUSTLOCK);
  EXPECT_EQ(MSETLOCK(&me, 2), CHELDOTHER);
  EXPECT_EQ(MTSTLOCK(&me, 2), CHELDOTHER);
  ASSERT_EQ(write(go.fd[1], &c, 1), 1);
  ASSERT_EQ(wait_for(kid), 0);
  EXPECT_EQ(MSETSEMA(&me, "JOB", 7, me.slot), 0);
  EXPECT_EQ(MTSTSEMA(&me, "JOB", 7, me.slot), CHELDSELF);
  EXPECT_EQ(MSETLOCK(&me, 2), 0);
  EXPECT_EQ(MTSTLOCK(&me, 2), CHELDSELF);
  EXPECT_EQ(CCHGCUR(&me, 2, "1", 2), 0);
  EXPECT_EQ(MCLRLOCK(&me, 2), 0);
  EXPECT_EQ(MCLRSEMA(&me, "JOB", 7, me.slot), 0);
  EXPECT_EQ(MTSTSEMA(&me, "JOB", 7, me.slot), CNOTHELD);
  ASSERT_EQ(CCLOSE(&me), 0);
}

TEST(Shared, StaleSemaphoresOfASlotAreClearedAtOpen) {
  zt::TempDir dir;
  std::string name = created(dir);
  pid_t kid = spawn([&] {
    CFILE f = fresh_block();
    if (MOPEN(&f, name.c_str(), 'S') != 0) return 1;
    return MSETSEMA(&f, "LEFT", 0, f.slot) == 0 ? 0 : 2;  // no close
  });
  ASSERT_EQ(wait_for(kid), 0);
  CFILE f = fresh_block();
  ASSERT_EQ(MOPEN(&f, name.c_str(), 'S'), 0);  // gets the same slot 0
  char buf[4];
  EXPECT_EQ(CFIND(&f, 17, "LEFT", 0, buf, sizeof buf), CNOTFOUND);
  ASSERT_EQ(CCLOSE(&f), 0);
}

TEST(Shared, AnotherUsersSplitIsSeenAfterTheNextLock) {
  zt::TempDir dir;
  std::string name = created(dir);
  CFILE a = fresh_block(), b = fresh_block();
  ASSERT_EQ(MOPEN(&a, name.c_str(), 'S'), 0);
  ASSERT_EQ(MOPEN(&b, name.c_str(), 'S'), 0);
  char buf[128];
  ASSERT_EQ(CFIND(&b, 2, "COUNTER", 0, buf, sizeof buf), 0);  // b caches the root leaf
  std::string d = pattern(100, 3);
  for (int i = 0; i < 60; ++i)
    ASSERT_EQ(CDUPADD(&a, 3, key(0, i).c_str(), 0, d.data(), 100), 0);
  EXPECT_GT(a.height, 1);
  for (int i = 0; i < 60; ++i) ASSERT_EQ(CFIND(&b, 3, key(0, i).c_str(), 0, buf, sizeof buf), 0);
  EXPECT_EQ(b.root, a.root);
  EXPECT_EQ(b.height, a.height);
  ASSERT_EQ(CCLOSE(&a), 0);
  ASSERT_EQ(CCLOSE(&b), 0);
  std::vector<CheckFault> faults;
  ASSERT_EQ(CHKFILE(name.c_str(), faults), 0);
  EXPECT_TRUE(faults.empty());
}

// A cursor that ran off the end of its type stays there: CNEXT answers -1 in
// both modes, whether a find or a next ran off, and whatever follows the type
// in the file (nothing, or a record of a higher type).
TEST(Shared, NextAfterRunningOffTheTypeIsTheEnd) {
  struct Case {
    char mode;
    bool higher;      // a 4/"AAA" record follows type 3
    const char* key;  // CFIND(3, key, 0); "B" is the type's last record
  };
  const Case cases[] = {{'S', false, "Z"}, {'S', true, "Z"}, {'E', false, "Z"},
                        {'E', true, "Z"},  {'S', true, "B"}, {'E', true, "B"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("mode ") + c.mode + (c.higher ? " with 4/AAA" : "") + " find " +
                 c.key);
    zt::TempDir dir;
    std::string name = dir.file("n.fle");
    CFILE f = fresh_block();
    ASSERT_EQ(CCREATE(&f, name.c_str()), 0);
    ASSERT_EQ(CDUPADD(&f, 3, "A", 0, "a", 1), 0);
    ASSERT_EQ(CDUPADD(&f, 3, "B", 0, "b", 1), 0);
    if (c.higher) {
      ASSERT_EQ(CDUPADD(&f, 4, "AAA", 0, "x", 1), 0);
    }
    ASSERT_EQ(CCLOSE(&f), 0);
    ASSERT_EQ(MOPEN(&f, name.c_str(), c.mode), 0);
    ASSERT_EQ(f.mode, c.mode);
    char buf[8];
    int16_t r = CFIND(&f, 3, c.key, 0, buf, sizeof buf);
    if (std::strcmp(c.key, "B") == 0) {
      ASSERT_EQ(r, 0);
      EXPECT_EQ(CNEXT(&f, 3, buf, sizeof buf), CNOTFOUND);
    } else {
      EXPECT_EQ(r, CNOTFOUND);
    }
    EXPECT_EQ(CNEXT(&f, 3, buf, sizeof buf), CNOTFOUND);
    EXPECT_EQ(CNEXT(&f, 3, buf, sizeof buf), CNOTFOUND);
    // A new start still walks the type.
    ASSERT_EQ(CFIRST(&f, 3, buf, sizeof buf), 0);
    EXPECT_STREQ(f.keyp, "A");
    ASSERT_EQ(CCLOSE(&f), 0);
  }
}

// ---- several programs on one file through exclusive-mode opens ----
//
// Each program is a process of its own (a fork); a child tells the parent
// where it stands through a pipe. The parent holds no file's lock while it
// forks (a child would share the open file and its locks).

namespace {

// The waits the engine told of in this process.
struct Told {
  std::string holders;  // the holder named at each report
  int ends = 0;         // waits that ended
};
Told TOLD;
bool note_wait(const char*, char holder, long ms) {
  if (ms < 0)
    ++TOLD.ends;
  else if (TOLD.holders.empty() || TOLD.holders.back() != holder)
    TOLD.holders += holder;
  return true;
}
struct Listen {
  Listen() {
    TOLD = Told{};
    CWAITING = note_wait;
  }
  ~Listen() { CWAITING = nullptr; }
};

void put(int fd) { (void)!write(fd, "x", 1); }
bool get(int fd) {
  char c;
  return read(fd, &c, 1) == 1;
}

// A file of records K10, K20 ... K90 of type 1, data "vNN".
std::string tens(const zt::TempDir& dir, const char* base = "t.fle") {
  std::string name = dir.file(base);
  CFILE f = fresh_block();
  EXPECT_EQ(CCREATE(&f, name.c_str()), 0);
  for (int k = 10; k < 100; k += 10) {
    std::string key = "K" + std::to_string(k), v = "v" + std::to_string(k);
    EXPECT_EQ(CDUPADD(&f, 1, key.c_str(), 0, v.c_str(), static_cast<int>(v.size()) + 1), 0);
  }
  EXPECT_EQ(CCLOSE(&f), 0);
  return name;
}

void expect_sound(const std::string& name) {
  std::vector<CheckFault> faults;
  ASSERT_EQ(CHKFILE(name.c_str(), faults), 0) << name;
  for (auto& x : faults) ADD_FAILURE() << name << ": node " << x.node << ": " << x.message;
}

}  // namespace

// Readers never wait for readers; a writer waits for a reader and a reader
// for a writer, each told who holds the file, and goes on by itself when
// the other lets go (CIDLE). What the other wrote is read, not a node
// cached before.
TEST(Sessions, WhoWaitsForWhom) {
  struct Case {
    const char* what;
    bool child_writes, parent_writes;
    const char* told;  // the holder the parent's wait names, "" no wait
  } cases[] = {
      {"two readers", false, false, ""},
      {"a writer behind a reader", false, true, "R"},
      {"a reader behind a writer", true, false, "W"},
      {"two writers", true, true, "W"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zt::TempDir dir;
    std::string name = tens(dir);
    CFILE f = fresh_block();
    ASSERT_EQ(COPEN(&f, name.c_str()), 0);
    char buf[64];
    ASSERT_EQ(CFIND(&f, 1, "K50", 0, buf, sizeof buf), 0);  // the parent caches the leaf
    ASSERT_EQ(CIDLE(), 0);
    Pipe held, done;
    pid_t kid = spawn([&] {
      CFILE g = fresh_block();
      if (COPEN(&g, name.c_str()) != 0) return 1;
      char b[64];
      int r = c.child_writes ? CSAVE(&g, 1, "K50", 0, "child", 6) : CFIND(&g, 1, "K50", 0, b, sizeof b);
      if (r != 0) return 2;
      put(held.fd[1]);
      usleep(400000);  // long enough for the parent's wait to be told
      if (CIDLE() != 0) return 3;
      get(done.fd[0]);
      return CCLOSE(&g) == 0 ? 0 : 4;
    });
    ASSERT_TRUE(get(held.fd[0]));
    {
      Listen l;
      int r = c.parent_writes ? CSAVE(&f, 1, "K60", 0, "parent", 7) : CFIND(&f, 1, "K50", 0, buf, sizeof buf);
      EXPECT_EQ(r, 0);
      EXPECT_EQ(TOLD.holders, c.told);
      EXPECT_EQ(TOLD.ends, *c.told ? 1 : 0);
    }
    ASSERT_EQ(CFIND(&f, 1, "K50", 0, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, c.child_writes ? "child" : "v50");
    ASSERT_EQ(CIDLE(), 0);
    put(done.fd[1]);
    EXPECT_EQ(wait_for(kid), 0);
    ASSERT_EQ(CCLOSE(&f), 0);
    expect_sound(name);
  }
}

// Another program changes the file between two steps of a walk: the walk
// goes on from the record it stood on by key (a record deleted after it is
// skipped, one added is met, a changed one read anew, splits of the tree
// do not matter), and a change of the current record made from what was
// read before the other's change is refused (-109) until it is read again.
TEST(Sessions, CursorsFollowAnotherProgramsChanges) {
  zt::TempDir dir;
  std::string name = tens(dir);
  CFILE f = fresh_block();
  ASSERT_EQ(COPEN(&f, name.c_str()), 0);
  char buf[64];
  ASSERT_EQ(CFIRST(&f, 1, buf, sizeof buf), 0);
  ASSERT_EQ(CNEXT(&f, 1, buf, sizeof buf), 0);
  ASSERT_STREQ(f.keyp, "K20");
  ASSERT_EQ(CFIND(&f, 2, "none", 0, buf, sizeof buf), CNOTFOUND);
  ASSERT_EQ(CIDLE(), 0);
  pid_t kid = spawn([&] {
    CFILE g = fresh_block();
    if (COPEN(&g, name.c_str()) != 0) return 1;
    if (CDELETE(&g, 1, "K30", 0) != 0) return 2;
    if (CDUPADD(&g, 1, "K25", 0, "new", 4) != 0) return 3;
    if (CSAVE(&g, 1, "K40", 0, "changed", 8) != 0) return 4;
    std::string d = pattern(200, 9);
    for (int i = 0; i < 300; ++i)  // splits: another root, other leaves
      if (CDUPADD(&g, 3, ("X" + std::to_string(1000 + i)).c_str(), 0, d.data(), 200) != 0) return 5;
    return CCLOSE(&g) == 0 ? 0 : 6;
  });
  ASSERT_EQ(wait_for(kid), 0);
  ASSERT_EQ(CNEXT(&f, 1, buf, sizeof buf), 0);
  EXPECT_STREQ(f.keyp, "K25");
  EXPECT_STREQ(buf, "new");
  ASSERT_EQ(CNEXT(&f, 1, buf, sizeof buf), 0);
  EXPECT_STREQ(f.keyp, "K40");
  EXPECT_STREQ(buf, "changed");
  ASSERT_EQ(CNEXT(&f, 1, buf, sizeof buf), 0);
  EXPECT_STREQ(f.keyp, "K50");
  int xs = 0;
  for (int r = CFIRST(&f, 3, buf, 0); r == 0; r = CNEXT(&f, 3, buf, 0)) ++xs;
  EXPECT_EQ(xs, 300);

  ASSERT_EQ(CFIND(&f, 1, "K60", 0, buf, sizeof buf), 0);
  ASSERT_EQ(CIDLE(), 0);
  kid = spawn([&] {
    CFILE g = fresh_block();
    if (COPEN(&g, name.c_str()) != 0) return 1;
    if (CSAVE(&g, 1, "K60", 0, "theirs", 7) != 0) return 2;
    return CCLOSE(&g) == 0 ? 0 : 3;
  });
  ASSERT_EQ(wait_for(kid), 0);
  EXPECT_EQ(CCHGCUR(&f, 1, "mine", 5), CCHANGED);
  ASSERT_EQ(CGETCUR(&f, 1, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "theirs");  // nothing was written over it
  EXPECT_EQ(CCHGCUR(&f, 1, "mine", 5), 0);
  ASSERT_EQ(CFIND(&f, 1, "K60", 0, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "mine");
  ASSERT_EQ(CCLOSE(&f), 0);
  expect_sound(name);
}

// Two programs each write one file and then want the other's: a program
// that has to wait lets go of what it holds first, so both finish.
TEST(Sessions, TwoProgramsWantingEachOthersFilesBothFinish) {
  zt::TempDir dir;
  std::string a = tens(dir, "a.fle"), b = tens(dir, "b.fle");
  Pipe one, two;
  auto work = [](const std::string& mine, const std::string& theirs, int tell, int hear, const char* who) {
    CFILE m = fresh_block(), t = fresh_block();
    if (COPEN(&m, mine.c_str()) != 0 || COPEN(&t, theirs.c_str()) != 0) return 1;
    if (CIDLE() != 0) return 2;
    put(tell);
    if (!get(hear)) return 4;  // both files are open in both programs
    if (CSAVE(&m, 1, who, 0, "1", 2) != 0) return 3;  // holds its own file
    put(tell);
    if (!get(hear)) return 4;  // the other holds its file too
    if (CSAVE(&t, 1, who, 0, "2", 2) != 0) return 5;
    if (CSAVE(&m, 1, who, 0, "3", 2) != 0) return 6;
    return CCLOSE(&m) == 0 && CCLOSE(&t) == 0 ? 0 : 7;
  };
  pid_t x = spawn([&] { return work(a, b, one.fd[1], two.fd[0], "X"); });
  pid_t y = spawn([&] { return work(b, a, two.fd[1], one.fd[0], "Y"); });
  EXPECT_EQ(wait_for(x), 0);
  EXPECT_EQ(wait_for(y), 0);
  CFILE f = fresh_block();
  char buf[8];
  for (const auto& [file, mine, theirs] : {std::tuple{a, "X", "Y"}, std::tuple{b, "Y", "X"}}) {
    ASSERT_EQ(COPEN(&f, file.c_str()), 0);
    ASSERT_EQ(CFIND(&f, 1, mine, 0, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "3");
    ASSERT_EQ(CFIND(&f, 1, theirs, 0, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "2");
    ASSERT_EQ(CCLOSE(&f), 0);
    expect_sound(file);
  }
}

// A program killed in the middle of a write while another waits for the
// file: the waiting one goes on, plays the dead one's journal back and
// finds the file as it was before the interrupted write.
TEST(Sessions, AWriterKilledWhileAnotherWaits) {
  zt::TempDir dir;
  std::string name = tens(dir);
  Pipe held;
  pid_t kid = spawn([&] {
    CFILE g = fresh_block();
    if (COPEN(&g, name.c_str()) != 0) return 1;
    if (CSAVE(&g, 1, "K15", 0, "kept", 5) != 0) return 2;
    put(held.fd[1]);
    usleep(300000);  // the parent waits meanwhile
    static int writes = 0;
    plat::WRITETRAP = [] {
      if (++writes == 4) kill(getpid(), SIGKILL);
    };
    std::string d = pattern(3000, 5);  // many segments: several node writes
    CSAVE(&g, 1, "K16", 0, d.data(), static_cast<int>(d.size()));
    return 3;  // not reached
  });
  ASSERT_TRUE(get(held.fd[0]));
  CFILE f = fresh_block();
  {
    Listen l;
    ASSERT_EQ(COPEN(&f, name.c_str()), 0);
    EXPECT_EQ(TOLD.holders, "W");
  }
  int st = 0;
  waitpid(kid, &st, 0);
  EXPECT_TRUE(WIFSIGNALED(st));
  char buf[64];
  EXPECT_EQ(CFIND(&f, 1, "K16", 0, buf, 0), CNEARKEY);  // the write that was cut short
  ASSERT_EQ(CFIND(&f, 1, "K15", 0, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "kept");
  ASSERT_EQ(CCLOSE(&f), 0);
  EXPECT_FALSE(plat::exists((name + ".jnl").c_str()));
  expect_sound(name);
}

// A user of the shared mode (a data-entry program) and an exclusive-mode
// session at once: the session's walks each see a whole file, its writes
// and the shared user's are all kept, and checks made meanwhile find no
// fault in the healthy file.
TEST(Sessions, ASharedModeUserAlongsideASession) {
  zt::TempDir dir;
  std::string name = created(dir);
  const int N = 400;
  pid_t kid = spawn([&] { return user_work(name, 1, N); });
  CFILE f = fresh_block();
  ASSERT_EQ(COPEN(&f, name.c_str()), 0);
  char buf[1024];
  for (int round = 0; round < 60; ++round) {
    std::string last;
    for (int r = CFIRST(&f, 3, buf, sizeof buf); r != CNOTFOUND; r = CNEXT(&f, 3, buf, sizeof buf)) {
      ASSERT_EQ(r, 0) << "round " << round;
      ASSERT_LT(last, std::string(f.keyp));
      last = f.keyp;
    }
    std::string k = "S" + std::to_string(1000 + round);
    ASSERT_EQ(CSAVE(&f, 4, k.c_str(), 0, k.c_str(), static_cast<int>(k.size()) + 1), 0);
    ASSERT_EQ(CIDLE(), 0);
    std::vector<CheckFault> faults;
    ASSERT_EQ(CHKFILE(name.c_str(), faults), 0);
    for (auto& x : faults) ADD_FAILURE() << "round " << round << ": node " << x.node << ": " << x.message;
    usleep(2000);
  }
  EXPECT_EQ(wait_for(kid), 0);
  for (int round = 0; round < 60; ++round)
    EXPECT_EQ(CFIND(&f, 4, ("S" + std::to_string(1000 + round)).c_str(), 0, buf, sizeof buf), 0);
  for (int i = 0; i < N; ++i) {
    bool deleted = (i + 2) % 5 == 4 && i + 2 < N;
    EXPECT_EQ(CFIND(&f, 3, key(1, i).c_str(), 0, buf, sizeof buf) == 0, !deleted) << key(1, i);
  }
  ASSERT_EQ(CFIND(&f, 2, "COUNTER", 0, buf, sizeof buf), 0);
  EXPECT_EQ(std::string(buf), std::to_string((N + 2) / 3));
  ASSERT_EQ(CCLOSE(&f), 0);
  expect_sound(name);
}

// While shared-mode users write, every check of the healthy file reads it
// between two of their operations: no fault is ever reported.
TEST(Sessions, ChecksBesideSharedWritersFindNoFault) {
  zt::TempDir dir;
  std::string name = created(dir);
  std::vector<pid_t> kids;
  for (int u = 0; u < 3; ++u) kids.push_back(spawn([&, u] { return user_work(name, u, 300); }));
  // Checks one after the other until the last user is done.
  auto running = [&] {
    for (pid_t k : kids) {
      siginfo_t ended{};
      waitid(P_PID, static_cast<id_t>(k), &ended, WEXITED | WNOHANG | WNOWAIT);
      if (ended.si_pid == 0) return true;
    }
    return false;
  };
  int checks = 0;
  for (; running(); ++checks) {
    std::vector<CheckFault> faults;
    int r = CHKFILE(name.c_str(), faults);
    EXPECT_TRUE(r == 0 || r == CHKINUSE) << r;
    for (auto& x : faults) ADD_FAILURE() << "check " << checks << ": node " << x.node << ": " << x.message;
  }
  for (pid_t k : kids) EXPECT_EQ(wait_for(k), 0);
  expect_sound(name);
}

// A program adding records in ascending order goes straight to the last
// leaf it added to; when another program has added above them meanwhile
// (splitting that leaf and those above it), its next additions find their
// place from the root again. The file is the same, byte for byte, as when
// every addition descends from the root.
TEST(Sessions, AscendingAddsAfterAnotherProgramsAdds) {
  std::vector<uint8_t> bytes[2];
  long used[2];
  for (int keep = 0; keep < 2; ++keep) {
    zt::TempDir dir;
    const std::string name = dir.file("t.fle");
    TAILKEEP = keep;
    const long before = TAILUSED;
    CFILE f = fresh_block();
    ASSERT_EQ(CCREATE(&f, name.c_str()), 0);
    const std::string d = pattern(150, 1);
    char key[16];
    for (int i = 0; i < 300; ++i) {
      std::snprintf(key, sizeof key, "A%04d", i);
      ASSERT_EQ(CDUPADD(&f, 1, key, 0, d.data(), 150), 0);
    }
    ASSERT_EQ(CIDLE(), 0);
    pid_t kid = spawn([&] {
      CFILE g = fresh_block();
      if (COPEN(&g, name.c_str()) != 0) return 1;
      char k[16];
      for (int i = 0; i < 300; ++i) {
        std::snprintf(k, sizeof k, "B%04d", i);
        if (CDUPADD(&g, 1, k, 0, d.data(), 150) != 0) return 2;
      }
      return CCLOSE(&g) == 0 ? 0 : 3;
    });
    ASSERT_EQ(wait_for(kid), 0);
    for (int i = 0; i < 300; ++i) {
      std::snprintf(key, sizeof key, "C%04d", i);
      ASSERT_EQ(CDUPADD(&f, 1, key, 0, d.data(), 150), 0);
    }
    ASSERT_EQ(CCLOSE(&f), 0);
    TAILKEEP = 1;
    used[keep] = TAILUSED - before;
    std::vector<CheckFault> faults;
    ASSERT_EQ(CHKFILE(name.c_str(), faults), 0);
    for (auto& x : faults) ADD_FAILURE() << "node " << x.node << ": " << x.message;
    ASSERT_EQ(COPEN(&f, name.c_str()), 0);
    int n = 0;
    char buf[200];
    for (int r = CFIRST(&f, 1, buf, sizeof buf); r == 0; r = CNEXT(&f, 1, buf, sizeof buf)) ++n;
    EXPECT_EQ(n, 900);
    ASSERT_EQ(CCLOSE(&f), 0);
    bytes[keep] = read_all(name);
  }
  EXPECT_EQ(used[0], 0);
  EXPECT_GT(used[1], 400);
  EXPECT_TRUE(bytes[0] == bytes[1]);
}

// ---- a shared-mode walk while the file changes between its steps ----
//
// The walk trusts what it cached while the update counter stays as it left
// it, and goes on from its place in the leaf; QUICKREAD 0 makes every step
// look for a journal and find its place again by key, as the shared mode
// did before. Both must answer alike.

namespace {

struct Quick {
  int was = QUICKREAD;
  explicit Quick(int v) { QUICKREAD = v; }
  ~Quick() { QUICKREAD = was; }
};

// One step of a walk: its answer and the record it stood on.
struct Step {
  int16_t r;
  std::string key;
  int32_t number;
  std::string data;
  bool operator==(const Step&) const = default;
};

Step step_of(const CFILE& f, int16_t r, const char* buf) {
  if (r != 0) return {r, "", 0, ""};
  return {r, f.keyp, f.number, std::string(buf, static_cast<size_t>(f.datalen))};
}

std::string wkey(int i) { return "K" + std::to_string(1000 + 10 * i); }

}  // namespace

// Another program (a shared-mode user or an exclusive-mode one, a process of
// its own) changes the file between two steps of a shared-mode walk: a record
// added right after the walk's, the next one deleted, the walk's own deleted,
// a hundred and fifty added after it (its leaf split, a new root), the next
// one given new data, records added and deleted before it, other types only
// changed, a record added and deleted again. Each step gives the record that
// follows the last one in the file as it then is.
TEST(SharedWalk, SeesAnotherProgramsChangesBetweenSteps) {
  std::vector<Step> walks[2][2];
  const char modes[] = {'S', 'E'};
  for (int m = 0; m < 2; ++m)
    for (int quick = 0; quick < 2; ++quick) {
      SCOPED_TRACE(std::string("other program's mode ") + modes[m] + (quick ? ", quick" : ", by key"));
      Quick q(quick);
      zt::TempDir dir;
      const std::string name = dir.file("w.fle");
      std::map<std::string, std::string> model;  // type 1 as the file holds it
      CFILE f = fresh_block();
      ASSERT_EQ(CCREATE(&f, name.c_str()), 0);
      for (int i = 0; i < 300; ++i) {
        // Every fifth record has several segments.
        std::string d = pattern(i % 5 == 0 ? 700 : 60, i);
        ASSERT_EQ(CDUPADD(&f, 1, wkey(i).c_str(), 0, d.data(), static_cast<int>(d.size())), 0);
        model[wkey(i)] = d;
        if (i % 6 == 0) {
          ASSERT_EQ(CDUPADD(&f, 2, wkey(i).c_str(), 0, "t2", 2), 0);
        }
      }
      ASSERT_EQ(CCLOSE(&f), 0);

      // The other program's change, made while the walk stands on `cur`.
      auto change = [&](int s, const std::string& cur) {
        auto after = model.upper_bound(cur);
        const std::string next = after == model.end() ? cur : after->first;
        std::vector<std::pair<std::string, std::string>> adds;
        std::vector<std::string> dels;
        int other_types = 0;
        bool flicker = false;
        switch (s) {
          case 2: adds.push_back({cur + "5", "right after"}); break;
          case 4: dels.push_back(next); break;
          case 6: dels.push_back(cur); break;
          case 8:
            for (int i = 0; i < 150; ++i) adds.push_back({cur + "A" + std::to_string(100 + i), pattern(100, i)});
            break;
          case 10: adds.push_back({next, "new data"}); break;
          case 12:
            adds.push_back({"K0999", "before"});
            dels.push_back(model.begin()->first);
            break;
          case 14: other_types = 40; break;
          case 16: flicker = true; break;
          default: return;
        }
        pid_t kid = spawn([&] {
          CFILE g = fresh_block();
          if (MOPEN(&g, name.c_str(), modes[m]) != 0 || g.mode != modes[m]) return 1;
          for (auto& [k, d] : adds)
            if (CSAVE(&g, 1, k.c_str(), 0, d.data(), static_cast<int>(d.size())) != 0) return 2;
          for (auto& k : dels)
            if (CDELETE(&g, 1, k.c_str(), 0) != 0) return 3;
          for (int i = 0; i < other_types; ++i)
            if (CSAVE(&g, 3, ("X" + std::to_string(i)).c_str(), 0, "x", 1) != 0) return 4;
          if (flicker && (CDUPADD(&g, 1, (cur + "0").c_str(), 0, "gone", 4) != 0 ||
                          CDELETE(&g, 1, (cur + "0").c_str(), 0) != 0))
            return 5;
          return CCLOSE(&g) == 0 ? 0 : 6;
        });
        ASSERT_EQ(wait_for(kid), 0) << "change " << s;
        for (auto& [k, d] : adds) model[k] = d;
        for (auto& k : dels) model.erase(k);
      };

      ASSERT_EQ(MOPEN(&f, name.c_str(), 'S'), 0);
      ASSERT_EQ(f.mode, 'S');
      char buf[1024];
      std::vector<Step>& walk = walks[m][quick];
      int16_t r = CFIRST(&f, 1, buf, sizeof buf);
      std::string cur;
      for (int s = 0;; ++s) {
        walk.push_back(step_of(f, r, buf));
        auto want = s == 0 ? model.begin() : model.upper_bound(cur);
        if (want == model.end()) {
          EXPECT_EQ(r, CNOTFOUND) << "after " << cur;
          break;
        }
        ASSERT_EQ(r, 0) << "after " << cur;
        ASSERT_EQ(walk.back().key, want->first) << "step " << s;
        ASSERT_EQ(walk.back().data, want->second) << "step " << s;
        cur = want->first;
        change(s, cur);
        if (HasFatalFailure()) return;
        r = CNEXT(&f, 1, buf, sizeof buf);
      }
      EXPECT_GT(walk.size(), 440u);
      ASSERT_EQ(CCLOSE(&f), 0);
      expect_sound(name);
    }
  for (int m = 0; m < 2; ++m) EXPECT_TRUE(walks[m][0] == walks[m][1]) << modes[m];
}

// The walk's own changes between its steps (its cursor stays fresh), and a
// file where stepping on in the leaf and finding by key could part: records
// of one key and number twice (the find of the number after passes over
// the second), the highest number of a key followed by the lowest, records
// of several segments, a higher type after the walk's. The walk answers as
// the find by key does, to the end and after it.
TEST(SharedWalk, StepsAsTheFindByKey) {
  std::vector<Step> walks[2];
  for (int quick = 0; quick < 2; ++quick) {
    SCOPED_TRACE(quick ? "quick" : "by key");
    Quick q(quick);
    zt::TempDir dir;
    const std::string name = dir.file("d.fle");
    CFILE f = fresh_block();
    ASSERT_EQ(CCREATE(&f, name.c_str()), 0);
    for (int i = 0; i < 120; ++i) {
      std::string d = pattern(i % 4 == 0 ? 500 : 30, i);
      ASSERT_EQ(CDUPADD(&f, 5, wkey(i).c_str(), i % 3, d.data(), static_cast<int>(d.size())), 0);
      if (i % 10 == 3) {
        ASSERT_EQ(CADD(&f, 5, wkey(i).c_str(), i % 3, "twin", 4, 3), 0);
      }
    }
    ASSERT_EQ(CDUPADD(&f, 5, "M", INT32_MAX, "max", 3), 0);
    ASSERT_EQ(CDUPADD(&f, 5, "M", INT32_MIN, "min", 3), 0);
    ASSERT_EQ(CDUPADD(&f, 5, "M\x01", 7, "after", 5), 0);
    ASSERT_EQ(CDUPADD(&f, 6, "A", 0, "higher", 6), 0);
    ASSERT_EQ(CCLOSE(&f), 0);

    ASSERT_EQ(MOPEN(&f, name.c_str(), 'S'), 0);
    char buf[1024];
    int16_t r = CFIRST(&f, 5, buf, sizeof buf);
    for (int s = 0; r == 0; ++s) {
      walks[quick].push_back(step_of(f, r, buf));
      const std::string cur = f.keyp;
      const int32_t num = f.number;
      if (s % 7 == 1) {
        ASSERT_EQ(CDUPADD(&f, 5, (cur + "5").c_str(), 0, "mine", 4), 0);
      }
      if (s % 7 == 3) {
        ASSERT_EQ(MSETLOCK(&f, 5), 0);
        ASSERT_EQ(CDELCUR(&f, 5), 0);
      }
      if (s == 20) {
        for (int i = 0; i < 60; ++i)
          ASSERT_EQ(CDUPADD(&f, 5, (cur + "B" + std::to_string(100 + i)).c_str(), 0, "split", 5), 0);
      }
      if (s % 7 == 5) {
        ASSERT_EQ(CDUPADD(&f, 4, cur.c_str(), num, "other type", 10), 0);
      }
      r = CNEXT(&f, 5, buf, sizeof buf);
    }
    walks[quick].push_back(step_of(f, r, buf));
    walks[quick].push_back(step_of(f, CNEXT(&f, 5, buf, sizeof buf), buf));
    ASSERT_EQ(CCLOSE(&f), 0);
  }
  ASSERT_GT(walks[0].size(), 120u);
  EXPECT_EQ(walks[0].back().r, CNOTFOUND);
  // One of each pair of twins and the lowest number after the highest are
  // passed over, by key as in the leaf.
  for (size_t i = 1; i < walks[1].size(); ++i)
    EXPECT_FALSE(walks[1][i].r == 0 && walks[1][i].key == walks[1][i - 1].key &&
                 walks[1][i].number == walks[1][i - 1].number)
        << walks[1][i].key;
  for (const Step& s : walks[1]) EXPECT_NE(s.data, "min");
  EXPECT_TRUE(walks[0] == walks[1]);
}

// A writer died in the middle of a write: a node of the file holds its new
// bytes, its journal the old ones, and the header was not written yet, so
// the update counter is as the walk left it. The walk, which trusts what it
// cached, reads that node from the file only after the journal is played
// back, and gets the records as they were: whether the step's first read
// from the file is the leaf of the next record, or the rest of the record
// it has just stepped onto (it then starts the step again).
TEST(SharedWalk, ANodeADeadWriterLeftIsReadAfterItsJournalIsPlayedBack) {
  const int was = BCBNUM;
  BCBNUM = 64;  // too few blocks to read ahead: only the nodes read are cached
  for (int rest = 0; rest < 2; ++rest)
    for (int quick = 0; quick < 2; ++quick) {
      SCOPED_TRACE(std::string(rest ? "the rest of the record" : "the next record") +
                   (quick ? ", quick" : ", by key"));
      Quick q(quick);
      zt::TempDir dir;
      const std::string name = dir.file("j.fle");
      CFILE f = fresh_block();
      ASSERT_EQ(CCREATE(&f, name.c_str()), 0);
      const int N = 300;
      std::vector<std::string> data;
      for (int i = 0; i < N; ++i) {
        data.push_back(pattern(i % 3 == 0 ? 500 + i % 200 : 30 + i * 37 % 90, i));  // three segments, or one
        ASSERT_EQ(CDUPADD(&f, 1, wkey(i).c_str(), 0, data.back().data(), static_cast<int>(data.back().size())), 0);
      }
      // The leaf to change, and the record the walk stands on before it:
      // the last record that starts in the leaf before (its rest in the
      // leaf changed), or the one before that.
      char buf[1024];
      ASSERT_EQ(CFIND(&f, 1, wkey(0).c_str(), 0, buf, sizeof buf), 0);
      int16_t leaf = f.lnode[1], changed = -1;
      std::string start;
      uint8_t node[fmt::NODESIZE];
      for (int k = 0; leaf >= 0 && changed < 0; ++k) {
        node::Layout lay;
        ASSERT_EQ(NODEREAD(&f, node, leaf), 0);
        ASSERT_TRUE(node::check(node, fmt::NODESIZE, lay));
        std::vector<std::string> firsts;  // keys of the records starting here
        for (int i = 0; i < lay.n; ++i) {
          const uint8_t* e = node + lay.off[i];
          if ((node::seg(e) & fmt::SEQMASK) == 0)
            firsts.emplace_back(reinterpret_cast<const char*>(e + 2), static_cast<size_t>(node::keylen(e) - 1));
        }
        const int16_t nx = fmt::next(node);
        if (k > 20 && nx >= 0 && firsts.size() >= 2) {
          uint8_t after[fmt::NODESIZE];
          ASSERT_EQ(NODEREAD(&f, after, nx), 0);
          node::Layout al;
          ASSERT_TRUE(node::check(after, fmt::NODESIZE, al));
          const bool continues = al.n > 0 && (node::seg(after + al.off[0]) & fmt::SEQMASK) != 0;
          if (continues == (rest == 1)) {
            changed = nx;
            start = firsts[firsts.size() - (rest ? 2 : 1)];
          }
        }
        leaf = nx;
      }
      ASSERT_GE(changed, 0);
      ASSERT_EQ(CCLOSE(&f), 0);

      ASSERT_EQ(MOPEN(&f, name.c_str(), 'S'), 0);
      ASSERT_EQ(CFIND(&f, 1, start.c_str(), 0, buf, sizeof buf), 0);
      pid_t kid = spawn([&] {
        CFILE g = fresh_block();
        if (MOPEN(&g, name.c_str(), 'S') != 0) return 1;
        if (STRTWRIT(&g) != 0) return 2;
        uint8_t n[fmt::NODESIZE];
        if (NODEREAD(&g, n, changed) != 0) return 3;
        // The data in the leaf changed, its layout kept.
        for (int i = fmt::NODEHDR + 40; i < fmt::NODESIZE - 40; i += 7)
          if (n[i] >= 'a' && n[i] < 'z') ++n[i];
        if (RAWWRITE(g.handle, n, changed) != 0) return 4;
        _exit(0);  // dies before its header and commit
      });
      ASSERT_EQ(wait_for(kid), 0);
      ASSERT_TRUE(plat::exists((name + ".jnl").c_str()));
      int i = std::stoi(start.substr(1)) / 10 - 100 + 1, r;
      for (; (r = CNEXT(&f, 1, buf, sizeof buf)) == 0; ++i) {
        ASSERT_EQ(std::string(f.keyp), wkey(i));
        ASSERT_EQ(std::string(buf, static_cast<size_t>(f.datalen)), data[static_cast<size_t>(i)]) << f.keyp;
      }
      EXPECT_EQ(r, CNOTFOUND);
      EXPECT_EQ(i, N);
      EXPECT_FALSE(plat::exists((name + ".jnl").c_str()));
      ASSERT_EQ(CCLOSE(&f), 0);
      expect_sound(name);
    }
  BCBNUM = was;
}

// ---- the file lock a shared-mode reader keeps between its reads ----

namespace {

struct Bound {
  int was = HOLDUS;
  explicit Bound(int us) { HOLDUS = us; }
  ~Bound() { HOLDUS = was; }
};

// A child that waits for a lock nobody lets go of ends by itself soon.
pid_t spawn_short(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) {
    alarm(10);
    _exit(body());
  }
  return pid;
}

// Adds K25 and deletes K30 of a tens() file, in mode 'S' or 'E'.
int add_and_delete(const std::string& name, char mode) {
  CFILE g = fresh_block();
  if (MOPEN(&g, name.c_str(), mode) != 0) return 1;
  if (CDUPADD(&g, 1, "K25", 0, "v25", 4) != 0) return 2;
  if (CDELETE(&g, 1, "K30", 0) != 0) return 3;
  return CCLOSE(&g) == 0 ? 0 : 4;
}

}  // namespace

// A reader that stands still keeps the file no longer than the bound (or
// than its CIDLE): another program's writes go through meanwhile, and the
// reader's next steps see them.
TEST(SharedHold, AnotherProgramWritesOnceTheHoldEnds) {
  struct Case {
    const char* what;
    char mode;      // the other program's
    bool idle;      // the reader calls CIDLE before the other writes
  } cases[] = {
      {"bound, shared writer", 'S', false},
      {"bound, exclusive writer", 'E', false},
      {"CIDLE, shared writer", 'S', true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Held for a minute unless CIDLE lets go.
    Bound b(c.idle ? 60000000 : 2000);
    zt::TempDir dir;
    std::string name = tens(dir);
    CFILE f = fresh_block();
    char buf[8];
    ASSERT_EQ(MOPEN(&f, name.c_str(), 'S'), 0);
    ASSERT_EQ(CFIRST(&f, 1, buf, sizeof buf), 0);
    ASSERT_EQ(CNEXT(&f, 1, buf, sizeof buf), 0);
    ASSERT_STREQ(f.keyp, "K20");
    if (c.idle) {
      ASSERT_EQ(CIDLE(), 0);
    }
    pid_t kid = spawn_short([&] { return add_and_delete(name, c.mode); });
    ASSERT_EQ(wait_for(kid), 0);
    std::string seen;
    while (CNEXT(&f, 1, buf, sizeof buf) == 0) seen += std::string(f.keyp) + buf + " ";
    EXPECT_EQ(seen, "K25v25 K40v40 K50v50 K60v60 K70v70 K80v80 K90v90 ");
    ASSERT_EQ(CCLOSE(&f), 0);
  }
}

// A reader walking all the time: a writer in another program still gets
// the file, and the walk meets its record.
TEST(SharedHold, AWriterGetsInWhileAReaderWalks) {
  zt::TempDir dir;
  std::string name = tens(dir);
  CFILE f = fresh_block();
  char buf[8];
  ASSERT_EQ(MOPEN(&f, name.c_str(), 'S'), 0);
  ASSERT_EQ(CFIRST(&f, 1, buf, sizeof buf), 0);
  Pipe done;
  ASSERT_TRUE(done.ok());
  pid_t kid = spawn_short([&] {
    done.close_end(0);
    int r = add_and_delete(name, 'S');
    put(done.fd[1]);
    return r;
  });
  done.close_end(1);
  bool met = false;
  for (;;) {
    int16_t r = CNEXT(&f, 1, buf, sizeof buf);
    if (r == CNOTFOUND) r = CFIRST(&f, 1, buf, sizeof buf);
    ASSERT_EQ(r, 0);
    if (std::strcmp(f.keyp, "K25") == 0) met = true;
    struct pollfd p {done.fd[0], POLLIN, 0};
    if (poll(&p, 1, 0) == 1) break;
  }
  ASSERT_EQ(wait_for(kid), 0);
  for (int r = CFIRST(&f, 1, buf, sizeof buf); r == 0 && !met; r = CNEXT(&f, 1, buf, sizeof buf))
    met = std::strcmp(f.keyp, "K25") == 0;
  EXPECT_TRUE(met);
  ASSERT_EQ(CCLOSE(&f), 0);
  expect_sound(name);
}

// Waiting for a lock lets go of the locks kept: two programs each reading
// one file and then writing the other both finish, and so do two opens of
// one file in one program. The holds last a minute: only that lets them go.
TEST(SharedHold, AWaitLetsGoOfTheLocksKept) {
  Bound b(60000000);
  zt::TempDir dir;
  std::string a = tens(dir, "a.fle"), c = tens(dir, "b.fle");
  Pipe one, two;
  auto work = [](const std::string& mine, const std::string& theirs, int tell, int hear, const char* who) {
    CFILE m = fresh_block(), t = fresh_block();
    char buf[8];
    if (MOPEN(&m, mine.c_str(), 'S') != 0 || MOPEN(&t, theirs.c_str(), 'S') != 0) return 1;
    put(tell);
    if (!get(hear)) return 3;  // both files are open in both programs
    if (CFIRST(&m, 1, buf, sizeof buf) != 0) return 2;  // keeps its own file
    put(tell);
    if (!get(hear)) return 3;  // the other keeps its file too
    if (CDUPADD(&t, 1, who, 0, "1", 2) != 0) return 4;
    if (CNEXT(&m, 1, buf, sizeof buf) != 0) return 5;
    return CCLOSE(&m) == 0 && CCLOSE(&t) == 0 ? 0 : 6;
  };
  pid_t x = spawn_short([&] { return work(a, c, one.fd[1], two.fd[0], "X"); });
  pid_t y = spawn_short([&] { return work(c, a, two.fd[1], one.fd[0], "Y"); });
  EXPECT_EQ(wait_for(x), 0);
  EXPECT_EQ(wait_for(y), 0);
  pid_t z = spawn_short([&] {
    CFILE f = fresh_block(), g = fresh_block();
    char buf[8];
    if (MOPEN(&f, a.c_str(), 'S') != 0 || CFIRST(&f, 1, buf, sizeof buf) != 0) return 1;
    if (MOPEN(&g, a.c_str(), 'S') != 0) return 2;  // the open waits for f's lock
    if (CNEXT(&f, 1, buf, sizeof buf) != 0 || std::strcmp(f.keyp, "K20") != 0) return 3;
    if (CFIND(&g, 1, "K50", 0, buf, sizeof buf) != 0) return 4;  // and so does the read
    if (CNEXT(&f, 1, buf, sizeof buf) != 0 || std::strcmp(f.keyp, "K30") != 0) return 5;
    return CCLOSE(&f) == 0 && CCLOSE(&g) == 0 ? 0 : 6;
  });
  EXPECT_EQ(wait_for(z), 0);
  char buf[8];
  CFILE f = fresh_block();
  for (const auto& [file, theirs] : {std::pair{a, "Y"}, std::pair{c, "X"}}) {
    ASSERT_EQ(MOPEN(&f, file.c_str(), 'S'), 0);
    EXPECT_EQ(CFIND(&f, 1, theirs, 0, buf, sizeof buf), 0);
    ASSERT_EQ(CCLOSE(&f), 0);
    expect_sound(file);
  }
}
