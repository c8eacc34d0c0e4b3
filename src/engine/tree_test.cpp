#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/cfile.h"
#include "engine/check.h"
#include "engine/format.h"
#include "engine/internal.h"
#include "engine/testutil.h"

using namespace fmt;

namespace {

class Tree : public NewFileTest {
 protected:
  // Node n as it is now (through the cache).
  std::vector<uint8_t> nd(int16_t n) {
    // The result is a copy: a test must call this again to see a later change.
    std::vector<uint8_t> b(WORKSIZE);
    EXPECT_EQ(NODEREAD(&f, b.data(), n), 0);
    return b;
  }
  // A failed assertion here returns from this helper only; the test itself runs on.
  void add(int type, const std::string& key, int n, int seed = 0) {
    std::string d = pattern(n, seed);
    ASSERT_EQ(CDUPADD(&f, type, key.c_str(), 0, d.data(), n), 0) << key;
  }
  // Checks the file called `name`, not the one open in f, so a test that changes files must change
  // `name` too.
  void expect_valid() {
    std::vector<CheckFault> faults;
    ASSERT_EQ(CHKFILE(name.c_str(), faults), 0);
    for (auto& x : faults) ADD_FAILURE() << "node " << x.node << ": " << x.message;
  }
  // Average bytes of entries per leaf, walking the leaf chain.
  double leaf_fill(int* leaves = nullptr) {
    // Follows first children down to the leftmost leaf, then the next links to -1. Empty leaves
    // count too and lower the average.
    int16_t n = f.root;
    for (auto b = nd(n); level(b.data()) > 0; b = nd(n)) n = first(b.data());
    long total = 0, count = 0;
    while (n != -1) {
      auto b = nd(n);
      total += AREASIZE - freeb(b.data());
      ++count;
      n = next(b.data());
    }
    if (leaves) *leaves = static_cast<int>(count);
    return static_cast<double>(total) / static_cast<double>(count);
  }
};

// Zero padding makes byte order equal number order and, up to 9999, keeps entries with equal data
// the same size.
std::string key4(int i) {
  char b[16];
  std::snprintf(b, sizeof b, "K%04d", i);
  return b;
}

}  // namespace

TEST_F(Tree, FirstSplitMakesRightLeafAndRoot) {
  // Entries of 113 bytes: eight fit a leaf, the ninth splits it.
  for (int i = 0; i < 8; ++i) add(2, key4(i), 100);
  EXPECT_EQ(f.nextnode, 1);
  EXPECT_EQ(f.height, 1);
  add(2, key4(8), 100);
  EXPECT_EQ(f.height, 2);
  // The new right leaf takes number 1 before the root is allocated, so the root is 2.
  EXPECT_EQ(f.root, 2);
  EXPECT_EQ(f.nextnode, 3);
  // With height 1 and nextnode 1, EXTEND runs until two numbers lie ahead: 3 - 1 = 2.
  EXPECT_EQ(f.extent, 3);
  auto l0 = nd(0), l1 = nd(1), r = nd(2);
  EXPECT_EQ(count(l0.data()), 8);
  EXPECT_EQ(next(l0.data()), 1);
  EXPECT_EQ(prev(l1.data()), 0);
  EXPECT_EQ(next(l1.data()), -1);
  EXPECT_EQ(count(l1.data()), 1);
  EXPECT_EQ(level(r.data()), 1);
  EXPECT_EQ(first(r.data()), 0);
  EXPECT_EQ(count(r.data()), 1);
  node::Layout lay;
  ASSERT_TRUE(node::check(r.data(), NODESIZE, lay));
  const uint8_t* sep = r.data() + lay.off[0];
  // The 7 is four bytes of number, one of segment and two of child node.
  EXPECT_EQ(sep[0], 1 + 5 + 1 + 7);                    // key with terminator + 7
  EXPECT_STREQ(reinterpret_cast<const char*>(sep + 2), "K0007");  // last entry of the left leaf
  EXPECT_EQ(node::child(sep), 1);
  ASSERT_EQ(CCLOSE(&f), 0);
  auto b = read_all(name);
  EXPECT_EQ(b.size(), 4u * 1024);
  EXPECT_EQ(get16(b.data() + H_ROOT), 2);
  EXPECT_EQ(get16(b.data() + H_HEIGHT), 2);
  EXPECT_EQ(get16(b.data() + H_NEXTNODE), 3);
  EXPECT_EQ(get16(b.data() + H_EXTENT), 3);
  ASSERT_EQ(COPEN(&f, name.c_str()), 0);
  char buf[128];
  for (int i = 0; i < 9; ++i) EXPECT_EQ(CFIND(&f, 2, key4(i).c_str(), 0, buf, sizeof buf), 0);
  expect_valid();
}

TEST_F(Tree, ExactFitDoesNotSplit) {
  for (int i = 0; i < 8; ++i) add(2, key4(i), 100);  // 904 bytes, 108 free
  add(2, "K9999", 95);                              // 13 + 95 = 108 bytes
  auto l0 = nd(0);
  // Splitting starts only when the free count drops below zero, so exactly zero stays in one leaf.
  EXPECT_EQ(freeb(l0.data()), 0);
  EXPECT_EQ(count(l0.data()), 9);
  EXPECT_EQ(f.nextnode, 1);
  expect_valid();
}

TEST_F(Tree, AscendingAndRandomLoadsFillLeaves) {
  const int N = 20000;
  auto key = [](int i) {
    char b[16];
    std::snprintf(b, sizeof b, "K%08d", i);
    return std::string(b);
  };
  ASSERT_EQ(CSETFILE(&f, 0), 0);
  for (int i = 0; i < N; ++i) add(2, key(i), 20, i);
  int leaves;
  double asc = leaf_fill(&leaves);
  std::printf("ascending load of %d records: %d leaves, %.1f bytes of entries per leaf\n", N,
              leaves, asc);
  // Entries take 37 bytes. The 28th overflows the last leaf, and the cut below 1000 leaves 27 of
  // them, 999 bytes, behind.
  EXPECT_GT(asc, 950.0);
  ASSERT_EQ(CCLOSE(&f), 0);
  expect_valid();

  std::string other = dir.file("r.fle");
  ASSERT_EQ(CCREATE(&f, other.c_str()), 0);
  // Must precede the second expect_valid, which would otherwise check the first file again.
  name = other;
  ASSERT_EQ(CSETFILE(&f, 0), 0);
  std::vector<int> order(N);
  for (int i = 0; i < N; ++i) order[static_cast<size_t>(i)] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  for (int i : order) add(2, key(i), 20, i);
  double rnd = leaf_fill(&leaves);
  std::printf("random load of %d records: %d leaves, %.1f bytes of entries per leaf\n", N, leaves,
              rnd);
  // A full leaf that is not the last splits 28 entries into 14 and 14, 518 bytes each, which then
  // fill up again.
  EXPECT_GT(rnd, 500.0);
  EXPECT_LT(rnd, 850.0);
  ASSERT_EQ(CCLOSE(&f), 0);
  expect_valid();
  ASSERT_EQ(COPEN(&f, other.c_str()), 0);
  char buf[32];
  int seen = 0;
  for (int16_t r = CFIRST(&f, 2, buf, sizeof buf); r == 0; r = CNEXT(&f, 2, buf, sizeof buf)) {
    ASSERT_EQ(std::string(f.keyp), key(seen));
    ASSERT_EQ(std::string(buf, 20), pattern(20, seen));
    ++seen;
  }
  EXPECT_EQ(seen, N);
}

TEST_F(Tree, CursorFollowsInsertAndSplit) {
  for (const char* k : {"A", "B", "C", "D", "E"}) add(2, k, 10);
  add(3, "M", 10);
  add(3, "N", 10);
  char buf[16];
  ASSERT_EQ(CFIND(&f, 3, "M", 0, buf, sizeof buf), 0);
  ASSERT_EQ(f.lpos[3], 5);
  add(2, "F", 10);  // type-2 entry inserted at position 5
  // M stood at the insert position itself, not after it; it moves because its type is higher than
  // the one inserted.
  EXPECT_EQ(f.lpos[3], 6);
  EXPECT_EQ(f.lnode[3], 0);
  // Type-1 entries in front push the leaf to split; M goes to the new node.
  for (int i = 0; f.nextnode == 1; ++i) add(1, key4(i), 150);
  // Six entries of 163 bytes on top of 152 overflow the leaf. Seven entries stay, so M goes from
  // position 12 to position 5 of node 1.
  EXPECT_EQ(f.lnode[3], 1);
  ASSERT_EQ(CGETCUR(&f, 3, buf, sizeof buf), 0);
  EXPECT_STREQ(f.keyp, "M");
  ASSERT_EQ(CNEXT(&f, 3, buf, sizeof buf), 0);
  EXPECT_STREQ(f.keyp, "N");
  expect_valid();
}

TEST_F(Tree, DeleteRecordSpanningTwoLeaves) {
  for (int i = 0; i < 5; ++i) add(2, key4(i), 100);  // 565 bytes
  add(2, "M", 500);  // 256 + 256 + 15: the split falls inside the record
  add(2, "Z", 10);
  auto l0 = nd(0), l1 = nd(1);
  ASSERT_EQ(count(l0.data()), 6);
  ASSERT_EQ(count(l1.data()), 3);
  char buf[600];
  ASSERT_EQ(CFIND(&f, 2, "M", 0, buf, sizeof buf), 0);
  EXPECT_EQ(std::string(buf, 500), pattern(500, 0));
  ASSERT_EQ(CDELETE(&f, 2, "M", 0), 0);
  EXPECT_EQ(count(nd(0).data()), 5);
  EXPECT_EQ(count(nd(1).data()), 1);
  // The delete leaves the cursor one before the removed entry, at position 4 of node 0, so the
  // next step crosses to Z in node 1.
  ASSERT_EQ(CNEXT(&f, 2, buf, sizeof buf), 0);
  EXPECT_STREQ(f.keyp, "Z");
  EXPECT_EQ(CFIND(&f, 2, "M", 0, buf, sizeof buf), 2);
  expect_valid();
}

TEST_F(Tree, DeletingEverythingLeavesEmptyLeaves) {
  for (int i = 0; i < 200; ++i) add(2, key4(i), 60, i);
  int leaves;
  leaf_fill(&leaves);
  ASSERT_GT(leaves, 5);
  // Half the records go by key and the rest through the cursor, so both ways of deleting are
  // covered.
  for (int i = 0; i < 200; i += 2) ASSERT_EQ(CDELETE(&f, 2, key4(i).c_str(), 0), 0);
  char buf[64];
  ASSERT_EQ(CFIRST(&f, 2, buf, sizeof buf), 0);
  while (CDELCUR(&f, 2) == 0 && CNEXT(&f, 2, buf, sizeof buf) == 0) {
  }
  EXPECT_EQ(CFIRST(&f, 2, buf, sizeof buf), CNOTFOUND);
  EXPECT_EQ(leaf_fill(), 0.0);
  expect_valid();
  // The separators outlive the records: with 13 entries of 73 bytes to a leaf, K0050 is routed to
  // the fourth leaf, behind three empty ones.
  add(2, key4(50), 60);  // the empty tree still takes records
  EXPECT_EQ(CFIRST(&f, 2, buf, sizeof buf), 0);
}

// The look ahead of a walk: each number it tells is that of the entry the
// walk then steps to, it tells one at most steps, and none where the leaf
// it would look in is not the cursor's as read: past the type's last
// entry, after another file's leaf was read, for a cursor never placed or
// on an entry deleted.
TEST_F(Tree, LookAheadTellsTheNumbersAWalkStepsTo) {
  // Type-3 entries between those of types 2 and 4, numbered in no order
  // (some negative); another file of the same entries numbered apart.
  auto fill = [](CFILE* c, int32_t apart) {
    std::vector<int32_t> numbers;
    for (int i = 0; i < 120; ++i) {
      const int32_t n = (i * 7919) % 1000 - 300 + apart;
      EXPECT_EQ(CDUPADD(c, 2, key4(i).c_str(), i, "x", 1), 0);
      EXPECT_EQ(CDUPADD(c, 3, key4(i).c_str(), n, "data", 4), 0);
      EXPECT_EQ(CDUPADD(c, 4, key4(i).c_str(), 5000 + i, "y", 1), 0);
      numbers.push_back(n);
    }
    return numbers;
  };
  const std::vector<int32_t> numbers = fill(&f, 0);
  int32_t got[4] = {};
  EXPECT_EQ(CAHEAD(&f, 3, got, 4), 0);
  char buf[8];
  size_t told = 0;
  ASSERT_EQ(CFIRST(&f, 3, buf, sizeof buf), 0);
  for (size_t i = 0; i < numbers.size(); ++i) {
    ASSERT_EQ(f.number, numbers[i]);
    for (int most : {1, 3}) {
      const int n = CAHEAD(&f, 3, got, most);
      ASSERT_LE(n, most);
      ASSERT_LE(i + static_cast<size_t>(n), numbers.size() - 1) << "past the type's last entry, at " << i;
      for (int k = 0; k < n; ++k) EXPECT_EQ(got[k], numbers[i + 1 + static_cast<size_t>(k)]) << i << " + " << k;
      told += static_cast<size_t>(n);
    }
    if (i + 1 < numbers.size()) {
      ASSERT_EQ(CNEXT(&f, 3, buf, sizeof buf), 0);
    }
  }
  EXPECT_GT(told, 3 * numbers.size());

  CFILE g = fresh_block();
  ASSERT_EQ(CCREATE(&g, dir.file("g.fle").c_str()), 0);
  fill(&g, 100000);
  ASSERT_EQ(CFIND(&f, 3, key4(60).c_str(), numbers[60], buf, sizeof buf), 0);
  ASSERT_EQ(CAHEAD(&f, 3, got, 1), 1);
  ASSERT_EQ(CFIND(&g, 3, key4(60).c_str(), numbers[60] + 100000, buf, sizeof buf), 0);
  EXPECT_EQ(CAHEAD(&f, 3, got, 1), 0) << "another file's leaf was read since";
  ASSERT_EQ(CCLOSE(&g), 0);
  ASSERT_EQ(CGETCUR(&f, 3, buf, sizeof buf), 0);
  EXPECT_EQ(CAHEAD(&f, 3, got, 1), 1);
  // The cursor's entry deleted, its leaf then read by a find of another
  // type (a file of one leaf).
  CFILE h = fresh_block();
  ASSERT_EQ(CCREATE(&h, dir.file("h.fle").c_str()), 0);
  for (int i = 0; i < 6; ++i) ASSERT_EQ(CDUPADD(&h, 3, key4(i).c_str(), 10 + i, "d", 1), 0);
  ASSERT_EQ(CDUPADD(&h, 4, "Z", 99, "z", 1), 0);
  ASSERT_EQ(CFIND(&h, 3, key4(2).c_str(), 12, nullptr, 0), 0);
  ASSERT_EQ(CDELCUR(&h, 3), 0);
  ASSERT_EQ(CFIND(&h, 4, "Z", 99, nullptr, 0), 0);
  ASSERT_EQ(h.lnode[4], h.lnode[3]);
  EXPECT_EQ(CAHEAD(&h, 3, got, 1), 0) << "the cursor's entry is gone";
  ASSERT_EQ(CCLOSE(&h), 0);
  EXPECT_EQ(CAHEAD(&f, 0, got, 1), 0);
  EXPECT_EQ(CAHEAD(&f, 3, got, 0), 0);
}

// Insertions above the last one go straight to the leaf the last one went
// to. Each load below is run twice, going there and descending from the
// root every time, and must leave the same file, byte for byte.
namespace {

struct Load {
  const char* what;
  int policy;
  int cache;  // node cache blocks
  // The load's operations on an open file; false when one of them failed.
  bool (*run)(CFILE* f);
};

std::string keyn(int i) {
  char b[16];
  std::snprintf(b, sizeof b, "K%05d", i);
  return b;
}

template <int N>
bool ascending(CFILE* f) {
  for (int t = 1; t <= 3; ++t)
    for (int i = 0; i < N; ++i) {
      const int n = 10 + (i * 37) % 700;  // up to three segments
      const std::string d = pattern(n, i);
      if (CDUPADD(f, t, keyn(i).c_str(), i % 3, d.data(), n) != 0) return false;
    }
  return true;
}

// Ascending adds with other work between them: finds, deletions, a record
// replaced, keys below the last one, the same key with a higher number.
bool mixed(CFILE* f) {
  char buf[1024];
  for (int i = 0; i < 3000; ++i) {
    const int n = 60 + (i * 53) % 400;
    const std::string d = pattern(n, i);
    const std::string k = keyn(i);
    if (CDUPADD(f, 2, k.c_str(), 0, d.data(), n) != 0) return false;
    if (i % 5 == 0 && CDUPADD(f, 2, k.c_str(), 1, d.data(), 30) != 0) return false;
    if (i % 7 == 0 && CFIND(f, 2, keyn(i / 2).c_str(), 0, buf, sizeof buf) < 0) return false;
    if (i % 11 == 0 && i > 0 && CDELETE(f, 2, keyn(i - 3).c_str(), 0) < 0) return false;
    if (i % 13 == 0 && CSAVE(f, 2, k.c_str(), 0, d.data(), n / 2) != 0) return false;
    if (i % 19 == 0 && CDUPADD(f, 1, k.c_str(), 0, d.data(), 50) != 0) return false;
    if (i % 23 == 0 && CDUPADD(f, 2, (k + "a").c_str(), 0, d.data(), 60) != 0) return false;
  }
  return true;
}

// Ascending, but each pair of keys arriving the wrong way round: an
// insertion above the kept bound may land before the leaf's last entry,
// and the split it causes may leave it in the left node, where the next,
// higher keys do not belong.
bool pairs(CFILE* f) {
  for (int i = 0; i < 3000; ++i) {
    const int n = 40 + (i * 29) % 200;
    const std::string d = pattern(n, i);
    if (CDUPADD(f, 2, keyn(i ^ 1).c_str(), 0, d.data(), n) != 0) return false;
  }
  return true;
}

}  // namespace

TEST(TailInsert, SameFileAsDescendingFromTheRoot) {
  const Load loads[] = {
      {"ascending, records of one to three segments", 0, 32768, ascending<1500>},
      {"ascending with finds, deletions, replacements between", 0, 32768, mixed},
      {"ascending with the write policy that writes every node at once", 3, 32768, ascending<400>},
      {"mixed, a cache of 8 blocks", 0, 8, mixed},
      {"ascending in pairs that arrive the wrong way round", 0, 32768, pairs},
  };
  const int cache = BCBNUM;
  for (const Load& l : loads) {
    SCOPED_TRACE(l.what);
    std::vector<uint8_t> bytes[2];
    long used[2];
    for (int keep = 0; keep < 2; ++keep) {
      zt::TempDir dir;
      const std::string name = dir.file("t.fle");
      BCBNUM = l.cache;
      TAILKEEP = keep;
      const long before = TAILUSED;
      CFILE f = fresh_block();
      ASSERT_EQ(CCREATE(&f, name.c_str()), 0);
      ASSERT_EQ(CSETFILE(&f, l.policy), 0);
      const bool ok = l.run(&f);
      ASSERT_EQ(CCLOSE(&f), 0);
      TAILKEEP = 1;
      BCBNUM = cache;
      ASSERT_TRUE(ok);
      used[keep] = TAILUSED - before;
      std::vector<CheckFault> faults;
      ASSERT_EQ(CHKFILE(name.c_str(), faults), 0);
      for (auto& x : faults) ADD_FAILURE() << "node " << x.node << ": " << x.message;
      bytes[keep] = read_all(name);
    }
    EXPECT_EQ(used[0], 0);
    EXPECT_GT(used[1], 1000);  // most insertions went straight to the leaf
    ASSERT_EQ(bytes[0].size(), bytes[1].size());
    EXPECT_TRUE(bytes[0] == bytes[1]);
  }
}

// Pre-extension's zeros left for the flush of a policy-0 open, and a flush
// that writes each run of consecutive nodes in one write: each load below
// is run that way and with every zero node and every node written by
// itself at once, and must leave the same file, byte for byte.
namespace {

// Adds in an order that jumps about the key range, so that splits cut
// nodes in the middle of their levels.
bool scattered(CFILE* f) {
  for (int i = 0; i < 2000; ++i) {
    const int k = (i * 7919) % 2000;
    const int n = 40 + (k * 31) % 300;
    const std::string d = pattern(n, k);
    if (CDUPADD(f, 1 + k % 2, keyn(k).c_str(), 0, d.data(), n) != 0) return false;
  }
  return true;
}

// Ascending adds that let go of the file now and then: each time what was
// written goes to the file (the zeros owed with it) before the next add.
bool idling(CFILE* f) {
  for (int i = 0; i < 1500; ++i) {
    const std::string d = pattern(120, i);
    if (CDUPADD(f, 2, keyn(i).c_str(), 0, d.data(), 120) != 0) return false;
    if (i % 97 == 0 && CIDLE() != 0) return false;
  }
  return true;
}

// A few records, then a file whose node numbers are all but used up: the
// next split takes the last one for its new leaf (its zeros owed by the
// pre-extension just made) and then finds none for the new root, so the
// add fails and is undone; adds that need no split still go in.
bool nodes_run_out(CFILE* f) {
  for (int i = 0; i < 10; ++i) {
    const std::string d = pattern(60, i);
    if (CDUPADD(f, 2, keyn(i).c_str(), 0, d.data(), 60) != 0) return false;
  }
  const std::string name = f->fpath;
  if (CCLOSE(f) != 0) return false;
  std::vector<uint8_t> b = read_all(name);
  put16(b.data() + H_NEXTNODE, MAXNODE);
  put16(b.data() + H_EXTENT, MAXNODE);
  write_all(name, b);
  *f = fresh_block();
  if (COPEN(f, name.c_str()) != 0 || CSETFILE(f, 0) != 0) return false;
  const std::string big = pattern(CMAXDATA, 3);
  if (CDUPADD(f, 3, "BIG", 0, big.data(), CMAXDATA) != CNONODE) return false;
  const std::string d = pattern(20, 1);
  return CDUPADD(f, 2, keyn(99).c_str(), 0, d.data(), 20) == 0;
}

}  // namespace

TEST(WriteRuns, SameFileAsWritingEachNodeByItself) {
  const Load loads[] = {
      {"ascending, policy 0", 0, 32768, ascending<1500>},
      {"adds all over the key range, policy 0", 0, 32768, scattered},
      {"mixed, policy 0, a cache of 8 blocks: evictions write between", 0, 8, mixed},
      {"ascending, policy 0, the file let go of now and then", 0, 32768, idling},
      {"ascending, the write policy that writes every node at once", 3, 32768, ascending<400>},
      {"policy 0, node numbers run out in a split", 0, 32768, nodes_run_out},
  };
  const int cache = BCBNUM;
  for (const Load& l : loads) {
    SCOPED_TRACE(l.what);
    std::vector<uint8_t> bytes[2];
    for (int runs = 0; runs < 2; ++runs) {
      zt::TempDir dir;
      const std::string name = dir.file("t.fle");
      BCBNUM = l.cache;
      WRITERUNS = runs;
      CFILE f = fresh_block();
      ASSERT_EQ(CCREATE(&f, name.c_str()), 0);
      ASSERT_EQ(CSETFILE(&f, l.policy), 0);
      const bool ok = l.run(&f);
      const int16_t closed = CCLOSE(&f);
      WRITERUNS = 1;
      BCBNUM = cache;
      ASSERT_TRUE(ok);
      ASSERT_EQ(closed, 0);
      std::vector<CheckFault> faults;
      ASSERT_EQ(CHKFILE(name.c_str(), faults), 0);
      for (auto& x : faults) ADD_FAILURE() << "node " << x.node << ": " << x.message;
      bytes[runs] = read_all(name);
    }
    ASSERT_EQ(bytes[0].size(), bytes[1].size());
    EXPECT_TRUE(bytes[0] == bytes[1]);
  }
}

// Finds from near the last one (the cursor's leaf, or an index node the
// last find from the root went through) against finds that always start
// at the root: the same answers, records, cursors and next records, for
// finds that stay near, jump, go back, miss, change type, meet duplicates,
// and with changes of the file between them, by this block and by another
// open of the file.
namespace {

std::string longkey(int i) {
  char b[64];
  std::snprintf(b, sizeof b, "K%05d-%s", i, "0123456789abcdefghijklmnopqrstuvwxyz012345");
  return b;
}

// The file: types 1 ... 3 of 400, 6000 and 300 records, keys of 48
// characters, every 10th key of type 2 twice with the same number and
// every 7th with a second number, every 50th record in three segments:
// height 4, so that finds may start from either index level.
void near_file(const std::string& name) {
  CFILE f = fresh_block();
  ASSERT_EQ(CCREATE(&f, name.c_str()), 0);
  ASSERT_EQ(CSETFILE(&f, 0), 0);
  const int counts[] = {400, 6000, 300};
  for (int t = 1; t <= 3; ++t)
    for (int i = 0; i < counts[t - 1]; ++i) {
      const int k = 2 * i;  // odd keys are missing
      const int n = k % 100 == 0 ? 400 : 12 + k % 20;
      const std::string d = pattern(n, k + t);
      ASSERT_EQ(CDUPADD(&f, t, longkey(k).c_str(), k % 3, d.data(), n), 0);
      if (t == 2 && k % 20 == 0) {
        ASSERT_EQ(CADD(&f, t, longkey(k).c_str(), k % 3, d.data(), 9, 3), 0);  // a duplicate
      }
      if (t == 2 && k % 14 == 0) {
        ASSERT_EQ(CDUPADD(&f, t, longkey(k).c_str(), 5, d.data(), 11), 0);
      }
    }
  EXPECT_GE(f.height, 4);
  ASSERT_EQ(CCLOSE(&f), 0);
}

// One find's answer, record, cursor and answer area, then (every third
// find) the record after it.
std::string traced(CFILE* f, int t, const std::string& key, int32_t num, int step) {
  char buf[1024];
  std::string s;
  const int16_t r = CFIND(f, t, key.c_str(), num, buf, sizeof buf);
  s += std::to_string(r) + " " + f->keyp + " " + std::to_string(f->number) + " " + std::to_string(f->datalen) + " ";
  if (r >= 0 && f->datalen > 0) s.append(buf, static_cast<size_t>(f->datalen));
  s += " cursor " + std::to_string(f->lnode[t]) + "," + std::to_string(f->lpos[t]) + "," + std::to_string(f->ctype[t]) +
       "," + f->ckey[t] + "," + std::to_string(f->cnum[t]) + "," + std::to_string(f->cseg[t]) + ",";
  s.append(reinterpret_cast<const char*>(f->cur), sizeof f->cur);
  if (step % 3 == 0) {
    const int16_t n = CNEXT(f, t, buf, sizeof buf);
    s += " next " + std::to_string(n) + " " + f->keyp + " " + std::to_string(f->number) + " " + std::to_string(f->datalen);
    if (n >= 0 && f->datalen > 0) s.append(buf, static_cast<size_t>(f->datalen));
  }
  return s + "\n";
}

struct Finds {
  const char* what;
  // The i-th find of the run: type, key index (odd ones are missing), number.
  void (*next)(int i, int& t, int& k, int32_t& num);
  int count;
  // Changes made through the finding block before find i (nothing when null).
  void (*change)(CFILE* f, int i);
};

}  // namespace

TEST(NearFind, SameAnswersAsFindingFromTheRoot) {
  const Finds runs[] = {
      {"each key after the one before, found and missing",
       [](int i, int& t, int& k, int32_t& n) { t = 2, k = 3000 + i, n = i % 4 == 0 ? 5 : (i / 2) % 3; }, 900, nullptr},
      {"strides over a few leaves and over index nodes",
       [](int i, int& t, int& k, int32_t& n) { t = 2, k = (i * 37) % 12000, n = 0; }, 600, nullptr},
      {"long strides, then back",
       [](int i, int& t, int& k, int32_t& n) { t = 2, k = i % 2 ? (i * 211) % 12000 : 12000 - (i * 97) % 12000, n = 1; },
       600, nullptr},
      {"descending",
       [](int i, int& t, int& k, int32_t& n) { t = 2, k = 11999 - 3 * i, n = 2; }, 900, nullptr},
      {"before the first, past the last, types changing",
       [](int i, int& t, int& k, int32_t& n) {
         t = 1 + i % 3, k = i % 5 == 0 ? -1 : i % 5 == 1 ? 20000 + i : (i * 13) % 800, n = i % 7 - 3;
       },
       600, nullptr},
      {"duplicates of one key and number, and numbers around them",
       [](int i, int& t, int& k, int32_t& n) { t = 2, k = 20 * (i / 6), n = (k % 3) - 1 + i % 3; }, 900, nullptr},
      {"with additions, deletions and splits near the cursor between the finds",
       [](int i, int& t, int& k, int32_t& n) { t = 2, k = 4000 + 2 * i + (i % 4 == 3 ? 1 : 0), n = 0; }, 600,
       [](CFILE* f, int i) {
         if (i % 3 == 0) {
           const std::string d = pattern(200, i);
           for (int j = 0; j < 4; ++j)
             ASSERT_EQ(CDUPADD(f, 2, (longkey(4000 + 2 * i + 2) + char('a' + j)).c_str(), 0, d.data(), 200), 0);
         }
         if (i % 5 == 1) {
           EXPECT_GE(CDELETE(f, 2, longkey(4000 + 2 * i + 4).c_str(), 0), CNOTFOUND);
         }
       }},
  };
  zt::TempDir dir;
  const std::string base = dir.file("near.fle");
  near_file(base);
  const std::vector<uint8_t> bytes = read_all(base);
  for (const Finds& run : runs) {
    SCOPED_TRACE(run.what);
    std::string trace[2];
    long used[2];
    for (int near = 0; near < 2; ++near) {
      const std::string name = dir.file("run.fle");
      write_all(name, bytes);
      CFILE f = fresh_block();
      ASSERT_EQ(COPEN(&f, name.c_str()), 0);
      NEARFIND = near;
      const long before = NEARUSED;
      for (int i = 0; i < run.count; ++i) {
        if (run.change) run.change(&f, i);
        int t, k;
        int32_t num;
        run.next(i, t, k, num);
        trace[near] += traced(&f, t, k < 0 ? std::string("") : longkey(k), num, i);
      }
      used[near] = NEARUSED - before;
      NEARFIND = 1;
      ASSERT_EQ(CCLOSE(&f), 0);
    }
    EXPECT_EQ(used[0], 0);
    EXPECT_GT(used[1], 0);
    EXPECT_TRUE(trace[0] == trace[1]);
  }
}

// Another open of the file changes it between the finds of a shared-mode
// block: leaves the block's cursor stands on are split, its record is
// deleted, keys come in right after it. Each find must see the file as it
// now stands, as a find from the root does.
TEST(NearFind, SeesAnotherOpensChanges) {
  zt::TempDir dir;
  const std::string base = dir.file("near.fle");
  near_file(base);
  const std::vector<uint8_t> bytes = read_all(base);
  std::string trace[2];
  for (int near = 0; near < 2; ++near) {
    const std::string name = dir.file("shared.fle");
    write_all(name, bytes);
    CFILE r = fresh_block(), w = fresh_block();
    ASSERT_EQ(MOPEN(&r, name.c_str(), 'S'), 0);
    ASSERT_EQ(MOPEN(&w, name.c_str(), 'S'), 0);
    NEARFIND = near;
    for (int i = 0; i < 300; ++i) {
      const int k = 6000 + 2 * i;
      trace[near] += traced(&r, 2, longkey(k), 0, i);
      if (i % 2 == 0) {
        const std::string d = pattern(300, i);
        for (int j = 0; j < 3; ++j)
          ASSERT_EQ(CDUPADD(&w, 2, (longkey(k) + char('a' + j)).c_str(), 0, d.data(), 300), 0);
      }
      if (i % 3 == 0) {
        ASSERT_GE(CDELETE(&w, 2, longkey(k + 2).c_str(), 0), CNOTFOUND);
      }
      trace[near] += traced(&r, 2, longkey(k) + "b", 0, 1);
      EXPECT_EQ(r.result, i % 2 == 0 ? 0 : 2) << i;  // the key the other open added is found
      trace[near] += traced(&r, 2, longkey(k + 2), 0, 1);
    }
    NEARFIND = 1;
    ASSERT_EQ(CCLOSE(&w), 0);
    ASSERT_EQ(CCLOSE(&r), 0);
  }
  EXPECT_TRUE(trace[0] == trace[1]);
}

// The answer area holds the entry under the cursor and zeros after it,
// whatever longer or shorter entry it held before: finds, steps and a
// find that finds nothing, in turn.
TEST_F(Tree, AnswerAreaHoldsTheEntryAndZerosAfterIt) {
  const int sizes[] = {200, 3, 150, 0, 60, 1, 199};
  for (int i = 0; i < 7; ++i) {
    const std::string d = pattern(sizes[i], i);
    ASSERT_EQ(CDUPADD(&f, 2, key4(i).c_str(), i, d.data(), sizes[i]), 0);
  }
  struct Op {
    int key;   // find key4(key), or step (-1), or find a missing key (-2)
    int size;  // data bytes of the entry it lands on (-1: none)
  };
  const Op ops[] = {{0, 200}, {1, 3}, {-1, 150}, {-1, 0}, {6, 199}, {5, 1}, {-2, -1}, {4, 60}, {0, 200}, {-1, 3}};
  char buf[512];
  for (const Op& op : ops) {
    SCOPED_TRACE(op.key);
    int16_t r = op.key == -1   ? CNEXT(&f, 2, buf, sizeof buf)
                : op.key == -2 ? CFIND(&f, 2, "ZZZ", 0, buf, sizeof buf)
                               : CFIND(&f, 2, key4(op.key).c_str(), op.key, buf, sizeof buf);
    // type byte, key, its zero, number, segment byte, data
    const int end = op.size < 0 ? 0 : 1 + static_cast<int>(std::strlen(f.keyp)) + 1 + 4 + 1 + op.size;
    EXPECT_EQ(r, op.size < 0 ? CNOTFOUND : 0);
    for (int j = end; j < static_cast<int>(sizeof f.cur); ++j) ASSERT_EQ(f.cur[j], 0) << j;
    if (op.size > 0) {
      EXPECT_EQ(std::memcmp(f.cur + end - op.size, buf, static_cast<size_t>(op.size)), 0);
    }
  }
}
