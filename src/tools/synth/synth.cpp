/*
 * Builds a complete set of data files from the given options. Each group is generated in memory,
 * its entries are sorted and checked against the node limit, and Writer then streams them through
 * a DATAWRITER into a staging area. The final names come into use only after every group has been
 * written, when the staged files are moved into the target directory and its data subdirectory.
 * Groups are handled one at a time and released, so only one group's records are held at once.
 */
#include "tools/synth/synth.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/keys.h"
#include "engine/cfile.h"
#include "tools/zuldata/capacity.h"
#include "tools/zuldata/entries.h"
#include "tools/zuldata/install.h"
#include "tools/synth/group.h"
#include "tools/synth/util.h"

using synth::entry_less;
using synth::Group;

namespace {

// Writes the files of one part of the work, entries counted for the progress.
struct Writer {
  const SYNTHPROG* progress;
  std::vector<SYNTHFILE>* files;
  double base = 0, span = 1;  // share of the whole work this part covers
  long done = 0, total = 1;   // entries of this part written and to write

  void tick(const std::string& what) {
    // A std::function may be empty, so it is tested before the call. The mask lets through only
    // multiples of 4096, which keeps the callback rare.
    if (*progress && (done & 4095) == 0) (*progress)(base + span * static_cast<double>(done) / static_cast<double>(total), what);
  }

  // Writes a file from entries in ascending order, given by each(emit).
  template <typename F>
  bool write(const std::string& name, const std::string& shown, F each, std::string* why) {
    // Entries must arrive ascending, since nothing here sorts them. A failed add makes emit return
    // false, each is expected to stop and pass that on, and why already holds the reason. The
    // count in done runs on across files until the caller resets it.
    DATAWRITER w;
    if (!w.create(name, 0, why)) return false;
    bool ok = each([&](const RECLINE& r) {
      if (!w.add(r, why)) return false;
      ++done;
      tick(shown);
      return true;
    });
    const long nodes = w.nodes();
    const long entries = w.entries();
    if (!ok || !w.close(why)) return false;
    // The byte size stays 0 until SYNTHESIZE fills it in from the staged file.
    files->push_back(SYNTHFILE{shown, entries, nodes, 0});
    return true;
  }

  bool write(const std::string& name, const std::string& shown, const std::vector<RECLINE>& recs,
             std::string* why) {
    return write(name, shown, [&](auto emit) {
      for (const RECLINE& r : recs)
        if (!emit(r)) return false;
      return true;
    }, why);
  }
};

// The node estimate for entries in ascending order; why says what is too big.
bool fits(const std::string& name, const std::vector<RECLINE>& recs, std::string* why) {
  // Only key and data lengths enter the estimate, but their order counts, so recs must already be
  // sorted.
  LOADEST est;
  for (const RECLINE& r : recs) est.add(static_cast<int>(r.key.size()), static_cast<int>(r.data.size()));
  if (est.nodes() <= FILENODES) return true;
  *why = name + " would take about " + std::to_string(est.nodes()) + " nodes of 1024 bytes; a data file holds at most " +
         std::to_string(FILENODES) + " (use fewer properties or chart entries per group, or more groups)";
  return false;
}

}  // namespace


// Returns 0 on success, 1 when staging, writing or placing fails, and 2 when a file would exceed
// FILENODES. opt.groups must be at least 1, as it is used as a divisor.
int SYNTHESIZE(const std::string& dir, const SYNTHOPT& opt, const SYNTHPROG& progress,
               std::vector<SYNTHFILE>* files, std::string* why) {
  files->clear();
  const int saved_cache = BCBNUM;
  // BCBNUM is global, so a destructor puts it back on every return path. Being declared before
  // stage and the writer, it runs after they are destroyed.
  struct Restore {
    int v;
    ~Restore() { BCBNUM = v; }
  } restore{saved_cache};
  // Ascending loads touch few nodes: the path from the root to the last leaf.
  // A small cache serves them as well as the whole-file default and is
  // quicker, with about 40 MB less memory at the default sizes.
  BCBNUM = 64;

  // A quick bound first: index entries of 34 bytes, 29 to a node, and
  // records of at least 18 bytes (ten empty fields), 55 to a node.
  const long most = opt.transactions / opt.groups + (opt.transactions % opt.groups != 0 ? 1 : 0);
  // Both divisions round up. With 1000000 transactions in 3 groups, most is 333334 and least is
  // 11495 + 6061 = 17556.
  const long least = (most + 28) / 29 + (most + 54) / 55;
  if (least > FILENODES) {
    *why = std::to_string(most) + " transactions in one group's transaction file take at least " +
           std::to_string(least) + " nodes (a 34-byte index entry each, 29 to a node, and a record of 8 bytes + " +
           "its data); a data file holds at most " + std::to_string(FILENODES) +
           " nodes, about 350000 transactions: use more groups or fewer transactions";
    return 2;
  }

  STAGING stage;
  if (!stage.begin(dir, why)) return 1;
  Writer w{&progress, files};
  const std::string datadir = "data";

  // Settings files.
  std::vector<RECLINE> sys = TERMENTS();
  sys.push_back(SYSSETENT("DRIVE", datadir));
  std::vector<Group> groups;
  for (int g = 0; g < opt.groups; g++) {
    // The remainder goes one each to the first groups: 10 transactions in 3 groups give 4, 3 and
    // 3.
    const long share = opt.transactions / opt.groups + (g < opt.transactions % opt.groups ? 1 : 0);
    groups.emplace_back(opt, g, share);
  }
  for (const Group& g : groups) {
    static const char* const desc[] = {"Residential", "Condominium", "Mini-Storage", "Commercial"};
    // The index follows the same cycle of four as Group's type letters, so group E is again type
    // R, Residential.
    sys.push_back(GROUPENT(std::string(1, g.letter()), std::string(1, g.type()), desc[(g.letter() - 'A') % 4]));
  }
  std::sort(sys.begin(), sys.end(), entry_less);

  const double per_group = 1.0 / opt.groups;
  for (size_t gi = 0; gi < groups.size(); gi++) {
    Group& g = groups[gi];
    if (progress) progress(static_cast<double>(gi) * per_group, std::string("making group ") + g.letter());
    g.generate();
    // The pairs point at vectors inside g, so sorting and emptying them below changes the group
    // itself.
    auto parts = g.files();
    // Each leg yields two entries, a type-1 record and a type-3 index entry.
    long total = static_cast<long>(2 * g.legs());
    for (auto& [base, recs] : parts) {
      std::sort(recs->begin(), recs->end(), entry_less);
      if (!fits(base + g.letter() + ".fle", *recs, why)) return 2;
      total += static_cast<long>(recs->size());
    }
    // Mirrors the order in which transactions() emits: all records first, then all index entries,
    // which carry a key but no data.
    LOADEST est;
    g.transaction_sizes([&](int len) { est.add(0, len); });
    for (size_t i = 0; i < g.legs(); i++) est.add(TRNKLEN, 0);
    if (est.nodes() > FILENODES) {
      *why = std::string("trans") + g.letter() + ".fle would take about " + std::to_string(est.nodes()) +
             " nodes for its " + std::to_string(g.legs()) +
             " transactions; a data file holds at most " + std::to_string(FILENODES) +
             " (each transaction takes a 34-byte index entry, 29 to a node, and a record of 8 bytes + its data; "
             "use more groups or fewer transactions)";
      return 2;
    }

    // The settings files wait for the first group because first_property() has nothing to return
    // before generate(). A span of 0 holds the progress still meanwhile.
    if (gi == 0) {
      w.base = 0;
      w.span = 0;
      w.done = 0;
      w.total = 1;
      std::vector<RECLINE> chain = {CHAINENT("GROUP", std::string(1, g.letter())),
                                    CHAINENT("CURPROP", g.first_property()), CHAINENT("DATE", opt.date)};
      std::sort(chain.begin(), chain.end(), entry_less);
      if (!w.write("system.fle", "system.fle", sys, why) || !w.write("chain.fle", "chain.fle", chain, why))
        return 1;
    }
    w.base = static_cast<double>(gi) * per_group;
    w.span = per_group;
    w.done = 0;
    // Keeps the divisor in tick above zero.
    w.total = std::max(1L, total);
    const std::string L(1, g.letter());
    for (auto& [base, recs] : parts) {
      const std::string name = base + L + ".fle";
      if (!w.write(name, datadir + "/" + name, *recs, why)) return 1;
      recs->clear();
      // clear() alone would keep the capacity; this asks for the memory back before the next file
      // is made.
      recs->shrink_to_fit();
      if (base == "ledger") {
        const std::string tname = "trans" + L + ".fle";
        if (!w.write(tname, datadir + "/" + tname, [&](auto emit) { return g.transactions(emit); }, why)) return 1;
      }
    }
    g.release();
  }
  if (progress) progress(1.0, "moving files into place");
  if (!stage.leave(why)) return 1;
  for (SYNTHFILE& f : *files) {
    const size_t slash = f.name.find('/');
    // The staging area knows files by bare name, so "data/transA.fle" is looked up as
    // "transA.fle". Sizes are read before place moves the files.
    f.bytes = stage.size(slash == std::string::npos ? f.name : f.name.substr(slash + 1));
  }
  std::string data = dir + "/" + datadir;
  if (!make_dirs(data, why)) return 1;
  for (const SYNTHFILE& f : *files) {
    const size_t slash = f.name.find('/');
    if (slash == std::string::npos) {
      if (!stage.place(f.name, dir, why)) return 1;
    } else if (!stage.place(f.name.substr(slash + 1), data, why)) {
      return 1;
    }
  }
  return 0;
}
