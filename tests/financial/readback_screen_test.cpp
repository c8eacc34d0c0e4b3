// A report read back on the screen after it ran there, at the destination
// question, and while it is paused: the cursor and paging keys show its
// lines as printed, 79 columns at a time. The rows are compared with the
// same report run to continuous paper, whose lines are the screen's (one
// heading with the date alone, no page breaks) and end with a form feed.
//
// fixtures/fiscal7.json (see ledgers_screen_test.cpp): the month-to-date
// budget analysis of property 10 (80 columns, 44 lines) and the current and
// year-to-date one (132 columns, 45 lines), as of 03/15/89.
#include "session.h"

namespace {

using fin::Answer;
using fin::DESTQ;

const std::string ENDQ = "Enter ending date or <Return> for todays date:";
const std::string DOLLARQ = "Do you want only accounts with dollar values (Y/N)?";
const std::string PAUSEQ = "Press <Space Bar> to continue or <Return> to end:";
const Answer NO_LIST{"Do you want a multiple property report (Y/N)?", "N"};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    out.push_back(text.substr(at, end - at));
  return out;
}

std::string rtrim(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

struct Step {
  zt::Key key;
  size_t top;   // the printed line on row 0, from 0
  size_t left;  // the column on column 0, from 0
  std::string where;
};

struct Case {
  const char* name;
  const char* letter;  // of the budget menu
  std::vector<Step> steps;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ReadBack : public ::testing::WithParamInterface<Case>, public fin::Session {
 protected:
  ReadBack() : Session(FIN_FIXTURES, FIN_GOLDEN) {}

  // The report to continuous paper: its lines, the form feed left out.
  std::vector<std::string> printed() {
    answer({{"", std::string("AG") + GetParam().letter}, {ENDQ, "031589\r"}, {DOLLARQ, "N"}, NO_LIST,
            {DESTQ, "C"}});
    wait_printed();
    std::vector<std::string> lines = lines_of(fin::normal(t.read_file("printer.out")));
    EXPECT_EQ(lines.back(), "\f");
    lines.pop_back();
    return lines;
  }

  // After the step, rows 0-20 are the printed lines from its place.
  void expect_view(const std::vector<std::string>& lines, const Step& s, const std::string& question) {
    EXPECT_TRUE(t.wait_row(23, s.where)) << t.screen();
    for (size_t r = 0; r < 21; ++r) {
      const size_t i = s.top + r;
      const std::string want = i < lines.size() && s.left < lines[i].size()
                                   ? rtrim(lines[i].substr(s.left, 79)) : "";
      EXPECT_EQ(t.row(static_cast<int>(r)), want) << s.where << ", row " << r;
    }
    EXPECT_EQ(t.row(21), question);
    EXPECT_EQ(t.cursor_row(), 21);
    EXPECT_EQ(t.cursor_col(), static_cast<int>(question.size()) + 1);
  }
};

TEST_P(ReadBack, AtTheQuestionAfterTheRun) {
  start("fiscal7.json");
  const std::vector<std::string> lines = printed();
  t.type("S");
  ASSERT_TRUE(t.wait_text("END OF REPORT"));
  ASSERT_TRUE(t.wait_row(21, DESTQ));
  for (const Step& s : GetParam().steps) {
    t.press(s.key);
    expect_view(lines, s, DESTQ);
  }
  // Any other key does what it always does: the printer again, then out.
  t.type("C");
  wait_printed(2);
  ASSERT_TRUE(t.wait_row(21, DESTQ));
  leave(2);
}

INSTANTIATE_TEST_SUITE_P(
    Budgets, ReadBack,
    ::testing::Values(
        Case{"EightyColumns", "A",
             {{zt::Home, 0, 0, "lines 1-21 of 44"},
              {zt::PgDn, 21, 0, "lines 22-42 of 44"},
              {zt::Down, 22, 0, "lines 23-43 of 44"},
              {zt::Up, 21, 0, "lines 22-42 of 44"},
              {zt::PgUp, 0, 0, "lines 1-21 of 44"},
              {zt::End, 23, 0, "lines 24-44 of 44"}}},
        Case{"OneHundredThirtyTwoColumns", "F",
             {{zt::Up, 23, 0, "lines 24-44 of 45, columns 1-79 of 131"},
              {zt::Right, 23, 52, "lines 24-44 of 45, columns 53-131 of 131"},
              {zt::Home, 0, 52, "lines 1-21 of 45, columns 53-131 of 131"},
              {zt::Left, 0, 0, "lines 1-21 of 45, columns 1-79 of 131"},
              {zt::PgDn, 21, 0, "lines 22-42 of 45, columns 1-79 of 131"}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A run paused at once (S typed with the destination), on a session of its
// own; with view, the keys read back what has been printed so far (the
// heading) before the space bar. An S typed with the space bar pauses the
// run again after its first block: the screen then.
zt::Snapshot paused_run(bool view) {
  zt::Term t;
  zt::session::build(t, FIN_FIXTURES, "fiscal7.json");
  zt::session::start(t);
  zt::session::answer(t, {{"", "AGA"}, {ENDQ, "031589\r"}, {DOLLARQ, "N"}, {NO_LIST.prompt, "N"},
                          {DESTQ, "SS"}});
  EXPECT_TRUE(t.wait_text(PAUSEQ));
  if (view) {
    t.press(zt::Home);
    EXPECT_TRUE(t.wait_row(23, "lines 1-13 of 13")) << t.screen();
    EXPECT_EQ(t.row(0), std::string(79, '='));
    EXPECT_EQ(t.row(11), "ACCOUNT                       ACTUAL         BUDGETED       DIFFERENCE    %");
    EXPECT_EQ(t.row(12), "");
    EXPECT_EQ(t.row(21), PAUSEQ);
    EXPECT_EQ(t.cursor_row(), 21);
  }
  t.type(" S");
  EXPECT_TRUE(t.wait_until(
      [&] {
        int n = 0;
        for (int r = 0; r < zt::ROWS; ++r) n += t.row(r) == PAUSEQ;
        return n == 2;
      },
      "the second pause"));
  t.settle(50);
  const zt::Snapshot again = t.snapshot();
  t.type(" ");
  EXPECT_TRUE(t.wait_text("END OF REPORT"));
  EXPECT_TRUE(t.wait_row(21, DESTQ));
  t.press(zt::Return);
  zt::session::answer(t, {{fin::MENUQ, "\r"}, {fin::MENUQ, "\r"}, {fin::MAINQ, "\r"}});
  EXPECT_TRUE(t.wait_exit());
  return again;
}

// The same keys while the run is paused; after the space bar the run goes
// on from the screen the pause found, as it would have without the
// reading back.
TEST(ReadBackPaused, TheSameKeysWhileTheRunIsPaused) {
  const zt::Snapshot plain = paused_run(false);
  const zt::Snapshot viewed = paused_run(true);
  EXPECT_EQ(viewed.rows, plain.rows);
  EXPECT_EQ(viewed.col, plain.col);
  EXPECT_EQ(viewed.row, plain.row);
}

}  // namespace
