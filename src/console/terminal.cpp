#include "console/terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "console/charset.h"
#include "data/cp437.h"
#include "engine/cfile.h"

namespace {

constexpr int ESCWAIT = 50;   // ms to wait after ESC for the rest of a sequence
constexpr int U8WAIT = 100;   // ms to wait for the rest of a key typed as UTF-8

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

// Where keys come from instead of the terminal, and how the screen above
// draws on it.
int (*keysource)() = nullptr;
CONDRAW drawer = {nullptr, nullptr, nullptr};

// A stop asked from outside (SIGTERM, SIGHUP, SIGINT, Ctrl-C): the handler
// only notes it, and the key reader and the look for a key end the program
// on the lost-terminal path, so the working state is saved as on every other way
// out. The handlers of this unit also write a byte into a pipe that the key
// reader polls, so a signal that comes just before the wait starts is not
// missed.
volatile sig_atomic_t stopsig = 0;
int stoppipe[2] = {-1, -1};

// Asked by signal handlers, done by the key reader and the look for a key:
// draw the screen again (SIGWINCH, SIGCONT), suspend (Ctrl-Z while waiting
// for a key).
volatile sig_atomic_t redrawsig = 0;
volatile sig_atomic_t suspendsig = 0;
// True while CONKEY or CONLOOK runs, which look at what the handlers asked
// before they wait or answer: a Ctrl-Z is then best left to them, as they
// can park the cursor below the screen first.
volatile sig_atomic_t waiting = 0;

// Sets waiting for the life of a key read.
struct Reading {
  Reading() { waiting = 1; }
  ~Reading() { waiting = 0; }
  Reading(const Reading&) = delete;
  Reading& operator=(const Reading&) = delete;
};

// The program's screen is the top left 80x25 of a terminal that may be
// larger: a scroll region (DECSTBM) of its 25 rows keeps every line feed at
// its bottom row scrolling those rows alone. It is set when raw mode is
// entered and with every redraw, and reset on every way out (the restoring
// handlers, a suspend). Setting a region homes the cursor: each is sent
// between a cursor save and restore.
constexpr char REGIONSET[] = "\x1b" "7" "\x1b[1;25r" "\x1b" "8";
static_assert(CONROWS == 25, "the scroll region is the screen's rows");
constexpr char REGIONOFF[] = "\x1b" "7" "\x1b[r" "\x1b" "8";
volatile sig_atomic_t regionon = 0;

// The terminal is smaller than the screen: nothing is written to it but one
// line saying the size needed, the screen is kept in the shadow only, and
// keys are left unread until it is large enough again.
volatile sig_atomic_t tiny = 0;
// The terminal is wider than the screen: where a line runs past column 79
// it would go on to the right instead of starting the next row.
bool wide = false;

void wake() {
  if (stoppipe[1] >= 0) {
    const char b = 1;
    ssize_t n = write(stoppipe[1], &b, 1);
    (void)n;  // a full pipe already wakes the reader
  }
}

void drain() {
  char buf[64];
  while (stoppipe[0] >= 0 && read(stoppipe[0], buf, sizeof buf) > 0) {
  }
}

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
    if (!tiny) writeall(obuf, n);
  }
  if (regionon) {
    if (capture == nullptr) writeall(REGIONOFF, sizeof REGIONOFF - 1);
    regionon = 0;
  }
  if (rawon) {
    tcsetattr(infd, TCSADRAIN, &saved);
    rawon = 0;
  }
}

void on_exit_restore() { restore_now(); }

}  // namespace

void CONFLUSH() {
  if (capture != nullptr || olen == 0) return;
  if (tiny) {  // the shadow has it; the terminal shows the size needed
    olen = 0;
    return;
  }
  size_t n = olen;
  olen = 0;
  writeall(obuf, n);
}

namespace {

// Sends bytes to the terminal (or the capture) without passing the shadow.
void send_raw(const std::string& bytes) {
  if (capture != nullptr) {
    capture->append(bytes);
    return;
  }
  for (char c : bytes) {
    if (olen >= sizeof obuf) {
      size_t n = olen;
      olen = 0;
      writeall(obuf, n);
    }
    obuf[olen] = c;
    olen = olen + 1;
  }
}

// Whether the terminal holds the whole screen; a size it does not tell
// (not a terminal, 0 by 0) counts as large enough.
// Also tells whether it is wider than the screen.
bool fits(int* cols, int* rows) {
  struct winsize ws = {};
  wide = false;
  if (ioctl(outfd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return true;
  *cols = ws.ws_col;
  *rows = ws.ws_row;
  wide = ws.ws_col > CONCOLS;
  return ws.ws_col >= CONCOLS && ws.ws_row >= CONROWS;
}

// Draws the screen again, or, on a terminal too small for it, the one line
// saying the size needed.
void redraw() {
  if (keysource != nullptr) return;  // a run without the terminal shows nothing
  int cols = 0, rows = 0;
  tiny = !fits(&cols, &rows);
  std::string out;
  if (tiny) {
    olen = 0;  // nothing of the screen reaches a small terminal
    char line[80];
    std::snprintf(line, sizeof line, "Terminal too small: %dx%d needed (now %dx%d)", CONCOLS, CONROWS,
                  cols, rows);
    if (drawer.alone != nullptr)
      drawer.alone(out, line);
    else
      out = std::string("\r\n") + line;
  } else {
    if (rawon) {  // a terminal in the program's hands: scrolling inside the screen
      out = REGIONSET;
      regionon = 1;
    }
    const bool drawn = drawer.screen != nullptr && drawer.screen(out);
    if (!drawn && out.empty()) return;  // nothing to redraw with
  }
  send_raw(out);
  if (capture == nullptr && olen > 0) {
    size_t n = olen;
    olen = 0;
    writeall(obuf, n);
  }
}

// Ctrl-Z while the key reader waits: what is queued, the cursor below the
// screen on a line of its own, then the terminal restored.
void suspend_now() {
  suspendsig = 0;
  if (!rawon) return;
  CONFLUSH();
  // The region off first, so that on a larger terminal the line end below
  // the screen scrolls nothing of it.
  if (regionon && capture == nullptr) writeall(REGIONOFF, sizeof REGIONOFF - 1);
  regionon = 0;
  std::string park;
  if (!tiny && drawer.address != nullptr) drawer.address(park, 0, CONROWS - 1);
  park += "\r\n";
  if (capture == nullptr) writeall(park.data(), park.size());
  restore_now();
}

void on_stop_signal(int sig);
void install(int sig, void (*fn)(int));
void unblock(int sig);

// Suspends, and on resume takes raw mode again and draws the screen.
void suspend_and_resume() {
  const bool was = rawon;
  suspend_now();
  signal(SIGTSTP, SIG_DFL);
  unblock(SIGTSTP);
  raise(SIGTSTP);  // stopped here until continued
  install(SIGTSTP, on_stop_signal);
  if (was) {
    tcsetattr(infd, TCSADRAIN, &rawmode);
    rawon = 1;
  }
  redrawsig = 0;
  redraw();
}

// What the signal handlers asked for, done outside them.
void service() {
  if (suspendsig) suspend_and_resume();
  if (redrawsig) {
    redrawsig = 0;
    redraw();
  }
}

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
  wake();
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

// Ctrl-Z (or a SIGTSTP sent from outside). While the key reader waits it
// does the suspending itself; otherwise the handler leaves raw mode, stops
// at once and takes raw mode up again after, and the screen is redrawn at
// the next look for a key.
void on_stop_signal(int sig) {
  int e = errno;
  if (waiting) {
    suspendsig = 1;
    wake();
    errno = e;
    return;
  }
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
  redrawsig = 1;
  wake();
  errno = e;
}

// Continued after a stop from outside (SIGSTOP): raw mode again, in case the
// shell changed the modes meanwhile, and a redraw. A resize: a redraw.
void on_continue(int) {
  int e = errno;
  if (rawon) tcsetattr(infd, TCSADRAIN, &rawmode);
  redrawsig = 1;
  wake();
  errno = e;
}

void on_resize(int) {
  int e = errno;
  redrawsig = 1;
  wake();
  errno = e;
}

[[noreturn]] void lost_default() {
  CONSTOP();
  std::exit(1);
}

// The program is to end because of a stop signal.
bool stop_asked() { return stopsig != 0; }

void terminal_lost() {
  waiting = 0;  // the program's tail runs from here
  if (onlost != nullptr) {
    onlost();
    return;
  }
  lost_default();
}

enum { TIMEOUT = -1, GONE = -2 };

// One byte from the terminal; waits at most ms milliseconds (-1: forever).
// What the signal handlers asked for is done first, and again whenever one
// wakes the wait; on a terminal too small for the screen keys are not read.
int rawbyte(int ms) {
  if (unread >= 0) {
    int c = unread;
    unread = -1;
    return c;
  }
  for (;;) {
    service();
    if (stop_asked()) return GONE;
    struct pollfd p[2] = {{tiny ? -1 : infd, POLLIN, 0}, {stoppipe[0], POLLIN, 0}};
    if (suspendsig || redrawsig) continue;  // came since the top
    int r = poll(p, 2, ms);
    if (r < 0) {
      if (errno == EINTR) continue;  // what the signal asked is done at the top
      return GONE;
    }
    if (p[1].revents != 0) drain();
    if (stop_asked()) return GONE;
    if (r == 0) return TIMEOUT;
    if (p[0].revents == 0) continue;  // only woken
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

// A key typed as UTF-8 that begins with the byte first (0x80 or above): its
// PC byte, or CONREFUSED: malformed, cut short (the
// rest not there within U8WAIT, or the terminal gone), or a character the PC
// set has no byte for. A byte that breaks the sequence and starts something
// new is read again; the continuation bytes left of a malformed key that are
// already there go with it, so one key is one bell.
int utf8_key(int first) {
  U8DEC dec;
  int r = U8FEED(dec, static_cast<unsigned char>(first));
  while (r == U8MORE) {
    const int c = rawbyte(U8WAIT);
    if (c < 0) {
      r = U8BAD;
      break;
    }
    r = U8FEED(dec, static_cast<unsigned char>(c));
    if (r == U8AGAIN) unread = c;
  }
  if (r >= 0) {
    const int pc = UNICP437(static_cast<char32_t>(r));
    if (pc >= 0) return pc;
  } else if (r == U8BAD) {
    for (int c; !stop_asked() && (c = rawbyte(0)) >= 0;) {
      if (c < 0x80 || c > 0xBF) {
        unread = c;
        break;
      }
    }
  }
  return CONREFUSED;
}

}  // namespace

void CONSEND(const char* bytes, size_t n) {
  if (capture != nullptr) {
    capture->append(bytes, n);
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    if (olen >= sizeof obuf) CONFLUSH();
    obuf[olen] = bytes[i];
    olen = olen + 1;
  }
}

bool CONWIDE() { return wide; }

void CONDRAWER(const CONDRAW& draw) { drawer = draw; }

void CONKEYS(int (*next)()) { keysource = next; }

int CONKEY() {
  Reading reading;
  CONFLUSH();
  // Nobody waits for a person: the files this program holds are let go of
  // while it waits for a key (engine/cfile.h).
  CIDLE();
  if (stop_asked()) {
    terminal_lost();
    return 13;
  }
  if (keysource != nullptr) {
    const int c = keysource();
    if (c >= 0) return c;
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
    if (c == 12) {  // Ctrl-L: the screen again, and on to the next key
      redraw();
      continue;
    }
    if (TERMCS == CSUTF8 && c >= 0x80) {
      const int k = utf8_key(c);
      if (k == CONREFUSED) return k;  // the next call tells a stop asked meanwhile
      if (stop_asked()) {
        terminal_lost();
        return 13;
      }
      return k;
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

int CONLOOK() {
  Reading reading;
  CONFLUSH();
  if (keysource != nullptr) {  // a source types only where a key is waited for
    if (!stop_asked()) return 0;
    terminal_lost();
    return 1;
  }
  for (;;) {
    service();
    if (stop_asked()) {
      terminal_lost();
      return 1;  // the handler came back: CONKEY answers Return
    }
    if (tiny) return 0;  // keys wait until the screen can be shown
    if (pending >= 0) return 1;
    int c = unread;
    if (c >= 0 && !(TERMCS == CSUTF8 && c >= 0x80)) return 1;
    if (c < 0) {
      struct pollfd p = {infd, POLLIN, 0};
      if (poll(&p, 1, 0) <= 0 || p.revents == 0) return 0;
      if (!(p.revents & POLLIN)) return 1;  // gone: CONKEY tells it
      unsigned char b;
      ssize_t n = read(infd, &b, 1);
      if (n != 1) return n < 0 && (errno == EINTR || errno == EAGAIN) ? 0 : 1;
      c = b;
    }
    unread = -1;
    // The key is kept for CONKEY: a byte as it came, a key typed as UTF-8
    // as its PC byte. A Ctrl-L is done here and is no key, nor is a UTF-8
    // key refused.
    if (TERMCS == CSUTF8 && c >= 0x80) {
      const int k = utf8_key(c);
      if (k == CONREFUSED) return k;
      pending = k;
      return 1;
    }
    if (c != 12) {
      unread = c;
      return 1;
    }
    redraw();
  }
}

namespace {

void install_handlers() {
  static bool registered = false;
  if (registered) return;
  std::atexit(on_exit_restore);
  if (pipe2(stoppipe, O_CLOEXEC | O_NONBLOCK) != 0) stoppipe[0] = stoppipe[1] = -1;
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) install(sig, on_stop_request);
  for (int sig : {SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGABRT}) install(sig, on_fatal_signal);
  install(SIGTSTP, on_stop_signal);
  install(SIGCONT, on_continue);
  install(SIGWINCH, on_resize);
  registered = true;
}

}  // namespace

void CONSTART(const char* program) {
  if (keysource != nullptr) {  // no terminal needed, none touched; a stop signal still ends through the tail
    install_handlers();
    return;
  }
  if (!isatty(0)) {
    std::fprintf(stderr, "%s: standard input is not a terminal\n",
                 program != nullptr ? program : "zulrep");
    std::exit(1);
  }
  const int charset = CSCHOOSE(std::getenv("ZULREP_CHARSET"), std::getenv("LC_ALL"),
                              std::getenv("LC_CTYPE"), std::getenv("LANG"));
  if (charset == CSBAD) {
    std::fprintf(stderr, "%s: ZULREP_CHARSET=%s: the terminal's character set is cp437, utf-8 or ascii\n",
                 program != nullptr ? program : "zulrep", std::getenv("ZULREP_CHARSET"));
    std::exit(1);
  }
  TERMCS = charset;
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
  // ISIG stays: the terminal's interrupt key (Ctrl-C) and suspend key
  // (Ctrl-Z) send their signals. The quit key would end the program
  // without its tail: it is switched off and arrives as a key.
  rawmode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  rawmode.c_cc[VQUIT] = _POSIX_VDISABLE;
  rawmode.c_cc[VMIN] = 1;
  rawmode.c_cc[VTIME] = 0;

  install_handlers();
  if (tcsetattr(infd, TCSAFLUSH, &rawmode) == 0) rawon = 1;
  // On a small terminal the line saying the size needed comes with the
  // first look for a key, once the settings are loaded; the scroll region
  // with the first redraw on one large enough.
  int cols = 0, rows = 0;
  if (!fits(&cols, &rows)) {
    tiny = 1;
    redrawsig = 1;
  } else if (rawon) {
    send_raw(REGIONSET);
    regionon = 1;
  }
}

void CONSTOP() {
  CONFLUSH();
  if (tiny && rawon && capture == nullptr) writeall("\r\n", 2);  // below the line shown
  restore_now();
}

void CONREDRAW() { redraw(); }

bool CONRAW() { return rawon != 0; }

void CONLOST(void (*fn)()) { onlost = fn; }

void CONATTACH(int in, int out) {
  infd = in;
  outfd = out;
  pending = -1;
  unread = -1;
  tiny = 0;
  wide = false;
}

void CONCAPTURE(std::string* sink) {
  if (sink != nullptr) CONFLUSH();
  capture = sink;
}
