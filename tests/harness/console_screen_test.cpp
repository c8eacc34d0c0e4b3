// The console's prompts, entry fields, menus, screen rows and terminal
// handling, typed through a real pseudo-terminal with the driver program.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <string>
#include <variant>
#include <vector>

#include "harness/harness.h"

namespace {

using Step = std::variant<std::string, zt::Key>;

// Each step is either text or a key. Escape must go through press, which pauses after it; sent as
// text, it would run together with the next bytes and look like the start of a key sequence.
void play(zt::Term& t, const std::vector<Step>& steps) {
  for (const auto& s : steps) {
    if (const auto* text = std::get_if<std::string>(&s))
      t.type(*text);
    else
      t.press(std::get<zt::Key>(s));
  }
}

// Echo, line editing, signal keys and output flow control must be on together. One flag left off
// by a program that ended makes this false.
bool cooked(const struct termios& m) {
  return (m.c_lflag & ECHO) && (m.c_lflag & ICANON) && (m.c_lflag & ISIG) && (m.c_iflag & IXON);
}

// Raw mode keeps the interrupt and suspend keys (ISIG) but not the quit key.
bool raw(const struct termios& m) {
  // As ISIG stays on, the quit character would still raise SIGQUIT unless its slot holds the
  // disabled value. With IXON off, the bytes 0x11 and 0x13 arrive as keys instead of holding up
  // the output.
  return !(m.c_lflag & ECHO) && !(m.c_lflag & ICANON) && (m.c_lflag & ISIG) && !(m.c_iflag & IXON) &&
         m.c_cc[VQUIT] == _POSIX_VDISABLE;
}

// Starts the driver on one operation and waits until its prompt shows.
void run(zt::Term& t, const std::vector<std::string>& args, const std::string& prompt) {
  // A failed ASSERT leaves just this helper, not the calling test, so a missing prompt is followed
  // by further failures from the checks after the call.
  t.start(PROMPTDRV, args);
  ASSERT_TRUE(t.wait_text(prompt));
}

// One run of the driver: its arguments, what is typed and the row it must leave behind. The choice
// tests use it too, but send no Return of their own.
struct EntryCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<Step> keys;  // Return is added at the end
  std::string result;      // row 12 afterwards
};

// Every case gets a new terminal and a new driver process, so neither screen contents nor typed
// keys carry over to the next one. The trace names the case in a failure.
void check_entry(const EntryCase& c, const std::string& prompt) {
  SCOPED_TRACE(c.name);
  zt::Term t;
  run(t, c.args, prompt);
  play(t, c.keys);
  t.press(zt::Return);
  EXPECT_TRUE(t.wait_row(12, c.result));
  EXPECT_TRUE(t.wait_exit());
}

TEST(Entry, TemplateEntry) {
  using zt::Backspace, zt::Escape;
  // The result is a count and the stored text, or a negative code: -10 for Escape on an empty
  // field, -1 for the help key. Template literals are not stored, so six digits in "  /  /" give
  // R=6. In the second case Backspace takes the 5 out of 0105, and 010 followed by 587 gives
  // 010587.
  const EntryCase cases[] = {
      {"date stored without slashes", {"menter", "  /  /", "6"}, {"010587"}, "R=6 [010587]"},
      {"backspace over a slash", {"menter", "  /  /", "6"}, {"0105", Backspace, "587"}, "R=6 [010587]"},
      {"backspace at the start does nothing", {"menter", "  /  /", "6"}, {Backspace, "12"}, "R=2 [12]"},
      {"full field refuses more", {"menter", "  /  /", "6"}, {"12345678"}, "R=6 [123456]"},
      {"escape first empties", {"menter", "  /  /", "6"}, {Escape}, "R=-10 []"},
      {"escape later is ignored", {"menter", "", "5"}, {"12", Escape, "3"}, "R=3 [123]"},
      {"escape on a field emptied again", {"menter", "", "5"}, {"1", Backspace, Escape}, "R=-10 []"},
      {"help key first", {"menterq", "", "5"}, {"?"}, "R=-1 []"},
      {"help key later is a character", {"menterq", "", "5"}, {"a?"}, "R=2 [a?]"},
      {"help key without help", {"menter", "", "5"}, {"?"}, "R=1 [?]"},
      {"empty answer", {"menter", "", "5"}, {}, "R=0 []"},
      {"special keys dropped",
       {"menter", "", "9"},
       {"1", zt::Up, zt::Left, zt::F1, zt::Del, zt::PgDn, zt::Home, "2"},
       "R=2 [12]"},
      {"control keys ignored", {"menter", "", "9"}, {"a\x01\x11\x13\x1c\tb"}, "R=2 [ab]"},
      {"starred literal skipped", {"menter", "(   )*   -", "10"}, {"5551234567"}, "R=10 [5551234567]"},
  };
  for (const auto& c : cases) check_entry(c, "Date: ");
}

TEST(Entry, DateTemplateCursorAndDisplay) {
  zt::Term t;
  // The prompt fills columns 0-5, so the digits stand at 6-7, 9-10 and 12-13 with the slashes at 8
  // and 11. That gives the cursor columns expected below: 6, then 9 after two digits, 12 after
  // four.
  run(t, {"menter", "  /  /", "6"}, "Date: ");
  EXPECT_TRUE(t.wait_row(21, "Date: __/__/__"));
  EXPECT_TRUE(t.wait_cursor(6, 21));
  t.type("01");
  ASSERT_TRUE(t.wait_row(21, "Date: 01/__/__"));
  EXPECT_TRUE(t.wait_cursor(9, 21)) << "the cursor moves over the slash";
  t.type("05");
  ASSERT_TRUE(t.wait_row(21, "Date: 01/05/__"));
  EXPECT_TRUE(t.wait_cursor(12, 21));
  // One Backspace from column 12 must both skip the slash at 11 and empty the position at 10, the
  // place of the last digit typed.
  t.press(zt::Backspace);
  ASSERT_TRUE(t.wait_row(21, "Date: 01/0_/__"));
  EXPECT_TRUE(t.wait_cursor(10, 21)) << "back over the slash onto the fourth digit";
  t.type("587");
  ASSERT_TRUE(t.wait_row(21, "Date: 01/05/87"));
  t.press(zt::Return);
  EXPECT_TRUE(t.wait_row(12, "R=6 [010587]"));
}

TEST(Entry, FieldAtItsOwnPlaceWithStarsAndExtraPositions) {
  zt::Term t;
  // The prompt starts at column 10 of row 6 and is seven long, so '(' is at 17, the three digits
  // at 18-20, ')' at 21 and the starred blank at 22. The field size 5 exceeds the template's three
  // places, so two more positions follow at 23-24.
  run(t, {"enter", "(   )*", "5", "10", "6", "0"}, "Field: ");
  EXPECT_TRUE(t.wait_row(6, "          Field: (___) __"));
  EXPECT_TRUE(t.wait_cursor(18, 6));
  t.type("123");
  ASSERT_TRUE(t.wait_row(6, "          Field: (123) __"));
  EXPECT_TRUE(t.wait_cursor(23, 6)) << "past ')' and the starred blank";
  t.type("45");
  t.press(zt::Return);
  EXPECT_TRUE(t.wait_row(12, "R=5 [12345]"));
}

TEST(Entry, CalculatorEntry) {
  using zt::Backspace, zt::Escape;
  // Width 10 with 2 decimals leaves 7 integer columns, and the displayed commas use them up too:
  // 123,456 fills all seven, so a seventh digit is refused. A leading minus also takes a column,
  // so -12,345 is full after five digits. The stored text has no commas.
  const EntryCase cases[] = {
      {"seventh integer digit refused", {"fenter", "10", "2"}, {"1234567"}, "R=6 [123456]"},
      {"decimals limited", {"fenter", "10", "2"}, {"12.345"}, "R=5 [12.34]"},
      {"minus first counts", {"fenter", "10", "2"}, {"-1234567"}, "R=6 [-12345]"},
      {"minus later refused", {"fenter", "10", "2"}, {"1-2", ".", "-5"}, "R=4 [12.5]"},
      {"no point without decimals", {"fenter", "6", "0"}, {"12.5"}, "R=3 [125]"},
      {"second point refused", {"fenter", "10", "2"}, {"1.2.3"}, "R=4 [1.23]"},
      {"backspace out of the decimals", {"fenter", "10", "2"}, {"12.5", Backspace, Backspace, "3"}, "R=3 [123]"},
      {"backspace in the integer part", {"fenter", "10", "2"}, {"1234", Backspace, "9"}, "R=4 [1239]"},
      {"escape first", {"fenter", "10", "2"}, {Escape}, "R=-10 []"},
      {"escape later ignored", {"fenter", "10", "2"}, {"5", Escape, "6"}, "R=2 [56]"},
      {"help key ignored without help", {"fenter", "10", "2"}, {"?1"}, "R=1 [1]"},
      {"help key first with help", {"enterf", "10", "2", "21", "1"}, {"?"}, "R=-1 []"},
      {"letters and special keys ignored", {"fenter", "10", "2"}, {"a1", zt::Right, "2"}, "R=2 [12]"},
  };
  for (const auto& c : cases) check_entry(c, "Amount: ");
}

TEST(Entry, CalculatorDisplayGrowsFromTheRight) {
  zt::Term t;
  run(t, {"fenter", "10", "2"}, "Amount: ");
  // 7 integer columns (8-14), '.' at 15, decimals at 16-17.
  EXPECT_TRUE(t.wait_cursor(14, 21));
  // The digits move left while the cursor stays on column 14, the last integer column. The point
  // shows before it has been typed.
  t.type("1234");
  ASSERT_TRUE(t.wait_row(21, "Amount:   1,234."));
  EXPECT_TRUE(t.wait_cursor(14, 21));
  t.type("567");
  ASSERT_TRUE(t.wait_row(21, "Amount: 123,456."));
  t.type(".");
  EXPECT_TRUE(t.wait_cursor(16, 21)) << "the point takes the cursor to the decimals";
  t.type("5");
  ASSERT_TRUE(t.wait_row(21, "Amount: 123,456.5"));
  t.press(zt::Backspace);
  ASSERT_TRUE(t.wait_row(21, "Amount: 123,456."));
  EXPECT_TRUE(t.wait_cursor(16, 21));
  // The first of these two takes back the typed point, which was on display all along, and the
  // second removes the 6, so 123,456 becomes 12,345 and the cursor is at column 14 again.
  t.press(zt::Backspace);
  t.press(zt::Backspace);
  ASSERT_TRUE(t.wait_row(21, "Amount:  12,345."));
  EXPECT_TRUE(t.wait_cursor(14, 21));
}

TEST(Choice, OneKeyChoices) {
  // The result is the character code of the accepted key, after upper-casing: b gives 66, n gives
  // 78. Keys that must be refused come first in a case, so accepting one of them would end the
  // driver with another number.
  const EntryCase cases[] = {
      {"letter upper-cased in range", {"charin", "A", "C"}, {"d", zt::Up, "b"}, "R=66"},
      {"return outside the range", {"charin", "A", "C"}, {"\r"}, "R=13"},
      {"help key outside the range", {"charin", "A", "C"}, {"?"}, "R=63"},
      {"space bar outside the range", {"charin", "A", "C"}, {" "}, "R=32"},
      {"digits by range", {"charente", "1", "3"}, {"0", "4", "3"}, "R=51"},
      {"yes-no ignores return and others", {"yesno"}, {"\rx", zt::Down, "n"}, "R=78"},
  };
  for (auto c : cases) {
    // The case's keys end the operation themselves; check_entry adds a Return
    // that the exited driver no longer reads.
    SCOPED_TRACE(c.name);
    zt::Term t;
    // The operation name decides which prompt to wait for, since the three operations used here
    // each show their own.
    run(t, c.args, c.args[0] == "yesno" ? "Are you sure? " : (c.args[0] == "charin" ? "Pick: " : "Choose: "));
    play(t, c.keys);
    EXPECT_TRUE(t.wait_row(12, c.result));
  }
}

TEST(Choice, EchoesTheTakenKey) {
  zt::Term t;
  run(t, {"charin", "A", "C"}, "Pick: ");
  // Trailing blanks are dropped from both sides of the comparison, so the row reads "Pick:"
  // although the prompt ends in a blank.
  EXPECT_TRUE(t.wait_row(10, "     Pick:"));
  t.type("c");
  EXPECT_TRUE(t.wait_row(10, "     Pick: C"));
  zt::Term y;
  run(y, {"yesno"}, "Are you sure? ");
  y.type("y");
  EXPECT_TRUE(y.wait_row(21, "Are you sure? Y"));
  EXPECT_TRUE(y.wait_row(12, "R=89"));
}

TEST(Menu, LettersTwoPastTheLastItemAreAccepted) {
  zt::Term t;
  run(t, {"menu", "3"}, "Enter Desired Choice or <Return> to End: ");
  // These rows are read without a wait of their own. That works because the menu prompt, which run
  // waited for, has to be drawn after them.
  EXPECT_EQ(t.row(3), "                      <A>  Item 1");
  EXPECT_EQ(t.row(5), "                      <C>  Item 3");
  EXPECT_EQ(t.row(6), "");
  EXPECT_EQ(t.reverse_text(0), "TEST MENU");
  // F is three past the last item: refused, the menu reads on, and E is the
  // choice (were F taken, the driver would end with R=70 before reading E).
  t.type("fe");
  EXPECT_TRUE(t.wait_row(12, "R=69"));
  EXPECT_EQ(t.row(21), "Enter Desired Choice or <Return> to End: E");
}

TEST(Screen, FixedRows) {
  zt::Term t;
  run(t, {"screen"}, "Press <Return> to continue: ");
  // Row 0: date hook at 0, title "REPORTS" (p = 11: 10 blanks from column 25,
  // then " REPORTS " reversed at 35-43), type name ending at column 78.
  EXPECT_EQ(t.row(0).substr(0, 6), "010587");
  // reverse_text trims blanks, so it cannot tell whether the padding around the title is reversed.
  // The single-cell checks at 35 and 43 cover the padding, and those at 34 and 44 show that it
  // ends there.
  EXPECT_EQ(t.reverse_text(0), "REPORTS");
  EXPECT_TRUE(t.reverse(35, 0));
  EXPECT_TRUE(t.reverse(43, 0));
  EXPECT_FALSE(t.reverse(44, 0));
  EXPECT_FALSE(t.reverse(34, 0));
  EXPECT_EQ(t.row(0).substr(68), "Residential");
  // The line is 79 cells of byte 0xC4, so column 79 stays blank. Bytes above 127 come back from
  // row as the byte the program wrote.
  EXPECT_EQ(t.row(1), std::string(79, '\xc4'));
  EXPECT_EQ(t.row(2), "                                              Group");
  EXPECT_EQ(t.row(3), "                      <A>  Financial Reports");
  EXPECT_EQ(t.row(4), "                      <B>  Tenant Reports");
  // REVCENTE at (0, 6): p = (80 - 18) / 2 = 31, so 30 blanks, then " text " reversed.
  EXPECT_EQ(t.row(6), std::string(31, ' ') + "List of Properties");
  // The 18 letters stand at 31-48, so the reversed area with its two padding blanks runs from 30
  // to 49.
  EXPECT_TRUE(t.reverse(30, 6));
  EXPECT_TRUE(t.reverse(49, 6));
  EXPECT_FALSE(t.reverse(29, 6));
  EXPECT_FALSE(t.reverse(50, 6));
  EXPECT_EQ(t.row(22), "second message");
  EXPECT_EQ(t.row(23), " reverse message");
  EXPECT_EQ(t.reverse_text(23), "reverse message");
  // The message is 15 letters at columns 1-15, with a reversed blank on either side at 0 and 16.
  EXPECT_TRUE(t.reverse(0, 23));
  EXPECT_TRUE(t.reverse(16, 23));
  t.press(zt::Down);  // a special key is one key: both codes are read
  EXPECT_TRUE(t.wait_row(12, "R=0"));
  EXPECT_EQ(t.row(21), "") << "ENTRET clears its row";
}

TEST(Keys, DecodedOnARealTerminal) {
  zt::Term t;
  run(t, {"keys"}, "Keys, q ends:");
  t.type("a\r\n\x7f\x08\x1c\x11\x13");
  t.press(zt::Up);
  t.press(zt::F10);
  t.type("\x1b[1;5C");
  t.press(zt::Escape);
  t.type("q");
  // Return and newline both read as 13, and 0x7f and 0x08 both as 8. Up, F10 and the modified
  // arrow sequence give two codes, 0 and then a key code: 0 72, 0 68, 0 77. The byte 0x1c,
  // commonly the quit character, arrives as 28 because raw mode disables that key.
  EXPECT_TRUE(t.wait_row(10, "K:97 13 13 8 8 28 17 19 0 72 0 68 0 77 27"));
  EXPECT_TRUE(t.wait_exit());
  EXPECT_EQ(t.exit_status(), 0);
}

TEST(Terminal, RestoredAfterNormalExit) {
  zt::Term t;
  run(t, {"entret"}, "Press <Return>");
  EXPECT_TRUE(raw(t.tty_modes())) << "raw while running";
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_exit());
  EXPECT_EQ(t.exit_status(), 0);
  // The modes can still be read after the program has ended because the harness keeps the
  // terminal's slave side open.
  EXPECT_TRUE(cooked(t.tty_modes()));
  EXPECT_TRUE(t.tty_modes().c_oflag & OPOST);
}

// A stop signal from outside ends the program through its tail with status
// 1, whether it comes during a wait for a key or to a loop that looks for
// keys with CON_STS; SIGABRT ends it by the signal. Either way the terminal
// is restored.
TEST(Terminal, RestoredAfterSignals) {
  // tail tells which ending is expected: exit status 1 with tail.txt written, or death by the
  // signal itself with no such file.
  struct Case {
    int sig;
    const char* op;
    const char* shown;
    bool tail;
  };
  const Case cases[] = {
      {SIGTERM, "wait", "Press <Return>", true}, {SIGHUP, "wait", "Press <Return>", true},
      {SIGINT, "wait", "Press <Return>", true},  {SIGTERM, "polls", "BUSY", true},
      {SIGHUP, "polls", "BUSY", true},           {SIGABRT, "wait", "Press <Return>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.sig));
    zt::Term t;
    run(t, {c.op}, c.shown);
    // Checked before the signal goes out, so that the cooked modes found at the end show a real
    // restoration and not a terminal that was never switched.
    ASSERT_TRUE(raw(t.tty_modes()));
    t.kill(c.sig);
    ASSERT_TRUE(t.wait_exit());
    if (c.tail) {
      EXPECT_EQ(t.exit_status(), 1);
      EXPECT_EQ(t.read_file("tail.txt"), "tail ran\n");
    } else {
      EXPECT_EQ(t.exit_signal(), c.sig);
      EXPECT_FALSE(t.has_file("tail.txt"));
    }
    EXPECT_TRUE(cooked(t.tty_modes()));
  }
}

// A program that never looks for a key is not left running: the second stop
// signal restores the terminal and ends it by the signal.
TEST(Terminal, SecondStopSignalEndsABusyProgram) {
  zt::Term t;
  run(t, {"busy"}, "BUSY");
  t.kill(SIGTERM);
  // A standard signal that is already pending is not queued twice. Without this wait the second
  // SIGTERM could merge with the first, and the program would see a single stop signal.
  ASSERT_TRUE(t.wait_signal_taken(SIGTERM));
  EXPECT_TRUE(t.running());
  EXPECT_TRUE(raw(t.tty_modes()));
  t.kill(SIGTERM);
  ASSERT_TRUE(t.wait_exit());
  EXPECT_EQ(t.exit_signal(), SIGTERM);
  EXPECT_TRUE(cooked(t.tty_modes()));
}

TEST(Terminal, RestoredAfterACrash) {
  zt::Term t;
  // The program may be gone before its text is looked for; wait_text reads the remaining output
  // once more after the end, so the text is still found.
  run(t, {"abort"}, "ABORTING");
  ASSERT_TRUE(t.wait_exit());
  EXPECT_EQ(t.exit_signal(), SIGABRT);
  EXPECT_TRUE(cooked(t.tty_modes()));
}

TEST(Terminal, StandardInputNotATerminal) {
  // No program is started on this terminal. It supplies the temporary directory and removes it
  // afterwards, while run_plain feeds the driver from an ordinary file.
  zt::Term t;
  zt::Plain r = zt::run_plain(PROMPTDRV, {"entret"}, t.dir(), "\r");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "") << "nothing is drawn";
  EXPECT_EQ(r.err, "promptdrv: standard input is not a terminal\n");
}

TEST(Fatal, MessageKeyAndTail) {
  zt::Term t;
  run(t, {"fatal"}, "Press <Return> to continue: ");
  EXPECT_EQ(t.row(23), "Error in locating account. Account = 1234. Error = -30");
  EXPECT_EQ(t.reverse_text(23), "Error in locating account. Account = 1234. Error = -30");
  EXPECT_EQ(t.row(22), "Please copy error message and call Corvelle immediately!!");
  // The tail must not run while the message still waits for its key; the same file is expected
  // once the key has been read.
  EXPECT_FALSE(t.has_file("tail.txt"));
  t.type("x");
  ASSERT_TRUE(t.wait_exit());
  EXPECT_EQ(t.exit_status(), 1);
  EXPECT_EQ(t.read_file("tail.txt"), "tail ran\n");
  EXPECT_EQ(t.row(23), "");
  EXPECT_EQ(t.row(22), "");
  EXPECT_TRUE(cooked(t.tty_modes()));
}

TEST(Fatal, WithoutKeyName) {
  zt::Term t;
  // With an empty key name and value the "name = value." part is left out, and the error number
  // follows the what-text directly.
  run(t, {"fatal", "opening tenant file", "", "", "-5"}, "Press <Return> to continue: ");
  EXPECT_EQ(t.row(23), "Error in opening tenant file. Error = -5");
  t.press(zt::Up);
  ASSERT_TRUE(t.wait_exit());
  EXPECT_EQ(t.exit_status(), 1);
}

// A long what-text or key value is cut to 79 columns: nothing wraps onto
// row 24 or scrolls the screen.
TEST(Fatal, LongLineKeepsToItsRow) {
  // 150 characters are more than a row of 80 columns holds. "Error in " takes 9 columns, which
  // leaves 70 for the w's; "Error in reading. Key = " takes 24, which leaves 55 for the v's. The
  // error number falls off the end in both cases.
  const std::string what(150, 'w'), value(150, 'v');
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string line;
  };
  const Case cases[] = {
      {"long what-text", {"fatal", what, "", "", "-5"}, "Error in " + what},
      {"long key value", {"fatal", "reading", "Key", value, "-5"}, "Error in reading. Key = " + value},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zt::Term t;
    run(t, c.args, "Press <Return> to continue: ");
    const std::string want = c.line.substr(0, 79);
    EXPECT_EQ(t.row(23), want);
    EXPECT_EQ(t.reverse_text(23), want);
    EXPECT_EQ(t.row(24), "");
    EXPECT_EQ(t.row(22), "Please copy error message and call Corvelle immediately!!");
    EXPECT_EQ(t.row(21), "Press <Return> to continue:");
    t.press(zt::Return);
    ASSERT_TRUE(t.wait_exit());
    EXPECT_EQ(t.exit_status(), 1);
  }
}

}  // namespace
