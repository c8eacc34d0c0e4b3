/*
 * Exercises the keyed-record calls of the engine against real files: creating, adding, finding,
 * walking, replacing and deleting, plus the exact bytes these leave on disk. The tests share an
 * open block `f`, its file `name` and the directory `dir`, which come from the base fixture. Calls
 * leave their outcome both in the return code and in the block (`keyp`, `number`, `datalen`,
 * `total`), so those fields must be checked before the next call overwrites them. The block also
 * carries a cursor, and many checks depend on which record the previous call left it on.
 * Byte-level checks close the file before reading it back, or search the tree directly and inspect
 * the leaf.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/cfile.h"
#include "engine/format.h"
#include "engine/internal.h"
#include "engine/testutil.h"

using namespace fmt;

namespace {

class Records : public NewFileTest {
 protected:
  // Checks the return code against `want`, so near matches (1 or 2) can be tested as well as exact
  // ones. It also moves the cursor, which several tests rely on before calling CNEXT. EXPECT is
  // used because ASSERT cannot return from a function that yields a value.
  std::string get(int type, const char* key, int32_t num, int16_t want = 0) {
    char buf[CMAXDATA + 1];
    EXPECT_EQ(CFIND(&f, type, key, num, buf, sizeof buf), want) << key;
    return std::string(buf, static_cast<size_t>(f.datalen > 0 ? f.datalen : 0));
  }
};

}  // namespace

TEST_F(Records, CreateWritesTheEmptyFile) {
  ASSERT_EQ(CCLOSE(&f), 0);
  auto b = read_all(name);
  // Four blocks of 1024 bytes: the header block, then node 0 at offset 1024, then two blocks still
  // zero.
  ASSERT_EQ(b.size(), 4096u);
  const uint8_t hdr[28] = {'V', 0, 0, 'A', 0, 0, 'L', 0, 0, 'I', 1, 0, 'D', 1,
                           0,   'A', 1, 0, 0, 0, 'T', 0, 0, 'E', 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(b.data(), hdr, 28), 0);
  for (size_t i = 28; i < 1024; ++i) ASSERT_EQ(b[i], 0) << i;
  // 0xF4 0x03 is 1012 in little-endian order, the 1024 bytes of a node less these 12 header bytes.
  // The last four bytes read as two 16-bit values of -1.
  const uint8_t leaf[12] = {0, 0, 0, 0, 0xF4, 0x03, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(std::memcmp(b.data() + 1024, leaf, 12), 0);
  for (size_t i = 1024 + 12; i < 4096; ++i) ASSERT_EQ(b[i], 0) << i;
}

TEST_F(Records, CreateRefusesAnExistingFile) {
  // Gives the file some content, so that the byte comparison below would show a create that
  // started the file afresh.
  ASSERT_EQ(CDUPADD(&f, 2, "K", 0, "x", 1), 0);
  ASSERT_EQ(CCLOSE(&f), 0);
  auto before = read_all(name);
  CFILE g = fresh_block();
  EXPECT_EQ(CCREATE(&g, name.c_str()), CEXISTS);
  EXPECT_EQ(read_all(name), before);
  CFILE h = fresh_block();
  EXPECT_EQ(CCREATE(&h, dir.file("no/such/dir.fle").c_str()), CNOTFOUND);
}

TEST_F(Records, SystemFileLayoutAndFinds) {
  for (const SysEntry& r : SYSTEM_ENTRIES)
    ASSERT_EQ(CDUPADD(&f, r.type, r.key, r.num, r.data.data(), static_cast<int>(r.data.size())), 0);
  ASSERT_EQ(CCLOSE(&f), 0);
  auto b = read_all(name);
  ASSERT_EQ(b.size(), 4096u);
  const uint8_t* n0 = b.data() + 1024;
  EXPECT_EQ(count(n0), 17);
  // The last entry starts at 279 and is 15 long, so entries end at 294 and 1024 - 294 = 730 bytes
  // stay free.
  EXPECT_EQ(freeb(n0), 730);
  // Offsets run on without gaps, in key order. A length is 8 bytes of overhead plus key plus data:
  // "clear" takes 8 + 5 + 5 = 18, and "MASTER", with no data, 8 + 6 = 14.
  struct {
    int off, len;
    const char* key;
    int32_t num;
  } want[] = {{12, 14, "MASTER", 0},  {26, 14, "bell", 0},     {40, 18, "brite", 0},
              {58, 15, "cel", 0},     {73, 18, "clear", 0},    {91, 19, "curbak", 0},
              {110, 14, "curend", 72}, {124, 19, "curfor", 0}, {143, 14, "curint", 59},
              {157, 19, "cursave", 0}, {176, 17, "leadin", 0}, {193, 19, "normal", 0},
              {212, 14, "offcol", 0},  {226, 14, "offrow", 0}, {240, 19, "restore", 0},
              {259, 20, "reverse", 0}, {279, 15, "tertype", 3}};
  // An entry holds its length less one, the type, the key with a closing zero, a 32-bit number,
  // the segment byte and then the data. Segment byte 0x80 marks a record that fits in one entry.
  for (auto& w : want) {
    EXPECT_EQ(n0[w.off] + 1, w.len) << w.key;
    EXPECT_STREQ(reinterpret_cast<const char*>(n0 + w.off + 2), w.key);
    EXPECT_EQ(get32(n0 + w.off + 3 + std::strlen(w.key)), w.num) << w.key;
    EXPECT_EQ(n0[w.off + 7 + std::strlen(w.key)], 0x80) << w.key;
  }
  for (size_t i = 1024 + 294; i < 4096; ++i) ASSERT_EQ(b[i], 0) << i;

  ASSERT_EQ(COPEN(&f, name.c_str()), 0);
  char buf[16];
  EXPECT_EQ(CFIND(&f, 1, "MASTER", 0, buf, 0), 0);
  EXPECT_EQ(f.number, 0);
  // Result 1 means the key was found but under another number: 0 was asked for and the record has
  // 3.
  EXPECT_EQ(CFIND(&f, 2, "tertype", 0, buf, sizeof buf), 1);
  EXPECT_EQ(f.number, 3);
  EXPECT_STREQ(f.keyp, "tertype");
  // The explicit length 5 keeps the trailing zero byte, which belongs to the stored data.
  EXPECT_EQ(get(2, "clear", 0), std::string("\x1b[2J\0", 5));
  EXPECT_EQ(f.total, 5);
}

TEST_F(Records, FindNearMatchesAndEnds) {
  ASSERT_EQ(CDUPADD(&f, 1, "A", 0, "a", 1), 0);
  ASSERT_EQ(CDUPADD(&f, 3, "M", 0, "m", 1), 0);
  ASSERT_EQ(CDUPADD(&f, 3, "P", 0, "p", 1), 0);
  ASSERT_EQ(CDUPADD(&f, 5, "Z", 0, "z", 1), 0);
  // Result 2 means the key itself was not matched and the next record of the type was returned
  // instead.
  EXPECT_EQ(get(3, "B", 0, 2), "m");      // before every record of the type
  EXPECT_STREQ(f.keyp, "M");
  EXPECT_EQ(get(3, "M", 7, 2), "p");      // key exists only with number 0, so the next key
  get(3, "Q", 0, CNOTFOUND);              // after every record of the type
  char buf[8];
  // The failed find left the cursor past the last type 3 record, so the walk must stop here and
  // not run on into type 5.
  EXPECT_EQ(CNEXT(&f, 3, buf, sizeof buf), CNOTFOUND);
  get(2, "", 0, CNOTFOUND);               // no such type, although type 3 follows
  get(4, "", 0, CNOTFOUND);
  // Types 0 and 21 lie just outside the accepted range, and a negative buffer size is refused,
  // while size 0 is allowed.
  EXPECT_EQ(CFIND(&f, 0, "A", 0, buf, 1), CBADARG);
  EXPECT_EQ(CFIND(&f, 21, "A", 0, buf, 1), CBADARG);
  EXPECT_EQ(CFIND(&f, 1, "A", 0, buf, -1), CBADARG);
  EXPECT_EQ(f.result, CBADARG);
}

TEST_F(Records, NumbersAndNextAfterOpen) {
  // Added out of order on purpose: numbers sort as signed values, so -1 must come before 0 in the
  // walk.
  ASSERT_EQ(CDUPADD(&f, 2, "K", 5, "five", 4), 0);
  ASSERT_EQ(CDUPADD(&f, 2, "K", 0, "zero", 4), 0);
  ASSERT_EQ(CDUPADD(&f, 2, "K", -1, "minus", 5), 0);
  ASSERT_EQ(CDUPADD(&f, 2, "K", 0, "again", 5), CNOTFOUND);  // exact duplicate refused
  ASSERT_EQ(CCLOSE(&f), 0);
  ASSERT_EQ(COPEN(&f, name.c_str()), 0);
  char buf[16];
  std::string seen;
  // Nothing has positioned the cursor since the open, so the first CNEXT must deliver the first
  // record of the type.
  for (int16_t r = CNEXT(&f, 2, buf, sizeof buf); r == 0; r = CNEXT(&f, 2, buf, sizeof buf))
    seen += std::string(buf, static_cast<size_t>(f.datalen)) + "/" + std::to_string(f.number) + " ";
  EXPECT_EQ(seen, "minus/-1 zero/0 five/5 ");
}

// Records with key "" and a negative number sort before every other record
// of their type: CFIRST and a CNEXT walk from it find them, in both modes,
// when the type ends the file, when they carry several segments, and when
// they fill several leaves.
TEST_F(Records, FirstFindsEmptyKeysWithNegativeNumbers) {
  struct Rec {
    int type;
    const char* key;
    int32_t num;
    int len;
  };
  struct Case {
    const char* what;
    std::vector<Rec> recs;
    std::string walk;  // type 3 from CFIRST: key/number of each record
  };
  // Each entry takes 8 + 100 = 108 bytes and a leaf has room for 1012, so at most 9 fit and the 60
  // records need at least 7 leaves. The numbers run from -60 up to -1, which is already the order
  // of the walk.
  std::vector<Rec> many;
  std::string many_walk;
  for (int i = 60; i >= 1; --i) {
    many.push_back({3, "", -i, 100});
    many_walk += "/" + std::to_string(-i) + " ";
  }
  many.push_back({3, "B", 0, 1});
  many_walk += "B/0 ";
  // The 600-byte record has an empty key, so a segment holds 256 - 8 = 248 bytes and it splits
  // into 248, 248 and 104. Types 2 and 4 stand on either side to show that the walk stays within
  // type 3.
  const Case cases[] = {
      {"type ends the file", {{3, "", -1, 1}}, "/-1 "},
      {"segments and neighbours",
       {{2, "Z", 0, 1}, {3, "A", 0, 1}, {3, "", 0, 1}, {3, "", -1, 1}, {3, "", -3, 600},
        {4, "", -1, 1}},
       "/-3 /-1 /0 A/0 "},
      {"several leaves", many, many_walk},
  };
  ASSERT_EQ(CCLOSE(&f), 0);
  int n = 0;
  for (const Case& c : cases)
    for (char mode : {'E', 'S'}) {
      SCOPED_TRACE(std::string(c.what) + " mode " + mode);
      // The counter gives each pass its own file name, since CCREATE refuses a file that exists.
      std::string file = dir.file("first" + std::to_string(n++) + ".fle");
      CFILE g = fresh_block();
      ASSERT_EQ(CCREATE(&g, file.c_str()), 0);
      for (const Rec& r : c.recs) {
        std::string d = pattern(r.len, r.num);
        ASSERT_EQ(CDUPADD(&g, r.type, r.key, r.num, d.data(), r.len), 0);
      }
      ASSERT_EQ(CCLOSE(&g), 0);
      ASSERT_EQ(MOPEN(&g, file.c_str(), mode), 0);
      ASSERT_EQ(g.mode, mode);
      char buf[1024];
      std::string seen;
      for (int16_t r = CFIRST(&g, 3, buf, sizeof buf); r == 0; r = CNEXT(&g, 3, buf, sizeof buf)) {
        seen += std::string(g.keyp) + "/" + std::to_string(g.number) + " ";
        // The data pattern is seeded with the record's number, so data delivered under the wrong
        // record is noticed as well as a wrong order.
        const Rec* want = nullptr;
        for (const Rec& x : c.recs)
          if (x.type == 3 && x.key == std::string(g.keyp) && x.num == g.number) want = &x;
        ASSERT_NE(want, nullptr);
        EXPECT_EQ(std::string(buf, static_cast<size_t>(g.datalen)), pattern(want->len, want->num));
        EXPECT_EQ(g.total, want->len);
      }
      EXPECT_EQ(seen, c.walk);
      ASSERT_EQ(CCLOSE(&g), 0);
    }
}

TEST_F(Records, MultiSegmentRecord) {
  std::string data = pattern(500, 1);
  ASSERT_EQ(CDUPADD(&f, 4, "TENKEY0001", 0, data.data(), 500), 0);
  // Three entries of 238, 238 and 24 bytes with segment bytes 0x00, 0x01, 0x82.
  int16_t leaf;
  int pos;
  // A probe key is the type byte followed by the key without a closing zero, hence length 11 for a
  // key of 10 characters.
  uint8_t kb[] = {4, 'T', 'E', 'N', 'K', 'E', 'Y', '0', '0', '0', '1'};
  ASSERT_EQ(TREESRCH(&f, node::Probe{kb, 11, 0, 0}, leaf, pos), 0);
  ASSERT_EQ(LAYA.n, 3);
  // An entry is at most 256 bytes, as its length less one is kept in one byte. Overhead of 8 and a
  // key of 10 leave 238 for data, and 500 - 2 * 238 = 24. The last segment byte, 0x82, is the end
  // flag 0x80 with sequence 2.
  const int sizes[] = {238, 238, 24};
  const uint8_t segs[] = {0x00, 0x01, 0x82};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(node::paylen(NODEA + LAYA.off[i]), sizes[i]);
    EXPECT_EQ(node::seg(NODEA + LAYA.off[i]), segs[i]);
  }
  EXPECT_EQ(get(4, "TENKEY0001", 0), data);
  EXPECT_EQ(f.total, 500);
  char small[100];
  // A short buffer is no error: `datalen` tells what was copied and `total` the full length of the
  // record.
  ASSERT_EQ(CFIND(&f, 4, "TENKEY0001", 0, small, 100), 0);
  EXPECT_EQ(f.datalen, 100);
  EXPECT_EQ(f.total, 500);
  EXPECT_EQ(std::string(small, 100), data.substr(0, 100));
  // Buffer size 0: nothing copied, total 0, datalen the first segment's length.
  ASSERT_EQ(CFIND(&f, 4, "TENKEY0001", 0, small, 0), 0);
  EXPECT_EQ(f.total, 0);
  EXPECT_EQ(f.datalen, 238);
  // The cursor stands on the first segment after the add: get-current reads it all.
  ASSERT_EQ(CDUPADD(&f, 4, "TENKEY0002", 0, data.data(), 300), 0);
  char buf[600];
  ASSERT_EQ(CGETCUR(&f, 4, buf, sizeof buf), 0);
  EXPECT_EQ(f.total, 300);
  EXPECT_STREQ(f.keyp, "TENKEY0002");
}

TEST_F(Records, SequenceTwoProbeLandsOnTheLastSegment) {
  std::string data = pattern(300, 2);  // key of 4 characters: segments 244 + 56
  ASSERT_EQ(CDUPADD(&f, 2, "ABCD", 0, data.data(), 300), 0);
  uint8_t kb[] = {2, 'A', 'B', 'C', 'D'};
  int16_t leaf;
  int pos;
  // The segments have sequences 0 and 1, so no entry matches 2 exactly. The search must still
  // answer 0 with `pos` on a real entry; 0x81 is the end flag with sequence 1.
  ASSERT_EQ(TREESRCH(&f, node::Probe{kb, 5, 0, 2}, leaf, pos), 0);
  ASSERT_LT(pos, LAYA.n);
  EXPECT_EQ(node::seg(NODEA + LAYA.off[pos]), 0x81);
}

TEST_F(Records, EmptyRecordIsOneEntry) {
  // A null data pointer is accepted with length 0. The record still needs an entry, flagged as
  // both first and last segment (0x80).
  ASSERT_EQ(CDUPADD(&f, 2, "E", 0, nullptr, 0), 0);
  uint8_t kb[] = {2, 'E'};
  int16_t leaf;
  int pos;
  ASSERT_EQ(TREESRCH(&f, node::Probe{kb, 2, 0, 0}, leaf, pos), 0);
  EXPECT_EQ(node::seg(NODEA + LAYA.off[pos]), 0x80);
  EXPECT_EQ(node::paylen(NODEA + LAYA.off[pos]), 0);
  char buf[4];
  EXPECT_EQ(CFIND(&f, 2, "E", 0, buf, 4), 0);
  EXPECT_EQ(f.datalen, 0);
  EXPECT_EQ(f.total, 0);
}

TEST_F(Records, DupAddWithAnotherNumber) {
  ASSERT_EQ(CDUPADD(&f, 2, "K", 0, "one", 3), 0);
  ASSERT_EQ(CDUPADD(&f, 2, "L", 0, "ell", 3), 0);
  EXPECT_EQ(CDUPADD(&f, 2, "K", 0, "two", 3), CNOTFOUND);
  EXPECT_EQ(get(2, "K", 0), "one");
  ASSERT_EQ(CDUPADD(&f, 2, "K", 1, "two", 3), 0);
  EXPECT_EQ(get(2, "K", 0), "one");
  char buf[8];
  // The `get` above put the cursor on K/0, so the next record is K/1, before L.
  ASSERT_EQ(CNEXT(&f, 2, buf, sizeof buf), 0);
  EXPECT_EQ(std::string(buf, 3), "two");
  EXPECT_EQ(f.number, 1);
  ASSERT_EQ(CNEXT(&f, 2, buf, sizeof buf), 0);
  EXPECT_EQ(std::string(buf, 3), "ell");
}

TEST_F(Records, SaveReplacesAndAddModes) {
  ASSERT_EQ(CSAVE(&f, 2, "K", 0, "old", 3), 0);
  ASSERT_EQ(CDUPADD(&f, 2, "Z", 0, "zed", 3), 0);
  std::string big = pattern(700, 3);
  // With a one-character key a segment holds 247 bytes, so K grows from one entry to three (247,
  // 247, 206). The later save shrinks it again and must remove the surplus ones.
  ASSERT_EQ(CSAVE(&f, 2, "K", 0, big.data(), 700), 0);
  char buf[800];
  ASSERT_EQ(CGETCUR(&f, 2, buf, sizeof buf), 0);
  EXPECT_EQ(std::string(buf, 700), big);
  ASSERT_EQ(CSAVE(&f, 2, "K", 0, "new", 3), 0);
  EXPECT_EQ(get(2, "K", 0), "new");
  ASSERT_EQ(CNEXT(&f, 2, buf, sizeof buf), 0);
  EXPECT_STREQ(f.keyp, "Z");  // the old segments are gone
  EXPECT_EQ(CADD(&f, 2, "Q", 0, "q", 1, 1), CNOTFOUND);  // replace of a missing record
  EXPECT_EQ(CADD(&f, 2, "K", 0, "r", 1, 1), 0);
  EXPECT_EQ(get(2, "K", 0), "r");
  EXPECT_EQ(CADD(&f, 2, "K", 0, "d", 1, 3), 0);  // duplicate beside it
  // Mode 3 leaves two records with the same key and number, so the one after the first is K again
  // and not Z.
  ASSERT_EQ(CFIRST(&f, 2, buf, 8), 0);
  ASSERT_EQ(CNEXT(&f, 2, buf, 8), 0);
  EXPECT_STREQ(f.keyp, "K");
  EXPECT_EQ(CADD(&f, 2, "K", 0, "x", 1, 5), CBADARG);
  std::string longkey(100, 'k');
  EXPECT_EQ(CDUPADD(&f, 2, longkey.c_str(), 0, "x", 1), CBADARG);
  // The length has to be refused before the data is read, because `big` holds just 700 bytes.
  EXPECT_EQ(CDUPADD(&f, 2, "K", 0, big.data(), CMAXDATA + 1), CBADARG);
  std::string maxrec = pattern(CMAXDATA, 4);
  // Dropping one character gives 99, the longest key accepted. It leaves the least room for data
  // in a segment, 256 - 8 - 99 = 149 bytes, so a record of the largest size needs the most
  // segments here.
  ASSERT_EQ(CSAVE(&f, 3, longkey.substr(1).c_str(), 0, maxrec.data(), CMAXDATA), 0);
  EXPECT_EQ(get(3, longkey.substr(1).c_str(), 0), maxrec);
}

TEST_F(Records, ChangeCurrent) {
  ASSERT_EQ(CDUPADD(&f, 2, "A", 0, "a", 1), 0);
  ASSERT_EQ(CDUPADD(&f, 2, "B", 0, "b", 1), 0);
  char buf[8];
  EXPECT_EQ(CCHGCUR(&f, 3, "x", 1), CNOTFOUND);  // type 3 never positioned
  ASSERT_EQ(CFIRST(&f, 2, buf, 8), 0);
  // The new data is longer than the old, so the entry changes size, yet the key and its place in
  // the order must stay.
  ASSERT_EQ(CCHGCUR(&f, 2, "AAA", 3), 0);
  EXPECT_EQ(get(2, "A", 0), "AAA");
  ASSERT_EQ(CNEXT(&f, 2, buf, 8), 0);
  EXPECT_STREQ(f.keyp, "B");
}

TEST_F(Records, DeleteCurrentTwice) {
  for (const char* k : {"A", "B", "C"}) ASSERT_EQ(CDUPADD(&f, 2, k, 0, k, 1), 0);
  char buf[8];
  ASSERT_EQ(CFIND(&f, 2, "B", 0, buf, 8), 0);
  EXPECT_EQ(CDELCUR(&f, 2), 0);
  // After a delete the cursor marks a gap, not a record: calls on the current record answer
  // CNOTFOUND, while CNEXT goes on to the record after the gap.
  EXPECT_EQ(CDELCUR(&f, 2), CNOTFOUND);
  EXPECT_EQ(CGETCUR(&f, 2, buf, 8), CNOTFOUND);
  EXPECT_EQ(CCHGCUR(&f, 2, "x", 1), CNOTFOUND);  // would otherwise change "A"
  ASSERT_EQ(CNEXT(&f, 2, buf, 8), 0);
  EXPECT_STREQ(f.keyp, "C");
  EXPECT_EQ(get(2, "A", 0), "A");
  EXPECT_EQ(CDELETE(&f, 2, "B", 0), CNOTFOUND);
  EXPECT_EQ(CDELETE(&f, 2, "A", 0), 0);
  // CDELETE leaves the same kind of gap as CDELCUR, here where "A" was.
  ASSERT_EQ(CNEXT(&f, 2, buf, 8), 0);
  EXPECT_STREQ(f.keyp, "C");
  ASSERT_EQ(CDELCUR(&f, 2), 0);
  EXPECT_EQ(CFIRST(&f, 2, buf, 8), CNOTFOUND);
}

TEST_F(Records, BlockCheckLetters) {
  char buf[8];
  // Altering a copy leaves `f` open and usable. One wrong check letter is enough for a block to be
  // refused, even by CCLOSE.
  CFILE copy = f;
  copy.chk_v = 'X';
  EXPECT_EQ(CFIND(&copy, 2, "A", 0, buf, 8), CNOTOPEN);
  EXPECT_EQ(CDUPADD(&copy, 2, "A", 0, "a", 1), CNOTOPEN);
  EXPECT_EQ(CCLOSE(&copy), CNOTOPEN);
  EXPECT_EQ(CSETFILE(&f, 4), CNOTFOUND);
  EXPECT_EQ(CSETFILE(&f, 2), 0);
  EXPECT_EQ(f.policy, 2);
  ASSERT_EQ(CCLOSE(&f), 0);
  EXPECT_EQ(CFIND(&f, 2, "A", 0, buf, 8), CNOTOPEN);
  EXPECT_EQ(CCLOSE(&f), CNOTOPEN);
  CFILE g = fresh_block();
  EXPECT_EQ(COPEN(&g, dir.file("missing.fle").c_str()), CNOTFOUND);
  // A failed open must leave the block counting as not open.
  EXPECT_EQ(CFIND(&g, 2, "A", 0, buf, 8), CNOTOPEN);
}
