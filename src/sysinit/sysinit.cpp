// sysinit: creates a fresh "system.fle" holding the ANSI terminal settings
// and an empty "chain.fle" in the current directory, then prints "Done".
//
// A file that already exists is left untouched (creation refuses it), so
// running the program again changes nothing. A file that cannot be written
// whole (disk full, no permission) is removed again, the reason goes to
// standard error and the exit status is 1, so that a failure is never
// reported as "Done".
//
// Its command line: nothing, or --help or --version alone. Any other
// argument is refused (exit status 2) before a file is touched.
#include <cstdio>
#include <string>
#include <cstring>

#include "engine/cfile.h"
#include "data/ansi.h"

namespace {

// The package's version, as zulrep shows it.
const char VERSION[] = "Version 2.4";

const char USAGE[] =
    "usage: sysinit [--help | --version]\n"
    "Creates a fresh system.fle, holding the terminal settings of an ANSI\n"
    "terminal, and an empty chain.fle in the current directory, then prints\n"
    "\"Done\". A file that already exists is left as it is.\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

bool is_option(const char* arg) {
  return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "--version") == 0;
}

// The engine's code of a failure, with its cause when the disk was full.
std::string error_text(int code) {
  const char* room = code == CIOERR || code == CWRITEERR ? CNOROOM() : nullptr;
  return (room != nullptr ? std::string(room) + ", " : std::string()) + "error " + std::to_string(code);
}

// Reports a failed engine call on FILE and removes the partial file.
int fail(CFILE* f, const char* file, const char* what, int code) {
  CCLOSE(f);
  std::remove(file);
  std::fprintf(stderr, "sysinit: %s %s failed (%s)\n", what, file, error_text(code).c_str());
  return 1;
}

// Creates FILE; with settings, adds the terminal settings to it.
// Returns 0 when the file was made or already existed, 1 on failure.
int makefile(const char* file, bool settings) {
  CFILE f{};
  int rc = CCREATE(&f, file);
  if (rc == CEXISTS) return 0;
  if (rc != COK) {
    std::fprintf(stderr, "sysinit: cannot create %s (%s)\n", file, error_text(rc).c_str());
    return 1;
  }
  if (settings) {
    for (const ANSIENT& e : ANSISET) {
      rc = CDUPADD(&f, e.type, e.key, e.number, e.data, e.len);
      if (rc != COK) return fail(&f, file, "writing", rc);
    }
  }
  rc = CCLOSE(&f);
  if (rc != COK) return fail(&f, file, "closing", rc);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    // The first argument that is wrong is named: an unknown one, or any
    // that comes after --help or --version.
    const char* bad = !is_option(argv[1]) ? argv[1] : argc > 2 ? argv[2] : nullptr;
    if (bad != nullptr) {
      std::fprintf(stderr, "sysinit: %s argument \"%s\"\n",
                   bad == argv[2] && is_option(bad) ? "unexpected" : "unknown", bad);
      std::fputs(USAGE, stderr);
      return 2;
    }
    if (std::strcmp(argv[1], "--help") == 0)
      std::fputs(USAGE, stdout);
    else
      std::printf("sysinit %s\n", VERSION);
    return 0;
  }
  int failed = makefile("system.fle", true);
  failed |= makefile("chain.fle", false);
  if (failed) return 1;
  std::fputs("Done", stdout);
  return 0;
}
