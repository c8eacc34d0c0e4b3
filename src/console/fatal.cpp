#include "console/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/entry.h"
#include "console/messages.h"
#include "console/screen.h"
#include "console/script.h"
#include "console/terminal.h"
#include "engine/cfile.h"

const char* COMPANY = "Corvelle";

namespace {

void (*tailfn)() = nullptr;
void (*afterfn)() = nullptr;
bool intail = false;
bool fatal = false;  // the end is a fatal error or a lost terminal, not the program's own

constexpr int LINEMAX = 79;  // columns the error line may take on row 23

const char* text(const char* s) { return s != nullptr ? s : ""; }

// The text cut to n bytes: a message row holds 79 columns, and a longer
// line would wrap onto row 24 and scroll the screen.
std::string cut(const char* s, size_t n) {
  std::string line = text(s);
  if (line.size() > n) line.resize(n);
  return line;
}

// In a script run: the failure on standard error, then the end of the run
// (not from inside the tail, which goes on).
void script_failure(const char* s) {
  if (!SCRIPTON()) return;
  SCRIPTFAIL(text(s));
  if (intail) return;
  fatal = true;
  ZULEND();
}

}  // namespace

void SETTAIL(void (*tail)()) {
  tailfn = tail;
  CONLOST([] {
    fatal = true;
    ZULEND();
  });
}

void SETAFTER(void (*after)()) { afterfn = after; }

void ZULEND() {
  // A fatal error inside the tail itself ends at once instead of looping.
  if (tailfn != nullptr && !intail) {
    intail = true;
    tailfn();
  }
  // Below the screen, so that what comes after (the shell's prompt) starts
  // on a line of its own instead of over the last screen.
  if (CONRAW()) {
    EN_PSCR(0, 24);
    OUTCHAR('\r');
    OUTCHAR('\n');
  }
  CONSTOP();
  if (afterfn != nullptr) {
    void (*fn)() = afterfn;
    afterfn = nullptr;
    fn();
  }
  std::exit(SCRIPTEXIT(!fatal));
}

void DSPFAIL(const char* s, bool reversed) {
  // DSPREVMS puts a blank on either side.
  const std::string line = cut(s, reversed ? LINEMAX - 2 : LINEMAX);
  if (reversed)
    DSPREVMS(line.c_str());
  else
    DSPMESG(line.c_str());
  script_failure(s);
}

void DSPCERR(const char* what, const char* keyname, const char* keyvalue, int code) {
  char line[256];
  if (*text(keyname) != '\0')
    std::snprintf(line, sizeof line, "Error in %s. %s = %s. Error = %d", text(what), keyname,
                  text(keyvalue), code);
  else
    std::snprintf(line, sizeof line, "Error in %s. Error = %d", text(what), code);
  // One row and no more: a longer line would wrap onto row 24 and scroll.
  line[LINEMAX] = '\0';
  // A write that failed for want of room says so in place of the call to
  // the maker: no call mends a full disk.
  const char* room = code == CIOERR || code == CWRITEERR ? CNOROOM() : nullptr;
  fatal = true;
  script_failure(room != nullptr ? (std::string(line) + ": " + room).c_str() : line);
  BEEP();
  CLRMSG();
  EN_REV();
  OUTSTR(line);
  EN_NOR();
  char call[160];
  if (room != nullptr)
    std::snprintf(call, sizeof call, "Cause: %s. Make room there, then start again.", room);
  else
    std::snprintf(call, sizeof call, "Please copy error message and call %s immediately!!", text(COMPANY));
  DSPMESG1(call);
  ENTRET();
  CLRMSG();
  CLRMSG1();
  ZULEND();
}
