// zuldata synth DIR [OPTIONS]: the command around SYNTHESIZE: its
// options, a progress bar on a terminal and the summary.
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/zuldata/commands.h"
#include "tools/zuldata/common.h"
#include "tools/synth/synth.h"

namespace {

// The ranges quoted here are enforced by the table in SYNTHARGS, so a changed limit has to be
// changed in both places.
const char USAGE[] =
    "usage: zuldata synth DIR [OPTIONS]\n"
    "Writes a made-up installation into DIR for trying the programs at scale:\n"
    "system.fle and chain.fle in DIR, every business file of each group in\n"
    "DIR/data, with a chart of accounts, totals for every property and chart\n"
    "entry, and balanced transactions that add up to the totals. The same\n"
    "options give the same files, byte for byte. Files of the same names are\n"
    "replaced; on failure DIR is left as it was.\n"
    "  --groups N        groups A, B, ... (1 to 26; default 3)\n"
    "  --properties N    properties per group (1 to 9000; default 200)\n"
    "  --units N         units per property (1 to 999; default 44)\n"
    "  --tenants N       tenants per property, at most the units (default 40)\n"
    "  --accounts N      chart entries per group, format lines included\n"
    "                    (21 to 3000; default 300)\n"
    "  --transactions N  transactions of the installation, shared out over\n"
    "                    the groups (default 1000000)\n"
    "  --seed N          seed of the generator (default 1)\n"
    "  --date MMDDYY     the system date; transactions fall in its year up to\n"
    "                    it (default 063088)\n"
    "A data file holds at most 32767 nodes of 1024 bytes; a group's\n"
    "transaction file holds about 350000 transactions, its ledger about\n"
    "60000 totals (properties x chart entries).\n"
    "Exit status: 0 done, 1 writing failed, 2 bad arguments or a file too big.\n";

// Accepts plain decimal digits only: a sign, a blank or an empty string fails. *out is written
// only on success, so a rejected value leaves the caller's default alone.
bool number_of(const char* s, long long lo, long long hi, long long* out) {
  if (*s == '\0') return false;
  for (const char* p = s; *p; p++)
    if (*p < '0' || *p > '9') return false;
  // Eighteen digits always fit a long long, so strtoll cannot overflow below. Leading zeros count
  // towards the limit.
  if (std::strlen(s) > 18) return false;
  const long long v = std::strtoll(s, nullptr, 10);
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}


}  // namespace

// Numeric options are collected in a local table that starts from the defaults in *opt and are
// copied back after the whole line has been read. On failure *why holds the message and *opt may
// already have a new date. An option given twice keeps its last value.
bool SYNTHARGS(int argc, char** argv, SYNTHOPT* opt, std::string* dir, std::string* why) {
  dir->clear();
  struct Opt {
    const char* name;
    long long lo, hi;
    long long value;
  } opts[] = {{"groups", 1, 26, opt->groups},          {"properties", 1, 9000, opt->properties},
              {"units", 1, 999, opt->units},           {"tenants", 0, 999, opt->tenants},
              {"accounts", 21, 3000, opt->accounts},   {"transactions", 0, 100000000, opt->transactions},
              {"seed", 0, 999999999999999999LL, 0}};
  bool seed_given = false;
  for (int i = 0; i < argc; i++) {
    const std::string a = argv[i];
    // Whatever does not start with two dashes is taken as the directory, even a word with a single
    // dash.
    if (a.rfind("--", 0) != 0) {
      if (!dir->empty()) {
        *why = "more than one directory given: \"" + *dir + "\" and \"" + a + "\"";
        return false;
      }
      if (a.empty()) {
        *why = "empty directory name";
        return false;
      }
      *dir = a;
      continue;
    }
    std::string name = a.substr(2), value;
    // Both "--units=44" and "--units 44" are accepted. Only the first equals sign splits, and in
    // the second form the next argument is consumed as the value whatever it looks like.
    const size_t eq = name.find('=');
    if (eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    } else if (i + 1 < argc) {
      value = argv[++i];
    } else {
      *why = "option --" + name + " needs a value";
      return false;
    }
    if (name == "date") {
      if (!is_date(value)) {
        *why = "--date \"" + value + "\" is not a date MMDDYY";
        return false;
      }
      opt->date = value;
      continue;
    }
    Opt* o = nullptr;
    for (Opt& c : opts)
      if (name == c.name) o = &c;
    if (o == nullptr) {
      *why = "unknown option \"" + a + "\"";
      return false;
    }
    if (!number_of(value.c_str(), o->lo, o->hi, &o->value)) {
      *why = "--" + name + " \"" + value + "\" is not a number from " + std::to_string(o->lo) + " to " +
             std::to_string(o->hi);
      return false;
    }
    // The seed is told apart by its position, and the copying below also goes by index, so the
    // order of the table must not change on its own.
    if (o == &opts[6]) seed_given = true;
  }
  if (dir->empty()) {
    *why = "no directory given";
    return false;
  }
  opt->groups = static_cast<int>(opts[0].value);
  opt->properties = static_cast<int>(opts[1].value);
  opt->units = static_cast<int>(opts[2].value);
  opt->tenants = static_cast<int>(opts[3].value);
  opt->accounts = static_cast<int>(opts[4].value);
  opt->transactions = static_cast<long>(opts[5].value);
  // The table starts the seed at 0 instead of its default, so it is copied only when the option
  // was really given.
  if (seed_given) opt->seed = static_cast<uint64_t>(opts[6].value);
  // Checked after the loop because either option may come first, and one of them may be left at
  // its default. Picking the let units relies on this limit.
  if (opt->tenants > opt->units) {
    *why = "--tenants " + std::to_string(opt->tenants) + " is more than --units " + std::to_string(opt->units) +
           " (each tenant has a unit of its own)";
    return false;
  }
  return true;
}

// Help is recognised only as the first argument. Result code 2 from SYNTHESIZE counts as bad
// input, and other nonzero codes as a failure to write.
int cmd_synth(int argc, char** argv) {
  if (argc >= 1 && is_help(argv[0])) {
    std::fputs(USAGE, stdout);
    return EXIT_OK;
  }
  SYNTHOPT opt;
  std::string dir, why;
  if (!SYNTHARGS(argc, argv, &opt, &dir, &why)) {
    complain("synth: " + why);
    std::fputs(USAGE, stderr);
    return EXIT_INPUT;
  }
  const auto start = std::chrono::steady_clock::now();
  std::vector<SYNTHFILE> files;
  int rc;
  {
    // The inner block ends the bar's life before an error message or the summary table is printed.
    PROGRESSBAR bar;
    rc = SYNTHESIZE(dir, opt, [&](double done, const std::string& what) { bar.show(done, what); }, &files, &why);
  }
  if (rc != 0) {
    complain("synth: " + why + "; nothing was written");
    return rc == 2 ? EXIT_INPUT : EXIT_FAIL;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  long entries = 0, nodes = 0;
  long long bytes = 0;
  std::printf("%-20s %10s %8s %12s\n", "file", "entries", "nodes", "bytes");
  for (const SYNTHFILE& f : files) {
    std::printf("%-20s %10ld %8ld %12lld\n", f.name.c_str(), f.entries, f.nodes, f.bytes);
    entries += f.entries;
    nodes += f.nodes;
    bytes += f.bytes;
  }
  std::printf("%-20s %10ld %8ld %12lld\n", ("total, " + std::to_string(files.size()) + " files").c_str(), entries,
              nodes, bytes);
  // Only exactly 1 takes the singular, so a count of 0 reads "0 tenants".
  auto count = [](long n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); };
  std::printf("%s, %s, %s, %s, seed %" PRIu64 ", in %.1f seconds\n", count(opt.groups, "group", "groups").c_str(),
              count(opt.groups * opt.properties, "property", "properties").c_str(),
              count(static_cast<long>(opt.groups) * opt.properties * opt.tenants, "tenant", "tenants").c_str(),
              count(opt.transactions, "transaction", "transactions").c_str(), opt.seed, seconds);
  if (std::fflush(stdout) != 0) {
    complain("writing standard output failed");
    return EXIT_INPUT;
  }
  return EXIT_OK;
}
