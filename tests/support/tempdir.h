// A directory of its own for one test: made fresh under $TMPDIR (or /tmp)
// when the object is made, removed with everything in it when the object
// goes, or at the exit of the process that made it (a death test ends by
// exit() without destroying its frames). A fixture holds one as a member.
// The removal runs no shell, so any name in the directory is safe. When no directory can be made the test
// program ends with a message: a test never goes on without one.
#pragma once

#include <string>

namespace zt {

class TempDir {
 public:
  // prefix starts the directory's name ("settings" -> /tmp/settings-XXXXXX).
  explicit TempDir(const std::string& prefix = "zul");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace zt
