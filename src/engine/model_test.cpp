// Randomised operations against an in-memory model, checked record by
// record and with the integrity checker after every batch, under each cache
// size, write policy and open mode.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "engine/cfile.h"
#include "engine/check.h"
#include "engine/testutil.h"

namespace {

using Key = std::tuple<int, std::string, int32_t>;  // type, key, number
using Model = std::map<Key, std::deque<std::string>>;  // duplicates in file order

// One combination under test: bcbnum goes into the global BCBNUM before the file is created,
// policy is passed to CSETFILE after each open, and mode to MOPEN.
struct Variant {
  int bcbnum;
  int policy;
  char mode;
};

// Keeps a file and an in-memory model side by side: each step runs one operation on both and
// compares the answers. A fatal assert in a helper leaves only that helper, so the test body has
// to ask for the failure itself.
class ModelTest : public ::testing::TestWithParam<Variant> {
 protected:
  zt::TempDir dir;
  std::string name = dir.file("m.fle");
  CFILE f = fresh_block();
  Model model;
  // The fixed seed repeats the same run each time, so a step number in a failure can be reached
  // again. An added or reordered draw changes the operations after it.
  std::mt19937 rng{12345};
  // Read while the fixture is constructed, before SetUp overwrites the global.
  int saved_bcbnum = BCBNUM;
  int steps = 0;

  void SetUp() override { BCBNUM = GetParam().bcbnum; }
  void TearDown() override {
    // After a failed assert the file may still be open; it is closed while BCBNUM still has the
    // variant's value.
    if (f.status == 'O') CCLOSE(&f);
    BCBNUM = saved_bcbnum;
  }
  bool shared_mode() const { return GetParam().mode == 'S'; }
  int pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

  void open() {
    ASSERT_EQ(MOPEN(&f, name.c_str(), GetParam().mode), 0);
    ASSERT_EQ(CSETFILE(&f, GetParam().policy), 0);
  }

  // Keys come from a small range so that operations often meet existing records. One-letter keys,
  // about a quarter of the draws, have only 3 types * 6 letters * 4 numbers (-1 to 2) = 72 values.
  // One draw in four takes a length of 0 to 19, so the empty key occurs too.
  Key random_key() {
    static const int types[] = {2, 3, 5};
    int t = types[pick(3)];
    std::string k;
    int len = pick(4) == 0 ? pick(20) : 1 + pick(3);
    for (int i = 0; i < len; ++i) k += static_cast<char>('A' + pick(6));
    return {t, k, static_cast<int32_t>(pick(4)) - 1};
  }
  std::string random_data() {
    // Nine in ten are 0 to 59 bytes, so empty data occurs; the rest are 200 to 1699.
    int n = pick(10) == 0 ? 200 + pick(1500) : pick(60);
    return pattern(n, pick(1000));
  }

  // The model's answer to a find.
  int16_t expect_find(const Key& k, Model::iterator& it) {
    // The answer is the first record not below k within its type. With (2,"AB",0) and (2,"B",1) as
    // the only records of type 2, a find of (2,"AB",-1) gives 1, (2,"AC",0) gives 2 and (2,"C",0)
    // gives CNOTFOUND. In the last case the iterator may be at the end or in another type and must
    // not be used.
    it = model.lower_bound(k);
    if (it == model.end() || std::get<0>(it->first) != std::get<0>(k)) return CNOTFOUND;
    if (it->first == k) return 0;
    return std::get<1>(it->first) == std::get<1>(k) ? 1 : 2;
  }

  void check_current(const Model::iterator& it, const char* buf, int dup = 0) {
    ASSERT_EQ(std::string(f.keyp), std::get<1>(it->first));
    ASSERT_EQ(f.number, std::get<2>(it->first));
    const std::string& d = it->second[static_cast<size_t>(dup)];
    ASSERT_EQ(f.total, static_cast<int16_t>(d.size() <= 0 ? 0 : d.size()));
    ASSERT_EQ(std::string(buf, static_cast<size_t>(f.datalen)), d);
  }

  void step() {
    static char buf[CMAXDATA + 1];
    Key k = random_key();
    auto [t, key, num] = k;
    Model::iterator it;
    int op = pick(10);
    SCOPED_TRACE("op " + std::to_string(op) + " type " + std::to_string(t) + " key \"" + key +
                 "\" number " + std::to_string(num) + " step " + std::to_string(++steps));
    if (op <= 1) {  // find
      int16_t want = expect_find(k, it);
      ASSERT_EQ(CFIND(&f, t, key.c_str(), num, buf, sizeof buf), want);
      // Codes 1 and 2 deliver a record as well, the next one in order, so its contents are
      // compared too.
      if (want >= 0) {
        check_current(it, buf);
      } else {
        ASSERT_EQ(CNEXT(&f, t, buf, sizeof buf), CNOTFOUND);  // past the type: no next either
      }
    } else if (op == 2) {  // first and a short walk
      // Sorts before every key random_key can make for this type, as those numbers start at -1.
      Key lo{t, "", INT32_MIN};
      it = model.lower_bound(lo);
      int16_t r = CFIRST(&f, t, buf, sizeof buf);
      size_t dup = 0;
      for (int i = 0; i < 8; ++i) {
        if (it == model.end() || std::get<0>(it->first) != t) {
          ASSERT_EQ(r, CNOTFOUND);
          break;
        }
        ASSERT_EQ(r, 0);
        check_current(it, buf, static_cast<int>(dup));
        // Duplicates of one key are walked front to back before the model moves to the next key.
        if (++dup >= it->second.size()) {
          ++it;
          dup = 0;
        }
        r = CNEXT(&f, t, buf, sizeof buf);
      }
    } else if (op <= 5) {  // add with a mode
      std::string d = random_data();
      int mode = 1 + pick(4);
      if (mode == 3 && shared_mode()) mode = 2;  // shared walks re-find by key: no duplicates
      bool exists = model.count(k) > 0;
      // Mode 1 needs an existing record and mode 4 a missing one; modes 2 and 3 succeed either
      // way.
      int16_t want = (mode == 1 && !exists) || (mode == 4 && exists) ? CNOTFOUND : 0;
      ASSERT_EQ(CADD(&f, t, key.c_str(), num, d.data(), static_cast<int>(d.size()), mode), want);
      if (want == 0) {
        // A mode 3 duplicate goes before the older ones, while a replacement changes just the
        // first.
        if (mode == 3 || !exists) {
          model[k].push_front(d);
        } else {
          model[k].front() = d;
        }
      }
    } else if (op == 6) {  // save
      std::string d = random_data();
      ASSERT_EQ(CSAVE(&f, t, key.c_str(), num, d.data(), static_cast<int>(d.size())), 0);
      if (model.count(k)) {
        model[k].front() = d;
      } else {
        model[k].push_front(d);
      }
    } else if (op == 7) {  // delete by key
      bool exists = model.count(k) > 0;
      ASSERT_EQ(CDELETE(&f, t, key.c_str(), num), exists ? 0 : CNOTFOUND);
      if (exists) {
        model[k].pop_front();
        // No empty deque may stay in the model: front() and the size() - 1 in verify_file rely on
        // it.
        if (model[k].empty()) model.erase(k);
      }
    } else {  // change or delete the current record, then step on
      // With no records, pick(0) would divide by zero.
      if (model.empty()) return;
      it = model.begin();
      std::advance(it, pick(static_cast<int>(model.size())));
      Key ck = it->first;
      auto [ct, ckey, cnum] = ck;
      ASSERT_EQ(CFIND(&f, ct, ckey.c_str(), cnum, buf, sizeof buf), 0);
      if (shared_mode()) {
        ASSERT_EQ(MSETLOCK(&f, ct), 0);
      }
      if (op == 8) {
        std::string d = random_data();
        ASSERT_EQ(CCHGCUR(&f, ct, d.data(), static_cast<int>(d.size())), 0);
        it->second.front() = d;
        if (shared_mode()) {
          ASSERT_EQ(MCLRLOCK(&f, ct), 0);
        }
        ASSERT_EQ(CGETCUR(&f, ct, buf, sizeof buf), 0);
        check_current(it, buf);
      } else {
        ASSERT_EQ(CDELCUR(&f, ct), 0);
        it->second.pop_front();
        // The next record expected after the delete is the key's following duplicate, now at the
        // front, or else the first one of the next key. That neighbour is taken before the erase,
        // which invalidates the iterator.
        Model::iterator nx = it;
        size_t dup = 0;
        if (it->second.empty()) {
          nx = std::next(it);
          model.erase(it);
        }
        int16_t r = CNEXT(&f, ct, buf, sizeof buf);
        if (nx == model.end() || std::get<0>(nx->first) != ct) {
          ASSERT_EQ(r, CNOTFOUND);
        } else {
          ASSERT_EQ(r, 0);
          check_current(nx, buf, static_cast<int>(dup));
        }
      }
    }
  }

  void verify_file() {
    std::vector<CheckFault> faults;
    ASSERT_EQ(CHKFILE(name.c_str(), faults), 0);
    // Add mode 3 makes second records of a key and number on purpose; the
    // check tells each, and every other fault is a real one.
    size_t dups = 0;
    for (auto& x : faults) {
      if (x.duplicate) {
        ++dups;
        continue;
      }
      ADD_FAILURE() << "node " << x.node << ": " << x.message;
    }
    // A key with three records counts as two, so a lost or an extra duplicate shows up as a
    // different sum.
    size_t seconds = 0;
    for (const auto& [k, v] : model) seconds += v.size() - 1;
    ASSERT_EQ(dups, seconds);
  }
};

}  // namespace

TEST_P(ModelTest, RandomOperationsMatchTheModel) {
  ASSERT_EQ(CCREATE(&f, name.c_str()), 0);
  ASSERT_EQ(CCLOSE(&f), 0);
  open();
  for (int batch = 0; batch < 6; ++batch) {
    for (int i = 0; i < 400; ++i) {
      step();
      // Without this, later steps would run against a model that no longer matches the file.
      if (HasFatalFailure()) return;
    }
    // Closing and reopening after each 400 steps makes the records come back from the file, and
    // the check runs while this test has it closed.
    ASSERT_EQ(CCLOSE(&f), 0);
    verify_file();
    open();
  }
  // Everything in the model is in the file, in order, with its data.
  static char buf[CMAXDATA + 1];
  for (int t : {2, 3, 5}) {
    auto it = model.lower_bound(Key{t, "", INT32_MIN});
    int16_t r = CFIRST(&f, t, buf, sizeof buf);
    size_t dup = 0;
    while (it != model.end() && std::get<0>(it->first) == t) {
      ASSERT_EQ(r >= 0 ? 0 : r, 0);
      check_current(it, buf, static_cast<int>(dup));
      if (++dup >= it->second.size()) {
        ++it;
        dup = 0;
      }
      r = CNEXT(&f, t, buf, sizeof buf);
    }
    // The model's records of this type are used up, so one more in the file would fail here.
    EXPECT_EQ(r, CNOTFOUND);
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, ModelTest,
                         ::testing::Values(Variant{10, 3, 'E'}, Variant{10, 0, 'E'},
                                           Variant{10, 1, 'E'}, Variant{10, 2, 'E'},
                                           Variant{0, 3, 'E'}, Variant{0, 0, 'E'},
                                           Variant{3, 0, 'E'}, Variant{10, 1, 'S'},
                                           Variant{0, 1, 'S'}),
                         [](const auto& info) {
                           // Gives names such as cache10_policy3_E; they must be unique and hold
                           // only letters, digits and underscores.
                           return "cache" + std::to_string(info.param.bcbnum) + "_policy" +
                                  std::to_string(info.param.policy) + "_" + info.param.mode;
                         });
