// Integrity check of an indexed file (layout in format.h), for the data
// tool. Reads the file directly, never through the cache, and never changes
// it. Every walk is bounded by the number of nodes in the file, so no file
// can make it crash or loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CheckFault {
  int node;             // node number, -1 for the header
  std::string message;
};

// Checks the file `name` and appends every fault found to `faults`.
// Returns 0 when the file could be read (faults may still be listed, wrong
// header letters among them), -1 when it cannot be opened, -9 when it is
// shorter than a header record.
int CHKFILE(const char* name, std::vector<CheckFault>& faults);
