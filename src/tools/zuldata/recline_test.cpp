/*
 * Pins down the text form of one record: type, key, number and data in four fields parted by tabs,
 * with bytes outside printable ASCII written as escapes. The tests first take the byte escaping
 * alone, then whole records through format_record and parse_record, then lines that parse_record
 * must refuse with a reason. Each test builds its own records and strings, so their order does not
 * matter.
 */
#include "tools/zuldata/recline.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RecLine, EveryByteValueRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; b++) all.push_back(static_cast<char>(b));
  const std::string esc = escape_bytes(all);
  for (char c : esc) {
    // Where plain char is signed, byte 0x80 would be told as -128; the cast makes it 128.
    const auto b = static_cast<unsigned char>(c);
    EXPECT_TRUE(b >= 0x20 && b <= 0x7E) << "escaped text holds byte " << int(b);
  }
  std::string back, why;
  ASSERT_TRUE(unescape_bytes(esc, &back, &why)) << why;
  EXPECT_EQ(back, all);
}

TEST(RecLine, EscapeForms) {
  EXPECT_EQ(escape_bytes(std::string("a\\b\t\x7f\x80 ~", 8)), "a\\\\b\\x09\\x7f\\x80 ~");
  // The length is given because a literal that starts with a zero byte would otherwise make an
  // empty string.
  EXPECT_EQ(escape_bytes(std::string("\0\x1b", 2)), "\\x00\\x1b");
}

TEST(RecLine, FormatAndParseAgree) {
  // The smallest int is spelled as a difference, since 2147483648 itself does not fit a 32-bit
  // int. Length 5 keeps the data's closing zero byte.
  RECLINE rec{2, "tertype", -2147483647 - 1, std::string("\x1b[2J\0", 5)};
  const std::string line = format_record(rec);
  EXPECT_EQ(line, "2\ttertype\t-2147483648\t\\x1b[2J\\x00\n");
  RECLINE got;
  std::string why;
  // format_record ends its line with a line feed, while parse_record is given the line without it.
  ASSERT_TRUE(parse_record(line.substr(0, line.size() - 1), &got, &why)) << why;
  EXPECT_EQ(got.type, 2);
  EXPECT_EQ(got.key, rec.key);
  EXPECT_EQ(got.number, rec.number);
  EXPECT_EQ(got.data, rec.data);
}

TEST(RecLine, EmptyKeyAndData) {
  RECLINE got;
  std::string why;
  // Three tabs still make four fields: type 10, an empty key, number 1, empty data.
  ASSERT_TRUE(parse_record("10\t\t1\t", &got, &why)) << why;
  EXPECT_EQ(got.type, 10);
  EXPECT_EQ(got.key, "");
  EXPECT_EQ(got.number, 1);
  EXPECT_EQ(got.data, "");
}

TEST(RecLine, MalformedLinesAreRefused) {
  const std::string longkey(100, 'k');
  const std::string longdata(16319, 'd');
  const char* bad[] = {
      "",                      // nothing
      "1\tkey\t0",             // three fields
      "1\tkey\t0\tdata\tmore", // five fields
      "0\tkey\t0\t",           // type too small
      "21\tkey\t0\t",          // type too large
      "+1\tkey\t0\t",          // sign on the type
      "x\tkey\t0\t",           // not a number
      "1\tkey\t2147483648\t",  // number out of range
      "1\tkey\t12a\t",         // trailing junk
      "1\tkey\t\t",            // empty number
      "1\tk\\y\t0\t",          // unknown escape
      "1\tkey\t0\t\\x4",       // short hex escape
      "1\tkey\t0\t\\xg0",      // bad hex digit
      "1\tkey\t0\ta\\",        // lone backslash at the end
      "1\tk\\x00y\t0\t",       // zero byte in a key
      "1\tkey\t0\tcr\r",       // raw control byte
  };
  for (const char* line : bad) {
    // A fresh reason for each line, so that one left by an earlier line cannot pass for this
    // one's.
    RECLINE got;
    std::string why;
    EXPECT_FALSE(parse_record(line, &got, &why)) << line;
    EXPECT_FALSE(why.empty()) << line;
  }
  RECLINE got;
  std::string why;
  // Both limits are tested from either side: a key of 100 bytes is refused and 99 pass, data of
  // 16319 bytes are refused and 16318 pass.
  EXPECT_FALSE(parse_record("1\t" + longkey + "\t0\t", &got, &why));
  EXPECT_TRUE(parse_record("1\t" + longkey.substr(1) + "\t0\t", &got, &why)) << why;
  EXPECT_FALSE(parse_record("1\tk\t0\t" + longdata, &got, &why));
  EXPECT_TRUE(parse_record("1\tk\t0\t" + longdata.substr(1), &got, &why)) << why;
}

TEST(RecLine, HighBytesOutsideEscapesAreRefused) {
  RECLINE got;
  std::string why;
  EXPECT_FALSE(parse_record("1\tk\xc3\xa9\t0\t", &got, &why));
  EXPECT_TRUE(parse_record("1\tk\\xC3\\xA9\t0\t", &got, &why)) << why;  // either case of hex
  EXPECT_EQ(got.key, "k\xc3\xa9");
}

}  // namespace
