#include "console/charset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Charset, ChoiceFromTheSettingAndTheLocale) {
  const char* const U = nullptr;  // unset
  const struct {
    const char *setting, *lcall, *lcctype, *lang;
    int want;
  } cases[] = {
      // No character set named: ASCII.
      {U, U, U, U, CSASCII},                       // no locale at all
      {U, U, U, "C", CSASCII},
      {U, U, U, "POSIX", CSASCII},
      {U, "", "", "", CSASCII},                    // empty: as unset
      {"", U, U, U, CSASCII},
      {U, U, U, "en_US.UTF-8", CSUTF8},
      {U, U, U, "C.UTF-8", CSUTF8},
      {U, U, U, "en_US.utf8", CSUTF8},
      {U, U, U, "de_DE.UTF-8@euro", CSUTF8},       // a modifier after the set
      {U, U, U, "UTF-8", CSUTF8},                  // the set's name alone
      {U, U, U, "de_DE.ISO-8859-1", CSCP437},
      {U, U, U, "en_US.UTF-16", CSCP437},
      {U, U, U, "en_UTF-8", CSCP437},              // no set named: not a set
      {U, U, U, "en_US", CSCP437},                 // a language's own set, not ASCII
      {U, U, U, "C.ISO-8859-1", CSCP437},
      // The first one set and not empty decides.
      {U, "C", U, "en_US.UTF-8", CSASCII},
      {U, "en_US.UTF-8", "C", "C", CSUTF8},
      {U, U, "C", "en_US.UTF-8", CSASCII},
      {U, U, "de_DE.ISO-8859-1", "C", CSCP437},
      {U, U, "en_US.UTF-8", "C", CSUTF8},
      {U, "", "", "en_US.UTF-8", CSUTF8},
      {U, "", "en_US.UTF-8", U, CSUTF8},
      // The setting overrides the locale either way, in any case.
      {"cp437", "en_US.UTF-8", U, U, CSCP437},
      {"CP437", U, U, "C.UTF-8", CSCP437},
      {"utf-8", U, U, U, CSUTF8},
      {"UTF8", "C", U, U, CSUTF8},
      {"", U, U, "C.UTF-8", CSUTF8},               // empty: as unset
      {"ascii", "en_US.UTF-8", U, U, CSASCII},
      {"ASCII", U, U, U, CSASCII},
      {"cp437", U, U, U, CSCP437},                 // PC bytes where no set is named
      {"latin1", U, U, "C.UTF-8", CSBAD},
      {"utf-8 ", U, U, U, CSBAD},
      {"cp4370", U, U, U, CSBAD},
  };
  for (const auto& c : cases) {
    auto show = [](const char* s) { return s == nullptr ? std::string("(unset)") : '"' + std::string(s) + '"'; };
    EXPECT_EQ(CSCHOOSE(c.setting, c.lcall, c.lcctype, c.lang), c.want)
        << "ZULREP_CHARSET " << show(c.setting) << ", LC_ALL " << show(c.lcall) << ", LC_CTYPE "
        << show(c.lcctype) << ", LANG " << show(c.lang);
  }
}

TEST(Charset, CellsGoOutAsTheTerminalShowsThem) {
  const struct {
    int cs;
    unsigned char ch;
    std::string want;
  } cases[] = {
      {CSCP437, 'A', "A"},
      {CSCP437, 0xC4, "\xC4"},
      {CSCP437, 0x82, "\x82"},
      {CSUTF8, 'A', "A"},
      {CSUTF8, '~', "~"},
      {CSUTF8, 0x80, "\xC3\x87"},          // U+00C7
      {CSUTF8, 0x82, "\xC3\xA9"},          // U+00E9
      {CSUTF8, 0xC4, "\xE2\x94\x80"},      // U+2500
      {CSUTF8, 0xCD, "\xE2\x95\x90"},      // U+2550
      {CSUTF8, 0xDB, "\xE2\x96\x88"},      // U+2588
      {CSUTF8, 0xE1, "\xC3\x9F"},          // U+00DF
      {CSUTF8, 0xFF, "\xC2\xA0"},          // U+00A0
      {CSASCII, 'A', "A"},
      {CSASCII, 0x7F, "\x7F"},
      {CSASCII, 0xC4, "-"},                // single horizontal
      {CSASCII, 0xCD, "="},                // double horizontal
      {CSASCII, 0xB3, "|"},                // single vertical
      {CSASCII, 0xBA, "|"},                // double vertical
      {CSASCII, 0xB4, "+"},                // first of the tees
      {CSASCII, 0xC5, "+"},                // single crossing
      {CSASCII, 0xC9, "+"},                // double corner
      {CSASCII, 0xDA, "+"},                // last of the corners
      {CSASCII, 0xB2, "?"},                // a shade just below the box characters
      {CSASCII, 0xDB, "?"},                // a block just above them
      {CSASCII, 0x80, "?"},                // a letter
      {CSASCII, 0x82, "?"},
      {CSASCII, 0xFF, "?"},
  };
  for (const auto& c : cases) {
    TERMCS = c.cs;
    std::string out = "<";
    CSCELL(out, c.ch);
    EXPECT_EQ(out, "<" + c.want) << "byte " << int(c.ch) << " in character set " << c.cs;
  }
  TERMCS = CSCP437;
}

// Each case's bytes fed one at a time to one decoder, as they come in; a
// byte answered U8AGAIN is fed again, as the key reader does. The answers
// in order.
TEST(Charset, DecoderTakesWholeCharactersAndRefusesMalformedOnes) {
  const int M = U8MORE, B = U8BAD, A = U8AGAIN;
  // Take "overlong three": E0 raises the lower limit to A0, so 9F is refused but used up (B) and
  // the decoder is fresh again; BF then comes as a first byte and is refused too (B).
  const struct {
    const char* name;
    // "\xC3" "A" is written as two literals because a hex escape would otherwise take the A as
    // another digit.
    std::string bytes;
    std::vector<int> want;
  } cases[] = {
      {"ASCII at once", "a", {'a'}},
      {"two bytes", "\xC3\xA9", {M, 0xE9}},
      {"smallest of two", "\xC2\x80", {M, 0x80}},
      {"largest of two", "\xDF\xBF", {M, 0x7FF}},
      {"three bytes", "\xE2\x94\x80", {M, M, 0x2500}},
      {"smallest of three", "\xE0\xA0\x80", {M, M, 0x800}},
      {"largest of three", "\xEF\xBF\xBF", {M, M, 0xFFFF}},
      {"last before the surrogates", "\xED\x9F\xBF", {M, M, 0xD7FF}},
      {"four bytes", "\xF0\x9F\x98\x80", {M, M, M, 0x1F600}},
      {"smallest of four", "\xF0\x90\x80\x80", {M, M, M, 0x10000}},
      {"largest of four", "\xF4\x8F\xBF\xBF", {M, M, M, 0x10FFFF}},
      {"one after another", "\xC3\xA9\xE2\x94\x80", {M, 0xE9, M, M, 0x2500}},
      {"continuation first", "\x80", {B}},
      {"last continuation first", "\xBF", {B}},
      {"lead of an overlong pair", "\xC0\x80", {B, B}},
      {"other lead of an overlong pair", "\xC1\xBF", {B, B}},
      {"overlong three", "\xE0\x9F\xBF", {M, B, B}},
      {"surrogate", "\xED\xA0\x80", {M, B, B}},
      {"overlong four", "\xF0\x8F\xBF\xBF", {M, B, B, B}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {M, B, B, B}},
      {"no lead", "\xF5", {B}},
      {"byte FF", "\xFF", {B}},
      {"ASCII breaks a pair", "\xC3" "A", {M, A, 'A'}},
      {"ASCII breaks a triple late", "\xE2\x94" "x", {M, M, A, 'x'}},
      {"a new lead breaks a triple", "\xE2\x94\xC3\xA9", {M, M, A, M, 0xE9}},
      {"Escape breaks a quad", "\xF0\x9F\x1b", {M, M, A, 0x1B}},
      {"after a refusal the decoder starts afresh", "\xE0\x80\xC3\xA9", {M, B, M, 0xE9}},
  };
  for (const auto& c : cases) {
    // One decoder serves the whole case, so cases with several characters also prove that it is
    // fresh after an answer; a new one per case keeps a failure from spreading.
    U8DEC dec;
    std::vector<int> got;
    for (char ch : c.bytes) {
      // Plain char may be signed; without the cast 0xC3 could arrive as a negative number.
      const auto b = static_cast<unsigned char>(ch);
      int r = U8FEED(dec, b);
      got.push_back(r);
      // Feeding the byte again once is enough, since a fresh decoder does not answer U8AGAIN. C3
      // then 'A' gives M, A and, on the second feeding, 'A' itself.
      if (r == U8AGAIN) got.push_back(U8FEED(dec, b));
    }
    EXPECT_EQ(got, c.want) << c.name;
  }
}

}  // namespace
