#include "output/printer.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/fatal.h"

int PRINTFD = -1;

namespace {

char obuf[4096];       // bytes not yet written to PRINTFD
std::size_t olen = 0;
int werr = 0;          // errno of the first failed write of this run, 0 if none
pid_t child = -1;      // the command behind a pipe sink, -1 for a file
struct sigaction oldpipe;  // SIGPIPE's action before the pipe was opened
char sinkname[80];     // the setting, for messages

const char* setting() {
  const char* v = std::getenv(PRNVAR);
  return v != nullptr && v[0] != '\0' ? v : PRNDEFLT;
}

// "<what> <setting>: <reason>", told as a failure (cut to the message line).
void message(const char* what, const char* reason) {
  DSPFAIL((std::string(what) + " " + sinkname + ": " + reason).c_str());
}

void flush() {
  std::size_t done = 0;
  while (done < olen && werr == 0) {
    ssize_t w = ::write(PRINTFD, obuf + done, olen - done);
    if (w < 0) {
      if (errno != EINTR) werr = errno;
    } else {
      done += static_cast<std::size_t>(w);
    }
  }
  olen = 0;
}

void put(const char* bytes, std::size_t n) {
  if (PRINTFD < 0 || werr != 0) return;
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

// Starts `/bin/sh -c command` reading from a new pipe; its write end is the
// result, -1 with errno set on failure.
int spawn(const char* command) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  pid_t pid = fork();
  if (pid < 0) {
    int e = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    errno = e;
    return -1;
  }
  if (pid == 0) {
    // Only async-signal-safe calls from here to exec.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &dfl, nullptr);
    dup2(fds[0], 0);
    int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 1);
      dup2(null, 2);
    }
    close_range(3, ~0U, 0);
    execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(fds[0]);
  child = pid;
  struct sigaction ign {};
  ign.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ign, &oldpipe);
  return fds[1];
}

}  // namespace

int PRNOPEN() {
  if (PRINTFD >= 0) PRNCLOSE();
  const char* name = setting();
  std::snprintf(sinkname, sizeof sinkname, "%s", name);
  werr = 0;
  olen = 0;
  int fd;
  if (name[0] == '|') {
    const char* command = name + 1;
    while (*command == ' ' || *command == '\t') ++command;
    if (*command == '\0') {
      message("Cannot open printer", "no command given");
      return -1;
    }
    fd = spawn(command);
  } else {
    fd = ::open(name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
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
  int rc = 0;
  if (::close(PRINTFD) != 0 && werr == 0 && errno != EINTR) werr = errno;
  PRINTFD = -1;
  int status = 0;
  if (child > 0) {
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    child = -1;
    sigaction(SIGPIPE, &oldpipe, nullptr);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      char reason[40];
      if (WIFEXITED(status))
        std::snprintf(reason, sizeof reason, "exit status %d", WEXITSTATUS(status));
      else
        std::snprintf(reason, sizeof reason, "ended by signal %d", WTERMSIG(status));
      message("Printer command failed,", reason);
      rc = -1;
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
  if (line != nullptr) put(line, std::strlen(line));
  put("\r\n", 2);
}

void FF() { LPRINT("\f"); }

void LWRITE(const char* bytes, std::size_t n) {
  if (bytes != nullptr) put(bytes, n);
}
