// Collects each benchmark's operations per second as the runs are reported
// and prints the comparison table (ours against SQLite) at the end.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// One line of the table: the benchmark names of both sides for one size.
struct Row {
  std::string operation;  // e.g. "load, random order (policy 3)"
  size_t records;
  std::string ours;       // benchmark name of our side
  std::string sqlite;     // benchmark name of SQLite's side
};

// A console reporter that also keeps the "ops" counter of every run.
class Collector : public benchmark::ConsoleReporter {
 public:
  explicit Collector(OutputOptions opts) : ConsoleReporter(opts) {}
  void ReportRuns(const std::vector<Run>& runs) override;
  // Markdown table of `rows`: ops/s of both sides and the ratio ours/SQLite;
  // a side that did not run or failed shows "-" or its error.
  std::string TABLE(const std::vector<Row>& rows) const;

 private:
  struct Result {
    double ops = 0;
    std::string error;
  };
  std::map<std::string, Result> results_;
};

}  // namespace bench
