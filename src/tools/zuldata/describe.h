// Turns a JSON description of an installation (BUILD_FORMAT.md) into the
// records of every file to write. Pure: reads nothing but the text, writes
// nothing; every fault is found before a single file is touched.
#pragma once

#include <string>
#include <vector>

#include "tools/zuldata/recline.h"

struct PLANFILE {
  std::string name;       // file name: "system.fle", "tenantA.fle" ...
  bool business = false;  // true: lives in the data directory (DRIVE)
  std::vector<RECLINE> records;  // in the order they are to be added
};

struct PLAN {
  std::string drive;  // DRIVE: data directory relative to the installation
  std::vector<PLANFILE> files;
};

// Parses and checks the description. On failure returns false and sets why
// to a message that names the place (a JSON pointer) and the fault.
bool describe(const std::string& text, PLAN* plan, std::string* why);
