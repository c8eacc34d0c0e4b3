// Eight processes working on one file in shared mode at once, 10 000
// operations each: saves that add and replace records of one to several
// segments, deletes, finds that read back the user's own records, walks,
// and a counter all of them raise under its record lock. Afterwards the
// file checks valid and holds exactly every record the users' operations
// leave, and the counter holds every raise.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/cfile.h"
#include "engine/check.h"
#include "engine/testutil.h"

namespace {

constexpr int USERS = 8;
constexpr int OPS = 10000;
constexpr int RAISE_EVERY = 40;  // every 40th operation raises the counter
constexpr unsigned SECONDS = 400;  // a child that takes longer ends itself

using Model = std::map<std::string, std::string>;

std::string key_of(int user, int i) { return "P" + std::to_string(user) + "-" + std::to_string(i % 97); }

// Operation i of a user: 0 save, 1 delete, 2 find and compare, 3 a short
// walk of the type; the data size runs from a few bytes to three segments.
int kind_of(int user, int i) { return (i * 7 + user * 3) % 11 < 6 ? 0 : (i % 11 < 8 ? 2 : (i % 5 == 0 ? 1 : 3)); }
std::string data_of(int user, int i) { return pattern(5 + (i * 37 + user * 11) % 700, user * OPS + i); }

// The records a user's operations leave.
Model model_of(int user) {
  Model m;
  for (int i = 0; i < OPS; ++i) {
    if (i % RAISE_EVERY == 0) continue;
    int k = kind_of(user, i);
    if (k == 0) m[key_of(user, i)] = data_of(user, i);
    if (k == 1) m.erase(key_of(user, i));
  }
  return m;
}

// One user's work; its exit status tells what went wrong (0 nothing).
int work(const std::string& name, int user) {
  CFILE f = fresh_block();
  if (MOPEN(&f, name.c_str(), 'S') != 0 || f.mode != 'S') return 10;
  Model mine;
  static char buf[CMAXDATA + 1];
  for (int i = 0; i < OPS; ++i) {
    const std::string k = key_of(user, i);
    if (i % RAISE_EVERY == 0) {
      for (int tries = 0;; ++tries) {
        if (CFIND(&f, 2, "COUNTER", 0, buf, sizeof buf) != 0) return 11;
        int16_t r = MSETLOCK(&f, 2);
        if (r == 0) break;
        if (r != CHELDOTHER || tries > 1000000) return 12;
        struct timespec ts {0, 100000};
        nanosleep(&ts, nullptr);
      }
      if (CGETCUR(&f, 2, buf, sizeof buf) != 0) return 13;
      std::string v = std::to_string(std::atoi(buf) + 1);
      if (CCHGCUR(&f, 2, v.c_str(), static_cast<int>(v.size()) + 1) != 0) return 14;
      if (MCLRLOCK(&f, 2) != 0) return 15;
      continue;
    }
    switch (kind_of(user, i)) {
      case 0: {
        const std::string d = data_of(user, i);
        if (CSAVE(&f, 3, k.c_str(), 0, d.data(), static_cast<int>(d.size())) != 0) return 20;
        mine[k] = d;
        break;
      }
      case 1: {
        int16_t r = CDELETE(&f, 3, k.c_str(), 0);
        if (r != (mine.count(k) ? 0 : CNOTFOUND)) return 21;
        mine.erase(k);
        break;
      }
      case 2: {
        int16_t r = CFIND(&f, 3, k.c_str(), 0, buf, sizeof buf);
        if (mine.count(k)) {
          if (r != 0 || std::string(buf, static_cast<size_t>(f.datalen)) != mine[k]) return 22;
        } else if (r == 0) {
          return 23;
        }
        break;
      }
      default: {
        int16_t r = CFIND(&f, 3, k.c_str(), 0, buf, sizeof buf);
        for (int s = 0; s < 20 && r >= 0 && r != CNOTFOUND; ++s) r = CNEXT(&f, 3, buf, sizeof buf);
        if (r < CNOTFOUND) return 24;
        break;
      }
    }
  }
  return CCLOSE(&f) == 0 ? 0 : 30;
}

}  // namespace

TEST(Stress, EightSharedUsersTenThousandOperationsEach) {
  zt::TempDir dir;
  const std::string name = dir.file("stress.fle");
  {
    CFILE f = fresh_block();
    ASSERT_EQ(CCREATE(&f, name.c_str()), 0);
    ASSERT_EQ(CDUPADD(&f, 2, "COUNTER", 0, "0", 2), 0);
    ASSERT_EQ(CCLOSE(&f), 0);
  }
  std::vector<pid_t> pids;
  for (int u = 0; u < USERS; ++u) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      alarm(SECONDS);
      _exit(work(name, u));
    }
    pids.push_back(pid);
  }
  for (int u = 0; u < USERS; ++u) {
    int st = 0;
    ASSERT_EQ(waitpid(pids[static_cast<size_t>(u)], &st, 0), pids[static_cast<size_t>(u)]);
    EXPECT_TRUE(WIFEXITED(st)) << "user " << u << " was killed (time limit?)";
    if (WIFEXITED(st)) {
      EXPECT_EQ(WEXITSTATUS(st), 0) << "user " << u;
    }
  }
  std::vector<CheckFault> faults;
  ASSERT_EQ(CHKFILE(name.c_str(), faults), 0);
  for (const CheckFault& c : faults) ADD_FAILURE() << "node " << c.node << ": " << c.message;

  Model want;
  for (int u = 0; u < USERS; ++u) {
    Model m = model_of(u);
    want.insert(m.begin(), m.end());
  }
  Model got;
  CFILE f = fresh_block();
  ASSERT_EQ(COPEN(&f, name.c_str()), 0);
  static char buf[CMAXDATA + 1];
  for (int16_t r = CFIRST(&f, 3, buf, sizeof buf); r == 0; r = CNEXT(&f, 3, buf, sizeof buf))
    got[f.keyp] = std::string(buf, static_cast<size_t>(f.datalen));
  EXPECT_EQ(got.size(), want.size());
  EXPECT_TRUE(got == want);
  ASSERT_EQ(CFIND(&f, 2, "COUNTER", 0, buf, sizeof buf), 0);
  EXPECT_EQ(std::atoi(buf), USERS * (OPS / RAISE_EVERY));
  // No record lock or semaphore is left behind.
  EXPECT_EQ(CFIRST(&f, CSEMTYPE, buf, sizeof buf), CNOTFOUND);
  EXPECT_EQ(CCLOSE(&f), 0);
}
