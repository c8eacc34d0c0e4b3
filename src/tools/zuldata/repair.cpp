// zuldata repair FILE: writes a new file from every record of a damaged
// one that can still be read, keeps the old file as FILE.bak and tells what
// could not be recovered.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/cfile.h"
#include "engine/journal.h"
#include "engine/platform.h"
#include "engine/salvage.h"
#include "tools/zuldata/commands.h"
#include "tools/zuldata/common.h"

namespace {

const char USAGE[] =
    "usage: zuldata repair FILE\n"
    "Rebuilds the data file FILE from every record that can still be read:\n"
    "by a search of the tree, along the leaf chain, and by a scan of the\n"
    "other leaves. The records are written into a new file that takes\n"
    "FILE's place; the old file is kept as FILE.bak. Each record or node\n"
    "that could not be recovered is listed.\n"
    "Refused while another user has FILE open in shared mode.\n"
    "Exit status: 0 every record was recovered, 1 something could not be\n"
    "recovered (the rest is in FILE), 2 bad arguments or FILE cannot be\n"
    "read or replaced.\n";

}  // namespace

int cmd_repair(int argc, char** argv) {
  std::string path, name;
  int status = EXIT_OK;
  if (!file_argument(argc, argv, USAGE, &path, &name, &status)) return status;
  struct stat st;
  if (stat(name.c_str(), &st) != 0) {
    complain("cannot read " + path);
    return EXIT_INPUT;
  }
  SHAREGUARD guard;
  if (!guard.take(name)) {
    complain(path + " is open in shared mode by another user");
    return EXIT_INPUT;
  }
  SalvReport rep;
  int rc = SALVAGE(name.c_str(), rep);
  if (rc != 0) {
    complain("cannot read " + path + ": " + (rc == -9 ? "shorter than a header" : "cannot be opened"));
    return EXIT_INPUT;
  }
  // Key order, so the new file fills its nodes as a load in order does.
  std::stable_sort(rep.records.begin(), rep.records.end(), [](const SalvRecord& a, const SalvRecord& b) {
    if (a.type != b.type) return a.type < b.type;
    if (a.key != b.key) return a.key < b.key;
    return a.number < b.number;
  });
  const std::string work = name + ".repair";
  plat::remove(work.c_str());
  CFILE f{};
  rc = CCREATE(&f, work.c_str());
  f.nojournal = 1;  // the new file takes the old one's place only when whole
  if (rc == COK) rc = CSETFILE(&f, 0);
  for (size_t i = 0; rc == COK && i < rep.records.size(); ++i) {
    const SalvRecord& r = rep.records[i];
    rc = CADD(&f, r.type, r.key.c_str(), r.number, r.data.data(), static_cast<int>(r.data.size()), 3);
    if (rc != COK) complain("storing record " + std::to_string(i + 1) + " failed: " + result_text(rc));
  }
  if (f.status == 'O') {
    const int c = CCLOSE(&f);
    if (rc == COK) rc = c;
  }
  if (rc != COK || !sync_file(work)) {
    complain("cannot write the repaired file " + work + ": " + result_text(rc) + "; " + path +
             " is unchanged");
    plat::remove(work.c_str());
    return EXIT_INPUT;
  }
  // The old file stays as FILE.bak (a second name for it, so FILE is never
  // missing), then the new one takes its place.
  const std::string bak = name + ".bak";
  plat::remove(bak.c_str());
  if (link(name.c_str(), bak.c_str()) != 0 || std::rename(work.c_str(), name.c_str()) != 0) {
    complain("cannot put the repaired file in place of " + path + "; it is left as " + path + ".repair");
    return EXIT_INPUT;
  }
  // A journal of an interrupted write belongs to the old file: it goes
  // with FILE.bak, and must never be played back onto the new one.
  const std::string jnl = JRNLNAME(name.c_str());
  if (plat::exists(jnl.c_str())) std::rename(jnl.c_str(), JRNLNAME(bak.c_str()).c_str());
  std::printf("%s: %ld records recovered (%ld by the tree, %ld more along the leaf chain, %ld more "
              "by a scan of the leaves); the old file is %s.bak\n",
              path.c_str(), rep.from[0] + rep.from[1] + rep.from[2], rep.from[0], rep.from[1],
              rep.from[2], path.c_str());
  for (const std::string& l : rep.lost) std::printf("not recovered: %s\n", l.c_str());
  if (std::fflush(stdout) != 0) return EXIT_INPUT;
  return rep.lost.empty() ? EXIT_OK : EXIT_FAIL;
}
