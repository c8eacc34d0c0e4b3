/*
 * Drives the report run with small made-up reports and compares what reaches the screen and the
 * printer file, reduced to short token strings, with the expected layout. Fake supplies a frame
 * whose blocks have chosen line counts, and Policy one whose heading shows the current property,
 * so that page breaks, stops and property walks can be read from the tokens. Tests that call
 * REPBODY or REPDEST for the printer open and close it themselves, because only REPRUN does that
 * for a report. Keys are queued before or during a run and are taken by whichever check or
 * question reads the keyboard first.
 */
#include "report/run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/screen.h"
#include "output/destination.h"
#include "output/heading.h"
#include "output/printer.h"
#include "output/reptest.h"
#include "report/proplist.h"

namespace {

// A report of blocks of the given line counts. Its heading is "HEAD <page>"
// and nine lines "h" (10 lines); block k prints "k/1" ... "k/n".
struct Fake {
  explicit Fake(std::vector<int> b) : blocks(std::move(b)) {}
  // The line count of each block. With the 10 heading lines and threshold 20, a page has room for
  // 10 block lines before the check breaks it.
  std::vector<int> blocks;
  std::vector<std::string> trace;  // the hooks as they were called
  // Zero-based index of the current block, moved by next() and read by block(); the printed block
  // number is one higher.
  std::size_t at = 0;

  // The hooks capture this, so the Fake must outlive every frame made from it. Each call gives a
  // fresh frame, free of the overrides a test put on an earlier one.
  REPFRAME frame(int threshold = 20) {
    REPFRAME f;
    f.threshold = threshold;
    // Ten lines in all, which the page arithmetic of the tests counts on: blocks of 5 and 5 reach
    // exactly 20, blocks of 5 and 6 reach 21 and break.
    f.heading = [](REPOUT& o) {
      o.print(("HEAD " + std::to_string(o.page())).c_str());
      for (int j = 0; j < 9; ++j) o.print("h");
    };
    // Starting again at 0 on first lets one Fake be printed several times, as the destination loop
    // does.
    f.next = [this](bool first) {
      if (first) at = 0; else ++at;
      return at < blocks.size();
    };
    // The line ending in "/1" is the one tokens() turns into the block's number, so a block of no
    // lines would not show at all.
    f.block = [this](REPOUT& o) {
      for (int j = 1; j <= blocks[at]; ++j)
        o.print((std::to_string(at + 1) + "/" + std::to_string(j)).c_str());
    };
    f.options = [this] { trace.push_back("options"); return true; };
    f.close = [this] { trace.push_back("close"); };
    return f;
  }
};

// The printed lines as tokens: H<page>, the number of each block at its
// first line, | a page footing, E / LE an end footing, F a form feed,
// _ an empty line; rules and other block lines are left out.
std::string tokens(const std::vector<std::string>& lines) {
  std::string t;
  // Puts a blank before every token but the first, so the result compares directly with the
  // expected string.
  auto add = [&t](const std::string& s) { t += (t.empty() ? "" : " ") + s; };
  for (const auto& l : lines) {
    // Everything after "HEAD " is kept, so Policy's "HEAD 1 10" becomes "H1 10". Below, only a
    // line whose last two characters are "/1" counts as a block's start: "1/1" gives 1, while
    // "1/11" ends in "11" and is left out.
    if (l.rfind("HEAD ", 0) == 0) add("H" + l.substr(5));
    else if (l.size() > 2 && l.compare(l.size() - 2, 2, "/1") == 0) add(l.substr(0, l.size() - 2));
    else if (l == centred(CONTMSG) || l == centred(CONTMSG, 131)) add("|");
    else if (l == centred(ENDMSG)) add("E");
    else if (l == centred(ENDMSG, 131)) add("LE");
    else if (l == "\f") add("F");
    else if (l.empty()) add("_");
  }
  return t;
}

using Frame = RepTest;

TEST_F(Frame, PageBreaksAndEnd) {
  // The check runs before a block, not after it. With {5, 6, 3} the count before block 3 is 10 + 5
  // + 6 = 21, over 20, so block 3 opens page 2. With {5, 6, 3, 8} on continuous paper page 2 also
  // ends at 10 + 3 + 8 = 21, yet no third heading comes, since the check at the end applies to 'P'
  // only. The end threshold of 15 breaks a page of 20 lines that the normal threshold would leave
  // whole.
  const struct {
    const char* name;
    char dest;
    std::vector<int> blocks;
    bool contheads, wide;
    const char* want;
    // This and the two members after it have defaults, so a row may stop after want and still
    // describe an ordinary report.
    std::optional<int> endthreshold = std::nullopt;  // the frame's, unset: the threshold
    bool endfooting = true;
    bool endfeed = true;
  } cases[] = {
      {"empty report", 'P', {}, false, false, "H1 E F"},
      {"exactly at the threshold: no break", 'P', {5, 5}, false, false, "H1 1 2 E F"},
      {"over it: break before the next block", 'P', {5, 6, 3}, false, false, "H1 1 2 | F H2 3 E F"},
      {"over it at the end", 'P', {5, 6}, false, false, "H1 1 2 | F H2 E F"},
      {"a long block stays whole", 'P', {30, 1}, false, false, "H1 1 | F H2 2 E F"},
      {"several pages", 'P', {11, 11, 11}, false, false, "H1 1 | F H2 2 | F H3 3 | F H4 E F"},
      {"continuous paper: no breaks", 'C', {5, 6, 3}, false, false, "H1 1 2 3 E F"},
      {"continuous, repeating headings", 'C', {5, 6, 3, 8}, true, false, "H1 1 2 H2 3 4 E F"},
      {"132 columns", 'P', {5, 6}, false, true, "H1 1 2 | F H2 LE F"},
      {"no end break: the end block stays on the page", 'P', {5, 6}, false, false, "H1 1 2 E F",
       NOENDBREAK},
      {"no end break: blocks still break", 'P', {5, 6, 3}, false, false, "H1 1 2 | F H2 3 E F",
       NOENDBREAK},
      {"a lower end threshold", 'P', {5, 5}, false, false, "H1 1 2 | F H2 E F", 15},
      {"no end footing", 'P', {5, 6, 3}, false, false, "H1 1 2 | F H2 3 F", std::nullopt, false},
      {"no end footing, end break", 'P', {5, 6}, false, false, "H1 1 2 | F H2 F", std::nullopt,
       false},
      {"no end footing, continuous", 'C', {5}, false, false, "H1 1 F", std::nullopt, false},
      {"no end footing nor form feed", 'P', {5, 6}, false, false, "H1 1 2", NOENDBREAK, false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The comparison takes in the whole printer file, so each case starts without the lines of the
    // one before.
    std::remove(prnfile.c_str());
    Fake fake{c.blocks};
    REPFRAME f = fake.frame();
    f.contheads = c.contheads;
    f.wide = c.wide;
    f.endthreshold = c.endthreshold;
    f.endfooting = c.endfooting;
    f.endfeed = c.endfeed;
    // REPBODY expects an open printer, and the file is read only after PRNCLOSE.
    ASSERT_EQ(PRNOPEN(), 0);
    EXPECT_EQ(REPBODY(f, c.dest), 0);
    ASSERT_EQ(PRNCLOSE(), 0);
    EXPECT_EQ(tokens(printed_lines()), c.want);
  }
}

// The report reaches 10 + 5 + 6 + 3 = 24 lines, past the threshold of 20, and still gets no
// footing or second heading: the screen is not paged.
TEST_F(Frame, ScreenEndsWithFourEmptyLines) {
  Fake fake{{5, 6, 3}};
  EXPECT_EQ(REPBODY(fake.frame(), 'S'), 0);
  EXPECT_EQ(tokens(screen_lines()), "H1 1 2 3 E _ _ _ _");
  EXPECT_EQ(printed(), "");
}

TEST_F(Frame, FinishComesAfterThePageCheck) {
  Fake fake{{5, 6}};
  REPFRAME f = fake.frame();
  // The "/1" makes the line visible to tokens() as TOTAL. The page already holds 21 lines, so the
  // break comes first and TOTAL stands on page 2.
  f.finish = [](REPOUT& o) { o.print("TOTAL/1"); };
  ASSERT_EQ(PRNOPEN(), 0);
  REPBODY(f, 'P');
  ASSERT_EQ(PRNCLOSE(), 0);
  EXPECT_EQ(tokens(printed_lines()), "H1 1 2 | F H2 TOTAL E F");
}

TEST_F(Frame, AKeyStopsBeforeTheNextBlock) {
  // The key is waiting before the report starts, so the check ahead of block 1 finds it and only
  // the heading is printed. A letter comes back in upper case, Return as 13; a special key, or
  // Return during a pause, gives 1.
  const struct { const char* keys; int result; } cases[] = {
      {"x", 'X'},
      {"\r", 13},
      {"S\r", 1},       // pause, then Return
      {"\0\x48", 1},    // a special key
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    std::remove(prnfile.c_str());
    Fake fake{{3, 3}};
    ASSERT_EQ(PRNOPEN(), 0);
    // The special key begins with a zero byte, where strlen would give 0, so its two bytes are
    // counted explicitly.
    keys(std::string(c.keys, c.keys[0] == '\0' ? 2 : std::strlen(c.keys)));
    EXPECT_EQ(REPBODY(fake.frame(), 'P'), c.result);
    ASSERT_EQ(PRNCLOSE(), 0);
    EXPECT_EQ(tokens(printed_lines()), "H1") << "no block, no footing, no form feed";
  }
}

// A key typed during a report is seen at the first check once REPPOLL ms
// have passed since the keyboard was last looked at; each report's first
// check looks at once. The key typed in block 1 meets the check before
// block 2 with a 0 ms interval, none of the report's checks with a minute.
TEST_F(Frame, KeysAreLookedForAtMostEveryPollInterval) {
  const struct {
    int poll;
    int result;
    const char* want;
  } cases[] = {
      {0, 'X', "H1 1"},
      {60000, 0, "H1 1 2 3 E F"},
  };
  // REPPOLL is shared by all reports, so its value is kept here and put back after the cases.
  const int saved = REPPOLL;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.poll);
    REPPOLL = c.poll;
    std::remove(prnfile.c_str());
    while (CON_STS()) INCHAR();
    Fake fake{{1, 1, 1}};
    REPFRAME f = fake.frame();
    // The copy keeps the original printing. The wrapper calls it and then types the key, so the
    // key arrives after the check before block 1 has already looked.
    auto block = f.block;
    f.block = [&](REPOUT& o) {
      block(o);
      if (fake.at == 0) keys("x");
    };
    ASSERT_EQ(PRNOPEN(), 0);
    EXPECT_EQ(REPBODY(f, 'P'), c.result);
    ASSERT_EQ(PRNCLOSE(), 0);
    EXPECT_EQ(tokens(printed_lines()), c.want);
  }
  REPPOLL = saved;
  // The key typed in the one-minute case is still unread. It stays unseen until REPLOOK makes the
  // next REPSTOP look at the keyboard.
  EXPECT_EQ(REPSTOP(), 0) << "a minute has not passed";
  REPLOOK();
  EXPECT_EQ(REPSTOP(), 'X') << "the key waited for the next look";
}

TEST_F(Frame, PauseResumesOnSpace) {
  Fake fake{{3, 3}};
  // The pause begins at the check before block 1, so the prompt must stand ahead of "1/1"; the
  // single _ after H1 is an empty line that comes with it.
  keys("sxq ");  // pause; x and q are ignored there; space goes on
  EXPECT_EQ(REPBODY(fake.frame(), 'S'), 0);
  std::string s = out;
  std::size_t pause = s.find(std::string("\r\n") + PAUSEQ + "\r\n");
  ASSERT_NE(pause, std::string::npos) << s;
  EXPECT_LT(pause, s.find("1/1"));
  EXPECT_EQ(tokens(split_crlf(s)), "H1 _ 1 2 E _ _ _ _");
}

// The status line's property as DSPPROP writes it (no terminal settings:
// no escape sequences).
std::string status(const std::string& id) { return "Property  " + id + " "; }

TEST_F(Frame, DestinationLoop) {
  Fake fake{{}};  // no record: no REPSTOP takes the keys meant for the prompt
  REPFRAME f = fake.frame();
  f.policy = PROPPOL::FILEPASS;
  // Records each run's destination and prints nothing, which is why the printed tokens below have
  // no H1.
  f.heading = [&](REPOUT& o) { fake.trace.push_back(std::string("run ") + o.dest()); };
  std::strcpy(PROPERTY, "P7");
  // The length is given because of the zero byte inside. After the ignored keys, s and c each run
  // the report once and Return ends the loop.
  keys(std::string("x\0Ps", 4) + "c\r");  // x and the special key (0, 'P') are ignored
  REPRUN(f);
  // The questions are asked once and the files closed once, however many destinations are chosen
  // in between.
  EXPECT_EQ(fake.trace, (std::vector<std::string>{"options", "run S", "run C", "close"}));
  EXPECT_NE(out.rfind(status("P7")), std::string::npos) << "the status line redrawn";
  EXPECT_EQ(tokens(printed_lines()), "E F") << "only the continuous run was printed";
  EXPECT_EQ(PRINTFD, -1);
  EXPECT_NE(out.find(CONPRTQ + std::string("S")), std::string::npos);
  EXPECT_NE(out.find("Please wait..."), std::string::npos);
}

TEST_F(Frame, AReportOverPropertiesNeedsACurrentProperty) {
  const std::string NEEDQ = "Enter property to be current or <Return> to end: ";
  const struct {
    const char* name;
    PROPPOL policy;
    const char* current;  // PROPERTY before the run
    const char* keys;     // typed at the question
    bool asks;
    const char* after;    // PROPERTY after it
    std::vector<std::string> trace;
  } cases[] = {
      {"none: one is asked for and becomes current", PROPPOL::EACH, "", "P9\r", true, "P9",
       {"options", "close"}},
      {"an unknown one is asked again", PROPPOL::EACH, "", "P8\rP9\r", true, "P9",
       {"options", "close"}},
      {"none, and Return: back to the menu", PROPPOL::SUMMED, "", "\r", true, "", {}},
      {"one is current: nothing asked", PROPPOL::EACH, "P7", "", false, "P7", {"options", "close"}},
      {"a pass over a file needs none", PROPPOL::FILEPASS, "", "", false, "", {"options", "close"}},
  };
  // Makes P9 a property the question accepts; P8 is never added, so it is asked again.
  add_property("P9", "Nine", "", "", "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    out.clear();
    std::strcpy(PROPERTY, c.current);
    keys(c.keys);
    Fake fake{{}};
    REPFRAME f = fake.frame();
    f.policy = c.policy;
    // Declining here ends the run before the destination question, so the typed keys serve only
    // the property question. An empty trace therefore means the run ended before options(),
    // without close() either.
    f.options = [&] { fake.trace.push_back("options"); return false; };
    REPRUN(f);
    EXPECT_EQ(fake.trace, c.trace);
    EXPECT_STREQ(PROPERTY, c.after);
    EXPECT_EQ(out.find(NEEDQ) != std::string::npos, c.asks);
    EXPECT_EQ(out.find("Must have current property to continue.") != std::string::npos, c.asks);
    EXPECT_EQ(out.find(status("P9")) != std::string::npos, c.after == std::string("P9"))
        << "the status line shows the new one";
  }
  EXPECT_FALSE(CON_STS()) << "every key was read";
}

TEST_F(Frame, OptionsDeclinedAndPrinterMissing) {
  // With a property current the run asks nothing of its own, so any output would have to come from
  // the destination question or a redraw.
  std::strcpy(PROPERTY, "P7");
  Fake fake{{2}};
  REPFRAME f = fake.frame();
  f.options = [&] { fake.trace.push_back("options"); return false; };
  REPRUN(f);
  EXPECT_EQ(fake.trace, (std::vector<std::string>{"options", "close"}));
  EXPECT_EQ(out, "") << "no destination asked";

  setenv(PRNVAR, "/nonexistent/PRN", 1);
  fake.trace.clear();
  f = fake.frame();
  f.policy = PROPPOL::FILEPASS;
  f.heading = [&](REPOUT& o) { fake.trace.push_back(std::string("run ") + o.dest()); };
  // The p fails to open the printer and leads back to the destination question, where Return ends
  // the run.
  keys("p\r");
  REPRUN(f);
  EXPECT_EQ(fake.trace, (std::vector<std::string>{"options", "close"})) << "nothing was run";
  EXPECT_NE(out.find("Cannot open printer /nonexistent/PRN: No such file or directory"),
            std::string::npos);

  // Files that cannot be opened: neither the questions nor a destination.
  fake.trace.clear();
  // Drops the printer message of the previous part, so that the empty output checked below belongs
  // to this run alone.
  out.clear();
  f = fake.frame();
  f.open = [&] { fake.trace.push_back("open"); return false; };
  REPRUN(f);
  EXPECT_EQ(fake.trace, (std::vector<std::string>{"open", "close"}));
  EXPECT_EQ(out, "");
}

// Three properties; the report has one record of one line per property and
// its heading names PROPERTY: "HEAD 1 <property>".
class Policy : public RepTest {
 protected:
  void SetUp() override {
    RepTest::SetUp();
    add_property("10", "Ten", "", "", "");
    add_property("100", "Hundred", "", "", "");
    add_property("200", "Two Hundred", "", "", "");
    // The middle one of the three, so a walk that left PROPERTY on its first or last property
    // would be noticed.
    std::strcpy(PROPERTY, "100");
    PROPLRESET();
    // -1 covers all properties; a positive count covers that many entries of PROPLIST.
    PROPCOUN = -1;
  }
  void TearDown() override {
    PROPLRESET();
    RepTest::TearDown();
  }
  REPFRAME frame(bool records = true) {
    REPFRAME f;
    f.heading = [](REPOUT& o) {
      o.print(("HEAD " + std::to_string(o.page()) + " " + PROPERTY).c_str());
    };
    // With records, the first call answers true and the second false, giving one record. first
    // sets done anew, so every property in a walk gets its own record; without records the first
    // call already answers false.
    f.next = [this, records](bool first) {
      done = first ? !records : true;
      return !done;
    };
    f.block = [](REPOUT& o) { o.print("1/1"); };
    f.property = [this] { starts += std::string(starts.empty() ? "" : " ") + PROPERTY; };
    return f;
  }
  bool done = false;
  std::string starts;  // PROPERTY at each property() call
};

TEST_F(Policy, OneReportPerPropertyOrOneForAll) {
  const struct {
    const char* name;
    PROPPOL policy;
    int count;  // PROPCOUN
    const char* want;
    const char* starts;
  } cases[] = {
      {"each, all properties", PROPPOL::EACH, -1,
       "H1 10 1 E F H1 100 1 E F H1 200 1 E F", "10 100 200"},
      {"each, a list of two", PROPPOL::EACH, 2, "H1 200 1 E F H1 10 1 E F", "200 10"},
      {"each, one typed property", PROPPOL::EACH, 1, "H1 200 1 E F", "200"},
      {"summed: one report on the current property", PROPPOL::SUMMED, -1, "H1 100 1 E F", ""},
      {"a pass over a file", PROPPOL::FILEPASS, -1, "H1 100 1 E F", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(prnfile.c_str());
    starts.clear();
    // The list is filled in every case, and PROPCOUN decides how much of it counts: none at -1,
    // only "200" at 1. The list runs against the file's order, so "200 10" shows that the walk
    // follows the list.
    std::strcpy(PROPLIST[0], "200");
    std::strcpy(PROPLIST[1], "10");
    PROPCOUN = static_cast<int16_t>(c.count);
    REPFRAME f = frame();
    f.policy = c.policy;
    ASSERT_EQ(PRNOPEN(), 0);
    EXPECT_EQ(REPDEST(f, 'P'), 0);
    ASSERT_EQ(PRNCLOSE(), 0);
    EXPECT_EQ(tokens(printed_lines()), c.want);
    EXPECT_EQ(starts, c.starts);
    EXPECT_STREQ(PROPERTY, "100") << "the current property is put back";
  }
}

TEST_F(Policy, ClearingBetweenProperties) {
  for (bool clear : {false, true}) {
    SCOPED_TRACE(clear);
    out.clear();
    REPFRAME f = frame();
    f.clear = clear;
    ASSERT_EQ(PRNOPEN(), 0);
    REPDEST(f, 'P');
    ASSERT_EQ(PRNCLOSE(), 0);
    std::size_t waits = 0;
    for (std::size_t at = out.find("Please wait..."); at != std::string::npos;
         at = out.find("Please wait...", at + 1))
      ++waits;
    // Three properties give two waits. The first has none from REPDEST, since REPRUN calls
    // REPCLEAR before it.
    EXPECT_EQ(waits, clear ? 2u : 0u) << "before the second and the third property";
  }
}

TEST_F(Policy, StopsBetweenAndInsideProperties) {
  // REPSTOP is called before each record, so a report without records never takes the key and
  // leaves it to the check between properties. With a record, property 10 uses the key up; if the
  // walk goes on, 100 and 200 print in full and the result is 0.
  const struct {
    const char* name;
    bool records, stopcheck, stopwalk;
    const char* want;
    int result;
  } cases[] = {
      // No records: the key waits for the check after the first property.
      {"a key after a property ends the walk", false, true, true, "H1 10 E F", 'X'},
      {"no check between properties", false, false, true, "H1 10 E F H1 100 E F H1 200 E F", 0},
      // Records: the key stops the first property's report at its first record.
      {"a stop inside a report ends the walk", true, true, true, "H1 10", 'X'},
      {"a stop inside a report ends only that report", true, true, false,
       "H1 10 H1 100 1 E F H1 200 1 E F", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(prnfile.c_str());
    REPFRAME f = frame(c.records);
    f.stopcheck = c.stopcheck;
    f.stopwalk = c.stopwalk;
    while (CON_STS()) INCHAR();  // a key an earlier case left unread
    keys("x");
    ASSERT_EQ(PRNOPEN(), 0);
    EXPECT_EQ(REPDEST(f, 'P'), c.result);
    ASSERT_EQ(PRNCLOSE(), 0);
    EXPECT_EQ(tokens(printed_lines()), c.want);
    EXPECT_STREQ(PROPERTY, "100");
  }
}

// The check between properties is made only when several are covered, so the REPSTOP at the end
// must still find the key.
TEST_F(Policy, NoStopCheckAfterTheOnlyProperty) {
  PROPCOUN = 1;
  std::strcpy(PROPLIST[0], "10");
  keys("x");
  ASSERT_EQ(PRNOPEN(), 0);
  EXPECT_EQ(REPDEST(frame(false), 'P'), 0);
  ASSERT_EQ(PRNCLOSE(), 0);
  EXPECT_EQ(REPSTOP(), 'X') << "the key is left for whatever comes next";
}

TEST_F(Policy, CoveredSumsOnlyInASummedReport) {
  std::strcpy(PROPLIST[0], "200");
  std::strcpy(PROPLIST[1], "10");
  PROPCOUN = 2;
  REPFRAME f;
  // Each property's amount is its own code: 200 + 10 = 210 over the list. The current property 100
  // is not on the list, so 100 shows that the list was not used.
  auto amount = [](const char* code) { return std::atof(code); };
  f.policy = PROPPOL::SUMMED;
  EXPECT_DOUBLE_EQ(COVERED(f, amount), 210.0);
  f.policy = PROPPOL::EACH;
  EXPECT_DOUBLE_EQ(COVERED(f, amount), 100.0);
}

}  // namespace
