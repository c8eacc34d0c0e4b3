#include "data/fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class Fields : public ::testing::Test {
 protected:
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
  const int len = CRTDATA(buf, 4);
  EXPECT_EQ(len, static_cast<int>(rec.size()));
  EXPECT_EQ(std::string(buf, static_cast<size_t>(len)), rec);
}

TEST_F(Fields, ShortRecordLeavesMissingFieldsEmpty) {
  const std::string rec = pack({"a", "b"});
  std::strcpy(FLD[3], "stale");
  std::strcpy(FLD[5], "stale");
  PUTDATA(rec.data(), 5, static_cast<int>(rec.size()));
  EXPECT_STREQ(FLD[2], "b");
  EXPECT_STREQ(FLD[3], "");
  EXPECT_STREQ(FLD[5], "");
}

TEST_F(Fields, UnterminatedLastFieldStopsAtTheLength) {
  const char rec[] = {'a', 0, 'x', 'y', 'z'};  // field 2 cut off by the buffer end
  PUTDATA(rec, 3, sizeof rec);
  EXPECT_STREQ(FLD[2], "xyz");
  EXPECT_STREQ(FLD[3], "");
}

TEST_F(Fields, LongFieldIsCutTo79) {
  const std::string rec = pack({std::string(200, 'q'), "next"});
  PUTDATA(rec.data(), 2);
  EXPECT_EQ(std::strlen(FLD[1]), 79u);
  EXPECT_STREQ(FLD[2], "next");
}

TEST_F(Fields, UnpackFromAnOffsetAndNeverPastTheLastSlot) {
  const std::string rec = pack({"x", "y", "z"});
  PUTNDATA(rec.data(), 58, 3);  // slot 60 does not exist
  EXPECT_STREQ(FLD[58], "x");
  EXPECT_STREQ(FLD[59], "y");
  std::strcpy(FLD[1], "p");
  std::strcpy(FLD[2], "q");
  char buf[16];
  EXPECT_EQ(CRTNDATA(buf, 1, 2), 4);
  EXPECT_EQ(std::string(buf, 4), pack({"p", "q"}));
}

TEST_F(Fields, PackThatDoesNotFitIsRefused) {
  std::strcpy(FLD[1], "abc");
  std::strcpy(FLD[2], "def");
  char buf[8];
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(CRTDATA(buf, 2, 7), -1);  // needs 8
  EXPECT_EQ(buf[7], '#');
  EXPECT_EQ(CRTDATA(buf, 2, 8), 8);
}

TEST_F(Fields, GetFieldCounts) {
  const std::string rec = pack({"one", "", "three"});
  EXPECT_EQ(GETFIELD(rec.data(), 1), rec.data());
  EXPECT_STREQ(GETFIELD(rec.data(), 2), "");
  EXPECT_STREQ(GETFIELD(rec.data(), 3), "three");
  const int n = static_cast<int>(rec.size());
  EXPECT_STREQ(GETFIELD(rec.data(), 3, n), "three");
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
  };
  for (const std::string& rec : cases) {
    const int len = static_cast<int>(rec.size());
    int16_t off[7];
    field_offsets(rec.data(), len, off, 6);
    for (int k = 1; k <= 6; ++k) {
      const char* want = GETFIELD(rec.data(), k, len);
      const bool inside = want >= rec.data() && want < rec.data() + len;
      EXPECT_EQ(off[k], inside ? want - rec.data() : -1) << "field " << k << " of a record of " << len;
    }
  }
}

TEST_F(Fields, StrputOverlaysWithoutTerminator) {
  char line[] = "..........";
  STRPUT(line + 2, "abc");
  EXPECT_STREQ(line, "..abc.....");
}

}  // namespace
