// The comparison table (see summary.h).
#include "summary.h"

#include <cstdio>

namespace bench {

// Stores the "ops" rate or the error of each iteration run under its benchmark name, then passes
// the runs on for normal console output. TABLE later looks those names up, so it belongs after the
// benchmarks have run. Aggregates such as means are skipped, and a repeated benchmark keeps its
// last rate.
void Collector::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run.run_type != Run::RT_Iteration) continue;
    // function_name lacks suffixes such as the iteration count, so it equals the registered name
    // that a Row holds.
    Result& r = results_[run.run_name.function_name];
    if (run.error_occurred) {
      r.error = run.error_message;
      continue;
    }
    auto it = run.counters.find("ops");
    if (it != run.counters.end()) r.ops = it->second.value;
  }
  ConsoleReporter::ReportRuns(runs);
}

std::string Collector::TABLE(const std::vector<Row>& rows) const {
  auto cell = [this](const std::string& name, double* ops) -> std::string {
    *ops = 0;
    auto it = results_.find(name);
    if (it == results_.end()) return "-";
    if (!it->second.error.empty()) return "error: " + it->second.error;
    *ops = it->second.ops;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", *ops);
    return buf;
  };
  std::string out =
      "| Operation | Records | Ours (ops/s) | SQLite (ops/s) | Ours / SQLite |\n"
      "|---|---:|---:|---:|---:|\n";
  for (const Row& row : rows) {
    double ours = 0, lite = 0;
    std::string a = cell(row.ours, &ours);
    std::string b = cell(row.sqlite, &lite);
    char ratio[32] = "-";
    // Rates of 150000 and 100000 give "1.50"; a missing or failed side leaves 0 and the dash.
    if (ours > 0 && lite > 0) std::snprintf(ratio, sizeof ratio, "%.2f", ours / lite);
    out += "| " + row.operation + " | " + std::to_string(row.records) + " | " + a + " | " + b + " | " +
           ratio + " |\n";
  }
  return out;
}

}  // namespace bench
