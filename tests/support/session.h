// A user's session in one of zulrep's report menus, for the screen tests of
// the reports: an installation written by `zuldata build` from a fixture
// (optionally edited first), zulrep started on it with the printer sink in
// the file "printer.out", answers typed at prompts, runs sent to a
// destination, and the hand-written expected printer files read with their
// LF line ends turned into the printer's CR LF.
//
// For a test built with zul_program_test (it defines ZULREP and ZULDATA) that
// links the screen harness.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "harness/harness.h"

namespace zt::session {

inline const std::string MAINQ = "Enter Desired Selection or <Return> to end:";
inline const std::string MENUQ = "Enter Desired Choice or <Return> to End:";
inline const std::string DESTQ = "Enter <S>creen, <P>rinter, <C>ontinuous, or <Return> to end:";
inline const std::string MULTIQ = "Do you want a multiple property report (Y/N)?";
inline const std::string ALLQ = "Do you want all properties (Y/N)?";
inline const std::string LISTQ = "Enter Property for report or <Return> if done:";
inline const std::string RETURN = "\r";

// Text replacements made in a fixture before it is built: each replaces the
// first occurrence of its text (a date, a billing style).
using Edits = std::vector<std::pair<std::string, std::string>>;

// Writes the installation of fixtures/fixture, edited, into the test's directory.
inline void build(Term& t, const std::string& fixtures, const std::string& fixture,
                  const Edits& edits = {}) {
  std::FILE* f = std::fopen((fixtures + "/" + fixture).c_str(), "rb");
  ASSERT_NE(f, nullptr) << fixture;
  std::string json;
  for (int c; (c = std::fgetc(f)) != EOF;) json += static_cast<char>(c);
  std::fclose(f);
  for (const auto& [from, to] : edits) {
    size_t at = json.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    json.replace(at, from.size(), to);
  }
  Plain p = run_plain(ZULDATA, {"build", t.dir()}, t.dir(), json);
  ASSERT_EQ(p.status, 0) << p.err;
}

// Starts zulrep on the installation with the printer sink "printer.out":
// the main menu.
inline void start(Term& t) {
  t.setenv("ZULREP_PRINTER", "printer.out");
  t.start(ZULREP);
  ASSERT_TRUE(t.wait_row(21, MAINQ));
}

// start(), then the menu of main-menu letter.
inline void open_menu(Term& t, const std::string& letter) {
  start(t);
  t.type(letter);
  ASSERT_TRUE(t.wait_row(21, MENUQ));
}

// Return at the family menu, then at the main menu: the program ends.
inline void leave(Term& t) {
  t.press(Return);
  ASSERT_TRUE(t.wait_row(21, MAINQ));
  t.press(Return);
  ASSERT_TRUE(t.wait_exit());
  EXPECT_EQ(t.exit_status(), 1);
}

// The bytes of golden/name, each LF turned into the printer's CR LF (crlf).
inline std::string golden(const std::string& golden, const std::string& name, bool crlf = true) {
  std::FILE* f = std::fopen((golden + "/" + name).c_str(), "rb");
  if (f == nullptr) return "(missing golden file " + name + ")";
  std::string out;
  for (int c; (c = std::fgetc(f)) != EOF;) {
    if (c == '\n' && crlf) out += '\r';
    out += static_cast<char>(c);
  }
  std::fclose(f);
  return out;
}

// Answers the questions in order: waits for each prompt, then types its keys.
using Answers = std::vector<std::pair<std::string, std::string>>;
inline void answer(Term& t, const Answers& answers) {
  for (const auto& [prompt, keys] : answers) {
    ASSERT_TRUE(t.wait_text(prompt)) << prompt;
    t.type(keys);
  }
}

// Sends the report to a destination at question (keys typed with it follow
// at once) and waits until the run is over: the question is back.
inline void run_to(Term& t, const std::string& keys, const std::string& question = DESTQ) {
  ASSERT_TRUE(t.wait_row(21, question));
  t.type(keys);
  // The program takes the keys before the Ctrl-L of the redraw. A redraw
  // during the run shows no question (the run clears the question line),
  // so the question on the redrawn screen is the one after the run, asked
  // once the printer file is closed.
  t.redraw();
  ASSERT_TRUE(t.wait_row(21, question));
}

// Return at the destination question: back in the family menu.
inline void end_report(Term& t) {
  t.press(Return);
  ASSERT_TRUE(t.wait_row(21, MENUQ));
}

}  // namespace zt::session
