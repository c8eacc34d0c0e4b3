// zulrep on terminals of each character set: PC bytes, UTF-8 when the
// locale or ZULREP_CHARSET says so, ASCII when the locale names no set.
// The screen shows the same characters on the first two, their ASCII
// stand-ins on the third; keys typed as UTF-8 arrive as PC bytes; the files
// the program writes hold the same bytes every way.
//
// The menu tests run on fixtures/groups.json (group A, property 100, date
// 063088); the typed-name test on the vendor tests' installation, whose
// 1099 forms print the management name typed at its prompt on each of the
// five vendors' forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "harness/harness.h"

namespace {

const std::string MAINQ = "Enter Desired Selection or <Return> to end:";
const std::string PCRULE(79, '\xc4');
// U+2500 (box drawings light horizontal) 79 times, in UTF-8.
std::string utf8_rule() {
  std::string s;
  for (int i = 0; i < 79; ++i) s += "\xe2\x94\x80";
  return s;
}

std::string repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

void build(zt::Term& t, const std::string& description) {
  zt::Plain p = zt::run_plain(ZULDATA, {"build", t.dir(), description}, t.dir());
  ASSERT_EQ(p.status, 0) << p.err;
}

using Env = std::map<std::string, std::string>;

// The rule of row 1 is the byte 0xC4 on a PC-byte terminal, U+2500 on a
// UTF-8 one and '-' where the locale names no character set (a UTF-8
// terminal here), when first drawn and when drawn again from the screen
// shadow; the ASCII rows are the same every way.
TEST(TerminalCharset, MainMenuRuleInEachCharacterSet) {
  enum Set { PC, UTF8, ASCII };
  const struct {
    const char* name;
    Env env;
    Set set;
  } cases[] = {
      {"no locale", {{"ZULREP_CHARSET", ""}}, ASCII},
      {"C locale", {{"LANG", "C"}}, ASCII},
      {"POSIX locale", {{"LC_ALL", "POSIX"}}, ASCII},
      {"a locale of another set", {{"LANG", "de_DE.ISO-8859-1"}}, PC},
      {"UTF-8 locale", {{"LANG", "C.UTF-8"}}, UTF8},
      {"LC_CTYPE over LANG", {{"LC_CTYPE", "en_US.utf8"}, {"LANG", "C"}}, UTF8},
      {"LC_ALL over the others", {{"LC_ALL", "C"}, {"LC_CTYPE", "C.UTF-8"}, {"LANG", "C.UTF-8"}}, ASCII},
      {"empty LC_ALL does not count", {{"LC_ALL", ""}, {"LANG", "C.UTF-8"}}, UTF8},
      {"cp437 over a UTF-8 locale", {{"LANG", "C.UTF-8"}, {"ZULREP_CHARSET", "cp437"}}, PC},
      {"cp437 without a locale", {{"ZULREP_CHARSET", "cp437"}}, PC},
      {"utf-8 without a locale", {{"ZULREP_CHARSET", "utf-8"}}, UTF8},
      {"ascii over a UTF-8 locale", {{"LANG", "C.UTF-8"}, {"ZULREP_CHARSET", "ascii"}}, ASCII},
  };
  const std::string row0 = "Thursday Jun 30 1988                REPORTS                         Residential";
  const std::string row2 = "Version 2.4                                   Group  A           Property  100";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zt::Term t;
    build(t, SHELL_FIXTURES "/groups.json");
    for (const auto& [k, v] : c.env) t.setenv(k, v);
    if (c.set != PC) t.utf8();
    t.start(ZULREP);
    const std::string rule = c.set == UTF8 ? utf8_rule() : c.set == ASCII ? std::string(79, '-') : PCRULE;
    ASSERT_TRUE(t.wait_row(21, MAINQ));
    EXPECT_TRUE(t.wait_row(1, rule));
    EXPECT_EQ(t.row(0), row0);
    EXPECT_EQ(t.reverse_text(0), "REPORTS");
    EXPECT_EQ(t.row(2), row2);
    t.redraw();
    EXPECT_TRUE(t.wait_row(1, rule));
    EXPECT_TRUE(t.wait_row(21, MAINQ));
    EXPECT_EQ(t.row(0), row0);
    t.press(zt::Return);
    ASSERT_TRUE(t.wait_exit());
    EXPECT_EQ(t.exit_status(), 1);
  }
}

// A ZULREP_CHARSET that names no character set is told before anything is
// drawn or written.
TEST(TerminalCharset, UnknownSettingIsRefused) {
  for (const char* value : {"latin1", "utf-16", "437"}) {
    SCOPED_TRACE(value);
    zt::Term t;
    build(t, SHELL_FIXTURES "/groups.json");
    const std::string chain = t.read_file("chain.fle");
    t.setenv("ZULREP_CHARSET", value);
    t.setenv("LANG", "C.UTF-8");
    t.split_stderr();
    t.start(ZULREP);
    ASSERT_TRUE(t.wait_exit());
    EXPECT_EQ(t.exit_status(), 1);
    EXPECT_EQ(t.err(),
              "zulrep: ZULREP_CHARSET=" + std::string(value) + ": the terminal's character set is cp437, utf-8 or ascii\n");
    for (int r = 0; r < zt::ROWS; ++r) EXPECT_EQ(t.row(r), "") << "row " << r;
    EXPECT_EQ(t.read_file("chain.fle"), chain);
  }
}

// Keys typed as UTF-8 arrive as one key each, the PC byte; a character
// the PC set has not (the euro sign) and a sequence cut short are no key.
// On a PC-byte terminal the bytes arrive as they are. The console's key
// reader shown by the prompt driver: the codes of the keys up to 'q'.
TEST(TerminalCharset, TypedKeysArriveAsPcBytes) {
  const struct {
    const char* name;
    Env env;
    bool utf8;
    std::string typed, codes;
  } cases[] = {
      {"UTF-8", {{"LANG", "C.UTF-8"}}, true, "\xc3\xa9" "a\xe2\x94\x80\xe2\x82\xac\xc3" "b\xc2\xa0",
       "K:130 97 196 98 255"},
      {"PC bytes", {}, false, "\xc3\xa9" "a\x82", "K:195 169 97 130"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zt::Term t;
    for (const auto& [k, v] : c.env) t.setenv(k, v);
    if (c.utf8) t.utf8();
    t.start(PROMPTDRV, {"keys"});
    ASSERT_TRUE(t.wait_text("Keys, q ends:"));
    t.type(c.typed);
    EXPECT_TRUE(t.wait_row(10, c.codes));
    t.type("q");
    EXPECT_TRUE(t.wait_row(12, "R=0"));
    ASSERT_TRUE(t.wait_exit());
  }
}

// The 1099 forms on each terminal, merged with a form drawn with the PC's
// box characters (written here), the management name typed with an accent:
// on a UTF-8 terminal "é" as UTF-8 and a euro sign, on a PC-byte terminal
// the byte 0x82. Each arrives as one key that the name field, which takes
// only the characters 32-126, leaves out, and the euro sign is refused;
// where the locale names no set the bytes of "é" and the euro sign arrive
// as they are and the field leaves them out too: the field reads "Lon
// Realty Trust" every way. The printer file is the same bytes every time:
// the form's box bytes as they are in the form. On the screen the box is
// drawn in the terminal's characters.
TEST(TerminalCharset, PrinterFileIsTheSameOnEitherTerminal) {
  const std::string RET = "\r";
  const std::string NAMEQ = "Enter Management Name: ";
  const std::string DESTQ = "Enter <S>creen, <P>rinter, <C>ontinuous, <F>ile, or <Return> to end:";
  const std::string top = "\xda" + std::string(30, '\xc4') + "\xbf\r\n";
  const std::string bottom = "\xc0" + std::string(30, '\xc4') + "\xd9\r\n";
  const std::string form = top + "\xb3 PAYER: @11\r\n\xb3 RECIPIENT: @2\r\n" + bottom;
  std::string want;
  for (const char* vendor : {"Acme Plumbing", "Brown Electric", "Bolt Hardware", "City Water", "Dalton Roofing"})
    want += top + "\xb3 PAYER: Lon Realty Trust\r\n\xb3 RECIPIENT: " + vendor + "\r\n" + bottom;
  const struct {
    const char* name;
    Env env;
    bool utf8;
    std::string typed;
    std::string shown;  // the box's top line on the screen
  } cases[] = {
      {"UTF-8", {{"LANG", "en_US.UTF-8"}}, true, "L\xc3\xa9on\xe2\x82\xac Realty Trust",
       "\u250c" + repeat("\u2500", 30) + "\u2510"},
      {"PC bytes", {}, false, "L\x82on Realty Trust", top.substr(0, 32)},
      {"no set named", {{"LANG", "C"}}, true, "L\xc3\xa9on\xe2\x82\xac Realty Trust", "+" + std::string(30, '-') + "+"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zt::Term t;
    build(t, VENDOR_FIXTURES "/vendors.json");
    t.write_file("box.frm", form);
    for (const auto& [k, v] : c.env) t.setenv(k, v);
    t.setenv("ZULREP_PRINTER", "printer.out");
    if (c.utf8) t.utf8();
    t.start(ZULREP);
    ASSERT_TRUE(t.wait_row(21, MAINQ));
    t.type("C");
    ASSERT_TRUE(t.wait_text("Enter Desired Choice or <Return> to End:"));
    t.type("D");
    const std::vector<std::pair<std::string, std::string>> answers = {
        {"Enter Management Tax ID Number:", "37-9999999" + RET},
        {"Use current management information (Y/N)?", "N"},
        {NAMEQ, c.typed},
        {NAMEQ + "Lon Realty Trust___", RET},
        {"Enter Management Address:", "9 Capitol Avenue" + RET},
        {"Enter Management City,State,Zip:", "Springfield IL 62701" + RET},
        {"Enter name of form to merge with:", "box.frm" + RET},
        {"Do you want to select on one or more fields? (Y/N):", "N"},
        {DESTQ, "P"},
    };
    for (const auto& [prompt, keys] : answers) {
      ASSERT_TRUE(t.wait_text(prompt));
      t.type(keys);
    }
    ASSERT_TRUE(t.wait_until([&] { return t.read_file("printer.out") == want && t.row(21) == DESTQ; },
                             "the five forms printed"))
        << ::testing::PrintToString(t.read_file("printer.out"));
    t.type("S");
    ASSERT_TRUE(t.wait_text(c.shown)) << t.screen();
    ASSERT_TRUE(t.wait_row(21, DESTQ));
    t.press(zt::Return);
    ASSERT_TRUE(t.wait_text("Enter Desired Choice or <Return> to End:"));
    t.press(zt::Return);
    ASSERT_TRUE(t.wait_row(21, MAINQ));
    t.press(zt::Return);
    ASSERT_TRUE(t.wait_exit());
  }
}

}  // namespace
