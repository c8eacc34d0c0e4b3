#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/cfile.h"
#include "engine/check.h"
#include "engine/format.h"
#include "engine/journal.h"
#include "engine/platform.h"
#include "engine/testutil.h"

using namespace fmt;

namespace {

// A closed file with a root index node over several leaves, and one
// three-segment record.
std::vector<uint8_t> sample(const zt::TempDir& dir) {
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

std::vector<CheckFault> check_bytes(const zt::TempDir& dir, const std::vector<uint8_t>& b) {
  std::string name = dir.file("c.fle");
  write_all(name, b);
  std::vector<CheckFault> faults;
  EXPECT_EQ(CHKFILE(name.c_str(), faults), 0);
  return faults;
}

uint8_t* node_at(std::vector<uint8_t>& b, int n) { return b.data() + 1024 * (n + 1); }

}  // namespace

TEST(Check, FindsEachKindOfFault) {
  zt::TempDir dir;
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
      // Leaf 1 follows leaf 0: its first key "K108" becomes "A108", in order
      // within its leaf but below the last key of leaf 0.
      {"order across leaves", [](auto& b) { node_at(b, 1)[NODEHDR + 2] = 'A'; }, 1,
       "first entry sorts before the previous node's last"},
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
  zt::TempDir dir;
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
  zt::TempDir dir;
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

namespace {

// Leaves of a file image in chain order from the leftmost leaf, found by
// going down the first children from the root.
std::vector<int> leaves_of(std::vector<uint8_t>& b) {
  int n = get16(b.data() + H_ROOT);
  while (level(node_at(b, n)) > 0) n = first(node_at(b, n));
  std::vector<int> out;
  for (; n != -1 && out.size() < 1000; n = next(node_at(b, n))) out.push_back(n);
  return out;
}

// Nodes of level 1 in chain order, in a file of height 3.
std::vector<int> level1_of(std::vector<uint8_t>& b) {
  int n = first(node_at(b, get16(b.data() + H_ROOT)));
  std::vector<int> out;
  for (; n != -1 && out.size() < 1000; n = next(node_at(b, n))) out.push_back(n);
  return out;
}

// A closed file of height 3: enough 100-byte records for several index
// nodes below the root.
std::vector<uint8_t> tall(const zt::TempDir& dir) {
  std::string name = dir.file("tall.fle");
  CFILE f = fresh_block();
  EXPECT_EQ(CCREATE(&f, name.c_str()), 0);
  std::string d = pattern(100, 3);
  for (int i = 0; i < 1500; ++i) {
    std::string k = "R" + std::to_string(100000 + (i * 7919) % 100000);
    EXPECT_EQ(CDUPADD(&f, 2, k.c_str(), 0, d.data(), 100), 0);
  }
  EXPECT_EQ(CCLOSE(&f), 0);
  auto b = read_all(name);
  EXPECT_EQ(get16(b.data() + H_HEIGHT), 3);
  return b;
}

}  // namespace

// The chains of next and prev links must visit exactly the nodes the tree
// reaches, in its order: each break is a fault at the node whose link is
// wrong, whether the chain is cut, loops back, skips a node or detours.
TEST(Check, LevelChainsMatchTheTree) {
  zt::TempDir dir;
  auto good = sample(dir);
  auto lv = leaves_of(good);
  ASSERT_GE(lv.size(), 4u);
  auto high = tall(dir);
  ASSERT_TRUE(check_bytes(dir, high).empty());
  auto ix = level1_of(high);
  ASSERT_GE(ix.size(), 3u);
  const int a = lv[1], b2 = lv[2], c = lv[3];
  struct Case {
    const char* what;
    bool tall;
    int node;     // node, link value
    int value;
    int where;    // node the fault must name
    const char* message;
  } cases[] = {
      {"leaf chain cut", false, a, -1, a, "the chain of level 0 is cut"},
      {"leaf chain loops back", false, b2, lv[0], b2, "next is"},
      {"leaf loops onto itself", false, a, a, a, "next is"},
      {"leaf skipped", false, a, c, a, "next is"},
      {"last leaf goes on", false, lv.back(), lv[0], lv.back(), "expected -1"},
      {"prev skips", false, c, a, c, "prev is"},
      {"first leaf has a prev", false, lv[0], c, lv[0], "prev is"},
      {"index chain cut", true, ix[1], -1, ix[1], "the chain of level 1 is cut"},
      {"index chain loops", true, ix[2], ix[0], ix[2], "next is"},
  };
  for (auto& k : cases) {
    auto img = k.tall ? high : good;
    bool prevlink = std::string(k.what).find("prev") != std::string::npos;
    put16(node_at(img, k.node) + (prevlink ? N_PREV : N_NEXT), static_cast<int16_t>(k.value));
    auto faults = check_bytes(dir, img);
    bool named = false;
    for (const CheckFault& f : faults)
      named = named || (f.node == k.where && f.message.find(k.message) != std::string::npos);
    EXPECT_TRUE(named) << k.what;
  }
  // The cut chain names what the next link should be.
  auto img = good;
  put16(node_at(img, a) + N_NEXT, -1);
  auto faults = check_bytes(dir, img);
  ASSERT_FALSE(faults.empty());
  EXPECT_EQ(faults[0].node, a);
  EXPECT_EQ(faults[0].message,
            "next is -1, expected " + std::to_string(b2) + ": the chain of level 0 is cut");
}

// A chain link into a node the tree does not reach at that level is a
// fault at both ends; a child listed twice by the tree is one too.
TEST(Check, ChainNodesOutsideTheTreeAndChildrenReachedTwice) {
  zt::TempDir dir;
  auto good = sample(dir);
  auto lv = leaves_of(good);
  const int spare = get16(good.data() + H_NEXTNODE);  // pre-extended, zero, not in the tree
  ASSERT_LT(spare, static_cast<int>(good.size() / 1024 - 1));
  auto img = good;
  put16(node_at(img, lv[1]) + N_NEXT, static_cast<int16_t>(spare));
  bool link = false, outside = false;
  for (const CheckFault& f : check_bytes(dir, img)) {
    link = link || (f.node == lv[1] && f.message.find("next is " + std::to_string(spare)) == 0);
    outside = outside || (f.node == spare && f.message.find("not in the tree") != std::string::npos);
  }
  EXPECT_TRUE(link);
  EXPECT_TRUE(outside);

  // The root's first child names the same leaf as its second entry.
  img = good;
  uint8_t* root = node_at(img, get16(img.data() + H_ROOT));
  ASSERT_GE(count(root), 2);
  int e0 = NODEHDR, e1 = e0 + 1 + root[e0];
  int16_t c1 = get16(root + e1 + 1 + root[e1] - 2);
  put16(root + N_FIRST, c1);
  bool twice = false;
  for (const CheckFault& f : check_bytes(dir, img))
    twice = twice || f.message == "child " + std::to_string(c1) + " is reached twice from the tree";
  EXPECT_TRUE(twice);
}

// A file shared users are working on is read while its file lock byte is
// held; when the lock stays taken the check says so instead of reporting
// the passing state of a change.
TEST(Check, WaitsForTheFileLockOrSaysTheFileIsInUse) {
  zt::TempDir dir;
  auto good = sample(dir);
  std::string name = dir.file("c.fle");
  write_all(name, good);
  int fd = plat::open_rw(name.c_str());
  ASSERT_GE(fd, 0);
  ASSERT_EQ(plat::lock_try(fd, LOCKBYTE), 0);
  std::vector<CheckFault> faults;
  long recs = -1;
  EXPECT_EQ(CHKFILE(name.c_str(), faults, &recs, 20), CHKINUSE);
  EXPECT_TRUE(faults.empty());
  plat::unlock(fd, LOCKBYTE);
  EXPECT_EQ(CHKFILE(name.c_str(), faults, &recs, 20), 0);
  EXPECT_TRUE(faults.empty());
  EXPECT_EQ(recs, 41);
  plat::close(fd);
}

namespace {

// Entry i of node n: its offset in the image.
int entry_off(std::vector<uint8_t>& b, int n, int i) {
  int off = NODEHDR;
  for (int k = 0; k < i; ++k) off += 1 + node_at(b, n)[off];
  return off;
}

// Gives entry i of leaf `to` the key bytes of entry j of leaf `from` (keys
// of one length, as K100 ... K139 are).
void copy_key(std::vector<uint8_t>& b, int from, int j, int to, int i) {
  const uint8_t* src = node_at(b, from) + entry_off(b, from, j);
  uint8_t* dst = node_at(b, to) + entry_off(b, to, i);
  std::memcpy(dst + 1, src + 1, 1 + 4);  // type byte and the four key characters
}

}  // namespace

// A leaf entry must sort after the one before it, in its leaf and across
// leaves; a record that starts again under the key and number of the one
// before is a second record of that key and number, told as such.
TEST(Check, EveryLeafEntrySortsAfterTheOneBefore) {
  zt::TempDir dir;
  auto good = sample(dir);
  auto lv = leaves_of(good);
  ASSERT_GE(lv.size(), 3u);
  const int a = lv[0], b1 = lv[1];
  const int lasta = count(node_at(good, a)) - 1;
  struct Case {
    const char* what;
    int from, j, to, i;  // entry j of `from` lends its key to entry i of `to`
    int node;            // node the fault names
    const char* message;
    bool duplicate;
  } cases[] = {
      {"same key as the entry before", a, 2, a, 3, a, "K102\" number 0: a second record", true},
      {"same key as the last of the leaf before", a, lasta, b1, 0, b1, "a second record", true},
      {"two leaves apart, below the one before", a, 0, b1, 0, b1,
       "first entry sorts before the previous node's last", false},
  };
  for (auto& c : cases) {
    auto img = good;
    copy_key(img, c.from, c.j, c.to, c.i);
    auto faults = check_bytes(dir, img);
    bool named = false;
    for (const CheckFault& f : faults)
      named = named || (f.node == c.node && f.message.find(c.message) != std::string::npos &&
                        f.duplicate == c.duplicate);
    EXPECT_TRUE(named) << c.what;
  }
  // An entry equal to the one before in every byte, segment byte too.
  auto img = good;
  uint8_t* n0 = node_at(img, a);
  const int e0 = entry_off(img, a, 0), e1 = entry_off(img, a, 1);
  ASSERT_EQ(n0[e0], n0[e1]);
  std::memcpy(n0 + e1, n0 + e0, static_cast<size_t>(1 + n0[e0]));
  auto faults = check_bytes(dir, img);
  ASSERT_FALSE(faults.empty());
  EXPECT_TRUE(faults[0].duplicate) << faults[0].message;
}

// A write cut short leaves its journal: the file is checked as the next
// open will leave it, and the check says that the journal is pending.
TEST(Check, TellsAJournalPendingBesideTheFile) {
  zt::TempDir dir;
  auto good = sample(dir);
  const std::string name = dir.file("j.fle");
  write_all(name, good);
  std::vector<CheckFault> faults;
  bool pending = true;
  ASSERT_EQ(CHKFILE(name.c_str(), faults, nullptr, 20, &pending), 0);
  EXPECT_FALSE(pending);
  // A writer that dies at its third write: the journal and the first node
  // it covers are on disk, the rest of the change is not.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    static int left = 3;
    CFILE f = fresh_block();
    if (COPEN(&f, name.c_str()) != 0) _exit(91);
    plat::WRITETRAP = [] {
      if (--left == 0) _exit(0);
    };
    const std::string d = pattern(3000, 9);
    CSAVE(&f, 2, "K105", 0, d.data(), 3000);
    CCLOSE(&f);
    _exit(92);
  }
  int st = 0;
  ASSERT_EQ(waitpid(pid, &st, 0), pid);
  ASSERT_TRUE(WIFEXITED(st));
  ASSERT_EQ(WEXITSTATUS(st), 0);
  ASSERT_TRUE(plat::exists(JRNLNAME(name.c_str()).c_str()));
  long recs = 0;
  ASSERT_EQ(CHKFILE(name.c_str(), faults, &recs, 20, &pending), 0);
  EXPECT_TRUE(pending);
  EXPECT_TRUE(faults.empty());
  EXPECT_EQ(recs, 41);
  EXPECT_TRUE(plat::exists(JRNLNAME(name.c_str()).c_str()));  // the check changes nothing
}
