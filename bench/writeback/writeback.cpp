// zulwriteback: the delinquency report's write-back (late fees charged into
// every owing tenant, src/tenant/tenlate.h) over a copy of a tenant file,
// timed with the syncs to the disk and without (ZUL_SYNC=off), committed as
// the report commits it (one batch for the run) and one operation at a time
// (a commit per tenant, as before the batch). Prints the rows of a Markdown
// table: mode, seconds (median of the runs), tenants, charged, ms per
// charged tenant.
//
//   zulwriteback --file=TENANTFILE --work=DIR [--runs=3] [--label=TEXT]
//                [--modes=bs,bn,rs,rn]
// Modes: b batch or r a commit per record, s synced or n not.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/dates.h"
#include "data/fields.h"
#include "data/files.h"
#include "data/records.h"
#include "data/state.h"
#include "engine/cfile.h"
#include "tenant/tenlate.h"

namespace {

std::string arg(int argc, char** argv, const char* name, const char* def) {
  const size_t n = std::strlen(name);
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], name, n) == 0 && argv[i][n] == '=') return argv[i] + n + 1;
  return def;
}

struct Run {
  double seconds = 0;
  int tenants = 0, charged = 0;
};

Run writeback(const std::string& file, bool batch) {
  Run r;
  DATARESET();
  std::snprintf(SYSDATE, DATESIZE, "063088");
  if (COPENSET(&TENFILE, file.c_str(), 3) != COK) {
    std::fprintf(stderr, "zulwriteback: cannot open %s\n", file.c_str());
    std::exit(2);
  }
  const LATEOPTS fees{0, true, false};
  static char buf[CMAXDATA + 1];
  const auto t0 = std::chrono::steady_clock::now();
  if (batch) LATEBATCH();
  for (int rc = CFIRST(&TENFILE, TENNAME, buf, sizeof buf); rc == COK; rc = CNEXT(&TENFILE, TENNAME, buf, sizeof buf)) {
    FLDRESET();
    PUTDATA(buf, TENFLDS, TENFILE.datalen);
    bool rewrite = false;
    LATEEVAL(fees, &rewrite);
    ++r.tenants;
    if (rewrite) {
      LATESAVE(buf, TENFILE.datalen);
      ++r.charged;
    }
  }
  if (batch) LATECOMMIT();
  if (CCLOSE(&TENFILE) != COK) {
    std::fprintf(stderr, "zulwriteback: closing %s failed\n", file.c_str());
    std::exit(1);
  }
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string file = arg(argc, argv, "--file", "");
  const std::string work = arg(argc, argv, "--work", "");
  const int runs = std::max(1, std::atoi(arg(argc, argv, "--runs", "3").c_str()));
  const std::string label = arg(argc, argv, "--label", "");
  const std::string modes = arg(argc, argv, "--modes", "bs,bn,rs,rn");
  if (file.empty() || work.empty()) {
    std::fputs("usage: zulwriteback --file=TENANTFILE --work=DIR [--runs=3] [--label=TEXT] [--modes=bs,bn,rs,rn]\n", stderr);
    return 2;
  }
  std::filesystem::create_directories(work);
  const std::string copy = work + "/tenantW.fle";
  for (size_t at = 0; at < modes.size(); at += 3) {
    const bool batch = modes[at] == 'b', synced = modes[at + 1] == 's';
    DURABLE = synced ? 1 : 0;
    std::vector<double> times;
    Run last;
    for (int i = 0; i < runs; ++i) {
      std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
      last = writeback(copy, batch);
      times.push_back(last.seconds);
    }
    std::sort(times.begin(), times.end());
    const double med = times[times.size() / 2];
    std::printf("| %s | %s | %s | %.3f | %d | %d | %.3f |\n", label.c_str(), batch ? "one commit for the run" : "a commit per tenant",
                synced ? "synced" : "ZUL_SYNC=off", med, last.tenants, last.charged,
                last.charged > 0 ? med * 1000.0 / last.charged : 0.0);
    std::fflush(stdout);
  }
  std::filesystem::remove(copy);
  return 0;
}
