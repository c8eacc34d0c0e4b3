#include "output/printer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/fatal.h"
#include "console/messages.h"
#include "console/script.h"
#include "output/process.h"

int PRINTFD = -1;

namespace {

// Bytes not yet written to PRINTFD: a report of megabytes goes out in few
// large writes (4 KB writes were a tenth of a wide ledger's time). Writes of
// 256 KB cost no more than writes of 1 MB, and the buffer's pages are fresh
// memory the first time a run fills them (each costs about as much as
// writing it out).
char obuf[256 << 10];
std::size_t olen = 0;
int werr = 0;          // errno of the first failed write of this run, 0 if none
bool piped = false;    // the sink is a command
int errfile = -1;      // what the command writes on its standard error, at the keyboard
char sinkname[80];     // the setting, for messages

constexpr std::size_t ROWMAX = 79;  // columns of the message line

const char* setting() {
  const char* v = std::getenv(PRNVAR);
  return v != nullptr && v[0] != '\0' ? v : PRNDEFLT;
}

// "<what> <setting>: <reason>", told as a failure.
void message(const char* what, const char* reason) {
  DSPFAIL((std::string(what) + " " + sinkname + ": " + reason).c_str());
}

void flush() {
  if (olen > 0 && werr == 0) werr = proc::write_all(PRINTFD, obuf, olen);
  olen = 0;
}

void put(const char* bytes, std::size_t n) {
  if (PRINTFD < 0 || werr != 0) return;
  if (n <= sizeof obuf - olen) {  // the usual line: room left
    std::memcpy(obuf + olen, bytes, n);
    olen += n;
    return;
  }
  while (n > 0) {
    if (olen == sizeof obuf) flush();
    if (werr != 0) return;
    std::size_t k = sizeof obuf - olen < n ? sizeof obuf - olen : n;
    std::memcpy(obuf + olen, bytes, k);
    olen += k;
    bytes += k;
    n -= k;
  }
}

// Starts the command. Its standard error goes where a person reads it: in
// a script run to the program's own, at the keyboard (where it would
// garble the screen) into a scratch file that PRNCLOSE reads.
int start(const char* command) {
  errfile = SCRIPTON() ? -1 : proc::scratch();
  const int fd = proc::spawn(command, SCRIPTON() ? 2 : errfile);
  if (fd < 0 && errfile >= 0) {
    const int e = errno;
    proc::close(errfile);
    errfile = -1;
    errno = e;
  }
  return fd;
}

// The last line the command wrote on its standard error at the keyboard
// ("" when none), its scratch file closed.
std::string command_said(std::size_t max) {
  if (errfile < 0) return "";
  std::string line = proc::last_line(errfile, max);
  proc::close(errfile);
  errfile = -1;
  return line;
}

}  // namespace

int PRNOPEN() {
  if (PRINTFD >= 0) PRNCLOSE();
  const char* name = setting();
  std::snprintf(sinkname, sizeof sinkname, "%s", name);
  werr = 0;
  olen = 0;
  piped = name[0] == '|';
  int fd;
  if (piped) {
    const char* command = name + 1;
    while (*command == ' ' || *command == '\t') ++command;
    if (*command == '\0') {
      message("Cannot open printer", "no command given");
      return -1;
    }
    fd = start(command);
  } else {
    fd = proc::append(name);
  }
  if (fd < 0) {
    message("Cannot open printer", std::strerror(errno));
    return -1;
  }
  PRINTFD = fd;
  return 0;
}

int PRNCLOSE() {
  if (PRINTFD < 0) return 0;
  flush();
  const int cerr = proc::close(PRINTFD);
  if (werr == 0) werr = cerr;
  PRINTFD = -1;
  int rc = 0;
  if (piped) {
    piped = false;
    const int status = proc::wait();
    if (status != 0) {
      char reason[40];
      if (status > 0)
        std::snprintf(reason, sizeof reason, "exit status %d", status);
      else
        std::snprintf(reason, sizeof reason, "ended by signal %d", -status);
      // At the keyboard the command's own last word says more than its
      // status, and takes the place of the setting.
      const std::string said = command_said(ROWMAX);
      if (said.empty())
        message("Printer command failed,", reason);
      else
        DSPFAIL((std::string("Printer command failed, ") + reason + ": " + said).c_str());
      rc = -1;
    } else if (const std::string said = command_said(ROWMAX); !said.empty()) {
      DSPMESG(said.c_str());  // a warning of a command that did its work
    }
  }
  if (werr != 0 && rc == 0) {
    message("Printer output lost on", std::strerror(werr));
    rc = -1;
  }
  werr = 0;
  return rc;
}

void LPRINT(const char* line) {
  const std::size_t n = line != nullptr ? std::strlen(line) : 0;
  if (PRINTFD >= 0 && werr == 0 && n + 2 <= sizeof obuf - olen) {  // the line and its end at once
    if (n > 0) std::memcpy(obuf + olen, line, n);
    obuf[olen + n] = '\r';
    obuf[olen + n + 1] = '\n';
    olen += n + 2;
    return;
  }
  if (line != nullptr) put(line, n);
  put("\r\n", 2);
}

void FF() { LPRINT("\f"); }

void LWRITE(const char* bytes, std::size_t n) {
  if (bytes != nullptr) put(bytes, n);
}
