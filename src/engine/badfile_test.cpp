// Malformed, truncated and random files: every one gives an error code or
// works, and none crashes, hangs or reads outside a buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/cfile.h"
#include "engine/check.h"
#include "engine/format.h"
#include "engine/node.h"
#include "engine/testutil.h"

using namespace fmt;

namespace {

// Builds a sound file with 60 entries spread over types 2 to 4 and returns its bytes. The tests
// damage copies of these bytes and write them out under other names.
std::vector<uint8_t> base_file(const zt::TempDir& dir) {
  std::string name = dir.file("base.fle");
  CFILE f = fresh_block();
  EXPECT_EQ(CCREATE(&f, name.c_str()), 0);
  for (int i = 0; i < 60; ++i) {
    // 7 and 60 share no factor, so each number from 0 to 59 comes up once, out of order: KEY0,
    // KEY7, KEY14 and, for i = 9, KEY3.
    std::string k = "KEY" + std::to_string(i * 7 % 60);
    std::string d = pattern(i % 9 == 0 ? 400 : 30, i);
    EXPECT_EQ(CDUPADD(&f, 2 + i % 3, k.c_str(), i % 2, d.data(), static_cast<int>(d.size())), 0);
  }
  EXPECT_EQ(CCLOSE(&f), 0);
  return read_all(name);
}

// Opens the file and exercises reads and a few writes.
int16_t exercise(const std::string& name, std::mt19937& rng) {
  CFILE f = fresh_block();
  int16_t r = COPEN(&f, name.c_str());
  // A file that is refused counts as handled; there is nothing open to close.
  if (r != 0) return r;
  static char buf[CMAXDATA + 1];
  for (int t = 1; t <= 5; ++t) {
    int steps = 0;
    // The cap is far above the 60 entries of the base file. A walk caught in a cycle reaches 5000
    // and fails the check below instead of hanging the test.
    for (r = CFIRST(&f, t, buf, sizeof buf); r == 0 && steps < 5000; r = CNEXT(&f, t, buf, sizeof buf))
      ++steps;
    EXPECT_LT(steps, 5000);
  }
  // The answers are ignored on purpose: on a damaged file any code will do, as long as the call
  // returns. Keys run from KEY0 to KEY69, so some searches are for keys the base file never had.
  for (int i = 0; i < 5; ++i) {
    std::string k = "KEY" + std::to_string(rng() % 70);
    int t = 2 + static_cast<int>(rng() % 3);
    CFIND(&f, t, k.c_str(), 0, buf, sizeof buf);
    // The limit of 100 is shorter than the 400-byte records, so cutting a record to the caller's
    // room is tried too.
    CGETCUR(&f, t, buf, 100);
    CNEXT(&f, t, buf, sizeof buf);
    if (i % 2) CDELCUR(&f, t);
    std::string d = pattern(static_cast<int>(rng() % 600), i);
    CSAVE(&f, t, k.c_str(), 1, d.data(), static_cast<int>(d.size()));
    CDELETE(&f, t, k.c_str(), 0);
  }
  return CCLOSE(&f);
}

}  // namespace

TEST(BadFiles, CraftedFaults) {
  zt::TempDir dir;
  auto base = base_file(dir);
  ASSERT_GT(base.size(), 4096u);
  // The tree cases below overwrite child links in the root, so the root must not be a leaf.
  ASSERT_GT(get16(base.data() + H_HEIGHT), 1);
  // Changes a fresh copy for each case, so one fault never carries over into the next.
  auto with = [&](auto change) {
    auto b = base;
    change(b);
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int16_t open;  // COPEN's answer
  } cases[] = {
      {"empty", {}, CSHORTRD},
      {"ten bytes", std::vector<uint8_t>(base.begin(), base.begin() + 10), CSHORTRD},
      {"wrong letter", with([](auto& b) { b[12] = 'X'; }), CBADFILE},
      {"header block only", std::vector<uint8_t>(base.begin(), base.begin() + 1024), CIOERR},
      {"root -1", with([](auto& b) { put16(b.data() + H_ROOT, -1); }), CIOERR},
      {"root past the end", with([](auto& b) { put16(b.data() + H_ROOT, 30000); }), CIOERR},
  };
  for (auto& c : cases) {
    std::string name = dir.file("crafted.fle");
    write_all(name, c.bytes);
    CFILE f = fresh_block();
    EXPECT_EQ(COPEN(&f, name.c_str()), c.open) << c.what;
    // A refused open must not leave the block marked as open.
    EXPECT_NE(f.status, 'O') << c.what;
  }

  // Files that open but whose tree cannot be searched.
  int16_t root = get16(base.data() + H_ROOT);
  // Block 0 of the file is the header, so node n starts at 1024 * (n + 1) and node 0 at byte 1024.
  auto node_at = [&](std::vector<uint8_t>& b, int n) { return b.data() + 1024 * (n + 1); };
  struct Tree {
    const char* what;
    std::vector<uint8_t> bytes;
  } trees[] = {
      {"count above 150", with([&](auto& b) { put16(node_at(b, root) + N_COUNT, 151); })},
      {"height disagrees with the root", with([&](auto& b) { put16(b.data() + H_HEIGHT, 5); })},
      {"children are the node itself", with([&](auto& b) {
         uint8_t* n = node_at(b, root);
         node::Layout lay;
         // Fills lay with the entry offsets while the node is still intact; the loop needs them to
         // find each child link.
         node::check(n, NODESIZE, lay);
         put16(n + N_FIRST, root);
         for (int i = 0; i < lay.n; ++i)
           put16(const_cast<uint8_t*>(node::payload(n + lay.off[i])), root);
       })},
      {"entries past the node", with([&](auto& b) {
         uint8_t* n = node_at(b, root);
         // 149 is below the count used in the first case, so here the fault has to be found from
         // the entries running out of the node.
         put16(n + N_COUNT, 149);
       })},
  };
  for (auto& c : trees) {
    std::string name = dir.file("tree.fle");
    write_all(name, c.bytes);
    CFILE f = fresh_block();
    // Opening succeeds, so it is left to the search to notice the damage.
    ASSERT_EQ(COPEN(&f, name.c_str()), 0) << c.what;
    char buf[64];
    EXPECT_EQ(CFIND(&f, 2, "KEY1", 0, buf, sizeof buf), CBADTREE) << c.what;
    // An add has to descend the same tree and must refuse as well, not write into it.
    EXPECT_EQ(CDUPADD(&f, 2, "NEW", 0, "x", 1), CBADTREE) << c.what;
    EXPECT_EQ(CCLOSE(&f), 0);
    std::vector<CheckFault> faults;
    // CHKFILE returning 0 means only that the check ran; what it found is in faults.
    EXPECT_EQ(CHKFILE(name.c_str(), faults), 0);
    EXPECT_FALSE(faults.empty()) << c.what;
  }
}

TEST(BadFiles, LeafChainCycleEnds) {
  zt::TempDir dir;
  std::string name = dir.file("cycle.fle");
  CFILE f = fresh_block();
  ASSERT_EQ(CCREATE(&f, name.c_str()), 0);
  std::string d = pattern(200, 1);
  // Runs until the file has used six nodes, not for a set number of records. The keys K100, K101
  // and so on ascend, and the 200-byte records fill the nodes quickly.
  for (int i = 0; f.nextnode < 6; ++i)
    ASSERT_EQ(CDUPADD(&f, 2, ("K" + std::to_string(100 + i)).c_str(), 0, d.data(), 200), 0);
  ASSERT_EQ(CCLOSE(&f), 0);
  auto b = read_all(name);
  // Point the first leaf's next at itself.
  put16(b.data() + 1024 + N_NEXT, 0);
  write_all(name, b);
  ASSERT_EQ(COPEN(&f, name.c_str()), 0);
  char buf[256];
  int16_t r = CFIRST(&f, 2, buf, sizeof buf);
  int steps = 0;
  // Either an error or an end of data may stop the walk; the test asks only that it stops before
  // the cap.
  while (r == 0 && steps < 100000) {
    r = CNEXT(&f, 2, buf, sizeof buf);
    ++steps;
  }
  EXPECT_LT(steps, 100000);
  EXPECT_EQ(CCLOSE(&f), 0);
  std::vector<CheckFault> faults;
  ASSERT_EQ(CHKFILE(name.c_str(), faults), 0);
  EXPECT_FALSE(faults.empty());
}

TEST(BadFiles, StreamOfDamagedFiles) {
  zt::TempDir dir;
  auto base = base_file(dir);
  // The fixed seed gives the same 2000 files in every run, so a failing number can be reproduced.
  std::mt19937 rng(99);
  std::string name = dir.file("damaged.fle");
  for (int i = 0; i < 2000; ++i) {
    std::vector<uint8_t> b = base;
    switch (i % 4) {
      case 0:  // bit flips
        for (int k = 0, n = 1 + static_cast<int>(rng() % 12); k < n; ++k)
          b[rng() % b.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
        break;
      case 1:  // truncation, sometimes inside the header block
        // The new length lies between 0 and one byte less than the full file.
        b.resize(rng() % b.size());
        break;
      case 2:  // a run of random bytes inside one node
        // The run starts at byte 1024 or later, so the header block stays whole, and it stops at
        // the end of the file.
        for (size_t at = 1024 + rng() % (b.size() - 1024), k = 0; k < 64 && at + k < b.size(); ++k)
          b[at + k] = static_cast<uint8_t>(rng());
        break;
      default:  // random bytes behind a valid header
        for (size_t k = 28; k < b.size(); ++k) b[k] = static_cast<uint8_t>(rng());
        break;
    }
    write_all(name, b);
    exercise(name, rng);
    std::vector<CheckFault> faults;
    // The checker gets the file as exercise left it, and its answer is ignored: it only has to
    // return.
    CHKFILE(name.c_str(), faults);
    // Stops at the first bad file and names it. The number modulo 4 tells the kind of damage: 1002
    // gives 2, a run of random bytes.
    if (HasFailure()) {
      ADD_FAILURE() << "damaged file number " << i;
      return;
    }
  }
}

// A leaf whose next link names itself, holding one record: the walk must
// not hand that record out again and again.
TEST(BadFiles, LeafThatIsItsOwnNextEndsTheWalk) {
  zt::TempDir dir;
  std::string name = dir.file("self.fle");
  CFILE f = fresh_block();
  ASSERT_EQ(CCREATE(&f, name.c_str()), 0);
  ASSERT_EQ(CDUPADD(&f, 2, "ONLY", 0, "x", 1), 0);
  ASSERT_EQ(CCLOSE(&f), 0);
  auto b = read_all(name);
  // With a single record the only leaf is node 0, at byte 1024, and its next link now names node
  // 0.
  put16(b.data() + 1024 + N_NEXT, 0);
  write_all(name, b);
  ASSERT_EQ(COPEN(&f, name.c_str()), 0);
  char buf[16];
  ASSERT_EQ(CFIRST(&f, 2, buf, sizeof buf), 0);
  // The first read is valid and must work; the step after it must report the broken tree, where
  // following the link would return "ONLY" again.
  EXPECT_EQ(CNEXT(&f, 2, buf, sizeof buf), CBADTREE);
  CCLOSE(&f);
}
