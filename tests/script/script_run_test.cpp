// zulrep --script end to end, on the demo installation (demo/demo.json:
// group A, property 100, 12/15/88).
//
// A report played from a script prints what the same keys print at the
// screen harness: each run below goes once through the harness (waiting
// for every prompt on row 21 before typing its answer) and once through
// `zulrep --script` with no terminal at all (a new session, standard input
// a file, standard output a file that must stay empty), and the printer
// files of the two must be the same bytes. The faults of a script (a prompt
// the script does not expect, a key the field refuses, a script that ends
// too soon, lines left over) each end the run with status 1 and a message
// naming the script line and the prompt seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "harness/harness.h"

namespace {

const std::string DEMO = DEMO_JSON;
const std::string MAINQ = "Enter Desired Selection or <Return> to end:";
const std::string MENUQ = "Enter Desired Choice or <Return> to End:";
const std::string DESTQ = "Enter <S>creen, <P>rinter, <C>ontinuous, or <Return> to end:";
const std::string UNITQ = "Do you want the report in unit order (Y/N):?";

// One script line: the prompt and the answer as the script writes them.
using Line = std::pair<std::string, std::string>;
using Script = std::vector<Line>;

// The rent roll of property 100 in unit order, this month, to the printer.
const Script RENTROLL = {
    {MAINQ, "B"},
    {MENUQ, "A"},
    {UNITQ, "Y"},
    {"Enter beginning unit number or <Return> for first:", "<Return>"},
    {"Enter ending unit number or <Return> for last:", "<Return>"},
    {"Do you want report for the current month (Y/N)?", "Y"},
    {"Do you want a multiple property report (Y/N)?", "N"},
    {DESTQ, "P"},
    {DESTQ, "<Return>"},
    {MENUQ, "<Return>"},
    {MAINQ, "<Return>"},
};

// The operating statement of property 100 with account numbers and
// percentages, month and year to date, up to today.
const Script OPERATING = {
    {MAINQ, "A"},
    {MENUQ, "A"},
    {MENUQ, "A"},
    {MENUQ, "C"},
    {"Enter Report Type:", "A"},
    {"Do you want a multiple property report (Y/N)?", "N"},
    {"Enter ending date or <Return> for todays date:", "<Return>"},
    {DESTQ, "P"},
    {DESTQ, "<Return>"},
    {MENUQ, "<Return>"},
    {MENUQ, "<Return>"},
    {MAINQ, "<Return>"},
};

std::string text_of(const Script& s) {
  std::string out = "# written by the test\n";
  for (const auto& [prompt, answer] : s) out += prompt + "|" + answer + "\n";
  return out;
}

// The keys an answer stands for (the names the scripts above use).
std::string keys_of(std::string answer) {
  const std::string ret = "<Return>";
  for (size_t at; (at = answer.find(ret)) != std::string::npos;) answer.replace(at, ret.size(), "\r");
  return answer;
}

void build(const std::string& dir) {
  zt::Plain p = zt::run_plain(ZULDATA, {"build", dir, DEMO}, dir);
  ASSERT_EQ(p.status, 0) << p.err;
}

// The printer file of the run at the screen harness: every prompt waited
// for at the start of row 21 before its answer is typed, and after a report sent to the
// printer its last line in the printer file and the destination question
// back before anything more is typed (a key typed during the run would stop it).
std::string at_screen(const Script& s) {
  zt::Term t;
  build(t.dir());
  t.setenv("ZULREP_PRINTER", "PRN");
  t.start(ZULREP);
  for (const auto& [prompt, answer] : s) {
    const std::string& want = prompt;
    EXPECT_TRUE(t.wait_until([&] { return t.row(21).rfind(want, 0) == 0; }, "row 21 starting " + want));
    t.type(keys_of(answer));
    if (prompt == DESTQ && answer == "P") {
      EXPECT_TRUE(t.wait_until(
          [&] { return t.read_file("PRN").find("END OF REPORT") != std::string::npos; },
          "the report in the printer file"));
      EXPECT_TRUE(t.wait_row(21, DESTQ));
    }
  }
  EXPECT_TRUE(t.wait_exit());
  EXPECT_EQ(t.exit_status(), 1);
  return t.read_file("PRN");
}

// A script run without a terminal: the installation in a directory of its
// own (a Term only for its directory), the script in a file or on stdin.
struct Unattended {
  zt::Plain p;
  std::string printed;
  std::string chain, chain_before;  // chain.fle after the run and before it
};

Unattended scripted(const std::string& script, bool on_stdin, std::vector<std::string> args = {}) {
  zt::Term t;  // its directory; nothing is started on its terminal
  build(t.dir());
  Unattended u;
  u.chain_before = t.read_file("chain.fle");
  args.push_back("--script");
  if (on_stdin) {
    args.push_back("-");
    u.p = zt::run_plain(ZULREP, args, t.dir(), script);
  } else {
    t.write_file("run.script", script);
    args.push_back("run.script");
    u.p = zt::run_plain(ZULREP, args, t.dir());
  }
  u.printed = t.read_file("PRN");
  u.chain = t.read_file("chain.fle");
  return u;
}

class ScriptRun : public ::testing::Test {
 protected:
  void SetUp() override { ::unsetenv("ZULREP_PRINTER"); }  // PRN in the run's directory
};

TEST_F(ScriptRun, RentRollFromAFilePrintsWhatTheScreenRunPrints) {
  const std::string screen = at_screen(RENTROLL);
  ASSERT_NE(screen.find("R E N T   R O L L"), std::string::npos) << screen;
  const Unattended u = scripted(text_of(RENTROLL), false);
  EXPECT_EQ(u.p.status, 0) << u.p.err;
  EXPECT_EQ(u.p.err, "");
  EXPECT_EQ(u.p.out, "") << "nothing is shown";
  EXPECT_EQ(u.printed, screen);
}

TEST_F(ScriptRun, OperatingStatementFromStandardInputPrintsWhatTheScreenRunPrints) {
  const std::string screen = at_screen(OPERATING);
  ASSERT_NE(screen.find("O P E R A T I N G   S T A T E M E N T"), std::string::npos) << screen;
  const Unattended u = scripted(text_of(OPERATING), true);
  EXPECT_EQ(u.p.status, 0) << u.p.err;
  EXPECT_EQ(u.p.err, "");
  EXPECT_EQ(u.p.out, "") << "nothing is shown";
  EXPECT_EQ(u.printed, screen);
}

// The rent roll's script with one fault each.
struct Fault {
  const char* name;
  Script script;
  std::string message;  // standard error, whole
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

Script with_line(Script s, size_t at, const Line& line) {
  s[at] = line;
  return s;
}
Script first(const Script& s, size_t n) { return Script(s.begin(), s.begin() + static_cast<long>(n)); }
Script plus(Script s, const Line& line) {
  s.push_back(line);
  return s;
}

// Script lines are numbered from 2: the file starts with a comment.
const std::vector<Fault> FAULTS = {
    {"WrongPrompt", with_line(RENTROLL, 2, {"Do you want the report in name order (Y/N):?", "Y"}),
     "zulrep: script run.script line 4: the screen asks \"" + UNITQ +
         "\", the script expects \"Do you want the report in name order (Y/N):?\"\n"},
    {"YesNoRefusesAnotherLetter", with_line(RENTROLL, 2, {UNITQ, "X"}),
     "zulrep: script run.script line 4: the key \"X\" of the answer \"X\" was refused at the prompt \"" +
         UNITQ + "\"\n"},
    {"MenuRefusesALetterBeyondItsItems", with_line(RENTROLL, 1, {MENUQ, "Z"}),
     "zulrep: script run.script line 3: the key \"Z\" of the answer \"Z\" was refused at the prompt \"" +
         MENUQ + "\"\n"},
    // The answer's first key enters the rent roll, whose first question
    // refuses the second.
    {"SecondKeyOfAnAnswerRefused", with_line(RENTROLL, 1, {MENUQ, "AZ"}),
     "zulrep: script run.script line 3: the key \"Z\" of the answer \"AZ\" was refused at the prompt \"" +
         UNITQ + "\"\n"},
    {"ScriptEndsWhileAPromptWaits", first(RENTROLL, 5),
     "zulrep: script run.script ended after line 6 while the screen asks \"Do you want report for "
     "the current month (Y/N)?\"\n"},
    {"LinesLeftWhenTheProgramEnds", plus(RENTROLL, {MAINQ, "B"}),
     "zulrep: script run.script line 13: not used: the program ended before it\n"},
};

class ScriptFault : public ScriptRun, public ::testing::WithParamInterface<Fault> {};

TEST_P(ScriptFault, EndsTheRunWithTheLineAndThePrompt) {
  const Unattended u = scripted(text_of(GetParam().script), false, {"--date", "010289"});
  EXPECT_EQ(u.p.status, 1);
  EXPECT_EQ(u.p.err, GetParam().message);
  EXPECT_EQ(u.p.out, "");
  // The run still ends through the tail, which leaves chain.fle alone.
  EXPECT_EQ(u.chain, u.chain_before);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptFault, ::testing::ValuesIn(FAULTS),
                         [](const auto& info) { return std::string(info.param.name); });

// A printer that fails ends the run at the report that used it: the
// failure on standard error with the line that sent the report (line 9:
// the destination's "P"), status 1. What the printer command says on its
// standard error comes first, as it said it.
TEST_F(ScriptRun, PrinterFailureEndsTheRunWithTheLine) {
  const struct {
    std::string printer, said, message;
  } cases[] = {
      {"|false", "", "Printer command failed, |false: exit status 1"},
      {"|echo cannot write x.pdf >&2; exit 3", "cannot write x.pdf\n",
       "Printer command failed, |echo cannot write x.pdf >&2; exit 3: exit status 3"},
      {"|no-such-command", "sh: 1: no-such-command: not found\n",
       "Printer command failed, |no-such-command: exit status 127"},
      {"|kill -TERM $$", "", "Printer command failed, |kill -TERM $$: ended by signal 15"},
      {"|   ", "", "Cannot open printer |   : no command given"},
      {"no/such/folder/PRN", "", "Cannot open printer no/such/folder/PRN: No such file or directory"},
      {"/dev/full", "", "Printer output lost on /dev/full: No space left on device"},
  };
  for (const auto& c : cases) {
    ::setenv("ZULREP_PRINTER", c.printer.c_str(), 1);
    const Unattended u = scripted(text_of(RENTROLL), false);
    EXPECT_EQ(u.p.status, 1) << c.printer;
    EXPECT_EQ(u.p.err, c.said + "zulrep: script run.script line 9: " + c.message + "\n") << c.printer;
    EXPECT_EQ(u.p.out, "");
  }
}

// The other failures the screen tells end the run the same way: at the
// line whose keys led to them (or at the start), status 1, chain.fle as it
// was. Each case damages one file of the installation.
TEST_F(ScriptRun, FailureEndsTheRunWithTheLine) {
  const struct {
    const char* name;
    std::function<void(zt::Term&)> damage;
    const Script& script;
    std::string told;  // standard error starts so
  } cases[] = {
      {"no ledger file at the start", [](zt::Term& t) { std::remove((t.dir() + "/data/ledgerA.fle").c_str()); },
       RENTROLL, "zulrep: script run.script at the start: Error in opening ledger file. Can't continue.\n"},
      {"no tenant file", [](zt::Term& t) { std::remove((t.dir() + "/data/tenantA.fle").c_str()); }, RENTROLL,
       "zulrep: script run.script line 3: Files not found on data drive. Use <I> in Main Menu to set.\n"},
      {"no transaction file", [](zt::Term& t) { std::remove((t.dir() + "/data/transA.fle").c_str()); },
       OPERATING, "zulrep: script run.script line 4: >> Transaction file not found. Cannot continue!\n"},
      // Its header whole and every node after it zeroed: the walk of the
      // report meets a tree it cannot read, a fatal error.
      {"damaged tenant file",
       [](zt::Term& t) {
         std::string f = t.read_file("data/tenantA.fle");
         f.replace(512, f.size() - 512, std::string(f.size() - 512, '\0'));
         t.write_file("data/tenantA.fle", f);
       },
       RENTROLL, "zulrep: script run.script line 9: Error in reading tenant file."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zt::Term t;
    build(t.dir());
    c.damage(t);
    const std::string before = t.read_file("chain.fle");
    t.write_file("run.script", text_of(c.script));
    const zt::Plain p = zt::run_plain(ZULREP, {"--script", "run.script"}, t.dir());
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.err.substr(0, c.told.size()), c.told) << p.err;
    EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 1) << "one message, nothing after it:\n" << p.err;
    EXPECT_EQ(p.out, "");
    EXPECT_EQ(t.read_file("chain.fle"), before);
  }
}

// A session at the keyboard recorded with --record is a script: the
// file holds each question and the keys typed at it (named keys by name,
// a refused key left out, a field's Backspace and Return in its answer),
// and --script plays it back to the same printer bytes with status 0.
TEST_F(ScriptRun, RecordedSessionPlaysBackToTheSameBytes) {
  zt::Term t;
  build(t.dir());
  t.setenv("ZULREP_PRINTER", "PRN");
  const std::string chain = t.read_file("chain.fle");
  t.start(ZULREP, {"--record", "rec.script"});
  const auto at = [&](const std::string& prompt) {
    return t.wait_until([&] { return t.row(21).rfind(prompt, 0) == 0; }, "row 21 starting " + prompt);
  };
  ASSERT_TRUE(at(MAINQ));
  t.type("x");  // no menu letter: refused, and left out
  t.redraw();
  t.type("b");
  ASSERT_TRUE(at(MENUQ));
  t.type("A");
  ASSERT_TRUE(at(UNITQ));
  t.type("y");
  ASSERT_TRUE(at("Enter beginning unit number or <Return> for first:"));
  t.type("1 <");
  t.press(zt::Backspace, 3);
  t.press(zt::Return);
  ASSERT_TRUE(at("Enter ending unit number or <Return> for last:"));
  t.press(zt::Return);
  ASSERT_TRUE(at("Do you want report for the current month (Y/N)?"));
  t.type("Y");
  ASSERT_TRUE(at("Do you want a multiple property report (Y/N)?"));
  t.type("N");
  ASSERT_TRUE(at(DESTQ));
  t.type("P");
  ASSERT_TRUE(t.wait_until([&] { return t.read_file("PRN").find("END OF REPORT") != std::string::npos; },
                           "the report in the printer file"));
  ASSERT_TRUE(t.wait_row(21, DESTQ));
  t.type("C");
  ASSERT_TRUE(t.wait_until([&] { return t.read_file("PRN").rfind("END OF REPORT") > t.read_file("PRN").find("END OF REPORT"); },
                           "the second run in the printer file"));
  ASSERT_TRUE(t.wait_row(21, DESTQ));
  t.press(zt::Return);
  ASSERT_TRUE(at(MENUQ));
  t.press(zt::Return);
  ASSERT_TRUE(at(MAINQ));
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_exit());
  const std::string printed = t.read_file("PRN");

  EXPECT_EQ(t.read_file("rec.script"),
            "# recorded by zulrep --record; zulrep --script rec.script plays it back\n"
            "Enter Desired Selection or <Return> to end:|b\n"
            "Enter Desired Choice or <Return> to End:|A\n"
            "Do you want the report in unit order (Y/N):?|y\n"
            "Enter beginning unit number or <Return> for first:|1 <lt><Backspace><Backspace><Backspace><Return>\n"
            "Enter ending unit number or <Return> for last:|<Return>\n"
            "Do you want report for the current month (Y/N)?|Y\n"
            "Do you want a multiple property report (Y/N)?|N\n"
            "Enter <S>creen, <P>rinter, <C>ontinuous, or <Return> to end:|P\n"
            "Enter <S>creen, <P>rinter, <C>ontinuous, or <Return> to end:|C\n"
            "Enter <S>creen, <P>rinter, <C>ontinuous, or <Return> to end:|<Return>\n"
            "Enter Desired Choice or <Return> to End:|<Return>\n"
            "Enter Desired Selection or <Return> to end:|<Return>\n");

  // Played back on the installation as it was before the session.
  t.write_file("chain.fle", chain);
  t.write_file("PRN", "");
  const zt::Plain p = zt::run_plain(ZULREP, {"--script", "rec.script"}, t.dir());
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(p.err, "");
  EXPECT_EQ(t.read_file("PRN"), printed);
}

// Reading a screen run back at the destination question is recorded with
// the question's keys (a key that moved nothing, Up at the first line, left
// out) and plays back: the script's keys draw the same view in the screen
// it reads its prompts from.
TEST_F(ScriptRun, ReadingBackAfterAScreenRunIsRecordedAndPlaysBack) {
  zt::Term t;
  build(t.dir());
  t.setenv("ZULREP_PRINTER", "PRN");
  const std::string chain = t.read_file("chain.fle");
  t.start(ZULREP, {"--record", "rec.script"});
  for (const auto& [prompt, keys] : std::vector<std::pair<std::string, std::string>>{
           {MAINQ, "B"}, {MENUQ, "A"}, {UNITQ, "Y"},
           {"Enter beginning unit number or <Return> for first:", "\r"},
           {"Enter ending unit number or <Return> for last:", "\r"},
           {"Do you want report for the current month (Y/N)?", "Y"},
           {"Do you want a multiple property report (Y/N)?", "N"}, {DESTQ, "S"}}) {
    ASSERT_TRUE(t.wait_text(prompt)) << prompt;
    t.type(keys);
  }
  ASSERT_TRUE(t.wait_text("END OF REPORT"));
  ASSERT_TRUE(t.wait_row(21, DESTQ));
  t.press(zt::Home);
  ASSERT_TRUE(t.wait_until([&] { return t.row(23).rfind("lines 1-", 0) == 0; }, "the first lines"));
  t.press(zt::Up);
  t.press(zt::End);
  t.type("P");
  ASSERT_TRUE(t.wait_until([&] { return t.read_file("PRN").find("END OF REPORT") != std::string::npos; },
                           "the report in the printer file"));
  for (const std::string& prompt : {DESTQ, MENUQ, MAINQ}) {
    ASSERT_TRUE(t.wait_row(21, prompt));
    t.press(zt::Return);
  }
  ASSERT_TRUE(t.wait_exit());
  const std::string printed = t.read_file("PRN");
  const std::string script = t.read_file("rec.script");
  EXPECT_NE(script.find(DESTQ + "|S\n" + DESTQ + "|<Home>\n" + DESTQ + "|<End>\n" + DESTQ + "|P\n"),
            std::string::npos)
      << script;

  t.write_file("chain.fle", chain);
  t.write_file("PRN", "");
  const zt::Plain p = zt::run_plain(ZULREP, {"--script", "rec.script"}, t.dir());
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(p.err, "");
  EXPECT_EQ(t.read_file("PRN"), printed);
}

// A script that cannot be used is refused before the program starts: status
// 2, the place and the fault, nothing written.
TEST_F(ScriptRun, MalformedScriptIsRefusedBeforeTheStart) {
  const struct {
    std::string text, message;
  } cases[] = {
      {MAINQ + " B\n", "zulrep: script run.script line 1: no '|' between the prompt and the answer\n"},
      {"# x\n" + MAINQ + "|  \n", "zulrep: script run.script line 2: no answer after the '|' (Return is <Return>)\n"},
      {MAINQ + "|B<Retrun>\n",
       "zulrep: script run.script line 1: \"<Retrun>\" names no key (a '<' is typed as <lt>)\n"},
  };
  for (const auto& c : cases) {
    zt::Term t;
    build(t.dir());
    const std::string before = t.read_file("chain.fle");
    t.write_file("run.script", c.text);
    zt::Plain p = zt::run_plain(ZULREP, {"--script", "run.script"}, t.dir());
    EXPECT_EQ(p.status, 2) << c.text;
    EXPECT_EQ(p.err, c.message) << c.text;
    EXPECT_EQ(t.read_file("chain.fle"), before) << c.text;
  }
}

// The options themselves: a file is needed, only one script, and a
// session is played or recorded, not both.
TEST_F(ScriptRun, ScriptOptionOnTheCommandLine) {
  const struct {
    std::vector<std::string> args;
    std::string first_line;
  } cases[] = {
      {{"--script"}, "zulrep: --script needs a file (- for standard input)"},
      {{"--script="}, "zulrep: --script needs a file (- for standard input)"},
      {{"--script", "a", "--script", "b"}, "zulrep: unexpected argument \"--script\""},
      {{"--script", "a", "--help"}, "zulrep: unexpected argument \"--help\""},
      {{"--script", "missing.script"}, "zulrep: cannot read the script missing.script: No such file or directory"},
      {{"--record"}, "zulrep: --record needs a file"},
      {{"--script", "a", "--record", "b"}, "zulrep: unexpected argument \"--record\""},
      {{"--record=b", "--script", "a"}, "zulrep: unexpected argument \"--script\""},
      {{"--record", "no/such/folder/rec.script"},
       "zulrep: cannot write the script no/such/folder/rec.script: No such file or directory"},
  };
  for (const auto& c : cases) {
    zt::Term t;
    build(t.dir());
    zt::Plain p = zt::run_plain(ZULREP, c.args, t.dir());
    EXPECT_EQ(p.status, 2) << c.first_line;
    EXPECT_EQ(p.err.substr(0, p.err.find('\n')), c.first_line);
  }
  // With a date: both are taken, in either order.
  zt::Term t;
  build(t.dir());
  t.write_file("run.script", text_of({{MAINQ, "<Return>"}}));
  for (const auto& args : {std::vector<std::string>{"--date", "010289", "--script", "run.script"},
                           std::vector<std::string>{"--script=run.script", "--date=010289"}}) {
    zt::Plain p = zt::run_plain(ZULREP, args, t.dir());
    EXPECT_EQ(p.status, 0) << p.err;
  }
}

// A script run on a date of its own that moves to another property and
// group leaves chain.fle byte for byte as it found it: a batch job does not
// move the office's current group, property or date. The report it runs
// is on the run's date, for the property chosen.
TEST_F(ScriptRun, ChainFileLeftAsItWas) {
  const Script moves = {
      {MAINQ, "F"},
      {"Enter Group ID to be Current or <Return> for no change:", "B<Return>"},
      {MAINQ, "F"},
      {"Enter Group ID to be Current or <Return> for no change:", "A<Return>"},
      {MAINQ, "E"},
      {"Enter Property to be Current or <Return> for no change:", "200<Return>"},
  };
  Script s = moves;
  s.insert(s.end(), RENTROLL.begin(), RENTROLL.end());
  const Unattended u = scripted(text_of(s), false, {"--date", "010289"});
  EXPECT_EQ(u.p.status, 0) << u.p.err;
  EXPECT_EQ(u.chain, u.chain_before);
  EXPECT_NE(u.printed.find("01/02/89"), std::string::npos) << u.printed;
  EXPECT_NE(u.printed.find("Pine Ridge"), std::string::npos) << u.printed;
}

}  // namespace
