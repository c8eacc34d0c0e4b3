// The record set the benchmark loads into both stores, and the probe lists
// the read benchmarks draw from.
//
// Records look like the package's business records: a record type, a key of
// a 10-character property code followed by a name/unit part (10 ... 40
// characters in all), an entry number, and data made of zero-terminated text
// fields. Everything is derived from a fixed seed, so every run and both
// stores see exactly the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// Data sizes of a record set.
enum class Profile {
  Mixed,    // 40 ... 300 bytes, skewed to the short end; 0.5 % of 700 ... 999
  Compact,  // 40 ... 60 bytes; 0.2 % of 700 ... 999 (the large sets must fit 32767 nodes)
};

struct Record {
  int type;          // 1 ... 3
  std::string key;   // printable ASCII, no lower-case letters
  int32_t number;    // the entry number, unique over the set
  std::string data;  // text fields, each ended by a zero byte
};

struct Workload {
  std::vector<Record> recs;          // in ascending (type, key, number) order
  std::vector<uint32_t> random;      // a random permutation of recs: the random load order
  std::vector<uint32_t> probes;      // indices of existing records to find, in random order
  std::vector<std::string> missing;  // type-1 key strings that no record has, in random order
  int walk_type = 1;                 // the type the walks cover
  size_t walk_count = 0;             // records of walk_type
  size_t data_bytes = 0;             // sum of the data lengths
  size_t long_records = 0;           // records with 700 bytes of data or more
};

// The record set of `count` records with the given profile; built once per
// (count, profile) and kept for the run.
const Workload& WORKLOAD(size_t count, Profile profile);

}  // namespace bench
