// The single-user build as sysinit uses it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/cfile.h"
#include "engine/format.h"
#include "engine/testutil.h"

using namespace fmt;

namespace {

// Both files of the first test must start with these bytes; the rest of the header is expected to
// be zero.
const uint8_t NEWHEADER[28] = {'V', 0, 0, 'A', 0, 0, 'L', 0, 0, 'I', 1, 0, 'D', 1,
                               0,   'A', 1, 0, 0, 0, 'T', 0, 0, 'E', 0, 0, 0, 0};

// The node-0 entries of the system file: offset, length, key, number, data.
struct Want {
  // `len` is the whole entry with its length byte, so each offset is the one before plus its
  // length: 12 + 14 = 26 for "bell".
  int off, len;
  const char* key;
  int32_t num;
};
const Want LAYOUT[] = {{12, 14, "MASTER", 0},   {26, 14, "bell", 0},     {40, 18, "brite", 0},
                       {58, 15, "cel", 0},      {73, 18, "clear", 0},    {91, 19, "curbak", 0},
                       {110, 14, "curend", 72}, {124, 19, "curfor", 0},  {143, 14, "curint", 59},
                       {157, 19, "cursave", 0}, {176, 17, "leadin", 0},  {193, 19, "normal", 0},
                       {212, 14, "offcol", 0},  {226, 14, "offrow", 0},  {240, 19, "restore", 0},
                       {259, 20, "reverse", 0}, {279, 15, "tertype", 3}};

// Return codes are not looked at here; a failed call shows up in the byte comparison of the test.
void make_system(CFILE& f, const std::string& name) {
  CCREATE(&f, name.c_str());
  for (const SysEntry& e : SYSTEM_ENTRIES)
    CDUPADD(&f, e.type, e.key, e.num, e.data.data(), static_cast<int>(e.data.size()));
  CCLOSE(&f);
}

}  // namespace

TEST(Single, SystemAndChainFilesByteForByte) {
  zt::TempDir dir;
  CFILE f = fresh_block();
  make_system(f, dir.file("system.fle"));
  ASSERT_EQ(CCREATE(&f, dir.file("chain.fle").c_str()), 0);
  ASSERT_EQ(CCLOSE(&f), 0);

  // Build the expected system file from the table, byte by byte.
  std::vector<uint8_t> want(4096, 0);
  std::memcpy(want.data(), NEWHEADER, 28);
  uint8_t* n0 = want.data() + 1024;
  put16(n0 + N_COUNT, 17);
  // The last entry ends at 279 + 15 = 294, which leaves 1024 - 294 = 730 bytes free.
  put16(n0 + N_FREE, 730);
  put16(n0 + N_NEXT, -1);
  put16(n0 + N_PREV, -1);
  for (const Want& w : LAYOUT) {
    const SysEntry* e = nullptr;
    for (const SysEntry& s : SYSTEM_ENTRIES)
      if (std::strcmp(s.key, w.key) == 0) e = &s;
    ASSERT_NE(e, nullptr);
    uint8_t* p = n0 + w.off;
    size_t kl = std::strlen(w.key);
    // The stored length leaves out its own byte. The zero after the key is already there from the
    // cleared buffer, and the number follows it at 3 + kl.
    p[0] = static_cast<uint8_t>(w.len - 1);
    p[1] = static_cast<uint8_t>(e->type);
    std::memcpy(p + 2, w.key, kl);
    put32(p + 3 + kl, w.num);
    p[7 + kl] = 0x80;
    std::memcpy(p + 8 + kl, e->data.data(), e->data.size());
    // Checks the table against the layout: "bell" has 8 + 4 bytes around its data, so its length
    // of 14 asks for 2 data bytes.
    ASSERT_EQ(8 + kl + e->data.size(), static_cast<size_t>(w.len)) << w.key;
  }
  EXPECT_EQ(read_all(dir.file("system.fle")), want);

  std::vector<uint8_t> chain(4096, 0);
  std::memcpy(chain.data(), NEWHEADER, 28);
  // An empty node has all but its first 12 bytes free: 1024 - 12 = 1012.
  put16(chain.data() + 1024 + N_FREE, 1012);
  put16(chain.data() + 1024 + N_NEXT, -1);
  put16(chain.data() + 1024 + N_PREV, -1);
  EXPECT_EQ(read_all(dir.file("chain.fle")), chain);

  // A second run changes nothing: create refuses, the rest finds no open block.
  CFILE g = fresh_block();
  EXPECT_EQ(CCREATE(&g, dir.file("system.fle").c_str()), CEXISTS);
  EXPECT_EQ(CDUPADD(&g, 2, "clear", 0, "x", 1), CNOTOPEN);
  EXPECT_EQ(CCLOSE(&g), CNOTOPEN);
  EXPECT_EQ(read_all(dir.file("system.fle")), want);

  ASSERT_EQ(COPEN(&f, dir.file("system.fle").c_str()), 0);
  char buf[8];
  // The entry has number 3 but 0 is asked for, so the find answers 1 rather than 0 and f.number
  // tells which entry it reached.
  EXPECT_EQ(CFIND(&f, 2, "tertype", 0, buf, sizeof buf), 1);
  EXPECT_EQ(f.number, 3);
  EXPECT_EQ(CFIND(&f, 1, "MASTER", 0, buf, 0), 0);
  EXPECT_EQ(COPEN(&f, dir.file("chain.fle").c_str()), CNOTOPEN);  // block still open
  EXPECT_EQ(CCREATE(&f, dir.file("other.fle").c_str()), CNOTOPEN);
  ASSERT_EQ(CCLOSE(&f), 0);
}

TEST(Single, OnlyExclusiveAndNoUpdateCounter) {
  zt::TempDir dir;
  std::string name = dir.file("s.fle");
  CFILE f = fresh_block();
  ASSERT_EQ(CCREATE(&f, name.c_str()), 0);
  ASSERT_EQ(CCLOSE(&f), 0);
  // Shared mode is asked for, yet this build must open the file as exclusive.
  ASSERT_EQ(MOPEN(&f, name.c_str(), 'S'), 0);
  EXPECT_EQ(f.mode, 'E');
  EXPECT_EQ(f.policy, 3);
  std::string d = pattern(100, 1);
  // With a 4-letter key and 100 data bytes an entry takes 112 bytes, so at most 9 fit in the 1012
  // of a node; 40 of them force splits and a second level.
  for (int i = 0; i < 40; ++i) {
    std::string k = "K" + std::to_string(100 + i);
    ASSERT_EQ(CDUPADD(&f, 2, k.c_str(), 0, d.data(), 100), 0);
  }
  EXPECT_GE(f.height, 2);
  ASSERT_EQ(CCLOSE(&f), 0);
  auto b = read_all(name);
  // Even after these splits the update counter must still be 0, while root, nextnode and extent on
  // disk must match what the block holds after the close.
  EXPECT_EQ(getu32(b.data() + H_UPDCOUNT), 0u);
  EXPECT_EQ(get16(b.data() + H_ROOT), f.root);
  EXPECT_EQ(get16(b.data() + H_NEXTNODE), f.nextnode);
  EXPECT_EQ(get16(b.data() + H_EXTENT), f.extent);
  ASSERT_EQ(COPEN(&f, name.c_str()), 0);
  char buf[128];
  int n = 0;
  // Walks the type from its start after a reopen, to show that each record can be reached through
  // the split nodes.
  for (int16_t r = CFIRST(&f, 2, buf, sizeof buf); r == 0; r = CNEXT(&f, 2, buf, sizeof buf)) ++n;
  EXPECT_EQ(n, 40);
  ASSERT_EQ(CCLOSE(&f), 0);
}
