// The script mode of the console: which keys an answer types, when a key
// counts as refused, and the exit status at the end.
#include "console/script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/ansitest.h"
#include "console/fatal.h"
#include "console/messages.h"
#include "console/screen.h"
#include "console/shadow.h"
#include "console/terminal.h"
#include "support/tempdir.h"

namespace {

bool lost = false;

class Script : public ::testing::Test {
 protected:
  void SetUp() override {
    SCRANSI();
    SHRESET();
    lost = false;
    CONLOST([] { lost = true; });
  }
  void TearDown() override {
    SCRIPTRESET();
    CONLOST(nullptr);
  }
  // Loads the script text through a file of this test's own (ctest runs
  // the tests side by side).
  void load(const std::string& text) {
    const std::string path = dir.file("script.txt");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    std::string why;
    ASSERT_TRUE(SCRIPTLOAD(path, &why)) << why;
    std::remove(path.c_str());
  }
  // Shows the prompt on a fresh row 21 as the prompt operations do.
  void ask(const char* prompt) {
    EN_PSCR(0, 21);
    OUTSTR(prompt);
  }
  zt::TempDir dir{"script"};
};

TEST_F(Script, AnswersTypeTheirCharactersAndNamedKeys) {
  const struct {
    std::string line;
    std::vector<int> keys;
  } cases[] = {
      {"Name: |Smith, John<Return>", {'S', 'm', 'i', 't', 'h', ',', ' ', 'J', 'o', 'h', 'n', 13}},
      {"Name:|  <Space>a b<space>  ", {' ', 'a', ' ', 'b', ' '}},
      {"Name:|<lt>x|y>", {'<', 'x', '|', 'y', '>'}},
      {"Name:|<ESC><enter><Backspace><Tab>", {27, 13, 8, 9}},
      {"Name:|<F1><f12><Up><PgDn><Del>", {0, KEYF1, 0, KEYF12, 0, KEYUP, 0, KEYPGDN, 0, KEYDEL}},
  };
  for (const auto& c : cases) {
    SetUp();
    load("# comment\n\n" + c.line + "\r\n");
    ask("Name: ");
    std::vector<int> got;
    for (size_t i = 0; i < c.keys.size(); ++i) {
      got.push_back(INCHAR());
      if (got.back() != 0) OUTCHAR('*');  // the field takes each whole key
    }
    EXPECT_EQ(got, c.keys) << c.line;
    EXPECT_FALSE(lost) << c.line;
    EXPECT_EQ(SCRIPTEXIT(true), 0) << c.line;
    TearDown();
  }
}

// A key after which only the bell was written changed nothing: refused.
TEST_F(Script, KeyAnsweredOnlyWithTheBellIsRefused) {
  load("Amount:|1x\n");
  ask("Amount: ");
  EXPECT_EQ(INCHAR(), '1');
  OUTCHAR('1');
  EXPECT_EQ(INCHAR(), 'x');
  BEEP();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(INCHAR(), 13);  // the run ends: Return from here on
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(lost);
  EXPECT_NE(err.find("line 1: the key \"x\" of the answer \"1x\" was refused at the prompt \"Amount: 1\""),
            std::string::npos)
      << err;
  EXPECT_EQ(SCRIPTEXIT(true), 1);
}

// A refused key of a long answer names the answer by its start and size,
// never by the whole of it, and cuts it between UTF-8 characters.
TEST_F(Script, RefusedKeyOfALongAnswerShowsItsStart) {
  const std::string answer = "x" + std::string(55, 'a') + "\xc3\xa9" + std::string(1 << 20, 'b');
  load("Amount:|" + answer + "\n");
  ask("Amount: ");
  EXPECT_EQ(INCHAR(), 'x');
  BEEP();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(INCHAR(), 13);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(lost);
  EXPECT_LT(err.size(), 300u);
  EXPECT_NE(err.find("the key \"x\" of the answer \"x" + std::string(55, 'a') + "...\" (" +
                     std::to_string(answer.size()) + " bytes) was refused at the prompt \"Amount:\""),
            std::string::npos)
      << err;
}

// The script is UTF-8; the screen holds PC bytes (0x82 is e acute, 0xc4 a
// line piece).
TEST_F(Script, PromptsAndAnswersInUtf8MeetThePcCharacters) {
  load("Caf\xc3\xa9 \xe2\x94\x80:|\xc3\xa9<Return>\n");
  ask("Caf\x82 \xc4: ");
  EXPECT_EQ(INCHAR(), 0x82);
  OUTCHAR(0x82);
  EXPECT_EQ(INCHAR(), 13);
  EXPECT_FALSE(lost);
  EXPECT_EQ(SCRIPTEXIT(true), 0);
}

TEST_F(Script, MalformedLinesAreRefusedWithTheirPlace) {
  const struct {
    std::string text, why;
  } cases[] = {
      {"A: B\n", "line 1: no '|' between the prompt and the answer"},
      {"\n# note\nA:|  \n", "line 3: no answer after the '|' (Return is <Return>)"},
      {"A:|x<Retrun>\n", "line 1: \"<Retrun>\" names no key (a '<' is typed as <lt>)"},
      {"A:|<Return\n", "line 1: \"<Return\" names no key (a '<' is typed as <lt>)"},
      {"A:|\xe2\x82\xac\n", "line 1: \"\xe2\x82\xac\" is no key of the PC character set"},
  };
  for (const auto& c : cases) {
    const std::string path = dir.file("bad.txt");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(c.text.data(), 1, c.text.size(), f);
    std::fclose(f);
    std::string why;
    EXPECT_FALSE(SCRIPTLOAD(path, &why)) << c.text;
    EXPECT_EQ(why, "script " + path + " " + c.why) << c.text;
    EXPECT_FALSE(SCRIPTON());
    std::remove(path.c_str());
  }
}

TEST_F(Script, ExitStatusZeroOnlyForAWholeScriptAndTheNormalEnd) {
  const struct {
    int keys_taken;
    bool normal;
    int status;
  } cases[] = {{2, true, 0}, {2, false, 1}, {1, true, 1}, {0, true, 1}};
  for (const auto& c : cases) {
    SetUp();
    load("A:|x\nB:|y\n");
    for (int i = 0; i < c.keys_taken; ++i) {
      ask(i == 0 ? "A: " : "B: ");
      INCHAR();
    }
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(SCRIPTEXIT(c.normal), c.status) << c.keys_taken << c.normal;
    ::testing::internal::GetCapturedStderr();
    TearDown();
  }
  EXPECT_EQ(SCRIPTEXIT(true), 1) << "without a script the program's status stays 1";
}

// A recorded answer is written so that a script types the same keys:
// named keys by name, blanks at either end of the answer by name (they
// would not count), a PC byte in UTF-8, a key that changed nothing left
// out, and one a report's look for a key saw first left out with a note.
TEST_F(Script, RecordedAnswersTypeTheSameKeys) {
  struct Key {
    int c;
    bool echo;  // the field showed it (else only the bell: refused)
    bool ahead = false;
  };
  const struct {
    std::vector<Key> keys;
    std::string lines;  // after the heading comment
  } cases[] = {
      {{{' ', true}, {'a', true}, {' ', true}, {'b', true}, {' ', true}, {13, true}}, "Name:|<Space>a b <Return>\n"},
      {{{' ', true}}, "Name:|<Space>\n"},
      {{{'<', true}, {'|', true}, {0x82, true}, {8, true}}, "Name:|<lt>|\xc3\xa9<Backspace>\n"},
      {{{0, false}, {KEYF1, true}, {0, false}, {KEYPGDN, true}, {27, true}}, "Name:|<F1><PgDn><Esc>\n"},
      {{{'x', false}, {'y', true}, {'z', false}}, "Name:|y\n"},
      {{{'x', true}, {'s', true, true}, {'y', true}},
       "# a key typed while a report printed (stop, pause) is not recorded\nName:|xy\n"},
  };
  for (const auto& c : cases) {
    SetUp();
    const std::string path = dir.file("rec.txt");
    std::string why;
    ASSERT_TRUE(RECORDSTART(path, &why)) << why;
    ask("Name: ");
    for (const Key& k : c.keys) {
      RECORDKEY(k.c, k.ahead);
      if (k.echo)
        OUTCHAR(k.c == 0 ? '*' : k.c);
      else if (k.c != 0)
        BEEP();
    }
    RECORDSTOP();
    EXPECT_FALSE(RECORDON());
    std::string text;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
      for (int ch; (ch = std::fgetc(f)) != EOF;) text += static_cast<char>(ch);
      std::fclose(f);
    }
    const std::string heading = "# recorded by zulrep --record; zulrep --script " + path + " plays it back\n";
    EXPECT_EQ(text, heading + c.lines);
    TearDown();
  }
}

// Keys typed at one question make one line, also in a number field whose
// digits grow leftwards under a cursor that stays put; a single-key
// question asked again (the row cleared and written anew) starts a new
// line, as does another question on the row.
TEST_F(Script, RecordedLinesFollowTheQuestions) {
  const std::string path = dir.file("rec.txt");
  std::string why;
  ASSERT_TRUE(RECORDSTART(path, &why)) << why;
  const auto question = [](const char* prompt) {
    EN_PSCR(0, 21);
    EN_CEL();
    OUTSTR(prompt);
  };
  // A number field of 6 columns after "Amount: ": the cursor on its last.
  question("Amount: ");
  EN_PSCR(13, 21);
  RECORDKEY('1', false);
  EN_PSCR(13, 21);
  OUTCHAR('1');
  EN_PSCR(13, 21);
  RECORDKEY('2', false);
  EN_PSCR(12, 21);
  OUTSTR("12");
  EN_PSCR(13, 21);
  RECORDKEY(13, false);
  question("Go (Y/N)? ");
  RECORDKEY('Y', false);
  OUTCHAR('Y');
  question("Go (Y/N)? ");
  RECORDKEY('N', false);
  OUTCHAR('N');
  question("Name: ");
  RECORDKEY('a', false);
  OUTCHAR('a');
  RECORDKEY(8, false);
  EN_PSCR(6, 21);
  OUTCHAR('_');
  EN_PSCR(6, 21);
  RECORDKEY('b', false);
  OUTCHAR('b');
  RECORDSTOP();
  std::string text;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    for (int ch; (ch = std::fgetc(f)) != EOF;) text += static_cast<char>(ch);
    std::fclose(f);
  }
  EXPECT_EQ(text.substr(text.find('\n') + 1),
            "Amount:|12<Return>\n"
            "Go (Y/N)?|Y\n"
            "Go (Y/N)?|N\n"
            "Name:|a<Backspace>b\n");
}

// A failure the program tells names the line whose keys led to it (none
// yet: the start) and makes the status 1 even when the script is used up.
TEST_F(Script, FailureToldWithTheLineOfTheLastKeys) {
  const struct {
    int keys_taken;
    std::string told;
  } cases[] = {
      {0, "zulrep: script SCRIPT at the start: Cannot open printer PRN: Permission denied\n"},
      {1, "zulrep: script SCRIPT line 2: Cannot open printer PRN: Permission denied\n"},
      {2, "zulrep: script SCRIPT line 4: Cannot open printer PRN: Permission denied\n"},
  };
  for (const auto& c : cases) {
    SetUp();
    load("# x\nA:|x\n\nB:|y\n");
    for (int i = 0; i < c.keys_taken; ++i) {
      ask(i == 0 ? "A: " : "B: ");
      INCHAR();
      OUTCHAR('*');
    }
    ::testing::internal::CaptureStderr();
    SCRIPTFAIL("Cannot open printer PRN: Permission denied");
    std::string err = ::testing::internal::GetCapturedStderr();
    const size_t at = err.find(dir.file("script.txt"));
    if (at != std::string::npos) err.replace(at, dir.file("script.txt").size(), "SCRIPT");
    EXPECT_EQ(err, c.told);
    EXPECT_EQ(SCRIPTEXIT(true), 1) << c.keys_taken;
    TearDown();
  }
}

// DSPFAIL at the keyboard shows the text on the message line, cut to the
// row, and returns; in a script run it also tells it on standard error and
// ends the run through the tail, status 1; from inside the tail it only
// tells, and the tail goes on.
TEST_F(Script, DspfailShowsAtTheKeyboardAndEndsAScriptRun) {
  std::string shown;
  CONCAPTURE(&shown);
  const std::string longtext = "Printer output lost on " + std::string(80, 'x');
  DSPFAIL(longtext.c_str());
  EXPECT_EQ(SHROW(), MSGROW);
  EXPECT_EQ(SHCOL(), 79) << "the text is cut to the 79 columns of the row";
  DSPFAIL("Form not found", true);
  EXPECT_EQ(SHGET(1, MSGROW).video & SHREVRSE, SHREVRSE) << "reversed";
  EXPECT_EQ(SHGET(1, MSGROW).ch, 'F');
  CONCAPTURE(nullptr);

  load("A:|x\n");
  ask("A: ");
  INCHAR();
  EXPECT_EXIT(
      {
        SETTAIL([] { std::fputs("tail ran\n", stderr); });
        DSPFAIL("Cannot open printer PRN: No such file or directory");
      },
      ::testing::ExitedWithCode(1),
      "line 1: Cannot open printer PRN: No such file or directory\ntail ran\n");
  EXPECT_EXIT(
      {
        SETTAIL([] {
          DSPFAIL("Printer output lost");
          std::fputs("tail finished\n", stderr);
        });
        ZULEND();
      },
      ::testing::ExitedWithCode(1), "line 1: Printer output lost\ntail finished\n");
}

}  // namespace
