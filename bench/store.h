// One side of the comparison: a keyed store that can be loaded with a record
// set, opened for reading, searched and walked. The engine and SQLite each
// implement it, so every benchmark body is written once for both.
#pragma once

#include <string>

#include "workload.h"

namespace bench {

enum class Order { Ascending, Random };

class Store {
 public:
  virtual ~Store() = default;
  // Creates `file` (which must not exist), adds every record of `w` in the
  // given order and closes it. Returns "" or a description of the failure.
  virtual std::string LOAD(const std::string& file, const Workload& w, Order order) = 0;
  // Opens an existing `file` for reading; `shared` asks for the multi-user
  // mode where the store has one. Returns "" or the failure.
  virtual std::string OPEN(const std::string& file, bool shared) = 0;
  // Exact find of (type, key, number) in the open file, reading the data
  // into `buf` (`cap` bytes; 0 reads no data). 1 found, 0 missing, -1 error.
  virtual int FIND(int type, const std::string& key, int number, char* buf, int cap) = 0;
  // Reads every record of `type` in key order with its data into `buf`.
  // Returns the number of records, or -1 on error.
  virtual long WALK(int type, char* buf, int cap) = 0;
  virtual void CLOSE() = 0;
};

}  // namespace bench
