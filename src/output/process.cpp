#include "output/process.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace proc {

namespace {

pid_t child = -1;          // the command spawn started, -1 when none
struct sigaction oldpipe;  // SIGPIPE's action before it

}  // namespace

int append(const char* path) { return ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666); }

int spawn(const char* command, int errfd) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  // Opened before the fork: the child makes no call that is not safe there.
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  const pid_t pid = fork();
  if (pid < 0) {
    const int e = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    if (null >= 0) ::close(null);
    errno = e;
    return -1;
  }
  if (pid == 0) {
    // Only async-signal-safe calls from here to exec.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &dfl, nullptr);
    dup2(fds[0], 0);
    if (null >= 0) dup2(null, 1);
    if (errfd >= 0)
      dup2(errfd, 2);  // errfd 2 itself: dup2 leaves it, it is no close-on-exec copy
    else if (null >= 0)
      dup2(null, 2);
    close_range(3, ~0U, 0);
    execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(fds[0]);
  if (null >= 0) ::close(null);
  child = pid;
  struct sigaction ign {};
  ign.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ign, &oldpipe);
  return fds[1];
}

int wait() {
  if (child <= 0) return 0;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  child = -1;
  sigaction(SIGPIPE, &oldpipe, nullptr);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return WIFSIGNALED(status) ? -WTERMSIG(status) : 0;
}

int write_all(int fd, const void* bytes, std::size_t n) {
  const char* p = static_cast<const char*>(bytes);
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return 0;
}

int close(int fd) { return ::close(fd) != 0 && errno != EINTR ? errno : 0; }

int scratch() { return memfd_create("zulrep-printer-errors", MFD_CLOEXEC); }

std::string last_line(int fd, std::size_t max) {
  // The end of the file is enough: the line sought is the last one.
  constexpr off_t TAIL = 4096;
  struct stat st;
  if (fstat(fd, &st) != 0 || st.st_size <= 0) return "";
  const off_t from = st.st_size > TAIL ? st.st_size - TAIL : 0;
  char buf[TAIL];
  const ssize_t n = pread(fd, buf, static_cast<std::size_t>(st.st_size - from), from);
  if (n <= 0) return "";
  const std::string text(buf, static_cast<std::size_t>(n));
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::size_t end = text.size();
  while (end > 0 && blank(text[end - 1])) --end;
  if (end == 0) return "";
  const std::size_t nl = text.rfind('\n', end - 1);
  std::size_t begin = nl == std::string::npos ? 0 : nl + 1;
  while (begin < end && blank(text[begin])) ++begin;
  std::string line = text.substr(begin, end - begin);
  if (line.size() > max) line.resize(max);
  return line;
}

}  // namespace proc
