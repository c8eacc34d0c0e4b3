/*
 * Checks the mapping between PC character bytes and Unicode in both directions, and the UTF-8 text
 * built from it. Samples pin single glyphs, while a sweep of 0x80-0xFF shows that the high bytes
 * have distinct characters that map back.
 */
#include "data/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// UTF8PUT adds no terminator, so its returned length sets the size of the string.
std::string utf8(char32_t cp) {
  char b[4];
  return std::string(b, static_cast<size_t>(UTF8PUT(cp, b)));
}

TEST(Cp437, DrawsTheBytesAsThePcDoes) {
  struct Case {
    unsigned char byte;
    char32_t uni;
  } cases[] = {
      {'A', U'A'},       {' ', U' '},      {0x00, U' '},      {0x01, U'\u263A'},
      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x82, U'\u00E9'}, {0xB3, U'\u2502'},
      {0xC4, U'\u2500'}, {0xCD, U'\u2550'}, {0xDA, U'\u250C'}, {0xDB, U'\u2588'},
      {0xE1, U'\u00DF'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const Case& c : cases) EXPECT_EQ(CP437UNI(c.byte), c.uni) << int(c.byte);
}

TEST(Cp437, EveryHighByteHasItsOwnCharacterAndMapsBack) {
  std::set<char32_t> seen;
  for (int b = 0x80; b <= 0xFF; ++b) {
    const char32_t u = CP437UNI(static_cast<unsigned char>(b));
    // Anything lower would be ASCII or a control code.
    EXPECT_GE(u, 0xA0u) << b;
    EXPECT_TRUE(seen.insert(u).second) << "byte " << b << " repeats a character";
    EXPECT_EQ(UNICP437(u), b);
  }
  EXPECT_EQ(UNICP437(U'A'), -1);
  EXPECT_EQ(UNICP437(U'\u20AC'), -1);  // the euro sign is not in the set
}

TEST(Cp437, Utf8OfEachLength) {
  EXPECT_EQ(utf8(U'A'), "A");
  EXPECT_EQ(utf8(U'\u00E9'), "\xC3\xA9");
  EXPECT_EQ(utf8(U'\u2500'), "\xE2\x94\x80");
  EXPECT_EQ(utf8(U'\U0001F600'), "\xF0\x9F\x98\x80");
  char b[4];
  // One past the last Unicode code point.
  EXPECT_EQ(UTF8PUT(0x110000, b), 0);
}

TEST(Cp437, TextTurnsEachByteIntoItsCharacter) {
  EXPECT_EQ(CP437TEXT(""), "");
  EXPECT_EQ(CP437TEXT("Caf\x82 \xc4\x01!"), "Caf\xc3\xa9 \xe2\x94\x80\xe2\x98\xba!");
  // The explicit length keeps the zero byte, where a plain literal would end.
  EXPECT_EQ(CP437TEXT(std::string_view("a\0b", 3)), "a b");
}

}  // namespace
