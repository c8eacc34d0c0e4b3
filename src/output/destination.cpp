#include "output/destination.h"

#include <cstring>
#include <ctime>

#include "console/keys.h"
#include "console/messages.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "output/printer.h"
#include "output/scrollback.h"

namespace {

int upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

void line_end() {
  OUTCHAR(13);
  OUTCHAR(10);
  ZULCURX = 0;
}

constexpr long SHOWNMAX = 25;  // lines a screen shows at most

// After the run's lines were read back during a pause: the screen as the
// pause found it, the last lines printed again from a clear screen (the
// ones a screen can show, each on as many rows as it took) and the pause
// question below them, so the run goes on where it was.
void resume_screen() {
  EN_HCR();
  EN_PSCR(0, 0);
  const long n = BACKCOUNT();
  for (long i = n > SHOWNMAX ? n - SHOWNMAX : 0; i < n; ++i) {
    OUTSTR(BACKAT(i));
    line_end();
  }
  line_end();
  OUTSTR(PAUSEQ);
  BACKSEEN(false);
}

}  // namespace

int CONPRT(const char* question, const char* letters) {
  DSPQUES(question);
  for (;;) {
    int c = INCHAR();
    if (c == 0) {  // a special key: the view of the run before, or dropped
      BACKKEY(INCHAR(), question);
      continue;
    }
    if (c == RETURN) {
      BACKDROP();
      return RETURN;
    }
    c = upper(c);
    if (c > 0 && c < 128 && std::strchr(letters, c) != nullptr) {
      BACKDROP();
      OUTCHAR(c);
      return c;
    }
  }
}

void PRINT(const char* line) {
  OUTSTR(line);
  line_end();
}

long REPLINES = 0;

void REPPRT(const char* line, char dest) {
  ++REPLINES;
  if (dest == 'S') {
    PRINT(line);
    BACKLINE(line);
  } else if (dest == 'P' || dest == 'C')
    LPRINT(line);
}

void PRTLINE(const char* tmpl, FLDDESC* fields, int count, char dest) {
  char line[LINESIZE];
  MAKELINE(tmpl, line, fields, count);
  REPPRT(line, dest);
}

void MAKEPRIN(const char* tmpl, FLDDESC* fields, int count, char dest) {
  PRTLINE(tmpl, fields, count, dest);
}

int REPPOLL = 20;

namespace {

// When REPSTOP looks at the keyboard next (ms); look_now: at its next call.
long long next_look = 0;
bool look_now = true;

// Milliseconds of a clock that only goes forward. REPSTOP reads it before
// every record: the coarse clock is a read of memory the kernel keeps up to
// date at each tick (a few ms), where the fine one reads the processor's
// counter and costs several times as much.
long long now_ms() {
#ifdef CLOCK_MONOTONIC_COARSE
  constexpr clockid_t CLOCK = CLOCK_MONOTONIC_COARSE;
#else
  constexpr clockid_t CLOCK = CLOCK_MONOTONIC;
#endif
  struct timespec ts {};
  ::clock_gettime(CLOCK, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

void REPLOOK() { look_now = true; }

int REPSTOP() {
  // Asking the terminal is a system call; a report checks before every
  // record, thousands of times a second. A key waits about REPPOLL ms (a
  // tick of the clock more or less) and does then what it always does.
  const long long now = now_ms();
  if (!look_now && now < next_look) return 0;
  if (!CON_STS()) {
    look_now = false;
    next_look = now + REPPOLL;
    return 0;
  }
  look_now = true;  // after a key, the next check looks again at once
  int c = INCHAR();
  if (c == 0) {
    INCHAR();
    return 1;
  }
  c = upper(c);
  if (c != 'S') return c;
  line_end();
  OUTSTR(PAUSEQ);
  for (;;) {
    c = INCHAR();
    if (c == 0) {
      BACKKEY(INCHAR(), PAUSEQ);
    } else if (c == RETURN) {
      return 1;
    } else if (c == ' ') {
      if (BACKSEEN()) resume_screen();
      line_end();
      return 0;
    }
  }
}
