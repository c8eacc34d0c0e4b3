// CSCAN against CNEXT: the same answers, data, cursors and answer area over
// a file of several leaves and types, records in several segments,
// duplicates and every buffer size, to each type's end and past it; and
// after this block, another block and another program changed the file
// between the steps.
#include "engine/scan.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/testutil.h"

namespace {

std::string skey(int i) {
  char b[64];
  std::snprintf(b, sizeof b, "S%05d-%s", i, "abcdefghijklmnopqrstuvwxyz");
  return b;
}

// Types 1 ... 5 of 300, 900, 40, 3 and 3 records (type 2 fills many leaves), data
// of 0 ... 60 bytes, every 25th record of 700 bytes (several segments),
// every 9th key of type 2 twice with one number and every 11th with a
// second number.
void scan_file(const std::string& name) {
  CFILE f = fresh_block();
  ASSERT_EQ(CCREATE(&f, name.c_str()), 0);
  ASSERT_EQ(CSETFILE(&f, 0), 0);
  const int counts[] = {300, 900, 40};
  for (int t = 1; t <= 3; ++t)
    for (int i = 0; i < counts[t - 1]; ++i) {
      const int n = i % 25 == 24 ? 700 : i % 61;
      const std::string d = pattern(n, i + 7 * t);
      ASSERT_EQ(CDUPADD(&f, t, skey(i).c_str(), i % 4, d.data(), n), 0);
      const std::string more = pattern(20, i);
      if (t == 2 && i % 9 == 0) {
        ASSERT_EQ(CADD(&f, t, skey(i).c_str(), i % 4, more.data(), 5, 3), 0);
      }
      if (t == 2 && i % 11 == 0) {
        ASSERT_EQ(CDUPADD(&f, t, skey(i).c_str(), 9, more.data(), 20), 0);
      }
    }
  // Two small types in one leaf: a type ends inside it.
  for (int t = 4; t <= 5; ++t)
    for (int i = 0; i < 3; ++i) {
      const std::string d = pattern(8, i + t);
      ASSERT_EQ(CDUPADD(&f, t, skey(i).c_str(), i, d.data(), 8), 0);
    }
  EXPECT_GE(f.height, 2);
  ASSERT_EQ(CCLOSE(&f), 0);
}

// A step's answer: result, key, number, segment, lengths, data, cursor.
std::string answer(const CFILE& f, int t, int16_t r, const char* buf) {
  std::string s = std::to_string(r) + "|" + f.keyp + "|" + std::to_string(f.number) + "|" + std::to_string(f.seg) +
                  "|" + std::to_string(f.datalen) + "|" + std::to_string(f.total) + "|" + std::to_string(f.result) +
                  "|";
  if (r == 0 && buf != nullptr && f.datalen > 0) s.append(buf, static_cast<size_t>(f.datalen));
  s += "|" + std::to_string(f.lnode[t]) + "," + std::to_string(f.lpos[t]) + "," + std::to_string(f.ctype[t]) + "," +
       f.ckey[t] + "," + std::to_string(f.cnum[t]) + "," + std::to_string(f.cseg[t]) + "," +
       std::to_string(f.deleted[t]) + "," + std::to_string(f.stale[t]) + "," + f.locked[t];
  return s;
}

// The answer area: cur whole and where keyp points.
std::string area(const CFILE& f) {
  std::string s(reinterpret_cast<const char*>(f.cur), sizeof f.cur);
  return s + "|" + std::to_string(f.keyp - reinterpret_cast<const char*>(f.cur));
}

struct Walk {
  const char* what;
  int type;
  int from;   // key index found first; -1: from the type's first record (CFIRST)
  int steps;  // steps made (more than the type holds: the walk goes past its end)
  int len;    // buffer size given (0: no buffer)
  int every;  // the answer area compared after every this many steps
};

// One walk: (stepper 0) CNEXT, (1) CSCAN with CSCANEND before each look
// at the answer area; its trace.
std::string walk(CFILE* f, const Walk& w, int stepper) {
  static char buf[2048];
  char* b = w.len > 0 ? buf : nullptr;
  std::string s;
  if (w.from < 0)
    s += answer(*f, w.type, CFIRST(f, w.type, b, w.len), b) + "\n";
  else
    s += answer(*f, w.type, CFIND(f, w.type, skey(w.from).c_str(), 0, b, w.len), b) + "\n";
  for (int i = 1; i <= w.steps; ++i) {
    std::memset(buf, '#', sizeof buf);
    const int16_t r = stepper == 0 ? CNEXT(f, w.type, b, w.len) : CSCAN(f, w.type, b, w.len);
    s += answer(*f, w.type, r, b) + "\n";
    if (i % w.every == 0 || i == w.steps) {
      if (stepper == 1) CSCANEND(f, w.type);
      s += area(*f) + "\n";
    }
  }
  return s;
}

}  // namespace

TEST(Scan, GivesWhatEachNextGives) {
  const Walk walks[] = {
      {"type 2 whole, data in a big buffer", 2, -1, 1200, 2048, 7},
      {"type 2 from the middle, no buffer", 2, 450, 700, 0, 13},
      {"type 2, data cut at 10 bytes", 2, 100, 500, 10, 1},
      {"type 1 to its end and past it, into type 2's leaves", 1, 200, 140, 2048, 3},
      {"type 3, past its end", 3, -1, 60, 64, 5},
      {"type 4, past its end inside a leaf", 4, -1, 5, 64, 1},
      {"type 5, the last, past its end", 5, -1, 4, 64, 2},
  };
  zt::TempDir dir;
  const std::string name = dir.file("scan.fle");
  scan_file(name);
  for (const Walk& w : walks) {
    SCOPED_TRACE(w.what);
    std::string trace[2];
    for (int stepper = 0; stepper < 2; ++stepper) {
      CFILE f = fresh_block();
      ASSERT_EQ(COPEN(&f, name.c_str()), 0);
      const long before = SCANNED;
      trace[stepper] = walk(&f, w, stepper);
      if (stepper == 1 && w.steps > 100) {
        EXPECT_GT(SCANNED - before, w.steps / 2);  // most steps taken in place
      }
      ASSERT_EQ(CCLOSE(&f), 0);
    }
    EXPECT_TRUE(trace[0] == trace[1]);
  }
}

namespace {

// Changes between two steps: by this block, by another block of this
// program on the file, or by another program while this one let go of it.
struct Change {
  const char* what;
  void (*make)(CFILE* f, CFILE* other, const std::string& name, int i);
};

// The record key i of type 2 and one added right after it, by another
// program, during a wait.
void by_program(const std::string& name, int i) {
  ASSERT_EQ(CIDLE(), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(20);
    CFILE o = fresh_block();
    if (COPEN(&o, name.c_str()) != 0) _exit(1);
    const std::string d = pattern(30, 1000 + i);
    if (CDUPADD(&o, 2, (skey(i) + "+").c_str(), 0, d.data(), 30) != 0) _exit(2);
    if (CSAVE(&o, 2, skey(i + 1).c_str(), (i + 1) % 4, d.data(), 12) < 0) _exit(3);
    _exit(CCLOSE(&o) == 0 ? 0 : 4);
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace

TEST(Scan, SeesChangesMadeBetweenItsSteps) {
  const Change changes[] = {
      {"an entry added after the cursor and the next record changed by this block",
       [](CFILE* f, CFILE*, const std::string&, int i) {
         const std::string d = pattern(25, 500 + i);
         ASSERT_EQ(CDUPADD(f, 2, (skey(i) + "+").c_str(), 0, d.data(), 25), 0);
         ASSERT_GE(CSAVE(f, 2, skey(i + 1).c_str(), (i + 1) % 4, d.data(), 9), 0);
         ASSERT_EQ(CFIND(f, 2, skey(i).c_str(), i % 4, nullptr, 0), 0);  // back to the cursor's record
       }},
      {"the record lock taken on the cursor's record (a step lets go of it)",
       [](CFILE* f, CFILE*, const std::string&, int) { ASSERT_EQ(MSETLOCK(f, 2), 0); }},
      {"the same by another program while this one waited",
       [](CFILE* f, CFILE*, const std::string& name, int i) {
         by_program(name, i);
         (void)f;
       }},
  };
  zt::TempDir dir;
  const std::string base = dir.file("scan.fle");
  scan_file(base);
  const std::vector<uint8_t> bytes = read_all(base);
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    std::string trace[2];
    for (int stepper = 0; stepper < 2; ++stepper) {
      const std::string name = dir.file("run.fle");
      write_all(name, bytes);
      CFILE f = fresh_block();
      ASSERT_EQ(COPEN(&f, name.c_str()), 0);
      char buf[256];
      ASSERT_EQ(CFIND(&f, 2, skey(300).c_str(), 0, buf, sizeof buf), 0);
      for (int i = 0; i < 40; ++i) {
        const int16_t r = stepper == 0 ? CNEXT(&f, 2, buf, sizeof buf) : CSCAN(&f, 2, buf, sizeof buf);
        trace[stepper] += answer(f, 2, r, buf) + "\n";
        if (i % 10 == 4) {
          const int at = static_cast<int>(std::strtol(f.keyp + 1, nullptr, 10));
          c.make(&f, nullptr, name, at);
          if (HasFatalFailure()) return;
        }
      }
      if (stepper == 1) CSCANEND(&f, 2);
      trace[stepper] += area(f);
      ASSERT_EQ(CCLOSE(&f), 0);
    }
    EXPECT_TRUE(trace[0] == trace[1]);
    if (std::strstr(c.what, "lock") == nullptr) {
      EXPECT_NE(trace[1].find("+|"), std::string::npos);  // the added entries were met
    }
  }
}

// Two shared-mode opens in one program: the writer adds after the reader's
// cursor and changes its next record between the reader's steps.
TEST(Scan, SharedModeSeesAnotherOpensChanges) {
  zt::TempDir dir;
  const std::string base = dir.file("scan.fle");
  scan_file(base);
  const std::vector<uint8_t> bytes = read_all(base);
  std::string trace[2];
  for (int stepper = 0; stepper < 2; ++stepper) {
    const std::string name = dir.file("shared.fle");
    write_all(name, bytes);
    CFILE r = fresh_block(), w = fresh_block();
    ASSERT_EQ(MOPEN(&r, name.c_str(), 'S'), 0);
    ASSERT_EQ(MOPEN(&w, name.c_str(), 'S'), 0);
    char buf[256];
    ASSERT_EQ(CFIND(&r, 2, skey(500).c_str(), 0, buf, sizeof buf), 0);
    for (int i = 0; i < 30; ++i) {
      const int16_t a = stepper == 0 ? CNEXT(&r, 2, buf, sizeof buf) : CSCAN(&r, 2, buf, sizeof buf);
      trace[stepper] += answer(r, 2, a, buf) + "\n";
      const int at = static_cast<int>(std::strtol(r.keyp + 1, nullptr, 10));
      if (i % 3 == 1) {
        const std::string d = pattern(40, at);
        ASSERT_EQ(CDUPADD(&w, 2, (skey(at) + "+").c_str(), 0, d.data(), 40), 0);
        ASSERT_GE(CSAVE(&w, 2, skey(at + 1).c_str(), (at + 1) % 4, d.data(), 7), 0);
      }
    }
    if (stepper == 1) CSCANEND(&r, 2);
    trace[stepper] += area(r);
    ASSERT_EQ(CCLOSE(&w), 0);
    ASSERT_EQ(CCLOSE(&r), 0);
  }
  EXPECT_TRUE(trace[0] == trace[1]);
  EXPECT_NE(trace[1].find("+|"), std::string::npos);
}

// Steps taken in place, then a wait in which another program changed the
// record under the cursor: CSCANEND gives the entry as it now stands.
TEST(Scan, AnswerAreaAfterAWaitIsTheEntryAsItNowStands) {
  zt::TempDir dir;
  const std::string name = dir.file("scan.fle");
  scan_file(name);
  CFILE f = fresh_block();
  ASSERT_EQ(COPEN(&f, name.c_str()), 0);
  char buf[256];
  ASSERT_EQ(CFIND(&f, 2, skey(301).c_str(), 301 % 4, buf, sizeof buf), 0);
  const long before = SCANNED;
  for (int i = 0; i < 2; ++i) ASSERT_EQ(CSCAN(&f, 2, buf, sizeof buf), 0);
  ASSERT_EQ(SCANNED - before, 2);
  const int at = static_cast<int>(std::strtol(f.keyp + 1, nullptr, 10));
  const int32_t number = f.number;
  const int16_t datalen = f.datalen;
  by_program(name, at - 1);  // the record of key at gets 12 bytes
  CSCANEND(&f, 2);
  EXPECT_EQ(f.number, number);
  EXPECT_EQ(f.datalen, datalen);  // the step's answer stays
  EXPECT_EQ(std::string(f.keyp), skey(at));
  const std::string now = pattern(30, 1000 + at - 1).substr(0, 12);
  const int kl = static_cast<int>(skey(at).size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.cur) + 1 + kl + 1 + 4 + 1, 12), now);
  ASSERT_EQ(CCLOSE(&f), 0);
}
