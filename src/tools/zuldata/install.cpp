/*
 * Builds data files in a temporary directory and then moves them into the target. STAGING::begin
 * changes into that directory, so a DATAWRITER creates its file there under a bare name, takes
 * records through add and is closed. Then leave changes back, and place moves the finished files
 * one by one. The temporary path may be relative to the starting directory, so place and size
 * resolve it properly only after leave.
 */
#include "tools/zuldata/install.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/durable.h"
#include "tools/zuldata/common.h"

namespace {

std::string errtext() { return std::strerror(errno); }

// Removes a directory and the plain files in it.
void remove_tree(const std::string& dir) {
  // Subdirectories are not descended into: unlink fails on them, and the final rmdir then leaves
  // the directory standing.
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      unlink((dir + "/" + e->d_name).c_str());
    }
    closedir(d);
  }
  rmdir(dir.c_str());
}

}  // namespace

bool make_dirs(const std::string& dir, std::string* why) {
  // Each prefix ending before a slash is made in turn: "/a/b" gives an empty prefix, which is
  // skipped, then "/a", then "/a/b".
  std::string sofar;
  size_t pos = 0;
  while (pos <= dir.size()) {
    size_t slash = dir.find('/', pos);
    if (slash == std::string::npos) slash = dir.size();
    sofar = dir.substr(0, slash);
    pos = slash + 1;
    if (sofar.empty()) continue;
    if (mkdir(sofar.c_str(), 0777) == 0) {
      // The new folder's name is on the disk before anything is put in it.
      if (!sync_folder(sofar.c_str())) {
        *why = sofar + ": " + errtext();
        return false;
      }
    } else if (errno != EEXIST) {
      *why = sofar + ": " + errtext();
      return false;
    }
  }
  // EEXIST is also what mkdir reports for a plain file of that name, so only this check proves
  // that dir is a directory.
  struct stat st;
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    *why = dir + ": not a directory";
    return false;
  }
  return true;
}

STAGING::~STAGING() {
  // Going back comes first because a relative tmp_ would not be found from inside the staging
  // directory.
  if (home_ >= 0) {
    if (fchdir(home_) != 0) {
      // The staging directory is then left behind; nothing else is touched.
    }
    close(home_);
  }
  if (!tmp_.empty()) remove_tree(tmp_);
}

bool STAGING::begin(const std::string& dir, std::string* why) {
  if (!make_dirs(dir, why)) return false;
  std::string tmpl = dir + "/.zuldata-build-XXXXXX";
  if (mkdtemp(tmpl.data()) == nullptr) {
    *why = dir + ": cannot make a temporary directory: " + errtext();
    return false;
  }
  // Set only once the directory exists, so the destructor cleans up even when a later step of
  // begin fails.
  tmp_ = tmpl;
  home_ = open(".", O_RDONLY | O_DIRECTORY);
  if (home_ < 0 || chdir(tmp_.c_str()) != 0) {
    *why = tmp_ + ": " + errtext();
    return false;
  }
  return true;
}

bool STAGING::leave(std::string* why) {
  if (home_ < 0) return true;
  const bool back = fchdir(home_) == 0;
  close(home_);
  home_ = -1;
  if (!back) {
    *why = "cannot return to the working directory: " + errtext();
    tmp_.clear();  // relative to a directory we are no longer sure of
    return false;
  }
  return true;
}

bool STAGING::place(const std::string& name, const std::string& to_dir, std::string* why) {
  const std::string to = to_dir + "/" + name;
  if (!put_in_place((tmp_ + "/" + name).c_str(), to.c_str())) {
    *why = "moving " + name + " to " + to + ": " + errtext();
    return false;
  }
  return true;
}

long long STAGING::size(const std::string& name) const {
  struct stat st;
  if (stat((tmp_ + "/" + name).c_str(), &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

DATAWRITER::~DATAWRITER() {
  if (open_) CCLOSE(&f_);
}

bool DATAWRITER::create(const std::string& name, int policy, std::string* why) {
  name_ = name;
  entries_ = 0;
  f_ = CFILE{};
  int rc = CCREATE(&f_, name.c_str());
  // Noted before CSETFILE runs, so a failure there still closes the file just created.
  open_ = rc == COK;
  // A file being filled from nothing has no old state worth a journal.
  f_.nojournal = 1;
  if (rc == COK) rc = CSETFILE(&f_, policy);
  if (rc != COK) {
    *why = "creating " + name + ": " + result_text(rc);
    if (open_) CCLOSE(&f_);
    open_ = false;
    return false;
  }
  return true;
}

bool DATAWRITER::add(const RECLINE& r, std::string* why) {
  const int rc = CDUPADD(&f_, r.type, r.key.c_str(), r.number, r.data.data(), static_cast<int>(r.data.size()));
  if (rc != COK) {
    *why = "writing " + name_ + " record " + std::to_string(r.type) + " \"" + r.key + "\": " + result_text(rc);
    return false;
  }
  entries_++;
  return true;
}

bool DATAWRITER::close(std::string* why) {
  if (!open_) return true;
  // Cleared before CCLOSE, so the destructor does not close the file again even when this close
  // fails.
  open_ = false;
  const int rc = CCLOSE(&f_);
  if (rc != COK) {
    *why = "closing " + name_ + ": " + result_text(rc);
    return false;
  }
  return true;
}
