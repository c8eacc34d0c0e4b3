// A user's session in zulrep's tenant menu, for the tenant screen tests:
// an installation written by `zuldata build` from fixtures/ (optionally
// edited first), zulrep started on it with the printer sink in the file
// "printer.out", answers typed at prompts, and the hand-written expected
// printer files of golden/ read with their LF line ends turned into the
// printer's CR LF.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "harness/harness.h"

namespace tenant_session {

inline const std::string FIXTURES = TENANT_FIXTURES;
inline const std::string GOLDEN = TENANT_GOLDEN;
inline const std::string MAINQ = "Enter Desired Selection or <Return> to end:";
inline const std::string MENUQ = "Enter Desired Choice or <Return> to End:";
inline const std::string DESTQ = "Enter <S>creen, <P>rinter, <C>ontinuous, or <Return> to end:";
inline const std::string MULTIQ = "Do you want a multiple property report (Y/N)?";
inline const std::string ALLQ = "Do you want all properties (Y/N)?";
inline const std::string LISTQ = "Enter Property for report or <Return> if done:";
inline const std::string BEGTENQ = "Enter Beginning Tenant or <Return> for first:";
inline const std::string ENDTENQ = "Enter Ending Tenant or <Return> for last:";
inline const std::string RETURN = "\r";

using Edits = std::vector<std::pair<std::string, std::string>>;

// Writes the installation of the fixture, each edit replacing the first
// occurrence of its text (a date, a billing style) before the build.
inline void build(zt::Term& t, const std::string& fixture, const Edits& edits = {}) {
  std::FILE* f = std::fopen((FIXTURES + "/" + fixture).c_str(), "rb");
  ASSERT_NE(f, nullptr) << fixture;
  std::string json;
  for (int c; (c = std::fgetc(f)) != EOF;) json += static_cast<char>(c);
  std::fclose(f);
  for (const auto& [from, to] : edits) {
    size_t at = json.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    json.replace(at, from.size(), to);
  }
  zt::Plain p = zt::run_plain(ZULDATA, {"build", t.dir()}, t.dir(), json);
  ASSERT_EQ(p.status, 0) << p.err;
}

// Starts zulrep on the installation and enters the tenant menu.
inline void enter_menu(zt::Term& t, const std::string& fixture, const Edits& edits = {}) {
  build(t, fixture, edits);
  t.setenv("ZULREP_PRINTER", "printer.out");
  t.start(ZULREP);
  ASSERT_TRUE(t.wait_row(21, MAINQ));
  t.type("B");
  ASSERT_TRUE(t.wait_row(21, MENUQ));
}

// Return at the tenant menu, then at the main menu: the program ends.
inline void leave(zt::Term& t) {
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_row(21, MAINQ));
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_exit());
  EXPECT_EQ(t.exit_status(), 1);
}

// The golden file's bytes with each LF turned into the printer's CR LF.
inline std::string golden(const std::string& name) {
  std::FILE* f = std::fopen((GOLDEN + "/" + name).c_str(), "rb");
  if (f == nullptr) return "(missing golden file " + name + ")";
  std::string out;
  for (int c; (c = std::fgetc(f)) != EOF;) {
    if (c == '\n') out += '\r';
    out += static_cast<char>(c);
  }
  std::fclose(f);
  return out;
}

// Answers the questions in order: waits for each prompt, then types its keys.
using Answers = std::vector<std::pair<std::string, std::string>>;
inline void answer(zt::Term& t, const Answers& answers) {
  for (const auto& [prompt, keys] : answers) {
    ASSERT_TRUE(t.wait_text(prompt));
    t.type(keys);
  }
}

// Sends the report to dest (keys typed with it follow at once) and waits
// until the run is over: the destination question is back.
inline void run_to(zt::Term& t, const std::string& keys) {
  ASSERT_TRUE(t.wait_row(21, DESTQ));
  t.type(keys);
  // The program takes the keys before the Ctrl-L of the redraw. A redraw
  // during the run shows no question (the run clears the question line),
  // so the question on the redrawn screen is the one after the run, asked
  // once the printer file is closed.
  t.redraw();
  ASSERT_TRUE(t.wait_row(21, DESTQ));
}

// Return at the destination question: back in the tenant menu.
inline void end_report(zt::Term& t) {
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_row(21, MENUQ));
}

}  // namespace tenant_session
