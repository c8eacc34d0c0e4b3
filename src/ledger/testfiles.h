// Small ledger and transaction files for the ledger tests, written with the
// engine into a fresh directory: a definition, a chart, total records by
// field number and transactions.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "engine/cfile.h"
#include "support/tempdir.h"

namespace ledtest {

// Fields packed as a record: each followed by a zero byte.
std::string rec(std::initializer_list<std::string> fields);

class Files {
 public:
  // Creates ledger.fle and trans.fle in a new directory, opens them into
  // LEDFILE and TRANS and writes the definition ranges (lo/hi pairs for
  // A, L, Q, I, E) and the digits.
  explicit Files(const char* ranges = "1122334459", int digits = 4);
  ~Files();
  void setting(const char* key, const std::string& value);
  void account(const std::string& number, const std::string& name);
  // A total record with the given fields (field number -> text).
  void total(const std::string& property, const std::string& account,
             const std::map<int, std::string>& fields);
  // A transaction and its index entry; date MMDDYY, flag "D" or "C".
  void tran(const std::string& property, const std::string& account, const std::string& date,
            const std::string& flag, const std::string& amount);
  const std::string& dir() const { return dir_.path(); }

 private:
  zt::TempDir dir_{"ledger"};
  int next_ = 1;
};

}  // namespace ledtest
