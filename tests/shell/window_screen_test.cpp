// zulrep in a window larger than its 80x25 screen: the screen stays at the
// top left, scrolling stays inside its 25 rows and nothing is drawn below or
// to the right of it, so every screen looks as it does at 80x25, whether
// the window had its size from the start or took it on the way.
//
// The session runs on the financial tests' installation (fixtures/
// fiscal7.json: today 03/31/89, property 10 with budgets): the main menu,
// the month-to-date budget analysis on the screen (80 columns, longer than
// the screen) and the current and year-to-date budget analysis on the
// screen (132 columns: each line takes two rows).
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "support/session.h"

namespace {

using zt::session::answer;
using zt::session::DESTQ;
using zt::session::MAINQ;
using zt::session::MENUQ;
const std::string ENDQ = "Enter ending date or <Return> for todays date:";
const std::string DOLLARQ = "Do you want only accounts with dollar values (Y/N)?";

// The screens of one session, in order.
struct Seen {
  std::vector<zt::Snapshot> screens;
  std::string beyond;  // whatever showed outside the screen, with where
};

// Waits until the row reads text and the output has settled, then keeps
// the screen as the terminal shows it (no redraw: what the program sent
// as it went) and what lies beyond it.
void keep(zt::Term& t, Seen& seen, int row, const std::string& text) {
  ASSERT_TRUE(t.wait_row(row, text)) << t.screen();
  t.settle(50);
  seen.screens.push_back(t.snapshot());
  seen.beyond += t.beyond();
}

// A report of the budget menu to the screen, up to the question after it.
void report(zt::Term& t, Seen& seen, const std::string& letter) {
  answer(t, {{MENUQ, letter}, {ENDQ, "031589\r"}, {DOLLARQ, "N"},
             {zt::session::MULTIQ, "N"}, {DESTQ, "S"}});
  keep(t, seen, 21, DESTQ);
  // Taking the new size at the end of the report: the same screen again.
  t.press(zt::Return);
}

// The session on a window of cols x rows; with resize, the window starts at
// 80x25 and takes the size at the main menu, and again (from 80x25) at the
// end of the wide report.
Seen session(int cols, int rows, bool resize) {
  Seen seen;
  zt::Term t;
  zt::session::build(t, FIN_FIXTURES, "fiscal7.json");
  if (!resize) t.resize(cols, rows);
  zt::session::start(t);
  if (resize) {
    EXPECT_TRUE(t.wait_row(21, MAINQ));
    t.resize(cols, rows);
  }
  keep(t, seen, 21, MAINQ);
  t.type("AG");
  report(t, seen, "A");
  answer(t, {{MENUQ, "F"}, {ENDQ, "031589\r"}, {DOLLARQ, "N"}, {zt::session::MULTIQ, "N"}});
  if (resize) t.resize(80, 25);
  answer(t, {{DESTQ, "S"}});
  keep(t, seen, 21, DESTQ);
  if (resize) {
    t.resize(cols, rows);
    t.settle(100);
    keep(t, seen, 21, DESTQ);
  }
  // The screen drawn again from what the program holds is the same too.
  t.redraw();
  keep(t, seen, 21, DESTQ);
  t.press(zt::Return);
  answer(t, {{MENUQ, "\r"}, {MENUQ, "\r"}, {MAINQ, "\r"}});
  EXPECT_TRUE(t.wait_exit());
  return seen;
}

TEST(Window, LargerWindowsShowTheScreenAsAt80x25) {
  const Seen small = session(80, 25, false);
  ASSERT_EQ(small.screens.size(), 4u);
  // The wide report's last lines: each line of 131 columns takes two rows.
  const zt::Snapshot& wide = small.screens[2];
  EXPECT_NE(wide.rows[16].find("END OF REPORT"), std::string::npos) << wide.rows[16];
  const struct {
    int cols, rows;
    bool resize;
  } sizes[] = {{100, 30, false}, {140, 40, false}, {100, 30, true}, {140, 40, true}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.cols) + "x" + std::to_string(s.rows) +
                 (s.resize ? " after a resize" : " from the start"));
    const Seen big = session(s.cols, s.rows, s.resize);
    // After a resize at the wide report's end the screen is kept once more.
    std::vector<zt::Snapshot> want = small.screens;
    if (s.resize) want.insert(want.begin() + 3, small.screens[2]);
    ASSERT_EQ(big.screens.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
      for (size_t r = 0; r < want[k].rows.size(); ++r)
        EXPECT_EQ(big.screens[k].rows[r], want[k].rows[r]) << "screen " << k << ", row " << r;
      EXPECT_EQ(big.screens[k].reversed, want[k].reversed) << "screen " << k;
      EXPECT_EQ(big.screens[k].col, want[k].col) << "screen " << k;
      EXPECT_EQ(big.screens[k].row, want[k].row) << "screen " << k;
    }
    EXPECT_EQ(big.beyond, "");
  }
}

}  // namespace

namespace {

// Whether the terminal scrolls whole again: a line end written on its last
// row (as a shell would, after the program) moves that row up.
bool scrolls_whole(zt::Term& t, int rows) {
  t.scribble("\x1b[" + std::to_string(rows) + ";1Hx\r\n");
  return t.beyond().find(std::to_string(rows - 2) + ",0:x\n") != std::string::npos;
}

// Every way out of the program gives the window back whole: its own end,
// the suspend key (and the screen's rows are its own again after the
// resume), a crash signal.
TEST(Window, EveryWayOutResetsTheScrolling) {
  enum Way { END, SUSPEND, CRASH };
  for (Way way : {END, SUSPEND, CRASH}) {
    SCOPED_TRACE(way == END ? "end" : way == SUSPEND ? "suspend" : "crash");
    zt::Term t;
    zt::session::build(t, FIN_FIXTURES, "fiscal7.json");
    t.resize(100, 30);
    if (way == SUSPEND) t.job_control();
    zt::session::start(t);
    ASSERT_TRUE(t.wait_row(21, MAINQ));
    const zt::Snapshot menu = t.snapshot();
    switch (way) {
      case END:
        t.press(zt::Return);
        ASSERT_TRUE(t.wait_exit());
        break;
      case SUSPEND:
        t.type("\x1a");
        ASSERT_TRUE(t.wait_stopped());
        // Parked below the screen, which stays as it was.
        EXPECT_EQ(t.cursor_row(), 25);
        EXPECT_EQ(t.snapshot().rows, menu.rows);
        break;
      case CRASH:
        t.kill(SIGSEGV);
        ASSERT_TRUE(t.wait_exit());
        EXPECT_EQ(t.exit_signal(), SIGSEGV);
        break;
    }
    EXPECT_TRUE(scrolls_whole(t, 30)) << t.beyond();
    if (way != SUSPEND) continue;
    t.kill(SIGCONT);
    ASSERT_TRUE(t.wait_screen(menu));
    EXPECT_FALSE(scrolls_whole(t, 30)) << "the screen's rows scroll alone again\n" << t.beyond();
    t.redraw();
    ASSERT_TRUE(t.wait_screen(menu));
    t.press(zt::Return);
    ASSERT_TRUE(t.wait_exit());
  }
}

}  // namespace
