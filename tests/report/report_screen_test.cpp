// The report frame on a real terminal, through the driver program: the
// destination prompt, the printer run, and stopping or pausing a report.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "harness/harness.h"

namespace {

const std::string PROMPT = "Enter <S>creen, <P>rinter, <C>ontinuous, or <Return> to end:";
const std::string PAUSE = "Press <Space Bar> to continue or <Return> to end:";
const std::string TITLE = "T E S T   R E P O R T";
const std::string RULE(79, '=');

// Starts the driver on blocks of 2 and 2 lines and waits for the prompt.
void start(zt::Term& t, const std::string& printer = "printer.out") {
  t.setenv("ZULREP_PRINTER", printer);
  t.start(REPORTDRV, {"80", "56", "2", "2"});
  ASSERT_TRUE(t.wait_row(21, PROMPT));
}

// Waits until pred holds for the file's bytes.
::testing::AssertionResult wait_file(zt::Term& t, const std::string& name,
                                     const std::function<bool(const std::string&)>& pred) {
  ::testing::AssertionResult r = t.wait_until([&] { return pred(t.read_file(name)); }, name + " to be written");
  if (!r) r << name << " holds: " << t.read_file(name);
  return r;
}

bool ends_with(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string trimmed_centre(const std::string& text) {
  return std::string(static_cast<std::size_t>((80 - static_cast<int>(text.size())) / 2), ' ') + text;
}

TEST(ReportScreen, DestinationLoopScreenPrinterAndReturn) {
  zt::Term t;
  start(t);
  const zt::Snapshot asked = t.snapshot();
  t.type("x");  // not a destination: the prompt stays
  t.redraw();
  EXPECT_TRUE(t.wait_screen(asked));
  EXPECT_EQ(t.row(0), "");

  t.type("s");
  ASSERT_TRUE(t.wait_text("END OF REPORT"));
  ASSERT_TRUE(t.wait_row(21, PROMPT));
  const std::vector<std::string> screen = {
      RULE, "01/05/88", "", trimmed_centre(TITLE), "", "", "", "", "", RULE,
      "Block 1 line 1", "Block 1 line 2", "Block 2 line 1", "Block 2 line 2",
      RULE, trimmed_centre("END OF REPORT"), RULE};
  for (std::size_t r = 0; r < screen.size(); ++r)
    EXPECT_EQ(t.row(static_cast<int>(r)), screen[r]) << "row " << r << "\n" << t.screen();

  t.type("p");
  ASSERT_TRUE(wait_file(t, "printer.out", [](const std::string& s) { return ends_with(s, "\f\r\n"); }));
  std::string want;
  auto line = [&want](const std::string& l) { want += l + "\r\n"; };
  auto centred = [](const std::string& text) {
    std::string l(79, ' ');
    l.replace(static_cast<std::size_t>((80 - static_cast<int>(text.size())) / 2), text.size(), text);
    return l;
  };
  line(RULE);
  line("01/05/88" + std::string(61, ' ') + "page 1" + std::string(4, ' '));
  line("");
  line(centred(TITLE));
  line("");
  for (int i = 0; i < 3; ++i) line(std::string(79, ' '));
  line("");
  line(RULE);
  for (const char* b : {"Block 1 line 1", "Block 1 line 2", "Block 2 line 1", "Block 2 line 2"}) line(b);
  line(RULE);
  line(centred("END OF REPORT"));
  line(RULE);
  line("\f");
  EXPECT_EQ(t.read_file("printer.out"), want);
  ASSERT_TRUE(t.wait_row(21, PROMPT));
  EXPECT_TRUE(t.wait_row(23, "")) << "the please-wait message is cleared";

  t.type("c");  // a second printer run is appended
  ASSERT_TRUE(wait_file(t, "printer.out", [&want](const std::string& s) { return s.size() > want.size() && ends_with(s, "\f\r\n"); }));
  std::string both = t.read_file("printer.out");
  EXPECT_EQ(both.substr(0, want.size()), want);

  t.press(zt::Return);
  ASSERT_TRUE(t.wait_row(12, "DONE"));
  EXPECT_EQ(t.row(1), std::string(79, '\xc4')) << "the screen header is drawn again";
  EXPECT_EQ(t.row(2).substr(58), "        Property  P1") << t.screen();
  EXPECT_EQ(t.read_file("closed.txt"), "closed");
  ASSERT_TRUE(t.wait_exit());
  EXPECT_EQ(t.exit_status(), 0);
}

TEST(ReportScreen, PauseThenSpaceGoesOn) {
  zt::Term t;
  start(t);
  t.type("sS");
  ASSERT_TRUE(t.wait_text(PAUSE));
  // The redraws come from the pause's own wait for a key: the screen stays.
  const zt::Snapshot paused = t.snapshot();
  t.redraw();
  EXPECT_TRUE(t.wait_screen(paused));
  EXPECT_FALSE(t.screen().find("Block 1 line 1") != std::string::npos) << "paused before the first block";
  t.type("xq");  // ignored while paused
  t.redraw();
  EXPECT_TRUE(t.wait_screen(paused));
  EXPECT_FALSE(t.screen().find("Block") != std::string::npos) << t.screen();
  t.type(" ");
  ASSERT_TRUE(t.wait_text("END OF REPORT"));
  EXPECT_TRUE(t.wait_text("Block 2 line 2"));
  EXPECT_TRUE(t.wait_row(21, PROMPT));
}

TEST(ReportScreen, PauseThenReturnEnds) {
  zt::Term t;
  start(t);
  t.type("sS");
  ASSERT_TRUE(t.wait_text(PAUSE));
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_row(21, PROMPT));
  EXPECT_EQ(t.screen().find("END OF REPORT"), std::string::npos) << t.screen();
  EXPECT_EQ(t.screen().find("Block"), std::string::npos);
}

TEST(ReportScreen, AnyOtherKeyStopsWithoutTheEnd) {
  for (const char* key : {"x", "1", "\r", "q"}) {
    SCOPED_TRACE(key);
    zt::Term t;
    start(t);
    t.type(std::string("s") + key);
    ASSERT_TRUE(t.wait_text(TITLE));
    ASSERT_TRUE(t.wait_row(21, PROMPT));
    EXPECT_EQ(t.screen().find("END OF REPORT"), std::string::npos) << t.screen();
    EXPECT_EQ(t.screen().find("Block"), std::string::npos);
  }
}

TEST(ReportScreen, AStoppedPrinterRunIsStillClosed) {
  zt::Term t;
  start(t);
  const zt::Snapshot asked = t.snapshot();
  t.type("px");
  // Back at the prompt, the run over: the redraw comes from the prompt's
  // wait and shows the screen as asked (the please-wait line aside).
  t.redraw();
  ASSERT_TRUE(t.wait_until(
      [&] {
        zt::Snapshot now = t.snapshot();
        now.rows[23] = asked.rows[23];
        now.reversed[23] = asked.reversed[23];
        return now == asked;
      },
      "the prompt again"));
  EXPECT_EQ(t.row(23), "") << "the please-wait message is cleared, as after a whole run";
  ASSERT_TRUE(wait_file(t, "printer.out", [](const std::string& s) { return !s.empty(); }));
  std::string s = t.read_file("printer.out");
  EXPECT_TRUE(ends_with(s, RULE + "\r\n")) << "the heading only";
  EXPECT_EQ(s.find("END OF REPORT"), std::string::npos);
  EXPECT_EQ(s.find('\f'), std::string::npos);
  EXPECT_TRUE(t.wait_row(21, PROMPT));
}

TEST(ReportScreen, APrinterThatCannotBeOpenedPrintsNothing) {
  zt::Term t;
  start(t, "/nonexistent/dir/PRN");
  t.type("p");
  ASSERT_TRUE(t.wait_row(23, "Cannot open printer /nonexistent/dir/PRN: No such file or directory"));
  EXPECT_TRUE(t.wait_row(21, PROMPT));
  EXPECT_EQ(t.screen().find("Please wait..."), std::string::npos);
  t.press(zt::Return);
  EXPECT_TRUE(t.wait_exit());
}

// A printer run that failed on the way is told on the message line once
// the run is over and the destination is asked again: a full disk, and a
// command that failed, with the last thing it said on its standard error.
TEST(ReportScreen, AFailedPrinterRunIsToldAfterIt) {
  const struct {
    std::string printer, message;
  } cases[] = {
      {"/dev/full", "Printer output lost on /dev/full: No space left on device"},
      {"|cat >/dev/null; echo 'zulprint: cannot write x.pdf' >&2; exit 1",
       "Printer command failed, exit status 1: zulprint: cannot write x.pdf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printer);
    zt::Term t;
    start(t, c.printer);
    t.type("p");
    ASSERT_TRUE(t.wait_row(23, c.message));
    EXPECT_TRUE(t.wait_row(21, PROMPT));
    t.press(zt::Return);
    EXPECT_TRUE(t.wait_exit());
  }
}

}  // namespace
