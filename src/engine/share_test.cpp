// Several users on one file in shared mode: separate processes (fork), or
// separate opens inside this process, which conflict like two users.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/cfile.h"
#include "engine/check.h"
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

// One user's work: adds, counter increments under the record lock, deletes.
int user_work(const std::string& name, int user, int n) {
  CFILE f = fresh_block();
  if (MOPEN(&f, name.c_str(), 'S') != 0 || f.mode != 'S') return 1;
  for (int i = 0; i < n; ++i) {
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
