#include "data/fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

class Fields : public ::testing::Test {
 protected:
  // FLD and FLDVAL are global, so each test starts by clearing what an earlier one left.
  void SetUp() override { FLDRESET(); }
};

// Record bytes from a list of fields, each followed by its terminator.
std::string pack(std::initializer_list<std::string> fields) {
  std::string out;
  for (const auto& f : fields) {
    out += f;
    out += '\0';
  }
  return out;
}

TEST_F(Fields, PointersStartOnTheirSlots) {
  for (int i = 0; i < FLDMAX; i++) EXPECT_EQ(FLD[i], FLDVAL[i]) << i;
}

TEST_F(Fields, UnpackAndRepackRoundTrip) {
  const std::string rec = pack({"100", "Smith, John", "", "650.00"});
  PUTDATA(rec.data(), 4, static_cast<int>(rec.size()));
  EXPECT_STREQ(FLD[1], "100");
  EXPECT_STREQ(FLD[2], "Smith, John");
  EXPECT_STREQ(FLD[3], "");
  EXPECT_STREQ(FLD[4], "650.00");
  char buf[64];
  // No size is given, so buf must be large enough by itself; the record takes 24 bytes.
  const int len = CRTDATA(buf, 4);
  EXPECT_EQ(len, static_cast<int>(rec.size()));
  EXPECT_EQ(std::string(buf, static_cast<size_t>(len)), rec);
}

TEST_F(Fields, ShortRecordLeavesMissingFieldsEmpty) {
  const std::string rec = pack({"a", "b"});
  // Old text shows that missing fields are actively emptied and not just left alone.
  std::strcpy(FLD[3], "stale");
  std::strcpy(FLD[5], "stale");
  PUTDATA(rec.data(), 5, static_cast<int>(rec.size()));
  EXPECT_STREQ(FLD[2], "b");
  EXPECT_STREQ(FLD[3], "");
  EXPECT_STREQ(FLD[5], "");
}

TEST_F(Fields, UnterminatedLastFieldStopsAtTheLength) {
  const char rec[] = {'a', 0, 'x', 'y', 'z'};  // field 2 cut off by the buffer end
  // The length of 5 is the only thing that ends field 2, since no zero byte follows the z.
  PUTDATA(rec, 3, sizeof rec);
  EXPECT_STREQ(FLD[2], "xyz");
  EXPECT_STREQ(FLD[3], "");
}

TEST_F(Fields, LongFieldIsCutTo79) {
  const std::string rec = pack({std::string(200, 'q'), "next"});
  // No length is passed, so the terminators alone mark the fields. "next" is found only if the
  // whole long field is skipped, not just the 79 characters kept.
  PUTDATA(rec.data(), 2);
  EXPECT_EQ(std::strlen(FLD[1]), 79u);
  EXPECT_STREQ(FLD[2], "next");
}

// Fields of every length around the eight-byte steps and the 79-character
// cut, and runs of short fields several to a word, unpacked from the record
// cut at every length: each slot holds what a byte-by-byte reading gives
// (its bytes up to the terminator or the cut, at most 79), the fields past
// the cut are empty, and no byte at or past the cut is read (the record's
// copy ends there, so ASan would see it).
TEST_F(Fields, UnpackAgreesWithAByteByByteReadingAtEveryCut) {
  const std::initializer_list<size_t> records[] = {
      {0, 1, 7, 8, 9, 15, 16, 17, 71, 72, 73, 79, 80, 81, 150, 3},
      {2, 0, 0, 1, 3, 0, 5, 1, 0, 0, 6, 2, 0, 1, 1, 0},
  };
  for (const auto& lengths : records) {
    std::string rec;
    for (size_t n : lengths) {
      for (size_t i = 0; i < n; ++i) rec += static_cast<char>('a' + (rec.size() + i) % 26);
      rec += '\0';
    }
    constexpr int COUNT = 17;  // one more than the record holds
    for (size_t len = 0; len <= rec.size(); ++len) {
      const std::string cut = rec.substr(0, len);
      auto bytes = std::make_unique<char[]>(len);  // exactly len bytes, never null
      std::memcpy(bytes.get(), cut.data(), len);
      for (int i = 1; i <= COUNT; ++i) std::memset(FLD[i], 'X', FLDLEN);
      PUTDATA(bytes.get(), COUNT, static_cast<int>(len));
      size_t pos = 0;
      for (int k = 1; k <= COUNT; ++k) {
        std::string want;
        while (pos < len && cut[pos] != '\0') want += cut[pos++];
        if (pos < len) ++pos;
        ASSERT_EQ(std::string(FLD[k], strnlen(FLD[k], FLDLEN)), want.substr(0, FLDLEN - 1))
            << "field " << k << " of the record cut at " << len;
      }
    }
  }
}

TEST_F(Fields, UnpackFromAnOffsetAndNeverPastTheLastSlot) {
  const std::string rec = pack({"x", "y", "z"});
  PUTNDATA(rec.data(), 58, 3);  // slot 60 does not exist
  EXPECT_STREQ(FLD[58], "x");
  EXPECT_STREQ(FLD[59], "y");
  std::strcpy(FLD[1], "p");
  std::strcpy(FLD[2], "q");
  char buf[16];
  // Two characters and two terminators.
  EXPECT_EQ(CRTNDATA(buf, 1, 2), 4);
  EXPECT_EQ(std::string(buf, 4), pack({"p", "q"}));
}

TEST_F(Fields, PackThatDoesNotFitIsRefused) {
  std::strcpy(FLD[1], "abc");
  std::strcpy(FLD[2], "def");
  char buf[8];
  // The filler makes a write past the allowed size visible at buf[7].
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(CRTDATA(buf, 2, 7), -1);  // needs 8
  EXPECT_EQ(buf[7], '#');
  EXPECT_EQ(CRTDATA(buf, 2, 8), 8);
}

TEST_F(Fields, GetFieldCounts) {
  const std::string rec = pack({"one", "", "three"});
  // Compares addresses: field 1 is the data itself, not a copy.
  EXPECT_EQ(GETFIELD(rec.data(), 1), rec.data());
  EXPECT_STREQ(GETFIELD(rec.data(), 2), "");
  EXPECT_STREQ(GETFIELD(rec.data(), 3), "three");
  const int n = static_cast<int>(rec.size());
  EXPECT_STREQ(GETFIELD(rec.data(), 3, n), "three");
  // The three fields take 4 + 1 + 6 = 11 bytes, so a fourth would start at offset 11, just outside
  // the data.
  EXPECT_STREQ(GETFIELD(rec.data(), 4, n), "");
  EXPECT_STREQ(GETFIELD(rec.data(), 40, n), "");
}

// The offsets of one pass point where GETFIELD with the length points: for
// records with an empty field, cut short without the last terminator,
// ending on a terminator, empty, and for more fields than the record has.
TEST_F(Fields, FieldOffsetsAgreeWithGetField) {
  const std::string cases[] = {
      pack({"one", "", "three"}),
      std::string("one\0two", 7),
      std::string("one\0", 4),
      std::string("\0\0x", 3),
      std::string(),
      // Longer than a word: terminators at word edges, as the last byte,
      // beside bytes 0x01, 0x7f, 0x80 and 0xff, runs of them.
      std::string("1234567\0abcdefg\0", 16),
      std::string("\x01\0\x01\0\x80\0\xff\0\x7f\0\0\0\x01\x01\0z", 16),
      std::string("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 18),
      pack({"0.00", "1,234.56", "", "-17.25", "x", "", "", "99999999.99", "7"}),
      std::string(40, 'a') + std::string(1, '\0') + "b",
  };
  for (const std::string& rec : cases) {
    const int len = static_cast<int>(rec.size());
    for (const int count : {3, 20}) {  // fewer fields asked than the record has, and more
      int16_t off[22];
      off[count + 1] = 77;
      field_offsets(rec.data(), len, off, count);
      for (int k = 1; k <= count; ++k) {
        const char* want = GETFIELD(rec.data(), k, len);
        const bool inside = want >= rec.data() && want < rec.data() + len;
        EXPECT_EQ(off[k], inside ? want - rec.data() : -1) << "field " << k << " of a record of " << len;
      }
      EXPECT_EQ(off[count + 1], 77) << "written past field " << count;
    }
  }
}

TEST_F(Fields, StrputOverlaysWithoutTerminator) {
  // An array and not a pointer to the literal, because STRPUT writes into it.
  char line[] = "..........";
  STRPUT(line + 2, "abc");
  EXPECT_STREQ(line, "..abc.....");
}

}  // namespace
