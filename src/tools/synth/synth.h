// `zuldata synth`: writes a large, consistent, made-up installation for
// trying the programs at scale: system.fle, chain.fle and every business
// file of each group, with tenants, units, owners, vendors, checks, a
// chart of accounts with format lines, a total record for every property
// and chart entry, and balanced transactions whose amounts add up to the
// totals. The same options and seed always give the same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SYNTHOPT {
  int groups = 3;              // groups A, B, C ...
  int properties = 200;        // per group
  int units = 44;              // per property
  int tenants = 40;            // per property, each in a unit of its own
  int accounts = 300;          // chart entries per group, format lines included
  long transactions = 1000000; // for the whole installation, shared out over the groups
  uint64_t seed = 1;
  std::string date = "063088"; // the system date (chain "DATE"); transactions fall before it
};

// Parses the arguments after "synth": DIR and options. False with why set
// on a bad or missing argument.
bool SYNTHARGS(int argc, char** argv, SYNTHOPT* opt, std::string* dir, std::string* why);

// One file written.
struct SYNTHFILE {
  std::string name;  // "system.fle", "data/transA.fle" ...
  long entries = 0;  // entries added (a tenant's unit-order entry counts)
  long nodes = 0;    // nodes allocated
  long long bytes = 0;
};

// Progress: the share of the work done (0 ... 1) and what is being written.
using SYNTHPROG = std::function<void(double done, const std::string& what)>;

// Writes the installation into dir (data files in dir/data). Files of the
// same names are replaced; on failure nothing in dir changes. Returns 0,
// or 2 when the options ask for a file the engine cannot hold (why says
// which and what bounds it), or 1 when writing failed.
int SYNTHESIZE(const std::string& dir, const SYNTHOPT& opt, const SYNTHPROG& progress,
               std::vector<SYNTHFILE>* files, std::string* why);
