// zuldata build DIR [DESCRIPTION]: writes an installation's data files
// from a JSON description. Everything is checked first; the files are then
// written into a temporary directory inside DIR and moved into place only
// when all of them were written, so a failure leaves DIR as it was.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/cfile.h"
#include "tools/commands.h"
#include "tools/common.h"
#include "tools/describe.h"

namespace {

const char USAGE[] =
    "usage: zuldata build DIR [DESCRIPTION]\n"
    "Reads a JSON description of an installation (from the file DESCRIPTION,\n"
    "or standard input) and writes into DIR: system.fle, chain.fle and, in the\n"
    "data directory (\"drive\", relative to DIR), every business file of each\n"
    "group. Files of the same names are replaced. A bad description is\n"
    "reported with its place (a JSON pointer) and nothing is written.\n"
    "The format is described in BUILD_FORMAT.md.\n"
    "Exit status: 0 done, 1 writing failed, 2 bad arguments or description.\n";

// Reads errno at the moment of the call, so it has to run before another library call can change
// it.
std::string errtext() { return std::strerror(errno); }

// Creates dir and its missing parents.
bool make_dirs(const std::string& dir, std::string* why) {
  std::string sofar;
  size_t pos = 0;
  // Each round makes one longer prefix: "a/b" gives "a", then "a/b", and pos 4 ends the loop. The
  // empty prefix before a leading slash is skipped.
  while (pos <= dir.size()) {
    size_t slash = dir.find('/', pos);
    if (slash == std::string::npos) slash = dir.size();
    sofar = dir.substr(0, slash);
    pos = slash + 1;
    if (sofar.empty()) continue;
    if (mkdir(sofar.c_str(), 0777) != 0 && errno != EEXIST) {
      *why = sofar + ": " + errtext();
      return false;
    }
  }
  // mkdir reports EEXIST for a plain file of that name too, so only this test proves that a
  // directory is there.
  struct stat st;
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    *why = dir + ": not a directory";
    return false;
  }
  return true;
}

// Removes the temporary directory and whatever it holds (only plain files).
void remove_tree(const std::string& dir) {
  // Works by path from the caller's working directory, so a relative dir needs that directory
  // restored first. Results are ignored, and rmdir succeeds only once the directory is empty.
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      unlink((dir + "/" + e->d_name).c_str());
    }
    closedir(d);
  }
  rmdir(dir.c_str());
}

// Writes one file of the plan in the current directory.
bool write_file(const PLANFILE& pf, std::string* why) {
  // Zeroed first, because the failure path below hands f to CCLOSE even when CCREATE did not
  // succeed.
  CFILE f{};
  int rc = CCREATE(&f, pf.name.c_str());
  if (rc == COK) rc = CSETFILE(&f, 3);
  if (rc != COK) {
    *why = "creating " + pf.name + ": " + result_text(rc);
    CCLOSE(&f);
    return false;
  }
  for (const RECLINE& r : pf.records) {
    // The data goes with its explicit length, so zero bytes inside a record do not cut it short.
    rc = CDUPADD(&f, r.type, r.key.c_str(), r.number, r.data.data(), static_cast<int>(r.data.size()));
    if (rc != COK) {
      *why = "writing " + pf.name + " record " + std::to_string(r.type) + " \"" + r.key + "\": " +
             result_text(rc);
      CCLOSE(&f);
      return false;
    }
  }
  // A failed close counts as a failed write, so cmd_build does not move the file into place.
  rc = CCLOSE(&f);
  if (rc != COK) {
    *why = "closing " + pf.name + ": " + result_text(rc);
    return false;
  }
  return true;
}

}  // namespace

int cmd_build(int argc, char** argv) {
  // argv[0] is already DIR or a help word, not the command's name. Help asked for goes to standard
  // output with status 0, a wrong count of arguments to standard error with status 2.
  if (argc >= 1 && is_help(argv[0])) {
    std::fputs(USAGE, stdout);
    return EXIT_OK;
  }
  if (argc < 1 || argc > 2) {
    std::fputs(USAGE, stderr);
    return EXIT_INPUT;
  }
  const std::string dir = argv[0];
  std::string text;
  if (argc == 2) {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
      complain(std::string(argv[1]) + ": " + errtext());
      return EXIT_INPUT;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
      complain(std::string(argv[1]) + ": read failed");
      return EXIT_INPUT;
    }
  } else {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  PLAN plan;
  std::string why;
  // The whole description is turned into a plan before the first directory is made, so a bad one
  // leaves the disk untouched.
  if (!describe(text, &plan, &why)) {
    complain(why);
    return EXIT_INPUT;
  }

  if (!make_dirs(dir, &why)) {
    complain(why);
    return EXIT_FAIL;
  }
  // mkdtemp overwrites the X's in this string with the name it chose. The directory sits inside
  // DIR because rename cannot cross file systems.
  std::string tmpl = dir + "/.zuldata-build-XXXXXX";
  if (mkdtemp(tmpl.data()) == nullptr) {
    complain(dir + ": cannot make a temporary directory: " + errtext());
    return EXIT_FAIL;
  }
  const std::string tmp = tmpl;
  // write_file creates its files by bare name in the current directory, so the run moves into the
  // temporary one and keeps this descriptor for the way back.
  const int home = open(".", O_RDONLY | O_DIRECTORY);
  if (home < 0 || chdir(tmp.c_str()) != 0) {
    complain(tmp + ": " + errtext());
    if (home >= 0) close(home);
    remove_tree(tmp);
    return EXIT_FAIL;
  }
  bool ok = true;
  for (const PLANFILE& pf : plan.files) {
    if (!write_file(pf, &why)) {
      ok = false;
      break;
    }
  }
  // Going back comes before the outcome is looked at: with a relative DIR, both the clean-up and
  // the moves below would otherwise resolve from inside the temporary directory.
  const bool back = fchdir(home) == 0;
  close(home);
  if (!back) {
    complain("cannot return to the working directory: " + errtext());
    return EXIT_FAIL;
  }
  const std::string datadir = plan.drive.empty() ? dir : dir + "/" + plan.drive;
  // The data directory is made only after each file of the plan was written. With DIR "inst" and
  // drive "data" it is "inst/data".
  if (ok && !plan.drive.empty()) ok = make_dirs(datadir, &why);
  if (!ok) {
    complain(why);
    remove_tree(tmp);
    return EXIT_FAIL;
  }
  for (const PLANFILE& pf : plan.files) {
    const std::string to = (pf.business ? datadir : dir) + "/" + pf.name;
    if (rename((tmp + "/" + pf.name).c_str(), to.c_str()) != 0) {
      complain("moving " + pf.name + " to " + to + ": " + errtext());
      remove_tree(tmp);
      return EXIT_FAIL;
    }
  }
  // The files have been moved out by now, so this removes an empty directory.
  remove_tree(tmp);
  return EXIT_OK;
}
