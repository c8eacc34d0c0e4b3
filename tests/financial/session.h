// A user's session with zulrep on an installation written by `zuldata
// build` from fixtures/: answers typed at prompts, reports sent to the
// printer sink (ZULREP_PRINTER) and compared with the hand-worked files in
// golden/. Expected files hold one printed line per line, trailing blanks
// cut; a form feed is a line of its own. The comparison cuts the printed
// lines the same way and checks that every line ends with CR LF.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "support/files.h"
#include "support/session.h"

namespace fin {

using zt::session::DESTQ;
using zt::session::MAINQ;
using zt::session::MENUQ;

using zt::slurp;

// The sink's bytes as lines with trailing blanks cut; a marker when a line
// does not end with CR LF.
inline std::string normal(const std::string& bytes) {
  std::string out;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) return "<line without CR LF: " + bytes.substr(at) + ">";
    std::string line = bytes.substr(at, end - at);
    size_t last = line.find_last_not_of(' ');
    out += (last == std::string::npos ? "" : line.substr(0, last + 1)) + "\n";
    at = end + 2;
  }
  return out;
}

struct Answer {
  std::string prompt;  // waited for on the screen ("" types at once)
  std::string keys;
};

class Session : public ::testing::Test {
 protected:
  zt::Term t;
  std::string fixtures_, golden_;

  Session(std::string fixtures, std::string golden)
      : fixtures_(std::move(fixtures)), golden_(std::move(golden)) {}

  void start(const std::string& fixture) {
    build(fixture);
    launch();
  }
  // The installation alone, to be changed before launch().
  void build(const std::string& fixture, const zt::session::Edits& edits = {}) {
    zt::session::build(t, fixtures_, fixture, edits);
  }
  void launch() { zt::session::start(t); }
  void answer(const std::vector<Answer>& answers) {
    for (const auto& a : answers) {
      if (!a.prompt.empty()) {
        ASSERT_TRUE(t.wait_text(a.prompt)) << t.screen();
      }
      t.type(a.keys);
    }
  }
  // Waits until the sink holds `ends` occurrences of marker and ends with a
  // form feed.
  void wait_printed(int ends = 1, const std::string& marker = "END OF REPORT") {
    ASSERT_TRUE(t.wait_until(
        [&] {
          std::string s = t.read_file("printer.out");
          size_t n = 0, at = 0;
          while ((at = s.find(marker, at)) != std::string::npos) ++n, ++at;
          return static_cast<int>(n) >= ends && s.size() >= 3 && s.compare(s.size() - 3, 3, "\f\r\n") == 0;
        },
        "the report to finish", 10000));
  }
  // Return at the destination prompt and at each menu up to the main menu, then out.
  void leave(int menus) {
    ASSERT_TRUE(t.wait_text(DESTQ)) << t.screen();
    t.press(zt::Return);
    for (int i = 0; i < menus; ++i) {
      ASSERT_TRUE(t.wait_text(MENUQ)) << t.screen();
      t.press(zt::Return);
    }
    ASSERT_TRUE(t.wait_text(MAINQ)) << t.screen();
    t.press(zt::Return);
    ASSERT_TRUE(t.wait_exit());
  }
  void expect_golden(const std::string& name) {
    EXPECT_EQ(normal(t.read_file("printer.out")), slurp(golden_ + "/" + name)) << name;
  }
};

}  // namespace fin
