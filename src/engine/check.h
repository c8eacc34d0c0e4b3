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
  // Two records of one key and number: the engine's add mode 3 makes
  // them on purpose, but every tool finds, lists and loads records by key
  // and number, so the second is out of their reach.
  bool duplicate = false;
};

// Answer of CHKFILE when shared users kept the file lock byte held.
constexpr int CHKINUSE = -102;

// Checks the file `name` and appends every fault found to `faults`.
// Returns 0 when the file could be read (faults may still be listed, wrong
// header letters among them), -1 when it cannot be opened, -9 when it is
// shorter than a header record, CHKINUSE when the file lock stayed held.
//
// The check compares every level's chain of next and prev links with the
// order in which the tree reaches that level's nodes from the root, so a
// cut, looping or detoured chain is a fault at the node whose link is wrong.
// The file is read while its file lock byte is held, as shared users hold
// it for each operation; `lockwait` is how many short pauses to wait for it.
// `records`, when given, receives the number of records the tree's leaves
// hold. A journal of a write cut short (engine/journal.h) is played back on
// the image in memory only, so the file is checked as its next open will
// leave it; `pending`, when given, tells whether there was one.
int CHKFILE(const char* name, std::vector<CheckFault>& faults, long* records = nullptr,
            int lockwait = 2000, bool* pending = nullptr);
