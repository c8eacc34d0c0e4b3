// Several zulrep sessions at once on one installation (a small `zuldata
// synth` one), as an office runs them: script runs of the delinquency
// report that charge late fees, side by side with a rent roll, and a run
// that finds a file held by another program.
//
// After each trial every file checks sound and holds what the same runs
// leave one after the other (a late fee is charged once), no run stops on
// an error, and the rent roll prints what it prints before or after the
// fees, never a mixture.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/cfile.h"
#include "harness/harness.h"
#include "support/tempdir.h"

namespace fs = std::filesystem;

namespace {

const std::string MAINQ = "Enter Desired Selection or <Return> to end:";
const std::string MENUQ = "Enter Desired Choice or <Return> to End:";
const std::string DESTQ = "Enter <S>creen, <P>rinter, <C>ontinuous, or <Return> to end:";

// The delinquency report of every property with late fees, to the printer.
const char* LATE =
    "Enter Desired Selection or <Return> to end:|B\n"
    "Enter Desired Choice or <Return> to End:|E\n"
    "Enter Beginning Tenant or <Return> for first:|<Return>\n"
    "Enter Ending Tenant or <Return> for last:|<Return>\n"
    "Enter minimum days late:|0<Return>\n"
    "Do you want to include late fees (Y/N)?|Y\n"
    "Do you want to accumulate late fees (Y/N)?|N\n"
    "Do you want a multiple property report (Y/N)?|Y\n"
    "Do you want all properties (Y/N)?|Y\n"
    "Do you want a custom form (Y/N)?|N\n"
    "Enter <S>creen, <P>rinter, <C>ontinuous, or <Return> to end:|P\n"
    "Enter <S>creen, <P>rinter, <C>ontinuous, or <Return> to end:|<Return>\n"
    "Enter Desired Choice or <Return> to End:|<Return>\n"
    "Enter Desired Selection or <Return> to end:|<Return>\n";

// The rent roll of every property, this month, to the printer.
const char* RENTROLL =
    "Enter Desired Selection or <Return> to end:|B\n"
    "Enter Desired Choice or <Return> to End:|A\n"
    "Do you want the report in unit order (Y/N):?|N\n"
    "Enter Beginning Tenant or <Return> for first:|<Return>\n"
    "Enter Ending Tenant or <Return> for last:|<Return>\n"
    "Do you want report for the current month (Y/N)?|Y\n"
    "Do you want a multiple property report (Y/N)?|Y\n"
    "Do you want all properties (Y/N)?|Y\n"
    "Enter <S>creen, <P>rinter, <C>ontinuous, or <Return> to end:|P\n"
    "Enter <S>creen, <P>rinter, <C>ontinuous, or <Return> to end:|<Return>\n"
    "Enter Desired Choice or <Return> to End:|<Return>\n"
    "Enter Desired Selection or <Return> to end:|<Return>\n";

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void spill(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The installation every trial copies: made once for the test program.
const std::string& source() {
  static zt::TempDir dir("sessions-src");
  static bool made = false;
  if (!made) {
    zt::Plain p = zt::run_plain(ZULDATA,
                                {"synth", dir.path(), "--groups", "1", "--properties", "30",
                                 "--transactions", "3000", "--accounts", "40"},
                                dir.path());
    if (p.status != 0) ADD_FAILURE() << "zuldata synth: " << p.err;
    made = true;
  }
  return dir.path();
}

// A fresh copy of the installation in dir, with the two scripts beside it.
void install(const std::string& dir) {
  fs::copy(source(), dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  spill(dir + "/late.script", LATE);
  spill(dir + "/rentroll.script", RENTROLL);
}

// The data files of an installation, relative to it.
std::vector<std::string> data_files(const std::string& dir) {
  std::vector<std::string> names = {"system.fle", "chain.fle"};
  for (const auto& e : fs::directory_iterator(dir + "/data"))
    if (e.path().extension() == ".fle") names.push_back("data/" + e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// zuldata dump of every data file, after a check of each that must pass.
std::map<std::string, std::string> contents(const std::string& dir) {
  std::map<std::string, std::string> m;
  for (const std::string& n : data_files(dir)) {
    zt::Plain c = zt::run_plain(ZULDATA, {"check", n}, dir);
    EXPECT_EQ(c.status, 0) << n << ": " << c.out << c.err;
    zt::Plain d = zt::run_plain(ZULDATA, {"dump", n}, dir);
    EXPECT_EQ(d.status, 0) << n << ": " << d.err;
    m[n] = d.out;
  }
  return m;
}

// A zulrep --script run started in dir; wait for it with finish().
struct Session {
  pid_t pid = -1;
  std::string errfile;
};
Session start(const std::string& dir, const std::string& script, const std::string& printer,
          const std::string& tag, const std::vector<std::pair<std::string, std::string>>& env = {}) {
  Session r;
  r.errfile = dir + "/" + tag + ".err";
  r.pid = fork();
  if (r.pid == 0) {
    alarm(120);  // a run left waiting by a failed test ends by itself
    if (chdir(dir.c_str()) != 0) _exit(126);
    int in = open("/dev/null", O_RDONLY), out = open("/dev/null", O_WRONLY);
    int err = open(r.errfile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    setenv("ZULREP_PRINTER", printer.c_str(), 1);
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    execl(ZULREP, ZULREP, "--script", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return r;
}
// The run's exit status (-1: ended by a signal) and what it wrote on stderr.
std::pair<int, std::string> finish(const Session& r) {
  int st = 0;
  waitpid(r.pid, &st, 0);
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, slurp(r.errfile)};
}

std::pair<int, std::string> run_alone(const std::string& dir, const std::string& script,
                                      const std::string& printer) {
  return finish(start(dir, script, printer, "alone"));
}

// What a file holds after the given runs one after the other, and the
// rent roll before and after the fees.
struct Sequential {
  std::map<std::string, std::string> files;
  std::string rentroll_before, rentroll_after;
};
const Sequential& sequential() {
  static Sequential s;
  static bool made = false;
  if (!made) {
    zt::TempDir d("sessions-seq");
    install(d.path());
    EXPECT_EQ(run_alone(d.path(), "rentroll.script", d.file("before.prn")).first, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(run_alone(d.path(), "late.script", "/dev/null").first, 0);
    EXPECT_EQ(run_alone(d.path(), "rentroll.script", d.file("after.prn")).first, 0);
    s.files = contents(d.path());
    s.rentroll_before = slurp(d.file("before.prn"));
    s.rentroll_after = slurp(d.file("after.prn"));
    made = true;
  }
  return s;
}

// Holds the file lock byte of a data file exclusively, as a program
// writing it does, until released.
struct Holder {
  int fd = -1;
  explicit Holder(const std::string& path) {
    fd = open(path.c_str(), O_RDWR | O_CLOEXEC);  // the programs started later share nothing of it
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = 1;
    l.l_len = 1;
    if (fd < 0 || fcntl(fd, F_OFD_SETLK, &l) != 0) ADD_FAILURE() << "cannot lock " << path;
  }
  void release() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  ~Holder() { release(); }
};

// True while another program holds the file lock byte of a data file
// exclusively (a run writing it).
bool written(const std::string& path) {
  int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  struct flock l {};
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  l.l_start = 1;
  l.l_len = 1;
  const bool held = fd >= 0 && fcntl(fd, F_OFD_GETLK, &l) == 0 && l.l_type == F_WRLCK;
  if (fd >= 0) close(fd);
  return held;
}

bool ended(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
}

// A data-entry program on a data file in the engine's shared mode (a
// process of its own): adds records of a type no report reads, one
// operation at a time, and finds each again, until the pipe's write end is
// closed; then deletes them all. It tells `started` after its first
// record. Exit status 0 when every record was there and every operation
// succeeded.
pid_t shared_user(const std::string& path, int stop, int started, int stopwrite) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  alarm(120);
  close(stopwrite);
  CFILE f{};
  if (MOPEN(&f, path.c_str(), 'S') != COK || f.mode != 'S') _exit(1);
  // Between the tenants' own types: its records split the leaves the
  // tenants' indexes and messages stand in.
  constexpr int TYPE = 5;
  char buf[512];
  int n = 0;
  for (;; ++n) {
    const std::string k = "ENTRY" + std::to_string(100000 + n);
    const std::string data = k + std::string(300, 'x');
    if (CDUPADD(&f, TYPE, k.c_str(), 0, data.c_str(), static_cast<int>(data.size()) + 1) != COK) _exit(2);
    if (n == 0) (void)!write(started, "x", 1);
    if (CFIND(&f, TYPE, k.c_str(), 0, buf, sizeof buf) != COK || data != buf) _exit(3);
    struct pollfd p {stop, POLLIN, 0};
    if (poll(&p, 1, 0) != 0) break;
    usleep(200);
  }
  for (int i = 0; i <= n; ++i) {
    const std::string k = "ENTRY" + std::to_string(100000 + i);
    if (CDELETE(&f, TYPE, k.c_str(), 0) != COK) _exit(4);
  }
  _exit(CCLOSE(&f) == COK ? 0 : 5);
}

}  // namespace

// Three delinquency runs charging late fees and a rent roll started
// together, on a fresh copy each trial.
TEST(Sessions, LateFeesAtOnceAreChargedOnce) {
  const Sequential& seq = sequential();
  ASSERT_NE(seq.rentroll_before, seq.rentroll_after);  // the fees show in the rent roll
  constexpr int TRIALS = 4, LATERUNS = 3;
  for (int trial = 0; trial < TRIALS; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    zt::TempDir d("sessions");
    install(d.path());
    std::vector<Session> runs;
    for (int i = 0; i < LATERUNS; ++i) runs.push_back(start(d.path(), "late.script", "/dev/null", "late" + std::to_string(i)));
    runs.push_back(start(d.path(), "rentroll.script", d.file("rentroll.prn"), "rentroll"));
    for (const Session& r : runs) {
      auto [status, err] = finish(r);
      EXPECT_EQ(status, 0) << r.errfile << ": " << err;
    }
    const std::string roll = slurp(d.file("rentroll.prn"));
    EXPECT_TRUE(roll == seq.rentroll_before || roll == seq.rentroll_after)
        << "the rent roll printed neither the file before the fees nor after them";
    const auto got = contents(d.path());
    for (const auto& [name, dump] : seq.files) {
      auto it = got.find(name);
      ASSERT_NE(it, got.end()) << name;
      EXPECT_TRUE(it->second == dump) << name << " differs from the runs one after the other";
    }
  }
}

// A script run that finds the tenant file held by another program waits;
// when the other lets go it goes on by itself; when the other holds on
// past ZULREP_LOCK_WAIT it gives up with the wait's message on standard
// error, status 1, and leaves the file as it was.
TEST(Sessions, AScriptRunWaitsAndGivesUp) {
  const Sequential& seq = sequential();
  const std::string message = "tenantA.fle is being written by another user. Please wait...";
  {
    zt::TempDir d("sessions-wait");
    install(d.path());
    const std::string before = slurp(d.file("data/tenantA.fle"));
    Holder h(d.file("data/tenantA.fle"));
    auto [status, err] = finish(start(d.path(), "late.script", "/dev/null", "late", {{"ZULREP_LOCK_WAIT", "1"}}));
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find(message), std::string::npos) << err;
    h.release();
    EXPECT_TRUE(slurp(d.file("data/tenantA.fle")) == before);
  }
  {
    zt::TempDir d("sessions-wait");
    install(d.path());
    Holder h(d.file("data/tenantA.fle"));
    Session r = start(d.path(), "late.script", "/dev/null", "late", {{"ZULREP_LOCK_WAIT", "30"}});
    usleep(700000);
    h.release();
    auto [status, err] = finish(r);
    EXPECT_EQ(status, 0) << err;
    zt::Plain dump = zt::run_plain(ZULDATA, {"dump", "data/tenantA.fle"}, d.path());
    EXPECT_TRUE(dump.out == seq.files.at("data/tenantA.fle")) << "the fees were not charged";
  }
}

// At the keyboard a wait is told on the message line and the program goes
// on by itself when the file is free: here the group's property file, which
// zulrep opens at start-up.
TEST(Sessions, AtTheKeyboardTheWaitIsToldOnTheMessageLine) {
  const std::string message = "proprtyA.fle is being written by another user. Please wait...";
  zt::Term t;
  install(t.dir());
  Holder h(t.dir() + "/data/proprtyA.fle");
  t.start(ZULREP);
  ASSERT_TRUE(t.wait_row(23, " " + message));
  EXPECT_EQ(t.reverse_text(23), message);
  h.release();
  ASSERT_TRUE(t.wait_text(MAINQ));
  EXPECT_EQ(t.row(23), "");
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_exit());
}

// A data-entry program writing the tenant file in the shared mode all the
// while two delinquency runs charge late fees and a rent roll reads it:
// every one of its records is kept, the runs' result is theirs one after
// the other, and every file checks sound.
TEST(Sessions, ASharedModeUserWritesBesideTheRuns) {
  const Sequential& seq = sequential();
  constexpr int TRIALS = 3;
  for (int trial = 0; trial < TRIALS; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    zt::TempDir d("sessions-shared");
    install(d.path());
    int stop[2], started[2];
    ASSERT_EQ(pipe(stop), 0);
    ASSERT_EQ(pipe(started), 0);
    pid_t user = shared_user(d.file("data/tenantA.fle"), stop[0], started[1], stop[1]);
    char c;
    ASSERT_EQ(read(started[0], &c, 1), 1) << "the shared-mode user did not start";
    std::vector<Session> runs;
    for (int i = 0; i < 2; ++i) runs.push_back(start(d.path(), "late.script", "/dev/null", "late" + std::to_string(i)));
    runs.push_back(start(d.path(), "rentroll.script", d.file("rentroll.prn"), "rentroll"));
    for (const Session& r : runs) {
      auto [status, err] = finish(r);
      EXPECT_EQ(status, 0) << r.errfile << ": " << err;
    }
    close(stop[1]);
    int st = 0;
    waitpid(user, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "shared-mode user: status " << st;
    for (int fd : {stop[0], started[0], started[1]}) close(fd);
    const std::string roll = slurp(d.file("rentroll.prn"));
    EXPECT_TRUE(roll == seq.rentroll_before || roll == seq.rentroll_after);
    const auto got = contents(d.path());
    for (const auto& [name, dump] : seq.files) EXPECT_TRUE(got.at(name) == dump) << name;
  }
}

// A run killed in the middle of its write-back while another waits for the
// tenant file: the waiting one goes on by itself, finds the file as it was
// before the killed run's fees, charges them once, and leaves every file
// sound and no journal behind.
TEST(Sessions, ARunKilledWhileAnotherWaits) {
  const Sequential& seq = sequential();
  zt::TempDir d("sessions-kill");
  install(d.path());
  const std::string tenants = d.file("data/tenantA.fle");
  Session first = start(d.path(), "late.script", "/dev/null", "first");
  // Stopped while it writes the tenant file: it holds it.
  bool writing = false;
  while (!(writing = written(tenants)) && !ended(first.pid)) usleep(200);
  ASSERT_TRUE(writing) << "the first run ended before it wrote";
  kill(first.pid, SIGSTOP);
  ASSERT_TRUE(written(tenants));
  Session second = start(d.path(), "late.script", "/dev/null", "second");
  usleep(300000);  // the second run meets the held file and waits
  EXPECT_FALSE(ended(second.pid));
  kill(first.pid, SIGKILL);
  EXPECT_EQ(finish(first).first, -1);
  auto [status, err] = finish(second);
  EXPECT_EQ(status, 0) << err;
  EXPECT_FALSE(fs::exists(tenants + ".jnl"));
  const auto got = contents(d.path());
  for (const auto& [name, dump] : seq.files) EXPECT_TRUE(got.at(name) == dump) << name;
}
