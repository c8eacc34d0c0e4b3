// zulbench: the indexed file engine against SQLite on the same record sets.
//
// For each size it times loads in ascending and in random key order, exact
// finds of existing and of missing keys, and full walks of one record type
// (our engine also in shared mode). Every benchmark reports an "ops" counter
// (records or finds per second); the table at the end sets the two sides
// side by side. The files live in --data-dir (default ./zulbench-data),
// which should be on a real disk, not tmpfs.
//
// Own flags (the rest go to Google Benchmark):
//   --data-dir=DIR   where the files are made (created if missing)
//   --summary=FILE   also write the table and the notes on the record sets to FILE
//   --small=N        records of the first size (default 100000, mixed data sizes)
//   --large=N        records of the second size (default 250000, compact data); 0 skips it
//   --load-iters=A,B iterations of each load at the first and second size (default 3,1)
//   --bcbnum=N       engine node cache size (default: the engine's own)
//   --probe=OP/SIDE  run one operation --probe-count=K times without timing it
//                    (for strace/perf/callgrind), on the first size or with
//                    --probe-large on the second
#include <benchmark/benchmark.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include "sqlite_store.h"
#include "summary.h"
#include "workload.h"
#ifdef ZUL_BENCH_ENGINE
#include "engine/cfile.h"
#include "engine_store.h"
#endif

namespace bench {
namespace {

constexpr int kBufSize = 16384;  // holds the longest record (16318 bytes)

struct Options {
  std::string data_dir = "zulbench-data";
  std::string summary;
  size_t small = 100000;
  size_t large = 250000;
  int small_iters = 3;
  int large_iters = 1;
  int bcbnum = -1;
  std::string probe;      // OP/SIDE to run outside the harness
  long probe_count = 1;   // times to run it
  bool probe_large = false;
};

struct Size {
  size_t records;
  Profile profile;
  int load_iters;
};

struct Side {
  std::string name;  // appears in the benchmark names
  std::string ext;   // file name ending
  std::function<std::unique_ptr<Store>()> make;
};

std::map<std::string, off_t> g_file_bytes;  // file name -> size once written

off_t file_bytes(const std::string& file) {
  struct stat st;
  return stat(file.c_str(), &st) == 0 ? st.st_size : -1;
}

void remove_files(const std::string& file) {
  unlink(file.c_str());
  unlink((file + "-journal").c_str());
}

std::string file_name(const std::string& tag, const Size& s, const std::string& ext) {
  return tag + (s.profile == Profile::Mixed ? "m" : "c") + std::to_string(s.records) + ext;
}

bool g_reuse = false;  // probes take read files left by an earlier run

// The file the read benchmarks of a side use: loaded once per run in random
// order (as records arrive in daily use); "" and `err` set when that failed.
const std::string& READFILE(const Side& side, const Size& s, std::string* err) {
  static std::map<std::string, std::pair<std::string, std::string>> built;  // name -> (file, error)
  const std::string key = side.ext + std::to_string(s.records);
  auto it = built.find(key);
  if (it == built.end()) {
    std::string file = file_name("read", s, side.ext);
    std::string e;
    if (!g_reuse || file_bytes(file) <= 0) {
      remove_files(file);
      e = side.make()->LOAD(file, WORKLOAD(s.records, s.profile), Order::Random);
    }
    if (e.empty()) g_file_bytes[file] = file_bytes(file);
    it = built.emplace(key, std::make_pair(e.empty() ? file : "", e)).first;
  }
  *err = it->second.second;
  return it->second.first;
}

void run_load(benchmark::State& state, const Side& side, const Size& s, Order order) {
  const Workload& w = WORKLOAD(s.records, s.profile);
  auto store = side.make();
  const std::string file =
      file_name(order == Order::Ascending ? "asc_" + side.name : "rnd_" + side.name, s, side.ext);
  for (auto _ : state) {
    state.PauseTiming();
    remove_files(file);
    state.ResumeTiming();
    const std::string err = store->LOAD(file, w, order);
    if (!err.empty()) {
      state.SkipWithError(err.c_str());
      break;
    }
  }
  const off_t bytes = file_bytes(file);
  g_file_bytes[file] = bytes;
  state.counters["ops"] = benchmark::Counter(static_cast<double>(s.records * state.iterations()),
                                             benchmark::Counter::kIsRate);
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
  remove_files(file);
}

void run_find(benchmark::State& state, const Side& side, const Size& s, bool missing) {
  const Workload& w = WORKLOAD(s.records, s.profile);
  std::string err;
  const std::string& file = READFILE(side, s, &err);
  auto store = side.make();
  if (err.empty()) err = store->OPEN(file, false);
  if (!err.empty()) {
    state.SkipWithError(err.c_str());
    for (auto _ : state) {
    }
    return;
  }
  static char buf[kBufSize];
  size_t i = 0;
  for (auto _ : state) {
    int answer;
    if (missing) {
      answer = store->FIND(w.walk_type, w.missing[i % w.missing.size()], 0, buf, 0);
    } else {
      const Record& r = w.recs[w.probes[i % w.probes.size()]];
      answer = store->FIND(r.type, r.key, r.number, buf, kBufSize);
    }
    if (answer != (missing ? 0 : 1)) {
      state.SkipWithError(answer < 0 ? "find failed" : missing ? "missing key found" : "stored key not found");
      break;
    }
    ++i;
  }
  store->CLOSE();
  state.counters["ops"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void run_walk(benchmark::State& state, const Side& side, const Size& s, bool shared) {
  const Workload& w = WORKLOAD(s.records, s.profile);
  std::string err;
  const std::string& file = READFILE(side, s, &err);
  auto store = side.make();
  if (err.empty()) err = store->OPEN(file, shared);
  if (!err.empty()) {
    state.SkipWithError(err.c_str());
    for (auto _ : state) {
    }
    return;
  }
  static char buf[kBufSize];
  for (auto _ : state) {
    const long n = store->WALK(w.walk_type, buf, kBufSize);
    if (n != static_cast<long>(w.walk_count)) {
      state.SkipWithError(n < 0 ? "walk failed" : "walk saw the wrong number of records");
      break;
    }
  }
  store->CLOSE();
  state.counters["ops"] = benchmark::Counter(static_cast<double>(w.walk_count * state.iterations()),
                                             benchmark::Counter::kIsRate);
}

// Runs one operation (OP/SIDE, e.g. find/ours) `count` times outside the
// benchmark harness, so that strace -c, perf stat or callgrind can tell what
// one operation costs: run it with two counts and divide the difference by
// the difference of the counts. Read files of an earlier run are reused.
// Under callgrind (--instr-atstart=no) only the operations are instrumented.
int run_probe(const std::string& probe, long count, const Size& s, const std::vector<Side>& sides) {
  const size_t slash = probe.find('/');
  const std::string op = probe.substr(0, slash);
  const std::string name = slash == std::string::npos ? "" : probe.substr(slash + 1);
  const Side* side = nullptr;
  for (const Side& sd : sides)
    if (sd.name == name) side = &sd;
  if (side == nullptr || count < 0) {
    std::fprintf(stderr, "zulbench: --probe=OP/SIDE with SIDE one of:");
    for (const Side& sd : sides) std::fprintf(stderr, " %s", sd.name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  const Workload& w = WORKLOAD(s.records, s.profile);
  auto store = side->make();
  static char buf[kBufSize];
  std::string err;
  long done = 0;
  size_t units = 0;  // records loaded, finds made, records walked
  if (op == "load_asc" || op == "load_rand") {
    const std::string file = file_name("probe_" + side->name, s, side->ext);
    for (; err.empty() && done < count; ++done) {
      remove_files(file);
      CALLGRIND_START_INSTRUMENTATION;
      err = store->LOAD(file, w, op == "load_asc" ? Order::Ascending : Order::Random);
      CALLGRIND_STOP_INSTRUMENTATION;
      units += w.recs.size();
    }
    remove_files(file);
  } else if (op == "find" || op == "find_missing" || op == "walk" || op == "walk_shared") {
    g_reuse = true;
    const std::string& file = READFILE(*side, s, &err);
    if (err.empty()) err = store->OPEN(file, op == "walk_shared");
    CALLGRIND_START_INSTRUMENTATION;
    for (; err.empty() && done < count; ++done) {
      if (op == "walk" || op == "walk_shared") {
        if (store->WALK(w.walk_type, buf, kBufSize) != static_cast<long>(w.walk_count)) err = "walk failed";
        units += w.walk_count;
      } else if (op == "find") {
        const Record& r = w.recs[w.probes[static_cast<size_t>(done) % w.probes.size()]];
        if (store->FIND(r.type, r.key, r.number, buf, kBufSize) != 1) err = "stored key not found";
      } else if (store->FIND(w.walk_type, w.missing[static_cast<size_t>(done) % w.missing.size()], 0, buf, 0) != 0) {
        err = "missing key found";
      }
      if (op == "find" || op == "find_missing") ++units;
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    store->CLOSE();
  } else {
    err = "unknown operation " + op + " (load_asc, load_rand, find, find_missing, walk, walk_shared)";
  }
  if (!err.empty()) {
    std::fprintf(stderr, "zulbench: probe %s: %s\n", probe.c_str(), err.c_str());
    return 1;
  }
  std::printf("probe %s: %ld operations on %zu records, units=%zu\n", probe.c_str(), done, s.records, units);
  return 0;
}

bool take_flag(const char* arg, const char* name, std::string* value) {
  const size_t n = std::strlen(name);
  if (std::strncmp(arg, name, n) != 0 || arg[n] != '=') return false;
  *value = arg + n + 1;
  return true;
}

// Removes our own flags from argv; false (with a message) on a bad value.
bool parse_flags(int* argc, char** argv, Options* opt) {
  int out = 1;
  for (int i = 1; i < *argc; ++i) {
    std::string v;
    try {
      if (take_flag(argv[i], "--data-dir", &v)) {
        opt->data_dir = v;
      } else if (take_flag(argv[i], "--summary", &v)) {
        opt->summary = v;
      } else if (take_flag(argv[i], "--small", &v)) {
        opt->small = std::stoul(v);
      } else if (take_flag(argv[i], "--large", &v)) {
        opt->large = std::stoul(v);
      } else if (take_flag(argv[i], "--load-iters", &v)) {
        size_t comma = v.find(',');
        opt->small_iters = std::stoi(v.substr(0, comma));
        opt->large_iters = comma == std::string::npos ? opt->small_iters : std::stoi(v.substr(comma + 1));
      } else if (take_flag(argv[i], "--bcbnum", &v)) {
        opt->bcbnum = std::stoi(v);
      } else if (take_flag(argv[i], "--probe", &v)) {
        opt->probe = v;
      } else if (take_flag(argv[i], "--probe-count", &v)) {
        opt->probe_count = std::stol(v);
      } else if (std::strcmp(argv[i], "--probe-large") == 0) {
        opt->probe_large = true;
      } else {
        argv[out++] = argv[i];
      }
    } catch (const std::exception&) {
      std::fprintf(stderr, "zulbench: bad value in %s\n", argv[i]);
      return false;
    }
  }
  if (opt->small == 0 || opt->small_iters < 1 || opt->large_iters < 1) {
    std::fprintf(stderr, "zulbench: sizes and iterations must be positive\n");
    return false;
  }
  *argc = out;
  argv[out] = nullptr;
  return true;
}

// Creates the data directory, warns when it is on tmpfs, and enters it so
// that file names stay short (the engine keeps at most 49 characters).
bool enter_data_dir(const std::string& dir) {
  if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "zulbench: cannot create %s: %s\n", dir.c_str(), std::strerror(errno));
    return false;
  }
  struct statfs fs;
  if (statfs(dir.c_str(), &fs) == 0 && fs.f_type == TMPFS_MAGIC)
    std::fprintf(stderr, "zulbench: warning: %s is on tmpfs; the timings will not include a real disk\n",
                 dir.c_str());
  if (chdir(dir.c_str()) != 0) {
    std::fprintf(stderr, "zulbench: cannot enter %s: %s\n", dir.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

std::string absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char cwd[4096];
  return getcwd(cwd, sizeof cwd) != nullptr ? std::string(cwd) + "/" + path : path;
}

// What the record sets hold and how large the files grew.
std::string notes(const std::vector<Size>& sizes) {
  std::string out;
  char line[512];
  for (const Size& s : sizes) {
    const Workload& w = WORKLOAD(s.records, s.profile);
    size_t key_bytes = 0;
    for (const Record& r : w.recs) key_bytes += r.key.size();
    std::snprintf(line, sizeof line,
                  "- %zu records (%s data): keys %.1f characters on average (10 ... 40), data %.1f bytes on "
                  "average, %zu records of 700 ... 999 bytes; the walk covers the %zu records of type %d.\n",
                  s.records, s.profile == Profile::Mixed ? "40 ... 300 byte" : "40 ... 60 byte",
                  static_cast<double>(key_bytes) / static_cast<double>(s.records),
                  static_cast<double>(w.data_bytes) / static_cast<double>(s.records), w.long_records,
                  w.walk_count, w.walk_type);
    out += line;
    bool random_seen = false;
    for (const char* tag : {"asc_ours_p0", "rnd_ours_p0", "read"}) {
      auto it = g_file_bytes.find(file_name(tag, s, ".fle"));
      if (it == g_file_bytes.end() || it->second < 1024) continue;
      if (std::strcmp(tag, "asc_ours_p0") != 0 && std::exchange(random_seen, true)) continue;
      std::snprintf(line, sizeof line, "  - engine file after the %s load: %.1f MB, %lld of 32767 nodes\n",
                    std::strcmp(tag, "asc_ours_p0") == 0 ? "ascending" : "random", it->second / 1e6,
                    static_cast<long long>(it->second / 1024 - 1));
      out += line;
    }
    random_seen = false;
    for (const char* tag : {"asc_sqlite", "rnd_sqlite", "read"}) {
      auto it = g_file_bytes.find(file_name(tag, s, ".db"));
      if (it == g_file_bytes.end() || it->second < 0) continue;
      if (std::strcmp(tag, "asc_sqlite") != 0 && std::exchange(random_seen, true)) continue;
      std::snprintf(line, sizeof line, "  - SQLite file after the %s load: %.1f MB\n",
                    std::strcmp(tag, "asc_sqlite") == 0 ? "ascending" : "random", it->second / 1e6);
      out += line;
    }
  }
  return out;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  using namespace bench;
  Options opt;
  if (!parse_flags(&argc, argv, &opt)) return 2;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  const std::string summary = absolute(opt.summary);
  if (!enter_data_dir(opt.data_dir)) return 2;
#ifdef ZUL_BENCH_ENGINE
  if (opt.bcbnum >= 0) BCBNUM = opt.bcbnum;
#endif

  std::vector<Size> sizes = {{opt.small, Profile::Mixed, opt.small_iters}};
  if (opt.large > 0) sizes.push_back({opt.large, Profile::Compact, opt.large_iters});

  const Side sqlite{"sqlite", ".db", [] { return SQLITESTORE(); }};
#ifdef ZUL_BENCH_ENGINE
  // Policy 3 writes every node at once, as the report program does: the
  // cost of the rollback journal shows there, against the same load without
  // it and with it synced to the disk.
  const std::vector<Side> loaders = {{"ours_p0", ".fle", [] { return ENGINESTORE(0); }},
                                     {"ours_p3", ".fle", [] { return ENGINESTORE(3); }},
                                     {"ours_p3_nojournal", ".fle", [] { return ENGINESTORE(3, Journal::Off); }},
                                     {"ours_p3_synced", ".fle", [] { return ENGINESTORE(3, Journal::Synced); }},
                                     sqlite};
  const Side ours{"ours", ".fle", [] { return ENGINESTORE(0); }};
  const std::vector<Side> readers = {ours, sqlite};
  const std::vector<Side> all = {loaders[0], loaders[1], ours, sqlite};
#else
  const std::vector<Side> loaders = {sqlite};
  const std::vector<Side> readers = {sqlite};
  const std::vector<Side> all = {sqlite};
#endif
  if (!opt.probe.empty())
    return run_probe(opt.probe, opt.probe_count, sizes[opt.probe_large && sizes.size() > 1 ? 1 : 0], all);

  std::vector<Row> rows;
  for (const Size& s : sizes) {
    const std::string n = "/" + std::to_string(s.records);
    for (Order order : {Order::Ascending, Order::Random}) {
      const std::string op = order == Order::Ascending ? "load_asc" : "load_rand";
      for (const Side& side : loaders) {
        benchmark::RegisterBenchmark((op + "/" + side.name + n).c_str(),
                                     [side, s, order](benchmark::State& st) { run_load(st, side, s, order); })
            ->Iterations(s.load_iters)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
      }
      const char* what = order == Order::Ascending ? "load, ascending order" : "load, random order";
      rows.push_back({std::string(what) + " (policy 0)", s.records, op + "/ours_p0" + n, op + "/sqlite" + n});
      rows.push_back({std::string(what) + " (policy 3)", s.records, op + "/ours_p3" + n, op + "/sqlite" + n});
      rows.push_back({std::string(what) + " (policy 3, no journal)", s.records, op + "/ours_p3_nojournal" + n,
                      op + "/sqlite" + n});
      rows.push_back({std::string(what) + " (policy 3, journal synced)", s.records, op + "/ours_p3_synced" + n,
                      op + "/sqlite" + n});
    }
    for (bool missing : {false, true}) {
      const std::string op = missing ? "find_missing" : "find";
      for (const Side& side : readers) {
        benchmark::RegisterBenchmark((op + "/" + side.name + n).c_str(),
                                     [side, s, missing](benchmark::State& st) { run_find(st, side, s, missing); })
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
      }
      rows.push_back({missing ? "find, missing key" : "find, existing key (with data)", s.records,
                      op + "/ours" + n, op + "/sqlite" + n});
    }
    for (const Side& side : readers) {
      benchmark::RegisterBenchmark(("walk/" + side.name + n).c_str(),
                                   [side, s](benchmark::State& st) { run_walk(st, side, s, false); })
          ->UseRealTime()
          ->Unit(benchmark::kMillisecond);
    }
#ifdef ZUL_BENCH_ENGINE
    benchmark::RegisterBenchmark(("walk_shared/ours" + n).c_str(),
                                 [ours, s](benchmark::State& st) { run_walk(st, ours, s, true); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
#endif
    rows.push_back({"walk of one type (records/s)", s.records, "walk/ours" + n, "walk/sqlite" + n});
    rows.push_back({"walk, shared mode (records/s)", s.records, "walk_shared/ours" + n, "walk/sqlite" + n});
  }

  // Colours only on a terminal, so that bench/run's copy of the output stays plain.
  Collector reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                           : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const std::string table = reporter.TABLE(rows) + "\n" + notes(sizes);
  std::printf("\n%s", table.c_str());
  if (!summary.empty()) {
    FILE* f = std::fopen(summary.c_str(), "w");
    if (f == nullptr || std::fputs(table.c_str(), f) < 0 || std::fclose(f) != 0) {
      std::fprintf(stderr, "zulbench: cannot write %s\n", summary.c_str());
      return 1;
    }
  }
  benchmark::Shutdown();
  return 0;
}
