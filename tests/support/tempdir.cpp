#include "support/tempdir.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zt {

namespace {

// The directories alive in this process, with the process that made them. A
// death test's child ends by exit() inside the statement, so the objects of
// its frames are never destroyed: what it made is removed at its exit. A
// directory inherited from the parent (a forked child) is the parent's and
// is left alone.
struct Live {
  std::mutex lock;
  std::set<std::pair<pid_t, std::string>> dirs;
};

Live& live() {
  static Live* l = [] {
    auto* made = new Live;  // outlives every static destructor
    std::atexit([] {
      Live& all = live();
      std::lock_guard<std::mutex> hold(all.lock);
      for (const auto& [pid, path] : all.dirs) {
        if (pid != getpid()) continue;
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
      }
    });
    return made;
  }();
  return *l;
}

}  // namespace

TempDir::TempDir(const std::string& prefix) {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" + prefix + "-XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) {
    std::fprintf(stderr, "cannot make a temporary directory %s: %s\n", tmpl.c_str(), std::strerror(errno));
    std::abort();
  }
  path_ = buf.data();
  Live& all = live();
  std::lock_guard<std::mutex> hold(all.lock);
  all.dirs.insert({getpid(), path_});
}

TempDir::~TempDir() {
  bool mine;
  {
    Live& all = live();
    std::lock_guard<std::mutex> hold(all.lock);
    mine = all.dirs.erase({getpid(), path_}) == 1;
  }
  // Only the process that made the directory removes it.
  if (!mine) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace zt
