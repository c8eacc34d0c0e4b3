// Salvage of the records of a damaged indexed file (layout in format.h),
// for the data tool's repair. Reads the file directly and never changes it.
// Records are taken from three sources, each adding only what the ones
// before did not give: the tree (every leaf reached from the root), the
// leaf chain (next links from the first leaf), and a scan of every other
// node below nextnode that reads as a leaf. A record counts when all its
// segments are there in sequence; what cannot be put together is told.
// A journal of an interrupted write beside the file is applied to the
// image first, as the next open would play it back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SalvRecord {
  int type;
  std::string key;
  int32_t number;
  std::string data;
  int source;  // 0 the tree, 1 the leaf chain, 2 the scan of the leaves
};

struct SalvReport {
  std::vector<SalvRecord> records;  // in the order found
  std::vector<std::string> lost;    // what could not be recovered, one line each
  long from[3] = {0, 0, 0};         // records per source
};

// Salvages the file `name` into `out`: 0, -1 when it cannot be opened,
// -9 when it is shorter than a header record.
int SALVAGE(const char* name, SalvReport& out);
