#include "console/lockwait.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/fatal.h"
#include "console/messages.h"
#include "console/script.h"
#include "console/terminal.h"

namespace {

long initial_wait() {
  const char* s = std::getenv("ZULREP_LOCK_WAIT");
  if (s == nullptr || *s == '\0') return 60000;
  char* end = nullptr;
  const double secs = std::strtod(s, &end);
  if (end == s || *end != '\0' || secs < 0 || secs > 86400) return 60000;
  return static_cast<long>(secs * 1000);
}

bool shown = false;  // the message stands on the message line
bool gaveup = false; // a script run gave up: later waits (the tail's) give up at once

}  // namespace

long LOCKWAITMS = initial_wait();

void LOCKTEXT(const char* fname, char holder, char* out, int size) {
  const char* base = std::strrchr(fname, '/');
  base = base != nullptr ? base + 1 : fname;
  std::snprintf(out, static_cast<size_t>(size), "%s is %s by another user. Please wait...", base,
                holder == 'R' ? "in use" : "being written");
}

bool LOCKWAIT(const char* fname, char holder, long waited) {
  if (waited < 0) {
    if (shown) {
      CLRMSG();
      CONFLUSH();
    }
    shown = false;
    return true;
  }
  char text[160];
  LOCKTEXT(fname, holder, text, sizeof text);
  if (SCRIPTON()) {
    if (gaveup) return false;
    if (waited < LOCKWAITMS) return true;
    gaveup = true;
    DSPFAIL(text, true);  // ends a script run; returns only while the tail runs
    return false;
  }
  if (!shown) {
    DSPREVMS(text);
    CONFLUSH();
    shown = true;
  }
  return true;
}
