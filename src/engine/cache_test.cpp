#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>
#include <string>
#include <vector>

#include "engine/cfile.h"
#include "engine/format.h"
#include "engine/internal.h"
#include "engine/platform.h"
#include "engine/testutil.h"

using namespace fmt;

namespace {

// A file with at least `leaves` leaves, closed.
void build(const std::string& name, int leaves) {
  CFILE f = fresh_block();
  ASSERT_EQ(CCREATE(&f, name.c_str()), 0);
  std::string d = pattern(200, 1);
  for (int i = 0; f.nextnode < leaves + 2; ++i) {
    std::string k = "K" + std::to_string(1000 + i);
    ASSERT_EQ(CDUPADD(&f, 2, k.c_str(), 0, d.data(), 200), 0);
  }
  ASSERT_EQ(CCLOSE(&f), 0);
}

bool file_has(const std::string& name, const std::string& text) {
  auto b = read_all(name);
  return std::search(b.begin(), b.end(), text.begin(), text.end()) != b.end();
}

}  // namespace

TEST(Cache, EleventhNodeEvictsTheFirst) {
  // A cache of ten blocks, as the eviction below counts on.
  struct Size {
    int saved = BCBNUM;
    Size() { BCBNUM = 10; }
    ~Size() { BCBNUM = saved; }
  } ten;
  zt::TempDir dir;
  std::string name = dir.file("c.fle");
  build(name, 12);
  CFILE f = fresh_block();
  ASSERT_EQ(COPEN(&f, name.c_str()), 0);
  uint8_t buf[WORKSIZE];
  for (int16_t n = 0; n < 10; ++n) ASSERT_EQ(NODEREAD(&f, buf, n), 0);
  // Change node 0 behind the engine's back: a cached copy hides it ...
  int fd = plat::open_rw(name.c_str());
  uint8_t mark[2] = {0x77, 0x77};
  ASSERT_EQ(plat::write_at(fd, mark, 2, 1024 + 6), 2);
  ASSERT_EQ(NODEREAD(&f, buf, 0), 0);
  EXPECT_NE(buf[6], 0x77);
  // ... until ten other nodes have pushed it out.
  for (int16_t n = 1; n <= 10; ++n) ASSERT_EQ(NODEREAD(&f, buf, n), 0);
  ASSERT_EQ(NODEREAD(&f, buf, 0), 0);
  EXPECT_EQ(buf[6], 0x77);
  plat::close(fd);
  CLRBCB(f.handle);
  ASSERT_EQ(CCLOSE(&f), 0);
}

TEST(Cache, WritePolicyDecidesWhenAddsReachTheFile) {
  zt::TempDir dir;
  struct {
    int policy;
    bool at_once;
  } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}};
  for (auto& c : cases) {
    std::string name = dir.file("p" + std::to_string(c.policy) + ".fle");
    CFILE f = fresh_block();
    ASSERT_EQ(CCREATE(&f, name.c_str()), 0);
    ASSERT_EQ(CSETFILE(&f, c.policy), 0);
    ASSERT_EQ(CDUPADD(&f, 2, "KEY", 0, "VISIBLE-DATA", 12), 0);
    EXPECT_EQ(file_has(name, "VISIBLE-DATA"), c.at_once) << "policy " << c.policy;
    ASSERT_EQ(CCLOSE(&f), 0);
    EXPECT_TRUE(file_has(name, "VISIBLE-DATA")) << "policy " << c.policy;
  }
}

// A hit on a block read long ago puts it at the head again: the next miss
// takes the least recently used block, not the one just hit.
TEST(Cache, HitOnAnOldBlockKeepsItFromTheNextEviction) {
  struct Size {
    int saved = BCBNUM;
    Size() { BCBNUM = 64; }
    ~Size() { BCBNUM = saved; }
  } blocks;
  zt::TempDir dir;
  std::string name = dir.file("c.fle");
  build(name, 72);
  CFILE f = fresh_block();
  ASSERT_EQ(COPEN(&f, name.c_str()), 0);
  // Nodes other than the root, which the open read: 64 of them fill the cache.
  std::vector<int16_t> nodes;
  for (int16_t n = 0; n < f.nextnode && nodes.size() < 65; ++n)
    if (n != f.root) nodes.push_back(n);
  ASSERT_EQ(nodes.size(), 65u);
  uint8_t buf[WORKSIZE];
  for (int k = 0; k < 64; ++k) ASSERT_EQ(NODEREAD(&f, buf, nodes[k]), 0);
  ASSERT_EQ(NODEREAD(&f, buf, nodes[0]), 0);
  // The first two changed behind the engine's back; one more needs a block.
  int fd = plat::open_rw(name.c_str());
  uint8_t mark[2] = {0x77, 0x77};
  ASSERT_EQ(plat::write_at(fd, mark, 2, 1024L * (nodes[0] + 1) + 6), 2);
  ASSERT_EQ(plat::write_at(fd, mark, 2, 1024L * (nodes[1] + 1) + 6), 2);
  ASSERT_EQ(NODEREAD(&f, buf, nodes[64]), 0);
  ASSERT_EQ(NODEREAD(&f, buf, nodes[0]), 0);
  EXPECT_NE(buf[6], 0x77) << "the block hit last is still cached";
  ASSERT_EQ(NODEREAD(&f, buf, nodes[1]), 0);
  EXPECT_EQ(buf[6], 0x77) << "the least recently used one was read again";
  plat::close(fd);
  CLRBCB(f.handle);
  ASSERT_EQ(CCLOSE(&f), 0);
}

// Nodes read in order come in several at a time: each is the file's node,
// up to the file's end (known or not), a node past the end is not there,
// and a node changed in the cache and not yet written is not read over
// from the file.
TEST(Cache, NodesReadInOrderAreTheFilesNodes) {
  struct Size {
    int saved = BCBNUM;
    Size() { BCBNUM = 1024; }
    ~Size() { BCBNUM = saved; }
  } blocks;
  zt::TempDir dir;
  std::string name = dir.file("c.fle");
  build(name, 60);
  const std::vector<uint8_t> disk = read_all(name);
  for (int known = 1; known >= 0; --known) {
    CFILE f = fresh_block();
    ASSERT_EQ(COPEN(&f, name.c_str()), 0);
    const int16_t last = static_cast<int16_t>(disk.size() / NODESIZE - 2);
    if (!known) f.nodes = 0;
    uint8_t buf[WORKSIZE];
    ASSERT_EQ(NODEREAD(&f, buf, 7), 0);
    buf[NODESIZE - 1] ^= 0x5A;
    const uint8_t changed = buf[NODESIZE - 1];
    ASSERT_EQ(NODEWRTE(&f, buf, 7, nullptr), 0);
    for (int16_t n = 3; n <= last; ++n) {
      ASSERT_EQ(NODEREAD(&f, buf, n), 0) << "node " << n;
      if (n == 7) {
        EXPECT_EQ(buf[NODESIZE - 1], changed) << "the cached change";
        continue;
      }
      const size_t at = static_cast<size_t>(NODESIZE) * static_cast<size_t>(n + 1);
      EXPECT_EQ(std::memcmp(buf, disk.data() + at, NODESIZE), 0) << "node " << n << " known end " << known;
    }
    // Blocks taken for nodes past the end, which a read ahead did not
    // reach, hold nothing: such a node is still not there.
    EXPECT_NE(NODEREAD(&f, buf, static_cast<int16_t>(last + 1)), 0) << "known end " << known;
    CLRBCB(f.handle);  // the change is dropped unwritten
    ASSERT_EQ(CCLOSE(&f), 0);
  }
}

TEST(Cache, HeaderWrittenAtCloseWithNewCounter) {
  zt::TempDir dir;
  std::string name = dir.file("h.fle");
  CFILE f = fresh_block();
  ASSERT_EQ(CCREATE(&f, name.c_str()), 0);
  ASSERT_EQ(CDUPADD(&f, 2, "K", 0, "x", 1), 0);
  ASSERT_EQ(CCLOSE(&f), 0);
  auto b = read_all(name);
  EXPECT_EQ(getu32(b.data() + H_UPDCOUNT), 1u);  // node writes mark the header changed
  EXPECT_EQ(get16(b.data() + H_EXTENT), 0);      // a file that never split keeps extent 0
  ASSERT_EQ(COPEN(&f, name.c_str()), 0);
  char buf[4];
  ASSERT_EQ(CFIND(&f, 2, "K", 0, buf, 4), 0);
  ASSERT_EQ(CCLOSE(&f), 0);
  EXPECT_EQ(read_all(name), b);  // reading changes nothing
}

TEST(Cache, WalkReadsOnWhenItsLeafBlockGoesToAnotherFile) {
  // Two blocks: reading two nodes of the other file takes both, so the
  // walk's leaf, read in place, is gone from under it before every next
  // step, and a find there moves the work buffer to the other file too.
  struct Size {
    int saved = BCBNUM;
    Size() { BCBNUM = 2; }
    ~Size() { BCBNUM = saved; }
  } two;
  zt::TempDir dir;
  std::string a = dir.file("a.fle"), b = dir.file("b.fle");
  build(a, 6);
  build(b, 6);
  CFILE fa = fresh_block(), fb = fresh_block();
  ASSERT_EQ(COPEN(&fa, a.c_str()), 0);
  ASSERT_EQ(COPEN(&fb, b.c_str()), 0);
  const std::string d = pattern(200, 1);
  char buf[300], other[300];
  int seen = 0;
  for (int16_t r = CFIRST(&fa, 2, buf, sizeof buf); r != CNOTFOUND;
       r = CNEXT(&fa, 2, buf, sizeof buf), ++seen) {
    ASSERT_EQ(r, 0) << "record " << seen;
    EXPECT_EQ(std::string(fa.keyp), "K" + std::to_string(1000 + seen));
    EXPECT_EQ(fa.datalen, 200);
    EXPECT_EQ(std::string(buf, 200), d);
    if (seen % 2 == 0) {
      uint8_t node[WORKSIZE];
      ASSERT_EQ(NODEREAD(&fb, node, 1), 0);
      ASSERT_EQ(NODEREAD(&fb, node, 2), 0);
    } else {
      std::string k = "K" + std::to_string(1000 + (seen * 7) % 20);
      ASSERT_EQ(CFIND(&fb, 2, k.c_str(), 0, other, sizeof other), 0);
      EXPECT_EQ(std::string(fb.keyp), k);
    }
  }
  EXPECT_GE(seen, 20);
  ASSERT_EQ(CCLOSE(&fb), 0);
  ASSERT_EQ(CCLOSE(&fa), 0);
}

// A cache far larger than a run's nodes grows only for the nodes read
// again: a walk reading each node once reuses blocks once GROWFROM are in
// use; its second walk takes new blocks for the nodes that were pushed
// out, and its third finds every node cached. What each read gives is the
// file's node, and a changed node is kept, not reused, until it is written.
TEST(Cache, GrowsOnlyForNodesReadAgain) {
  struct Size {
    int saved = BCBNUM;
    Size() { BCBNUM = MAXNODE + 1; }
    ~Size() { BCBNUM = saved; }
  } blocks;
  zt::TempDir dir;
  std::string name = dir.file("c.fle");
  const int nodes = GROWFROM * 3 / 2;
  build(name, nodes);
  const std::vector<uint8_t> disk = read_all(name);
  CFILE f = fresh_block();
  ASSERT_EQ(COPEN(&f, name.c_str()), 0);
  ASSERT_EQ(CSETFILE(&f, 0), 0);  // changed nodes reach the file when it is flushed
  uint8_t buf[WORKSIZE];
  const int16_t changed = 5;
  ASSERT_EQ(NODEREAD(&f, buf, changed), 0);
  buf[NODESIZE - 1] ^= 0x5A;
  const uint8_t mark = buf[NODESIZE - 1];
  ASSERT_EQ(NODEWRTE(&f, buf, changed, nullptr), 0);
  auto walk = [&](int pass) {
    for (int16_t n = 0; n < nodes; ++n) {
      ASSERT_EQ(NODEREAD(&f, buf, n), 0) << "node " << n << " pass " << pass;
      if (n == changed) {
        EXPECT_EQ(buf[NODESIZE - 1], mark) << "the change, pass " << pass;
        continue;
      }
      const size_t at = static_cast<size_t>(NODESIZE) * static_cast<size_t>(n + 1);
      ASSERT_EQ(std::memcmp(buf, disk.data() + at, NODESIZE), 0) << "node " << n << " pass " << pass;
    }
  };
  walk(1);
  EXPECT_GE(CACHEUSED(), GROWFROM);
  EXPECT_LT(CACHEUSED(), GROWFROM + 16);
  EXPECT_NE(read_all(name)[static_cast<size_t>(NODESIZE) * (changed + 2) - 1], mark) << "not written yet";
  walk(2);
  EXPECT_GE(CACHEUSED(), nodes);
  const int used = CACHEUSED();
  // Every node is cached now: a change behind the engine's back stays hidden.
  int fd = plat::open_rw(name.c_str());
  const uint8_t other[2] = {0x77, 0x77};
  for (int16_t n : {0, 300, nodes - 1}) ASSERT_EQ(plat::write_at(fd, other, 2, 1024L * (n + 1) + 6), 2);
  plat::close(fd);
  walk(3);
  EXPECT_EQ(CACHEUSED(), used);
  ASSERT_EQ(BFLUSH(f.handle, &f), 0);
  const std::vector<uint8_t> after = read_all(name);
  EXPECT_EQ(after[static_cast<size_t>(NODESIZE) * (changed + 2) - 1], mark) << "the change written at the flush";
  CLRBCB(f.handle);
  ASSERT_EQ(CCLOSE(&f), 0);
}

// A handle beyond the node maps has its blocks found through the hash: its
// nodes are cached (a change behind the engine's back stays hidden) until
// its blocks are cleared, beside a mapped file's blocks of the same nodes.
TEST(Cache, HandleBeyondTheNodeMapsIsCachedToo) {
  zt::TempDir dir;
  std::string a = dir.file("a.fle"), b = dir.file("b.fle");
  build(a, 8);
  build(b, 8);
  CFILE fa = fresh_block(), fb = fresh_block();
  ASSERT_EQ(COPEN(&fa, a.c_str()), 0);
  ASSERT_EQ(COPEN(&fb, b.c_str()), 0);
  const int high = 700;  // above every handle with a node map
  ASSERT_EQ(::dup2(fb.handle, high), high);
  CLRBCB(fb.handle);  // what the open read under the old handle
  ::close(fb.handle);
  fb.handle = high;
  const std::vector<uint8_t> da = read_all(a), db = read_all(b);
  uint8_t buf[WORKSIZE];
  for (int16_t n = 0; n < 8; ++n) {
    ASSERT_EQ(NODEREAD(&fb, buf, n), 0);
    EXPECT_EQ(std::memcmp(buf, db.data() + NODESIZE * (n + 1), NODESIZE), 0) << "node " << n;
    ASSERT_EQ(NODEREAD(&fa, buf, n), 0);
    EXPECT_EQ(std::memcmp(buf, da.data() + NODESIZE * (n + 1), NODESIZE), 0) << "node " << n;
  }
  const uint8_t mark[2] = {0x77, 0x77};
  ASSERT_EQ(plat::write_at(high, mark, 2, 1024L * 4 + 6), 2);
  ASSERT_EQ(NODEREAD(&fb, buf, 3), 0);
  EXPECT_NE(buf[6], 0x77) << "cached";
  CLRBCB(high);
  ASSERT_EQ(NODEREAD(&fb, buf, 3), 0);
  EXPECT_EQ(buf[6], 0x77) << "read again after the clear";
  ASSERT_EQ(NODEREAD(&fa, buf, 3), 0);
  EXPECT_EQ(std::memcmp(buf, da.data() + NODESIZE * 4, NODESIZE), 0) << "the other file's block stays";
  CLRBCB(high);
  CLRBCB(fa.handle);
  ASSERT_EQ(CCLOSE(&fb), 0);
  ASSERT_EQ(CCLOSE(&fa), 0);
}

// A run that reads again (at least half of) what it pushed out grows the
// cache from then on even for nodes it never read before.
TEST(Cache, GrowsForEveryNodeOnceTheRunRereadsWhatItPushedOut) {
  struct Size {
    int saved = BCBNUM;
    Size() { BCBNUM = 0; }  // a new cache, with its counts from zero, at the next size
    ~Size() { BCBNUM = saved; }
  } blocks;
  zt::TempDir dir;
  std::string name = dir.file("c.fle");
  build(name, 3 * GROWFROM + 200);
  CFILE f = fresh_block();
  ASSERT_EQ(COPEN(&f, name.c_str()), 0);
  BCBNUM = MAXNODE + 1;
  uint8_t buf[WORKSIZE];
  auto read = [&](int from, int to) {
    for (int n = from; n < to; ++n) ASSERT_EQ(NODEREAD(&f, buf, static_cast<int16_t>(n)), 0) << "node " << n;
  };
  read(0, 2 * GROWFROM + 1);  // pushes out the first GROWFROM and more
  EXPECT_LT(CACHEUSED(), GROWFROM + 16);
  read(0, GROWFROM);          // reads those again
  const int used = CACHEUSED();
  read(3 * GROWFROM, 3 * GROWFROM + 100);  // nodes never read
  EXPECT_GE(CACHEUSED(), used + 100);
  CLRBCB(f.handle);
  ASSERT_EQ(CCLOSE(&f), 0);
}
