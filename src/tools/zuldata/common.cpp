/*
 * Turns engine results, platform failures and check faults into text, and prepares, copies and
 * re-checks data files. file_argument resolves its name through engine_name, which may change the
 * working directory, so code after it must open the file by the returned name and not by a
 * relative path. engine_name and copy_file hand their reason for failing back in a string, while
 * file_argument prints it itself.
 */
#include "tools/zuldata/common.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "data/dates.h"
#include "engine/cfile.h"
#include "engine/hold.h"
#include "engine/platform.h"

void complain(const std::string& msg) { std::fprintf(stderr, "zuldata: %s\n", msg.c_str()); }

std::string result_text(int code) {
  const char* text = "engine error";
  switch (code) {
    case COK: text = "success"; break;
    case CNOTFOUND: text = "not found or cannot be opened"; break;
    case CBADARG: text = "invalid argument"; break;
    case CNOTOPEN: text = "file not open"; break;
    case CIOERR: text = "input/output error"; break;
    case CBADFILE: text = "not a data file (bad header)"; break;
    case CSEEKERR: text = "seek failed"; break;
    case CWRITEERR: text = "short write or disk full"; break;
    case CSHORTRD: text = "short read (file cut short)"; break;
    case CSEQERR: text = "record segments out of sequence"; break;
    case CEXISTS: text = "file already exists"; break;
    case CBADTREE: text = "tree cannot be searched (damaged file)"; break;
    case CNONODE: text = "node numbers exhausted"; break;
    default: break;
  }
  // A write that failed for want of room: the cause, not the code's name.
  const char* room = code == CIOERR || code == CWRITEERR ? CNOROOM() : nullptr;
  if (room != nullptr) text = room;
  return std::string(text) + " (error " + std::to_string(code) + ")";
}

std::string room_cause() {
  const char* room = CNOROOM();
  return room != nullptr ? std::string(": ") + room : std::string();
}

bool engine_name(const std::string& path, std::string* name, std::string* why) {
  // One byte of the name field goes to the terminating zero, so a 50-byte field takes paths of up
  // to 49 characters.
  const size_t limit = sizeof(CFILE{}.fname) - 1;
  if (path.empty()) {
    *why = "empty file name";
    return false;
  }
  if (path.size() <= limit) {
    *name = path;
    return true;
  }
  const size_t slash = path.rfind('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  // Without a slash there is no directory to move into, and a path ending in a slash has no last
  // component to open.
  if (slash == std::string::npos || base.empty() || base.size() > limit) {
    *why = "file name longer than " + std::to_string(limit) + " characters: " + path;
    return false;
  }
  // For a file directly under the root the slash is at 0, and substr(0, 0) would give an empty
  // directory name.
  const std::string dir = slash == 0 ? "/" : path.substr(0, slash);
  if (chdir(dir.c_str()) != 0) {
    *why = dir + ": " + std::strerror(errno);
    return false;
  }
  *name = base;
  return true;
}

bool is_help(const char* arg) {
  return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0;
}

bool file_argument(int argc, char** argv, const char* usage, std::string* path, std::string* name,
                   int* status) {
  if (argc == 1 && is_help(argv[0])) {
    std::fputs(usage, stdout);
    *status = EXIT_OK;
    return false;
  }
  if (argc != 1) {
    std::fputs(usage, stderr);
    *status = EXIT_INPUT;
    return false;
  }
  *path = argv[0];
  std::string why;
  if (name != nullptr && !engine_name(*path, name, &why)) {
    complain(why);
    *status = EXIT_INPUT;
    return false;
  }
  return true;
}

bool is_date(const std::string& s) { return s.size() == 6 && GOODATE(s.c_str()) == 1; }

SHAREGUARD::~SHAREGUARD() { release_file(hold_); }

// While hold_ is 0 or more a further call takes nothing new, even for another name, so one guard
// serves one file.
bool SHAREGUARD::take(const std::string& name) {
  if (hold_ < 0) hold_ = hold_file(name.c_str());
  return hold_ != HOLDBUSY;
}

bool copy_file(const std::string& from, const std::string& to, std::string* why) {
  const int in = plat::open_ro(from.c_str());
  if (in < 0) {
    *why = "cannot read " + from;
    return false;
  }
  const int out = plat::create_new(to.c_str());
  if (out < 0) {
    plat::close(in);
    *why = "cannot create " + to;
    return false;
  }
  struct stat st;
  // The mask keeps the permission bits and drops the file type bits that st_mode also carries.
  if (fstat(in, &st) == 0) fchmod(out, st.st_mode & 07777);
  std::vector<char> buf(1 << 16);
  long long off = 0;
  bool ok = true;
  // Copies in pieces of up to 65536 bytes until a read returns 0. With full reads a file of 150000
  // bytes goes in pieces at offsets 0, 65536 and 131072, the last of 18928 bytes.
  for (;;) {
    const long n = plat::read_at(in, buf.data(), static_cast<long>(buf.size()), off);
    if (n < 0) {
      ok = false;
      *why = "reading " + from + " failed";
      break;
    }
    if (n == 0) break;
    if (plat::write_at(out, buf.data(), n, off) != n) {
      ok = false;
      *why = "writing " + to + " failed" + room_cause();
      break;
    }
    off += n;
  }
  plat::close(in);
  // Closing can report a write error that came late, so it counts as a failure of the copy. ok is
  // tested last so that out is closed in either case and an earlier reason is kept.
  if (plat::close(out) != 0 && ok) {
    ok = false;
    *why = "writing " + to + " failed";
  }
  return ok;
}

std::vector<CheckFault> check_written(const std::string& name, const std::string& what, long expected,
                                      long* held) {
  std::vector<CheckFault> faults;
  long records = 0;
  if (CHKFILE(name.c_str(), faults, &records) != COK) {
    faults.push_back({-1, what + " cannot be read back"});
    records = 0;
  }
  // The count is compared only when the check found no faults, and a negative expected skips it.
  if (faults.empty() && expected >= 0 && records != expected)
    faults.push_back({-1, "it holds " + std::to_string(records) + " records of the " +
                              std::to_string(expected) + " stored"});
  if (held != nullptr) *held = records;
  return faults;
}

std::string fault_text(const CheckFault& c) {
  return c.node < 0 ? c.message : "node " + std::to_string(c.node) + ": " + c.message;
}
