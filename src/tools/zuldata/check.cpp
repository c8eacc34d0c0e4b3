// zuldata check FILE: runs the engine's integrity check over a data file
// and lists every fault with its node number.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/cfile.h"
#include "engine/check.h"
#include "engine/journal.h"
#include "tools/zuldata/commands.h"
#include "tools/zuldata/common.h"

namespace {

const char USAGE[] =
    "usage: zuldata check FILE\n"
    "Checks the structure of the data file FILE (header, nodes, entries,\n"
    "level chains, key order, record segments) without changing it, and\n"
    "prints each fault found as `node N: fault` (`header: fault` for the\n"
    "header block). Every level's chain of links is compared with the\n"
    "nodes the tree reaches. A file open in shared mode is read between two\n"
    "operations of its users, while its file lock is held. A write cut short\n"
    "(a journal FILE.jnl left beside the file) is told; the file is checked\n"
    "as the next open, which rolls that write back, will leave it.\n"
    "Exit status: 0 the file is valid, 1 faults were found,\n"
    "2 bad arguments, the file cannot be read or is not a data file at all.\n";

}  // namespace

int cmd_check(int argc, char** argv) {
  std::string path;
  int status = EXIT_OK;
  if (!file_argument(argc, argv, USAGE, &path, nullptr, &status)) return status;
  std::vector<CheckFault> faults;
  bool pending = false;
  const int rc = CHKFILE(path.c_str(), faults, nullptr, 2000, &pending);
  if (rc == CHKINUSE) {
    complain(path + " is in use: shared users keep its file lock held; try again later");
    return EXIT_INPUT;
  }
  if (rc != COK) {
    complain("cannot check " + path + ": " + result_text(rc));
    return EXIT_INPUT;
  }
  // Fewer than half of the header's eight identifying letters in place: the
  // file is something else (a text file, say), not a damaged data file.
  int letters = 0;
  for (const CheckFault& f : faults) letters += f.node < 0 && f.message.rfind("letter '", 0) == 0;
  if (letters > 4) {
    complain(path + ": not a data file");
    return EXIT_INPUT;
  }
  // The file is checked as its next open will leave it; until then the
  // bytes on disk are half old, half new.
  if (pending)
    std::printf("a write cut short is pending in %s; the next open rolls it back\n",
                JRNLNAME(path.c_str()).c_str());
  for (const CheckFault& f : faults) {
    if (f.node < 0) {
      std::printf("header: %s\n", f.message.c_str());
    } else {
      std::printf("node %d: %s\n", f.node, f.message.c_str());
    }
  }
  if (faults.empty()) std::printf("%s: no faults\n", path.c_str());
  if (std::fflush(stdout) != 0) {
    complain("writing standard output failed");
    return EXIT_INPUT;
  }
  return faults.empty() ? EXIT_OK : EXIT_FAIL;
}
