// Writing an installation's files safely: every file is written into a
// staging directory inside the target directory and moved into place only
// when all of them were written, so a failure leaves the target as it was.
// Used by `zuldata build` and `zuldata synth`.
#pragma once

#include <string>

#include "engine/cfile.h"
#include "tools/zuldata/recline.h"

// Creates dir and its missing parents; false with why set when it fails or
// dir is not a directory.
bool make_dirs(const std::string& dir, std::string* why);

// The staging directory. begin() makes the target directory and a fresh
// staging directory in it and makes that the working directory, so files
// are created under their bare names (the engine keeps short names);
// leave() returns to the previous working directory. The destructor
// removes the staging directory and whatever is still in it.
class STAGING {
 public:
  STAGING() = default;
  STAGING(const STAGING&) = delete;
  STAGING& operator=(const STAGING&) = delete;
  ~STAGING();

  bool begin(const std::string& dir, std::string* why);
  bool leave(std::string* why);
  // Moves the staged file name to to_dir/name (after leave()).
  bool place(const std::string& name, const std::string& to_dir, std::string* why);
  // Size in bytes of the staged file name (after leave()), -1 when unknown.
  long long size(const std::string& name) const;

 private:
  std::string tmp_;  // the staging directory, as given to begin() + name
  int home_ = -1;    // the working directory begin() left
};

// One data file being written: created empty (it must not exist), opened
// exclusively with the given write policy, filled entry by entry (an entry
// whose address is already in the file is refused) and closed.
class DATAWRITER {
 public:
  DATAWRITER() = default;
  DATAWRITER(const DATAWRITER&) = delete;
  DATAWRITER& operator=(const DATAWRITER&) = delete;
  ~DATAWRITER();

  bool create(const std::string& name, int policy, std::string* why);
  bool add(const RECLINE& r, std::string* why);
  bool close(std::string* why);
  long entries() const { return entries_; }
  // Node numbers allocated so far (the file's nodes).
  int nodes() const { return f_.nextnode; }

 private:
  CFILE f_{};
  std::string name_;
  bool open_ = false;
  long entries_ = 0;
};
