/*
 * Builds small ledger and transaction files through the engine, so tests can run the ledger
 * routines on real records. The constructor must run first, as it opens the shared blocks LEDFILE
 * and TRANS that the other methods write to. Records are packed by position, and a failed save is
 * reported by EXPECT_EQ without stopping the test.
 */
#include "ledger/testfiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/files.h"
#include "data/keys.h"
#include "data/records.h"
#include "ledger/amounts.h"

namespace ledtest {

std::string rec(std::initializer_list<std::string> fields) {
  std::string s;
  for (const auto& f : fields) {
    s += f;
    s += '\0';
  }
  return s;
}

Files::Files(const char* ranges, int digits) {
  DATARESET();
  LEDGRESET();
  EXPECT_EQ(CCREATE(&LEDFILE, dir_.file("ledger.fle").c_str()), 0);
  EXPECT_EQ(CCREATE(&TRANS, dir_.file("trans.fle").c_str()), 0);
  std::string def;
  // Each character becomes a field of its own: the default 1122334459 gives the pairs 1-1, 2-2,
  // 3-3, 4-4 and 5-9, and the digits follow as the eleventh field.
  for (int k = 0; k < 10; ++k) {
    def += ranges[k];
    def += '\0';
  }
  def += std::to_string(digits);
  def += '\0';
  EXPECT_EQ(CSAVE(&LEDFILE, LEDDEF, "", LEDDEFNO, def.data(), static_cast<int>(def.size())), 0);
}

Files::~Files() {
  // The files are closed here because dir_ is destroyed only after this body has run.
  CCLOSE(&LEDFILE);
  CCLOSE(&TRANS);
  LEDGRESET();
}

void Files::setting(const char* key, const std::string& value) {
  std::string d = rec({value});
  EXPECT_EQ(CSAVE(&LEDFILE, LEDSET, key, 0, d.data(), static_cast<int>(d.size())), 0);
}

void Files::account(const std::string& number, const std::string& name) {
  std::string d = rec({number, name});
  EXPECT_EQ(CSAVE(&LEDFILE, LEDACCT, number.c_str(), 0, d.data(), static_cast<int>(d.size())), 0);
}

void Files::total(const std::string& property, const std::string& account,
                  const std::map<int, std::string>& fields) {
  std::string d;
  // A field is known by its position, so absent ones still get their zero byte: with only field 3
  // given, two empty fields precede it. Numbers outside 1 to TOTFLDS are ignored.
  for (int n = 1; n <= TOTFLDS; ++n) {
    auto it = fields.find(n);
    if (it != fields.end()) d += it->second;
    d += '\0';
  }
  char key[KEY2LEN + 1];
  MAKKEY2(key, property.c_str(), account.c_str());
  EXPECT_EQ(CSAVE(&LEDFILE, LEDTOTAL, key, 0, d.data(), static_cast<int>(d.size())), 0);
}

void Files::tran(const std::string& property, const std::string& account, const std::string& date,
                 const std::string& flag, const std::string& amount) {
  std::string d = rec({account, "GJ", "", flag, "test", date, "", "ref", amount, ""});
  // The record and its index entry share this number, which is how GETFTRAN gets from the entry to
  // the data.
  const int n = next_++;
  EXPECT_EQ(CSAVE(&TRANS, TRNREC, "", n, d.data(), static_cast<int>(d.size())), 0);
  char key[TRNKLEN + 1];
  MAKTRNKE(key, property.c_str(), account.c_str(), date.c_str());
  EXPECT_EQ(CSAVE(&TRANS, TRNINDEX, key, n, nullptr, 0), 0);
}

}  // namespace ledtest
