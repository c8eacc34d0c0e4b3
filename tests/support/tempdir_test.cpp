// Temporary directories: gone when the object goes, and gone when the
// process that made them ends by exit() with the object still alive (as a
// death test does); a child process never removes its parent's.
#include "support/tempdir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

TEST(TempDir, GoneWithTheObjectAndAtExitButNeverTheParents) {
  std::string path;
  {
    zt::TempDir d("tdtest");
    path = d.path();
    std::FILE* f = std::fopen(d.file("x").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(exists(path));
  }
  EXPECT_FALSE(exists(path)) << "removed with the object";

  zt::TempDir parents("tdtest");
  int pipefd[2];
  ASSERT_EQ(pipe(pipefd), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    alarm(30);
    close(pipefd[0]);
    // Made here and left alive: exit() must take it away.
    auto* own = new zt::TempDir("tdtest");
    const std::string p = own->path() + "\n";
    if (write(pipefd[1], p.data(), p.size()) != static_cast<ssize_t>(p.size())) _exit(2);
    close(pipefd[1]);
    std::exit(0);
  }
  close(pipefd[1]);
  char buf[512] = {};
  ssize_t n = 0, got;
  while ((got = read(pipefd[0], buf + n, sizeof buf - 1 - static_cast<size_t>(n))) > 0) n += got;
  close(pipefd[0]);
  int st = 0;
  ASSERT_EQ(waitpid(pid, &st, 0), pid);
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  std::string child(buf, static_cast<size_t>(n));
  ASSERT_FALSE(child.empty());
  child.pop_back();
  EXPECT_FALSE(exists(child)) << "the child's own directory is removed at its exit";
  EXPECT_TRUE(exists(parents.path())) << "the parent's directory outlives the child's exit";
}

}  // namespace
