// Power cuts in the middle of the engine's writes, on a disk modelled under
// the platform layer (support/powercut.h): for a cut after every operation,
// with none, all or random ones of the unsynced writes on the disk, the next
// open finds a valid file, every record old or new, and every record whose
// write was reported done (the call returned) new.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/cfile.h"
#include "engine/testutil.h"
#include "support/powercut.h"

namespace {

const char* const SIMFILE = "sim/t.fle";

// n bytes of record data that tell their seed.
std::string data(int n, int seed) {
  std::string s = "#" + std::to_string(seed) + " " + pattern(n, seed);
  s.resize(static_cast<size_t>(n));
  return s;
}

// A file of 30 records of type 2 (K100 ... K129, 60 to 400 bytes) and a
// message record of type 10, as the tenant file holds one.
std::vector<uint8_t> base_file() {
  zt::TempDir dir;
  const std::string name = dir.file("t.fle");
  CFILE f = fresh_block();
  EXPECT_EQ(CCREATE(&f, name.c_str()), COK);
  for (int i = 0; i < 30; ++i) {
    const std::string d = data(60 + (i * 37) % 340, i);
    EXPECT_EQ(CSAVE(&f, 2, ("K" + std::to_string(100 + i)).c_str(), 0, d.data(), static_cast<int>(d.size())), COK);
  }
  const std::string msg = data(700, 99);
  EXPECT_EQ(CSAVE(&f, 10, "MESSAGE", 0, msg.data(), 700), COK);
  EXPECT_EQ(CCLOSE(&f), COK);
  return read_all(name);
}

// One engine operation sequence on the file `name`, calling done(label)
// after each call that reports something done.
using Steps = std::function<void(const char* name, const std::function<void(const std::string&)>& done)>;

struct Case {
  const char* what;
  Steps steps;  // labels: "TYPE KEY" for one record, "all" for every one
};

const Case CASES[] = {
    {"a message saved over the old one",
     [](const char* name, const auto& done) {
       CFILE f = fresh_block();
       ASSERT_EQ(COPEN(&f, name), COK);
       const std::string m = data(700, 7);
       ASSERT_EQ(CSAVE(&f, 10, "MESSAGE", 0, m.data(), 700), COK);
       done("10 MESSAGE");
       ASSERT_EQ(CCLOSE(&f), COK);
       done("all");
     }},
    {"adds that split leaves and the root and grow the file",
     [](const char* name, const auto& done) {
       CFILE f = fresh_block();
       ASSERT_EQ(COPEN(&f, name), COK);
       for (int i = 0; i < 12; ++i) {
         const std::string key = "N" + std::to_string(200 + i);
         const std::string d = data(900 + i * 40, 50 + i);
         ASSERT_EQ(CSAVE(&f, 2, key.c_str(), 0, d.data(), static_cast<int>(d.size())), COK);
         done("2 " + key);
       }
       ASSERT_EQ(CDELETE(&f, 2, "K105", 0), COK);
       done("2 K105");
       ASSERT_EQ(CCLOSE(&f), COK);
       done("all");
     }},
    {"a load with the write policy that writes the nodes at the close, in runs",
     [](const char* name, const auto& done) {
       CFILE f = fresh_block();
       ASSERT_EQ(COPEN(&f, name), COK);
       ASSERT_EQ(CSETFILE(&f, 0), COK);
       for (int i = 0; i < 150; ++i) {
         const std::string key = "L" + std::to_string(1000 + (i * 37) % 150);
         const std::string d = data(100 + (i * 53) % 300, 400 + i);
         ASSERT_EQ(CDUPADD(&f, 3, key.c_str(), 0, d.data(), static_cast<int>(d.size())), COK);
       }
       ASSERT_EQ(CCLOSE(&f), COK);
       done("all");
     }},
    {"a walk that changes every record, committed once",
     [](const char* name, const auto& done) {
       CFILE f = fresh_block();
       ASSERT_EQ(COPEN(&f, name), COK);
       ASSERT_EQ(CBATCH(&f), COK);
       static char buf[CMAXDATA + 1];
       int i = 0;
       for (int16_t r = CFIRST(&f, 2, buf, sizeof buf); r == COK; r = CNEXT(&f, 2, buf, sizeof buf), ++i) {
         // Every third record grows, so some changes split their leaf.
         const std::string d = data(i % 3 == 0 ? 700 : 80, 300 + i);
         ASSERT_EQ(CCHGCUR(&f, 2, d.data(), static_cast<int>(d.size())), COK);
       }
       ASSERT_EQ(CCOMMIT(&f), COK);
       done("all");
       ASSERT_EQ(CCLOSE(&f), COK);
     }},
};

// The records a done label vouches for.
bool vouched(const std::string& label, const zt::RecordSet::key_type& k) {
  return label == "all" || label == std::to_string(std::get<0>(k)) + " " + std::get<1>(k);
}

TEST(PowerCut, EveryRecordOldOrNewAndNothingDoneLost) {
  const std::vector<uint8_t> base = base_file();
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.what);
    // The records before, and after the steps run to their end.
    zt::TempDir plain;
    const std::string pname = plain.file("t.fle");
    write_all(pname, base);
    const zt::RecordSet before = zt::RECORDS(pname);
    c.steps(pname.c_str(), [](const std::string&) {});
    const zt::RecordSet after = zt::RECORDS(pname);
    ASSERT_TRUE(before != after);

    zt::PowerCutCase pc;
    pc.files = {{SIMFILE, base}};
    pc.run = [&](const auto& done) { c.steps(SIMFILE, done); };
    pc.check = [&](const std::string& dir, const std::vector<std::string>& done) {
      const std::string name = dir + "/t.fle";
      zt::EXPECT_OLD_OR_NEW(name, before, after, false);
      const zt::RecordSet got = zt::RECORDS(name);
      std::vector<zt::RecordSet::key_type> keys;
      for (const auto* set : {&before, &after})
        for (const auto& kv : *set) keys.push_back(kv.first);
      for (const std::string& label : done)
        for (const auto& k : keys) {
          if (!vouched(label, k)) continue;
          auto g = got.find(k), a = after.find(k);
          const bool same = g == got.end() ? a == after.end() : a != after.end() && a->second == g->second;
          EXPECT_TRUE(same) << "reported done (" << label << ") but lost: " << std::get<1>(k);
        }
    };
    const size_t cuts = zt::POWERCUT(pc);
    EXPECT_GT(cuts, 5u);
  }
}

}  // namespace
