/*
 * Runs a terminal program under test on a pseudo-terminal and lets the test read its screen.
 * start() forks the program onto the slave side; its output comes back from the master side
 * through pump() and feed() into a libvterm model, which cells() and the cursor calls read. No
 * thread reads in the background, so the model advances only inside a pump, and every wait
 * alternates pumping with checking its condition. reap() alone records the end of the child in
 * ended_ and status_, on which the running and exit queries rest. run_plain() is a separate path
 * with files in place of a terminal.
 */
#include "harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace zt {

namespace fs = std::filesystem;

namespace {

// An empty TMPDIR counts as unset. The fallback result "/tmp" doubles as a marker: the destructor
// compares against it and leaves that directory alone.
std::string make_tempdir() {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/zt-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated buffer.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a temporary directory: " << std::strerror(errno);
    return "/tmp";
  }
  return buf.data();
}

void write_whole(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) ADD_FAILURE() << "cannot write " << path;
}

// A missing file and an empty one both give "". Copying the stream to its end, rather than asking
// for a size first, also suits /proc files, which report a size of zero.
std::string read_whole(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return "";
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Arrows, Home and End use the normal cursor-key form (ESC [), not the application form (ESC O);
// F1 to F4 do use ESC O. Backspace sends DEL, not Ctrl-H.
const char* key_bytes(Key k) {
  switch (k) {
    case Return: return "\r";
    case Escape: return "\x1b";
    case Backspace: return "\x7f";
    case Tab: return "\t";
    case Up: return "\x1b[A";
    case Down: return "\x1b[B";
    case Right: return "\x1b[C";
    case Left: return "\x1b[D";
    case Home: return "\x1b[H";
    case End: return "\x1b[F";
    case PgUp: return "\x1b[5~";
    case PgDn: return "\x1b[6~";
    case Ins: return "\x1b[2~";
    case Del: return "\x1b[3~";
    case F1: return "\x1bOP";
    case F2: return "\x1bOQ";
    case F3: return "\x1bOR";
    case F4: return "\x1bOS";
    case F5: return "\x1b[15~";
    case F6: return "\x1b[17~";
    case F7: return "\x1b[18~";
    case F8: return "\x1b[19~";
    case F9: return "\x1b[20~";
    case F10: return "\x1b[21~";
  }
  return "";
}

// libvterm calls this when the model has to answer a query from the program, such as a cursor
// position request. Writing to the master makes the answer arrive as typed input. The user pointer
// is the address of Term::master_, so the Term must stay in place while the model lives.
void vterm_reply(const char* s, size_t len, void* user) {
  int fd = *static_cast<int*>(user);
  while (len > 0) {
    ssize_t n = write(fd, s, len);
    if (n <= 0) return;
    s += n;
    len -= static_cast<size_t>(n);
  }
}

using Clock = std::chrono::steady_clock;

// Never below zero, because poll takes a negative timeout as "wait for ever". Fractions are cut,
// so 0.4 ms left already counts as expired.
int ms_left(Clock::time_point end) {
  auto d = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  return d > 0 ? static_cast<int>(d) : 0;
}

// The UTF-8 form of a cell's character.
std::string utf8_of(uint32_t ch) {
  std::string s;
  if (ch < 0x80) {
    s += static_cast<char>(ch);
  } else if (ch < 0x800) {
    s += static_cast<char>(0xC0 | (ch >> 6));
    s += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    // Three-byte example: U+2500 gives 0xE0|0x2, 0x80|0x14 and 0x80|0x00, that is E2 94 80.
    s += static_cast<char>(0xE0 | (ch >> 12));
    s += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (ch >> 18));
    s += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (ch & 0x3F));
  }
  return s;
}

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

Term::Term() : dir_(make_tempdir()) {}

Term::~Term() {
  if (job_ && prog_ > 0 && pid_ > 0 && !ended_) ::kill(prog_, SIGKILL);
  if (pid_ > 0 && !ended_) {
    ::kill(pid_, SIGKILL);
    // Blocking is fine after SIGKILL, which cannot be caught. The wait leaves no zombie and comes
    // before the directory is removed.
    reap(true);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
  // vterm_free releases the screen belonging to the terminal too, so vs_ is not freed separately.
  if (vt_ != nullptr) vterm_free(vt_);
  std::error_code ec;
  if (dir_ != "/tmp" && std::getenv("ZT_KEEP") == nullptr) fs::remove_all(dir_, ec);  // ZT_KEEP: keep for a look
}

void Term::write_file(const std::string& name, const std::string& bytes) {
  write_whole(dir_ + "/" + name, bytes);
}

void Term::copy_file(const std::string& from, const std::string& name) {
  std::error_code ec;
  fs::copy_file(from, dir_ + "/" + name, fs::copy_options::overwrite_existing, ec);
  if (ec) ADD_FAILURE() << "cannot copy " << from << ": " << ec.message();
}

bool Term::has_file(const std::string& name) const { return fs::exists(dir_ + "/" + name); }

std::string Term::read_file(const std::string& name) const { return read_whole(dir_ + "/" + name); }

// The file exists only after split_stderr() and a start; otherwise this gives "".
std::string Term::err() const { return read_whole(dir_ + "/.stderr"); }

// start() copies these once, so a later call has no effect on a program already running.
void Term::setenv(const std::string& name, const std::string& value) { env_[name] = value; }

void Term::start(const std::string& program, const std::vector<std::string>& args) {
  // pid_ keeps its value after the program ends, so one Term runs one program in its lifetime.
  if (pid_ > 0) {
    ADD_FAILURE() << "start called twice";
    return;
  }
  struct winsize ws = {};
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(cols_);
  if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) {
    ADD_FAILURE() << "openpty: " << std::strerror(errno);
    return;
  }
  // The program gets the terminal as descriptors 0, 1 and 2 from login_tty; close-on-exec keeps
  // these two extra descriptors out of it and out of other programs started meanwhile.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);

  // The environment is built from nothing but the listed variables, so the tester's own locale and
  // terminal settings do not leak in. Later assignments win, and the values given through setenv()
  // come last.
  std::map<std::string, std::string> env;
  for (const char* v : {"PATH", "HOME", "TMPDIR", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* s = std::getenv(v)) env[v] = s;
  env["TERM"] = "ansi";
  env["LINES"] = std::to_string(rows_);
  env["COLUMNS"] = std::to_string(cols_);
  // The screen model shows a byte as one cell: a terminal of PC bytes,
  // and the program is told so unless the test says what the terminal's
  // character set is (or the locale that decides it).
  bool told = false;
  for (const char* v : {"ZULREP_CHARSET", "LC_ALL", "LC_CTYPE", "LANG"}) told = told || env_.count(v) > 0;
  if (!told) env["ZULREP_CHARSET"] = "cp437";
  for (const auto& [k, v] : env_) env[k] = v;
  std::vector<std::string> envs;
  for (const auto& [k, v] : env) envs.push_back(k + "=" + v);
  // These pointers refer into envs, which must be complete by now: a further push_back could move
  // the strings. The same holds for argv and argstore.
  std::vector<char*> envp;
  for (auto& s : envs) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argstore{program};
  argstore.insert(argstore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : argstore) argv.push_back(s.data());
  argv.push_back(nullptr);

  vt_ = vterm_new(rows_, cols_);
  // On for byte screens as well, since feed() hands over bytes from 128 up as UTF-8 encoded
  // private-use characters.
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, vterm_reply, &master_);
  vs_ = vterm_obtain_screen(vt_);
  vterm_screen_reset(vs_, 1);

  int report[2] = {-1, -1};  // the stand-in shell tells the program's pid
  if (job_ && pipe2(report, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return;
  }
  pid_ = fork();
  if (pid_ < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return;
  }
  // The child leaves by _exit, so cleanup and buffered output copied from the test process do not
  // run twice. Status 126 means that the setup failed, 127 that the program could not be executed.
  if (pid_ == 0) {
    int slave = dup(slave_);  // without close-on-exec
    close(master_);
    // Starts a new session with the slave as its controlling terminal, which is what turns typed
    // control characters into signals and lets the job code set a foreground group.
    if (login_tty(slave) != 0) _exit(126);
    // The program is executed after this, so a relative program path is looked up from the
    // temporary directory.
    if (chdir(dir_.c_str()) != 0) _exit(126);
    if (split_err_) {
      int fe = open(".stderr", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fe < 0 || dup2(fe, 2) < 0) _exit(126);
    }
    alarm(CHILD_SECONDS);
    if (job_) {
      // The stand-in shell: the program in a process group of its own, in
      // the foreground; the shell waits and ends the way the program ended.
      signal(SIGTTOU, SIG_IGN);
      // SIGTTOU had to be ignored before this fork: the child calls tcsetpgrp from a group that is
      // not yet in the foreground, and the signal would stop it there.
      pid_t child = fork();
      if (child < 0) _exit(126);
      if (child == 0) {
        setpgid(0, 0);
        tcsetpgrp(0, getpid());
        // An ignored signal stays ignored across exec, so the default is restored for the program.
        signal(SIGTTOU, SIG_DFL);
        alarm(CHILD_SECONDS);  // a fork clears the alarm, an exec keeps it
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
      }
      // Parent and child both set the group and the foreground, since either may run first;
      // whichever comes second changes nothing.
      setpgid(child, child);
      tcsetpgrp(0, child);
      // Sent only after the group and the foreground are set, so start() does not return before
      // the job is in place.
      if (write(report[1], &child, sizeof child) != static_cast<ssize_t>(sizeof child)) _exit(126);
      int st = 0;
      // Without WUNTRACED a suspended program does not end this wait; only its real end does.
      while (waitpid(child, &st, 0) < 0 && errno == EINTR) {
      }
      if (WIFSIGNALED(st)) {
        signal(WTERMSIG(st), SIG_DFL);
        ::kill(getpid(), WTERMSIG(st));
      }
      _exit(WIFEXITED(st) ? WEXITSTATUS(st) : 126);
    }
    execve(program.c_str(), argv.data(), envp.data());
    // Reached only when execve fails. The text goes to descriptor 2, so it shows on the screen or
    // in err().
    const char msg[] = "harness: cannot run the program\n";
    if (write(2, msg, sizeof msg - 1) < 0) _exit(127);
    _exit(127);
  }
  if (job_) {
    // The parent's copy of the write end must go first, or the read could never see end of file.
    close(report[1]);
    if (read(report[0], &prog_, sizeof prog_) != static_cast<ssize_t>(sizeof prog_))
      ADD_FAILURE() << "the stand-in shell did not start the program";
    close(report[0]);
  }
}

void Term::resize(int cols, int rows) {
  // Before start only the numbers are kept, for openpty and the model to use.
  if (pid_ <= 0) {
    cols_ = cols;
    rows_ = rows;
    return;
  }
  struct winsize ws = {};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  // Output already waiting was drawn for the old size, so it is taken in first. The model then
  // changes before the ioctl, so that the redraw which SIGWINCH sets off meets a model of the new
  // size.
  pump(0);
  if (vt_ != nullptr) vterm_set_size(vt_, rows, cols);
  if (master_ >= 0 && ioctl(master_, TIOCSWINSZ, &ws) != 0)
    ADD_FAILURE() << "cannot resize: " << std::strerror(errno);
}

void Term::scribble(const std::string& bytes) {
  // Takes in earlier output first, so the bytes land on top of it.
  pump(0);
  feed(bytes.data(), bytes.size());
}

bool Term::stopped() {
  if (!running()) return false;
  std::string stat = read_whole("/proc/" + std::to_string(pid()) + "/stat");
  // "pid (name) S ...": the state follows the closing parenthesis.
  size_t p = stat.rfind(')');
  // The last parenthesis is used because the name may contain one: in "42 (a)b) T 1" the state
  // stands two characters after it. Both T (stopped) and t (stopped by a tracer) count; an
  // unreadable file gives false.
  return p != std::string::npos && p + 2 < stat.size() && (stat[p + 2] == 'T' || stat[p + 2] == 't');
}

void Term::type(const std::string& text) {
  const char* p = text.data();
  size_t n = text.size();
  while (n > 0) {
    ssize_t w = write(master_, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      ADD_FAILURE() << "cannot type: " << std::strerror(errno);
      return;
    }
    p += w;
    n -= static_cast<size_t>(w);
    // Reading between partial writes keeps both sides moving: a program blocked on a full output
    // buffer would stop reading what is typed.
    pump(0);
  }
}

void Term::press(Key key, int times) {
  for (int i = 0; i < times; ++i) {
    type(key_bytes(key));
    if (key == Escape) settle(150);  // longer than the program's wait for a sequence
  }
}

// Waits up to ms for the first output, then drains what is ready without waiting again. It can
// return long before ms is over, so callers that need the full time loop over it.
void Term::pump(int ms) {
  if (master_ < 0) {
    // With no terminal yet, sleeping keeps the loop in settle() from spinning.
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  char buf[4096];
  for (;;) {
    struct pollfd p = {master_, POLLIN, 0};
    int r = poll(&p, 1, ms);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0 || !(p.revents & POLLIN)) return;
    ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return;
    feed(buf, static_cast<size_t>(n));
    ms = 0;  // take whatever else is there, then return
  }
}

// Each byte is one cell: bytes 128-255 go to libvterm as the private-use
// characters U+E080 ... U+E0FF, and row() turns them back into bytes. On a
// UTF-8 screen the bytes go to libvterm as they are.
void Term::feed(const char* buf, size_t n) {
  if (utf8_) {
    if (vt_ != nullptr) vterm_input_write(vt_, buf, n);
    return;
  }
  std::string fed;
  for (size_t i = 0; i < n; ++i) {
    auto b = static_cast<unsigned char>(buf[i]);
    if (b < 0x80) {
      fed.push_back(static_cast<char>(b));
    } else {
      // Byte 196 (0xC4) becomes U+E0C4 and is sent as EE 83 84. Sent raw, it would be malformed
      // UTF-8 to the model. Bytes below 128, escape sequences included, pass unchanged.
      unsigned cp = 0xE000u + b;
      fed.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      fed.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      fed.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  if (vt_ != nullptr) vterm_input_write(vt_, fed.data(), fed.size());
}

void Term::reap(bool block) {
  // A child can be collected only once; after that its pid may belong to another process, which is
  // why the kills in this class check ended_ as well.
  if (pid_ <= 0 || ended_) return;
  int st = 0;
  pid_t r = waitpid(pid_, &st, block ? 0 : WNOHANG);
  if (r == pid_) {
    ended_ = true;
    status_ = st;
  }
}

// Lasts the full ms however much output arrives, since each early return of pump() starts another
// wait for the rest.
void Term::settle(int ms) {
  auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (ms_left(end) > 0) pump(ms_left(end));
  pump(0);
}

bool Term::running() {
  reap(false);
  return pid_ > 0 && !ended_;
}

::testing::AssertionResult Term::wait_exit(int ms) {
  // Pumping while waiting matters here: a program stuck writing to a full terminal could never
  // end. The slices of 20 ms are needed because the end itself does not wake the poll while slave_
  // is open.
  auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (running() && ms_left(end) > 0) pump(std::min(20, ms_left(end)));
  // Takes in the last output, so the final screen can be tested after the program has ended.
  pump(0);
  if (running())
    return ::testing::AssertionFailure() << "the program did not end within " << ms << " ms\n" << screen();
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Term::wait_stopped(int ms) {
  auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (!stopped() && running() && ms_left(end) > 0) pump(std::min(20, ms_left(end)));
  pump(0);
  if (!stopped())
    return ::testing::AssertionFailure() << "the program did not stop within " << ms << " ms\n" << screen();
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Term::wait_until(const std::function<bool()>& ready, const std::string& what,
                                            int ms) {
  auto end = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    pump(0);
    if (ready()) return ::testing::AssertionSuccess();
    // Sampled before the last pump: if the program has ended by now, everything it wrote is
    // already waiting, so the second check cannot miss a text written just before the end.
    // wait_text() and wait_row() follow the same order.
    bool alive = running();
    if (!alive || ms_left(end) == 0) {
      pump(0);
      if (ready()) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << (alive ? "timed out" : "the program ended") << " waiting for "
                                           << what << "\n"
                                           << screen();
    }
    pump(std::min(20, ms_left(end)));
  }
}

::testing::AssertionResult Term::wait_cursor(int col, int r, int ms) {
  return wait_until([&] { return cursor_col() == col && cursor_row() == r; },
                    "the cursor at column " + std::to_string(col) + ", row " + std::to_string(r), ms);
}

::testing::AssertionResult Term::wait_screen(const Snapshot& want, int ms) {
  ::testing::AssertionResult res = wait_until([&] { return snapshot() == want; }, "the screen", ms);
  if (res) return res;
  // Nothing is pumped after the failed wait, so this is the same screen that its last check saw.
  const Snapshot now = snapshot();
  std::ostringstream s;
  // Reversed is indexed along with rows, so a Snapshot built by hand needs as many entries in
  // both.
  for (size_t r = 0; r < want.rows.size() && r < now.rows.size(); ++r) {
    if (now.rows[r] != want.rows[r])
      s << "row " << r << " reads\n  \"" << now.rows[r] << "\"\nnot\n  \"" << want.rows[r] << "\"\n";
    if (now.reversed[r] != want.reversed[r])
      s << "reverse cells of row " << r << ": \"" << now.reversed[r] << "\", not \"" << want.reversed[r]
        << "\"\n";
  }
  if (now.col != want.col || now.row != want.row)
    s << "the cursor is at column " << now.col << ", row " << now.row << ", not column " << want.col
      << ", row " << want.row << "\n";
  return res << "\n" << s.str();
}

namespace {

// A field of /proc/PID/status ("SigPnd:\t0000000000004000"), "" when missing.
std::string status_field(const std::string& status, const std::string& name) {
  // The leading newline keeps "voluntary_ctxt_switches" from matching inside
  // "nonvoluntary_ctxt_switches". It also means that the first line of the file is not found.
  size_t p = status.find("\n" + name + ":");
  if (p == std::string::npos) return "";
  p += name.size() + 2;
  size_t e = status.find('\n', p);
  std::string v = status.substr(p, e == std::string::npos ? std::string::npos : e - p);
  size_t b = v.find_first_not_of(" \t");
  return b == std::string::npos ? "" : v.substr(b);
}

}  // namespace

::testing::AssertionResult Term::wait_signal_taken(int sig, int ms) {
  const std::string file = "/proc/" + std::to_string(pid()) + "/status";
  // Signal n is bit n-1 of the masks: SIGTERM, 15, gives 0x4000.
  const unsigned long long bit = 1ULL << (sig - 1);
  long long slept = -1;  // voluntary switches when the signal was seen taken
  return wait_until(
      [&] {
        if (!running()) return true;
        const std::string st = read_whole(file);
        const long long now = std::atoll(status_field(st, "voluntary_ctxt_switches").c_str());
        if (slept < 0) {
          // SigPnd holds signals pending for the thread, ShdPnd those sent to the whole process,
          // as kill() does; either one means not yet taken.
          const unsigned long long pending = std::strtoull(status_field(st, "SigPnd").c_str(), nullptr, 16) |
                                             std::strtoull(status_field(st, "ShdPnd").c_str(), nullptr, 16);
          if (pending & bit) return false;
          slept = now;
        }
        // Counted from the first look that found the signal gone: with 40 switches then, the wait
        // ends at 42. That first look itself never satisfies this.
        return now >= slept + 2;
      },
      "signal " + std::to_string(sig) + " to be taken", ms);
}

void Term::redraw() {
  // The whole model blank but for a mark, with the cursor in its corner:
  // nothing of this lasts once the program has drawn its screen.
  scribble("\x1b[0m\x1b[2J\x1b[25;1H(waiting for the program to draw its screen again)");
  // Typed after the scribble: the other way round, the program's answer could arrive first and be
  // wiped by the mark.
  type("\x0c");
}

bool Term::on_screen(const std::string& text) {
  // Each row is searched by itself, so a text that runs over a row's end is not found.
  for (int r = 0; r < ROWS; ++r) {
    std::string line = padded(r);  // a text may end in blanks
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

::testing::AssertionResult Term::wait_text(const std::string& text, int ms) {
  auto end = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    pump(0);
    if (on_screen(text)) return ::testing::AssertionSuccess();
    bool alive = running();
    if (!alive || ms_left(end) == 0) {
      pump(0);
      if (on_screen(text)) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure()
             << (alive ? "timed out" : "the program ended") << " waiting for \"" << text << "\"\n"
             << screen();
    }
    pump(std::min(20, ms_left(end)));
  }
}

::testing::AssertionResult Term::wait_row(int r, const std::string& text, int ms) {
  auto end = Clock::now() + std::chrono::milliseconds(ms);
  // row() cuts trailing blanks, so the wanted text must lose them too. Leading blanks still count.
  std::string want = rtrim(text);
  for (;;) {
    pump(0);
    if (row(r) == want) return ::testing::AssertionSuccess();
    bool alive = running();
    if (!alive || ms_left(end) == 0) {
      pump(0);
      if (row(r) == want) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure()
             << (alive ? "timed out" : "the program ended") << " waiting for row " << r << " to read\n  \""
             << want << "\"\nit reads\n  \"" << row(r) << "\"\n"
             << screen();
    }
    pump(std::min(20, ms_left(end)));
  }
}

// Gives COLS entries whatever the terminal's size; before start, or for a row out of range, all
// are blanks.
std::vector<std::string> Term::cells(int r) {
  std::vector<std::string> out(COLS, " ");
  if (vs_ == nullptr || r < 0 || r >= ROWS) return out;
  int rows = 0, cols = 0;
  vterm_get_size(vt_, &rows, &cols);
  for (int c = 0; c < COLS; ++c) {
    VTermScreenCell cell = {};
    VTermPos pos{r, c};
    // The size is checked first, so on a smaller terminal the cells beyond its edge read as
    // blanks.
    if (r >= rows || c >= cols || !vterm_screen_get_cell(vs_, pos, &cell)) cell.chars[0] = ' ';
    uint32_t ch = cell.chars[0];
    // libvterm gives 0 for a cell never written and -1 for the right half of a wide character;
    // both read as a blank.
    if (ch == 0 || ch == static_cast<uint32_t>(-1)) ch = ' ';
    std::string& s = out[static_cast<size_t>(c)];
    if (utf8_) {
      s = utf8_of(ch);
    } else if (ch >= 0xE080 && ch <= 0xE0FF) {
      // Undoes the mapping in feed(): U+E0C4 less 0xE000 is byte 196 again. Other characters above
      // 127 have no byte here and read as '?'.
      s = std::string(1, static_cast<char>(ch - 0xE000));
    } else {
      s = std::string(1, ch < 128 ? static_cast<char>(ch) : '?');
    }
  }
  return out;
}

std::string Term::row(int r) {
  std::vector<std::string> c = cells(r);
  while (!c.empty() && c.back() == " ") c.pop_back();
  std::string s;
  for (const std::string& one : c) s += one;
  return s;
}

std::string Term::padded(int r) {
  std::string s;
  for (const std::string& one : cells(r)) s += one;
  return s;
}

std::string Term::screen() {
  std::ostringstream s;
  s << "+--------------------------------------------------------------------------------+\n";
  for (int r = 0; r < ROWS; ++r) {
    std::string line = padded(r);
    s << (r < 10 ? " " : "") << r << "|" << line << "|\n";
  }
  s << "cursor at column " << cursor_col() << ", row " << cursor_row() << "\n";
  return s.str();
}

// Takes the column first, whereas VTermPos takes the row first. Cells off the screen and a Term
// not yet started give false.
bool Term::reverse(int column, int r) {
  if (vs_ == nullptr) return false;
  VTermScreenCell cell = {};
  VTermPos pos{r, column};
  if (!vterm_screen_get_cell(vs_, pos, &cell)) return false;
  return cell.attrs.reverse != 0;
}

std::string Term::reverse_text(int r) {
  std::vector<std::string> c = cells(r);
  std::string s;
  // With only "Edit" reversed in "File  Edit" the result is "Edit": its column is lost, but gaps
  // between reversed words stay. A reversed blank looks like any other blank.
  for (int k = 0; k < COLS; ++k) s += reverse(k, r) ? c[static_cast<size_t>(k)] : " ";
  s = rtrim(s);
  size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? "" : s.substr(first);
}

// Counted from zero; -1 before start. Like the other screen queries it does not pump, so it shows
// the state after the last wait.
int Term::cursor_col() {
  if (vt_ == nullptr) return -1;
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col;
}

int Term::cursor_row() {
  if (vt_ == nullptr) return -1;
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row;
}

Snapshot Term::snapshot() {
  Snapshot s;
  for (int r = 0; r < ROWS; ++r) {
    s.rows.push_back(row(r));
    s.reversed.push_back(reverse_text(r));
  }
  s.col = cursor_col();
  s.row = cursor_row();
  return s;
}

std::string Term::beyond() {
  if (vs_ == nullptr) return "";
  int rows = 0, cols = 0;
  vterm_get_size(vt_, &rows, &cols);
  std::string out;
  for (int r = 0; r < rows; ++r) {
    // Rows inside the first 25 are scanned from column 80 and lower rows from column 0: at 100x30,
    // row 3 covers columns 80 to 99 and row 27 covers 0 to 99.
    for (int c = r < ROWS ? COLS : 0; c < cols; ++c) {
      VTermScreenCell cell = {};
      if (!vterm_screen_get_cell(vs_, VTermPos{r, c}, &cell)) continue;
      const uint32_t ch = cell.chars[0];
      // A blank in reverse video is visible, so it is reported.
      if ((ch == 0 || ch == ' ') && cell.attrs.reverse == 0) continue;
      out += std::to_string(r) + "," + std::to_string(c) + ":" + utf8_of(ch == 0 ? ' ' : ch) + "\n";
    }
  }
  return out;
}

int Term::exit_status() {
  reap(false);
  // Also -1 before start. A status of 126 or 127 may come from the harness's own child code rather
  // than from the program.
  return ended_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

int Term::exit_signal() {
  reap(false);
  return ended_ && WIFSIGNALED(status_) ? WTERMSIG(status_) : 0;
}

void Term::kill(int sig) {
  if (pid_ > 0 && !ended_) ::kill(pid(), sig);
}

struct termios Term::tty_modes() {
  struct termios t = {};
  // The test keeps its own slave descriptor open, so the modes can still be read after the program
  // has ended. Before start the result is all zeros.
  if (slave_ >= 0) tcgetattr(slave_, &t);
  return t;
}

Plain run_plain(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
                const std::string& stdin_text) {
  Plain res;
  // Plain files instead of pipes let the program write any amount while the test merely waits. In
  // the directory of a Term, .stderr is also the file that err() reads, and it is replaced and
  // then removed here.
  std::string in = dir + "/.stdin", out = dir + "/.stdout", err = dir + "/.stderr";
  write_whole(in, stdin_text);
  std::vector<std::string> argstore{program};
  argstore.insert(argstore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : argstore) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    // Opened before the chdir, so a relative dir means the same to the child as to the parent.
    int fi = open(in.c_str(), O_RDONLY);
    int fo = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int fe = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fi < 0 || fo < 0 || fe < 0 || chdir(dir.c_str()) != 0) _exit(126);
    setsid();  // no controlling terminal
    dup2(fi, 0);
    dup2(fo, 1);
    dup2(fe, 2);
    // Bounds the blocking wait below; a program ended by this alarm reports status -1.
    alarm(CHILD_SECONDS);
    // Unlike start(), this passes on the test's whole environment.
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int st = 0;
  if (pid > 0) waitpid(pid, &st, 0);
  res.status = pid > 0 && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  res.out = read_whole(out);
  res.err = read_whole(err);
  for (const auto& f : {in, out, err}) unlink(f.c_str());
  return res;
}

}  // namespace zt
