#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/cfile.h"
#include "engine/check.h"
#include "engine/format.h"
#include "engine/testutil.h"

using namespace fmt;

namespace {

// A closed file with a root index node over several leaves, and one
// three-segment record.
std::vector<uint8_t> sample(const TempDir& dir) {
  std::string name = dir.file("s.fle");
  CFILE f = fresh_block();
  EXPECT_EQ(CCREATE(&f, name.c_str()), 0);
  std::string d = pattern(100, 1);
  for (int i = 0; i < 40; ++i)
    EXPECT_EQ(CDUPADD(&f, 2, ("K" + std::to_string(100 + i)).c_str(), 0, d.data(), 100), 0);
  std::string big = pattern(600, 2);
  EXPECT_EQ(CDUPADD(&f, 3, "BIG", 0, big.data(), 600), 0);
  EXPECT_EQ(CCLOSE(&f), 0);
  return read_all(name);
}

std::vector<CheckFault> check_bytes(const TempDir& dir, const std::vector<uint8_t>& b) {
  std::string name = dir.file("c.fle");
  write_all(name, b);
  std::vector<CheckFault> faults;
  EXPECT_EQ(CHKFILE(name.c_str(), faults), 0);
  return faults;
}

uint8_t* node_at(std::vector<uint8_t>& b, int n) { return b.data() + 1024 * (n + 1); }

}  // namespace

TEST(Check, FindsEachKindOfFault) {
  TempDir dir;
  auto good = sample(dir);
  ASSERT_TRUE(check_bytes(dir, good).empty());
  struct Case {
    const char* what;
    void (*change)(std::vector<uint8_t>&);
    int node;             // node the first fault names
    const char* message;  // part of its text
  } cases[] = {
      {"prev link", [](auto& b) { put16(node_at(b, 1) + N_PREV, 5); }, 1, "prev is 5"},
      {"free", [](auto& b) { put16(node_at(b, 0) + N_FREE, 3); }, 0, "free is 3"},
      {"order", [](auto& b) { node_at(b, 0)[NODEHDR + 3] = 'Z'; }, 0, "out of order"},
      {"level", [](auto& b) { put16(node_at(b, 1) + N_LEVEL, 1); }, -2, "level"},
      {"last segment",
       [](auto& b) {
         // Clear bit 7 of the last entry of the file: BIG loses its end.
         for (int n = 0;; ++n) {
           uint8_t* p = node_at(b, n);
           if (level(p) == 0 && next(p) == -1) {
             int off = NODEHDR, last = off;
             for (int i = 0; i < count(p); ++i) last = off, off += 1 + p[off];
             p[last + 1 + 1 + 3 + 1 + 4] &= 0x7F;
             return;
           }
         }
       },
       -2, "last segment missing"},
  };
  for (auto& c : cases) {
    auto b = good;
    c.change(b);
    auto faults = check_bytes(dir, b);
    ASSERT_FALSE(faults.empty()) << c.what;
    if (c.node != -2) {
      EXPECT_EQ(faults[0].node, c.node) << c.what;
    }
    EXPECT_NE(faults[0].message.find(c.message), std::string::npos)
        << c.what << ": " << faults[0].message;
  }
  std::vector<CheckFault> faults;
  EXPECT_EQ(CHKFILE(dir.file("none.fle").c_str(), faults), -1);
  write_all(dir.file("short.fle"), std::vector<uint8_t>(good.begin(), good.begin() + HDRSIZE - 1));
  EXPECT_EQ(CHKFILE(dir.file("short.fle").c_str(), faults), -9);
}

// A header nextnode below live nodes: the next allocation would overwrite
// them, so each one is a fault of its own, and a root at or above nextnode
// is a header fault.
TEST(Check, LiveNodesMustLieBelowNextnode) {
  TempDir dir;
  auto good = sample(dir);
  const int used = get16(good.data() + H_NEXTNODE);
  const int root = get16(good.data() + H_ROOT);
  ASSERT_GT(used, 4);
  ASSERT_GE(root, 2);
  auto b = good;
  put16(b.data() + H_NEXTNODE, 2);
  std::vector<int> named;
  bool rootfault = false;
  for (const CheckFault& f : check_bytes(dir, b)) {
    if (f.node == -1) {
      rootfault = rootfault || f.message == "root " + std::to_string(root) + " is not below nextnode 2";
    } else {
      EXPECT_NE(f.message.find("not below nextnode 2"), std::string::npos) << f.message;
      named.push_back(f.node);
    }
  }
  EXPECT_TRUE(rootfault);
  // Every node from 2 up to the true nextnode is in use (nodes are never
  // freed); the root is reported once, in the header.
  std::vector<int> expect;
  for (int n = 2; n < used; ++n)
    if (n != root) expect.push_back(n);
  std::sort(named.begin(), named.end());
  EXPECT_EQ(named, expect);
}

// Wrong letters are faults naming their offset; the tree is still checked
// when the rest of the header is sound, and not when it is not.
TEST(Check, WrongHeaderLettersAreFaults) {
  TempDir dir;
  auto good = sample(dir);
  for (int i = 0; i < 8; ++i) {
    auto b = good;
    b[static_cast<size_t>(LETTEROFF[i])] ^= 0x20;
    auto faults = check_bytes(dir, b);
    ASSERT_EQ(faults.size(), 1u) << i;
    EXPECT_EQ(faults[0].node, -1);
    EXPECT_NE(faults[0].message.find("offset " + std::to_string(LETTEROFF[i])), std::string::npos)
        << faults[0].message;
  }
  // With a damaged node the walk still reports it.
  auto b = good;
  b[3] = 'X';
  put16(node_at(b, 0) + N_FREE, 3);
  auto faults = check_bytes(dir, b);
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_EQ(faults[1].node, 0);
  // A nextnode that does not fit as well: only the header is reported.
  put16(b.data() + H_NEXTNODE, -7);
  faults = check_bytes(dir, b);
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_EQ(faults[1].node, -1);
  // Not a data file at all: faults, no crash.
  std::vector<uint8_t> junk(4096 + 300);
  for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<uint8_t>(i * 37 + 11);
  EXPECT_FALSE(check_bytes(dir, junk).empty());
}
