#include "console/terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

int16_t ZULCURX = 0;
int16_t ZULCURY = 0;

namespace {

constexpr int ESCWAIT = 50;   // ms to wait after ESC for the rest of a sequence

int infd = 0;
int outfd = 1;
std::string* capture = nullptr;

// Queued output.
char obuf[8192];
volatile size_t olen = 0;

// Raw mode.
struct termios saved;
volatile sig_atomic_t rawon = 0;
struct termios rawmode;

// Decoded key codes not yet handed out (the code after a 0), and one raw
// byte read too far while telling a lone ESC from a sequence.
int pending = -1;
int unread = -1;

void (*onlost)() = nullptr;

// A stop asked from outside (SIGTERM, SIGHUP, SIGINT): the handler only notes
// it, and the key reader and CON_STS end the program on the lost-terminal
// path, so the working state is saved as on every other way out. The handler
// also writes a byte into a pipe that the key reader polls, so a signal that
// comes just before the wait starts is not missed.
volatile sig_atomic_t stopsig = 0;
int stoppipe[2] = {-1, -1};

void writeall(const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = write(outfd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;  // terminal gone: nothing more can be shown
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
}

// Async-signal-safe: writes what is queued and puts the terminal back.
void restore_now() {
  if (olen > 0 && capture == nullptr) {
    size_t n = olen;
    olen = 0;
    writeall(obuf, n);
  }
  if (rawon) {
    tcsetattr(infd, TCSADRAIN, &saved);
    rawon = 0;
  }
}

void on_exit_restore() { restore_now(); }

void unblock(int sig) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void on_fatal_signal(int sig) {
  int e = errno;
  restore_now();
  signal(sig, SIG_DFL);
  unblock(sig);
  raise(sig);
  errno = e;  // crash signals come back and fault again with the default action
}

void on_stop_request(int sig) {
  if (stopsig != 0) {  // a second one: the program is not reading keys, end now
    on_fatal_signal(sig);
    return;
  }
  int e = errno;
  stopsig = sig;
  if (stoppipe[1] >= 0) {
    const char b = 1;
    ssize_t n = write(stoppipe[1], &b, 1);
    (void)n;  // a full pipe already wakes the reader
  }
  errno = e;
}

// Without SA_RESTART: a wait for a key returns EINTR when a signal comes.
void install(int sig, void (*fn)(int)) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = fn;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

// Ctrl-Z does not stop the program (it is a key), but a SIGTSTP sent from
// outside does: leave raw mode while stopped and take it up again after.
void on_stop_signal(int sig) {
  int e = errno;
  bool was = rawon;
  restore_now();
  signal(sig, SIG_DFL);
  unblock(sig);
  raise(sig);
  install(sig, on_stop_signal);
  if (was) {
    tcsetattr(infd, TCSADRAIN, &rawmode);
    rawon = 1;
  }
  errno = e;
}

[[noreturn]] void lost_default() {
  CONSTOP();
  std::exit(1);
}

// The program is to end because of a stop signal.
bool stop_asked() { return stopsig != 0; }

void terminal_lost() {
  if (onlost != nullptr) {
    onlost();
    return;
  }
  lost_default();
}

enum { TIMEOUT = -1, GONE = -2 };

// One byte from the terminal; waits at most ms milliseconds (-1: forever).
int rawbyte(int ms) {
  if (unread >= 0) {
    int c = unread;
    unread = -1;
    return c;
  }
  for (;;) {
    if (stop_asked()) return GONE;
    struct pollfd p[2] = {{infd, POLLIN, 0}, {stoppipe[0], POLLIN, 0}};
    int r = poll(p, stoppipe[0] >= 0 ? 2 : 1, ms);
    if (r < 0) {
      if (errno == EINTR) continue;  // a stop signal is seen at the top
      return GONE;
    }
    if (stop_asked()) return GONE;
    if (r == 0) return TIMEOUT;
    unsigned char c;
    ssize_t n = read(infd, &c, 1);
    if (n == 1) return c;
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    return GONE;
  }
}

// Scan code for the final byte of an SS3 sequence or a CSI sequence without
// a number parameter; 0 when it is not a key of ours.
int letterkey(int c) {
  switch (c) {
    case 'A': return KEYUP;
    case 'B': return KEYDOWN;
    case 'C': return KEYRIGHT;
    case 'D': return KEYLEFT;
    case 'H': return KEYHOME;
    case 'F': return KEYEND;
    case 'P': return KEYF1;
    case 'Q': return KEYF2;
    case 'R': return KEYF3;
    case 'S': return KEYF4;
    default: return 0;
  }
}

// Scan code for "ESC [ n ~".
int tildekey(int n) {
  switch (n) {
    case 1: case 7: return KEYHOME;
    case 2: return KEYINS;
    case 3: return KEYDEL;
    case 4: case 8: return KEYEND;
    case 5: return KEYPGUP;
    case 6: return KEYPGDN;
    case 11: case 12: case 13: case 14: case 15: return KEYF1 + (n - 11);
    case 17: case 18: case 19: case 20: case 21: return KEYF6 + (n - 17);
    case 23: return KEYF11;
    case 24: return KEYF12;
    default: return 0;
  }
}

// After ESC: the scan code of the sequence that follows (0 when it is unknown
// and has been swallowed), or -1 for a lone Escape.
int escape_sequence() {
  int c = rawbyte(ESCWAIT);
  if (c == TIMEOUT || c == GONE) return -1;
  if (c == 'O') {
    int f = rawbyte(ESCWAIT);
    if (f < 0) return 0;
    return letterkey(f);
  }
  if (c != '[') {
    unread = c;  // ESC followed by an ordinary key: both are delivered
    return -1;
  }
  int first = rawbyte(ESCWAIT);
  if (first < 0) return 0;
  if (first == '[') {  // Linux console F1-F5: ESC [ [ A ... E
    int f = rawbyte(ESCWAIT);
    return (f >= 'A' && f <= 'E') ? KEYF1 + (f - 'A') : 0;
  }
  // Parameters (digits and ';'), intermediates, then a final byte 0x40-0x7E.
  int param = 0;
  bool infirst = true;
  int n = 0;
  for (c = first; n < 32; ++n) {
    if (c >= 0x40 && c <= 0x7e) break;
    if (c < 0x20 || c > 0x3f) return 0;  // not a sequence after all: drop it
    if (c >= '0' && c <= '9' && infirst) {
      if (param < 1000) param = param * 10 + (c - '0');
    } else {
      infirst = false;
    }
    c = rawbyte(ESCWAIT);
    if (c < 0) return 0;
  }
  if (n >= 32) return 0;
  if (c == '~') return tildekey(param);
  return letterkey(c);
}

}  // namespace

void CONFLUSH() {
  if (capture != nullptr || olen == 0) return;
  size_t n = olen;
  olen = 0;
  writeall(obuf, n);
}

void OUTCHAR(int c) {
  if (capture != nullptr) {
    capture->push_back(static_cast<char>(c));
  } else {
    if (olen >= sizeof obuf) CONFLUSH();
    obuf[olen] = static_cast<char>(c);
    olen = olen + 1;
  }
  ZULCURX = static_cast<int16_t>(ZULCURX + 1);
}

void OUTSTR(const char* text) {
  if (text == nullptr) return;
  for (; *text != '\0'; ++text) OUTCHAR(static_cast<unsigned char>(*text));
}

int INCHAR() {
  CONFLUSH();
  if (stop_asked()) {
    terminal_lost();
    return 13;
  }
  if (pending >= 0) {
    int c = pending;
    pending = -1;
    return c;
  }
  for (;;) {
    int c = rawbyte(-1);
    if (c == GONE || c == TIMEOUT) {
      terminal_lost();
      return 13;
    }
    if (c == 127) return 8;
    if (c == 10) return 13;
    if (c != 27) return c;
    int code = escape_sequence();
    if (stop_asked()) {
      terminal_lost();
      return 13;
    }
    if (code < 0) return 27;
    if (code > 0) {
      pending = code;
      return 0;
    }
    // unknown sequence swallowed: wait for the next key
  }
}

int CON_STS() {
  CONFLUSH();
  if (stop_asked()) {
    terminal_lost();
    return 1;  // the handler came back: INCHAR answers Return
  }
  if (pending >= 0 || unread >= 0) return 1;
  struct pollfd p = {infd, POLLIN, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & POLLIN) ? 1 : 0;
}

void CONSTART(const char* program) {
  if (!isatty(0)) {
    std::fprintf(stderr, "%s: standard input is not a terminal\n",
                 program != nullptr ? program : "zulrep");
    std::exit(1);
  }
  infd = 0;
  outfd = 1;
  if (tcgetattr(infd, &saved) != 0) {
    std::fprintf(stderr, "%s: cannot read the terminal settings: %s\n",
                 program != nullptr ? program : "zulrep", std::strerror(errno));
    std::exit(1);
  }
  rawmode = saved;
  rawmode.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
  rawmode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  rawmode.c_cflag |= CS8;
  rawmode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  rawmode.c_cc[VMIN] = 1;
  rawmode.c_cc[VTIME] = 0;

  static bool registered = false;
  if (!registered) {
    std::atexit(on_exit_restore);
    if (pipe2(stoppipe, O_CLOEXEC | O_NONBLOCK) != 0) stoppipe[0] = stoppipe[1] = -1;
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) install(sig, on_stop_request);
    for (int sig : {SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGABRT}) install(sig, on_fatal_signal);
    install(SIGTSTP, on_stop_signal);
    registered = true;
  }
  if (tcsetattr(infd, TCSAFLUSH, &rawmode) == 0) rawon = 1;
}

void CONSTOP() {
  CONFLUSH();
  restore_now();
}

bool CONRAW() { return rawon != 0; }

void CONLOST(void (*fn)()) { onlost = fn; }

void CONATTACH(int in, int out) {
  infd = in;
  outfd = out;
  pending = -1;
  unread = -1;
}

void CONCAPTURE(std::string* sink) {
  if (sink != nullptr) CONFLUSH();
  capture = sink;
}
