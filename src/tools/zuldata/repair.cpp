// zuldata repair FILE: writes a new file from every record of a damaged
// one that can still be read, keeps the old file as FILE.bak and tells what
// could not be recovered.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/cfile.h"
#include "engine/durable.h"
#include "engine/journal.h"
#include "engine/platform.h"
#include "engine/salvage.h"
#include "tools/zuldata/commands.h"
#include "tools/zuldata/common.h"
#include "tools/zuldata/recline.h"

namespace {

const char USAGE[] =
    "usage: zuldata repair FILE\n"
    "Rebuilds the data file FILE from every record that can still be read:\n"
    "by a search of the tree, along the leaf chain, and by a scan of the\n"
    "other leaves. The records are written into a new file that takes\n"
    "FILE's place; the old file is kept as FILE.bak. Each record or node\n"
    "that could not be recovered is listed, and so is each second record of\n"
    "one key and number (the first found is kept). The new file is checked\n"
    "as zuldata check does before it is called repaired. A write cut short\n"
    "(FILE.jnl) is rolled back in what is read; the journal goes with FILE.bak.\n"
    "Refused while another user has FILE open in shared mode.\n"
    "Exit status: 0 every record was recovered and the new file is valid,\n"
    "1 something could not be recovered or was left out, or the new file has\n"
    "faults (the rest is in FILE), 2 bad arguments or FILE cannot be read or\n"
    "replaced.\n";

// Records are found, listed and loaded by key and number, so the new file
// keeps one record of each: the first found (the tree's before the leaf
// chain's before the scan's). Removes the others from the sorted records
// and tells each.
std::vector<std::string> keep_one(SalvReport& rep) {
  std::vector<SalvRecord>& recs = rep.records;
  std::vector<std::string> told;
  size_t kept = 0;
  for (size_t i = 0; i < recs.size(); ++i) {
    if (kept > 0) {
      const SalvRecord& k = recs[kept - 1];
      const SalvRecord& r = recs[i];
      if (r.type == k.type && r.key == k.key && r.number == k.number) {
        told.push_back("type " + std::to_string(r.type) + " key \"" + escape_bytes(r.key) +
                       "\" number " + std::to_string(r.number) + ": a second record of this key and number (" +
                       std::to_string(r.data.size()) + " bytes of data)");
        rep.from[r.source]--;
        continue;
      }
    }
    if (kept != i) recs[kept] = std::move(recs[i]);
    ++kept;
  }
  recs.resize(kept);
  return told;
}

}  // namespace

int cmd_repair(int argc, char** argv) {
  std::string path, name;
  int status = EXIT_OK;
  if (!file_argument(argc, argv, USAGE, &path, &name, &status)) return status;
  struct stat st;
  if (!plat::exists(name.c_str()) && stat(name.c_str(), &st) != 0) {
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
  // The engine orders the numbers of one key by their difference, which
  // wraps: within a key they are sorted by how far each lies past the
  // number the tree gave first, which is the tree's own order, also for
  // numbers more than half the range apart.
  std::map<std::pair<int, std::string>, uint32_t> first;
  std::vector<uint32_t> past(rep.records.size());
  std::vector<size_t> order(rep.records.size());
  for (size_t i = 0; i < rep.records.size(); ++i) {
    const SalvRecord& r = rep.records[i];
    const auto f = first.emplace(std::make_pair(r.type, r.key), static_cast<uint32_t>(r.number)).first;
    past[i] = static_cast<uint32_t>(r.number) - f->second;
    order[i] = i;
  }
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const SalvRecord &x = rep.records[a], &y = rep.records[b];
    if (x.type != y.type) return x.type < y.type;
    if (x.key != y.key) return x.key < y.key;
    return past[a] < past[b];
  });
  std::vector<SalvRecord> sorted;
  sorted.reserve(order.size());
  for (size_t i : order) sorted.push_back(std::move(rep.records[i]));
  rep.records = std::move(sorted);
  const std::vector<std::string> left = keep_one(rep);
  const std::string work = name + ".repair";
  plat::remove(work.c_str());
  CFILE f{};
  rc = CCREATE(&f, work.c_str());
  f.nojournal = 1;  // the new file takes the old one's place only when whole
  if (rc == COK) rc = CSETFILE(&f, 0);
  for (size_t i = 0; rc == COK && i < rep.records.size(); ++i) {
    const SalvRecord& r = rep.records[i];
    rc = CDUPADD(&f, r.type, r.key.c_str(), r.number, r.data.data(), static_cast<int>(r.data.size()));
    if (rc != COK) complain("storing record " + std::to_string(i + 1) + " failed: " + result_text(rc));
  }
  if (f.status == 'O') {
    const int c = CCLOSE(&f);
    if (rc == COK) rc = c;
  }
  const bool synced = rc == COK && sync_data(work.c_str());
  if (!synced) {
    complain("cannot write the repaired file " + work + ": " +
             (rc != COK ? result_text(rc) : "sync failed" + room_cause()) + "; " + path + " is unchanged");
    plat::remove(work.c_str());
    return EXIT_INPUT;
  }
  // The new file is checked as check does before it is called repaired.
  const std::vector<CheckFault> faults =
      check_written(work, "the repaired file", static_cast<long>(rep.records.size()));
  // The old file stays as FILE.bak (a second name for it, so FILE is never
  // missing), then the new one takes its place. A journal of an interrupted
  // write belongs to the old file: it goes with FILE.bak, and is never
  // played back onto the new file, not even by an open after a power cut
  // between the two. So FILE.bak and its journal are then copies, on the
  // disk before FILE's own journal is played back onto FILE (whole before
  // the new file takes its name). The journal of an earlier FILE.bak goes
  // with that file.
  const std::string bak = name + ".bak";
  const std::string jnl = JRNLNAME(name.c_str()), bakjnl = JRNLNAME(bak.c_str());
  plat::remove(bak.c_str());
  plat::remove(bakjnl.c_str());
  bool placed;
  if (!plat::exists(jnl.c_str())) {
    placed = plat::link(name.c_str(), bak.c_str()) == 0;
  } else {
    std::string why;
    placed = copy_file(name, bak, &why) && copy_file(jnl, bakjnl, &why) && sync_data(bak.c_str()) &&
             sync_data(bakjnl.c_str()) && sync_folder(bak.c_str());
    if (placed) {
      const int fd = plat::open_rw(name.c_str());
      placed = fd >= 0 && JRNLRECOVER(fd, name.c_str()) >= 0;
      if (fd >= 0) plat::close(fd);
    }
    if (!placed) {
      plat::remove(bak.c_str());
      plat::remove(bakjnl.c_str());
    }
  }
  if (!placed || plat::rename(work.c_str(), name.c_str()) != 0) {
    complain("cannot put the repaired file in place of " + path + "; it is left as " + path + ".repair");
    return EXIT_INPUT;
  }
  if (!sync_folder(name.c_str())) {
    complain("the repaired file is in place of " + path + " but its folder could not be synced: " +
             std::strerror(errno));
    return EXIT_INPUT;
  }
  std::printf("%s: %ld records recovered (%ld by the tree, %ld more along the leaf chain, %ld more "
              "by a scan of the leaves); the old file is %s.bak\n",
              path.c_str(), rep.from[0] + rep.from[1] + rep.from[2], rep.from[0], rep.from[1],
              rep.from[2], path.c_str());
  for (const std::string& l : rep.lost) std::printf("not recovered: %s\n", l.c_str());
  for (const std::string& l : left) std::printf("left out: %s\n", l.c_str());
  for (const CheckFault& c : faults) std::printf("the repaired file is not valid: %s\n", fault_text(c).c_str());
  if (std::fflush(stdout) != 0) return EXIT_INPUT;
  return rep.lost.empty() && left.empty() && faults.empty() ? EXIT_OK : EXIT_FAIL;
}
