// zulrep end to end: start-up from the chain and system files, the main
// menu, choosing the current property and group with their "?" lists, the
// ways out and what they write back into "chain.fle".
//
// Every installation is written by `zuldata build` from fixtures/groups.json:
//   group A  Residential, 12 properties: 10 100 20 200 30 40 50 60 70 80 90 95
//   group B  Condominium, 13 properties B01 ... B13
//   group C  type letter B (Commercial), one property C1
// with the data directory "data" and the chain entries A / 100 / 063088.
// Tests change single files afterwards to show one fault each.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/cfile.h"
#include "harness/harness.h"

namespace {

const std::string FIXTURES = SHELL_FIXTURES;
const std::string MAINQ = "Enter Desired Selection or <Return> to end:";
const std::string RULE(79, '\xc4');
const std::string DATE0 = "Thursday Jun 30 1988";  // 063088 in the header

// An 80-column row put together from texts at their columns; trailing
// blanks cut, as Term::row gives it.
struct Row {
  std::string s = std::string(80, ' ');
  Row& at(int col, const std::string& text) {
    s.replace(static_cast<size_t>(col), text.size(), text);
    return *this;
  }
  operator std::string() const {
    size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? "" : s.substr(0, end + 1);
  }
};

bool cooked(const struct termios& m) {
  return (m.c_lflag & ECHO) && (m.c_lflag & ICANON) && (m.c_lflag & ISIG);
}

void build(zt::Term& t, const std::string& fixture = "groups.json") {
  zt::Plain p = zt::run_plain(ZULDATA, {"build", t.dir(), FIXTURES + "/" + fixture}, t.dir());
  ASSERT_EQ(p.status, 0) << p.err;
}

std::string path(zt::Term& t, const std::string& name) { return t.dir() + "/" + name; }

// The entries of type 1 of "chain.fle", key -> data bytes as stored.
std::map<std::string, std::string> chain(zt::Term& t) {
  std::map<std::string, std::string> out;
  CFILE f{};
  if (COPEN(&f, path(t, "chain.fle").c_str()) != COK) return out;
  char data[64];
  for (int rc = CFIRST(&f, 1, data, sizeof data); rc == COK; rc = CNEXT(&f, 1, data, sizeof data))
    out[f.keyp] = std::string(data, static_cast<size_t>(f.datalen));
  CCLOSE(&f);
  return out;
}

// Replaces "chain.fle" by one holding exactly these entries.
void write_chain(zt::Term& t, const std::vector<std::pair<std::string, std::string>>& entries) {
  std::remove(path(t, "chain.fle").c_str());
  CFILE f{};
  ASSERT_EQ(CCREATE(&f, path(t, "chain.fle").c_str()), COK);
  for (const auto& [key, data] : entries)
    ASSERT_EQ(CSAVE(&f, 1, key.c_str(), 0, data.data(), static_cast<int>(data.size())), COK);
  ASSERT_EQ(CCLOSE(&f), COK);
}

using Chain = std::map<std::string, std::string>;
const std::string Z("\0", 1);  // the terminator stored with each entry

const std::string NOSAVE = "zulrep: could not save the current group and property to chain.fle ";

void start(zt::Term& t) {
  t.start(ZULREP);
  ASSERT_TRUE(t.wait_row(21, MAINQ));
}

// The main menu's six lines, rows 3-8.
void expect_menu(zt::Term& t, const char* second) {
  const std::string items[6] = {"Financial Reports", second, "Vendor Reports", "Property Reports",
                                "Set Current Property", "Set Current Group"};
  for (int k = 1; k <= 6; ++k)
    EXPECT_EQ(t.row(k + 2), std::string(Row().at(22, std::string("<") + char('A' + k - 1) +
                                                         ">  " + items[k - 1])));
}

// The cursor is left on a line of its own below the screen, for the
// shell's prompt.
void expect_below(zt::Term& t) {
  EXPECT_TRUE(t.wait_cursor(0, 24));
  EXPECT_EQ(t.row(24), "");
}

void leave(zt::Term& t) {
  ASSERT_TRUE(t.wait_row(21, MAINQ));
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_exit());
  EXPECT_EQ(t.exit_status(), 1);
  EXPECT_TRUE(cooked(t.tty_modes()));
  expect_below(t);
}

TEST(MainMenu, FirstScreenRowByRow) {
  zt::Term t;
  build(t);
  start(t);
  const std::string rows[25] = {
      Row().at(0, DATE0).at(36, "REPORTS").at(68, "Residential"),
      RULE,
      Row().at(0, "Version 2.4").at(46, "Group  A").at(65, "Property  100"),
      Row().at(22, "<A>  Financial Reports"),
      Row().at(22, "<B>  Tenant Reports"),
      Row().at(22, "<C>  Vendor Reports"),
      Row().at(22, "<D>  Property Reports"),
      Row().at(22, "<E>  Set Current Property"),
      Row().at(22, "<F>  Set Current Group"),
      "", "", "", "", "", "", "", "", "", "", "", "",
      MAINQ,
      "", "", "",
  };
  for (int r = 0; r < 25; ++r) EXPECT_EQ(t.row(r), rows[r]) << "row " << r;
  // Reverse video: " REPORTS " at 35-43, the group letter at 52-54, the
  // property at 74-78.
  for (int c = 34; c <= 44; ++c) EXPECT_EQ(t.reverse(c, 0), c >= 35 && c <= 43) << "column " << c;
  for (int c = 51; c <= 55; ++c) EXPECT_EQ(t.reverse(c, 2), c >= 52 && c <= 54) << "column " << c;
  for (int c = 73; c <= 79; ++c) EXPECT_EQ(t.reverse(c, 2), c >= 74 && c <= 78) << "column " << c;
  EXPECT_TRUE(t.wait_cursor(44, 21));

  // '?' and the space bar choose nothing: the prompt comes back, the screen
  // stays (the redraw comes once both keys are taken).
  const zt::Snapshot menu = t.snapshot();
  t.type("? ");
  t.redraw();
  EXPECT_TRUE(t.wait_screen(menu));
  EXPECT_EQ(t.row(21), MAINQ);
  EXPECT_EQ(t.row(0), rows[0]);
  EXPECT_EQ(t.row(2), rows[2]);
  expect_menu(t, "Tenant Reports");

  leave(t);
  // The line end below the menu moved the screen up by one row.
  EXPECT_EQ(t.row(20), MAINQ);
  EXPECT_EQ(t.row(23), "");
  EXPECT_EQ(chain(t), (Chain{{"GROUP", "A" + Z}, {"CURPROP", "100" + Z}, {"DATE", "063088" + Z}}));
}

const std::string NOGROUP =
    "zulrep: no current group: chain.fle names no group that system.fle holds\n"
    "  zuldata build DIR FILE writes an installation with its groups\n";

// Ways the start can find no current group: the program clears the screen,
// writes the chain entries back with the group 'n' and ends, showing
// nothing on the screen; once the terminal is restored, standard error says
// there is no group (and why the entries could not be saved, if so).
TEST(StartUp, NoCurrentGroupEndsAtOnce) {
  struct Case {
    const char* name;
    void (*prepare)(zt::Term&);
    bool chain_kept;  // whether "chain.fle" exists afterwards
    Chain after;
    std::string err = NOGROUP;  // standard error
    // Without terminal settings there is no cursor addressing: the line end
    // comes after the clear, on row 0.
    bool addressed = true;
  };
  const Case cases[] = {
      {"chain without GROUP",
       [](zt::Term& t) { write_chain(t, {{"CURPROP", "100" + Z}, {"DATE", "063088" + Z}}); },
       true, {{"GROUP", "n" + Z}, {"CURPROP", "100" + Z}, {"DATE", "063088" + Z}}},
      {"group without a group record",
       [](zt::Term& t) {
         write_chain(t, {{"GROUP", "Q" + Z}, {"CURPROP", "100" + Z}, {"DATE", "063088" + Z}});
       },
       true, {{"GROUP", "n" + Z}, {"CURPROP", "100" + Z}, {"DATE", "063088" + Z}}},
      {"group letter in lower case",
       [](zt::Term& t) {
         write_chain(t, {{"GROUP", "a" + Z}, {"CURPROP", "100" + Z}, {"DATE", "063088" + Z}});
       },
       true, {{"GROUP", "n" + Z}, {"CURPROP", "100" + Z}, {"DATE", "063088" + Z}}},
      {"system.fle unreadable",
       [](zt::Term& t) { t.write_file("system.fle", std::string(3000, 'x')); }, true,
       {{"GROUP", "n" + Z}, {"CURPROP", "100" + Z}, {"DATE", "063088" + Z}}, NOGROUP, false},
      {"chain.fle unreadable",
       [](zt::Term& t) { t.write_file("chain.fle", std::string(100, '\0')); }, true, {},
       NOSAVE + "(error -5)\n" + NOGROUP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zt::Term t;
    build(t);
    c.prepare(t);
    t.split_stderr();
    t.start(ZULREP);
    ASSERT_TRUE(t.wait_exit());
    EXPECT_EQ(t.exit_status(), 1);
    EXPECT_TRUE(cooked(t.tty_modes()));
    for (int r = 0; r < 25; ++r) EXPECT_EQ(t.row(r), "") << "row " << r;
    if (c.addressed) {
      expect_below(t);
    } else {
      EXPECT_TRUE(t.wait_cursor(0, 1));
    }
    EXPECT_EQ(t.has_file("chain.fle"), c.chain_kept);
    if (c.chain_kept) {
      EXPECT_EQ(chain(t), c.after);
    }
    EXPECT_EQ(t.err(), c.err);
  }
}

// The files in the directory, for "nothing was written".
std::vector<std::string> listing(zt::Term& t) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(t.dir())) {
    const std::string name = e.path().filename().string();
    if (name != ".stderr") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Without system.fle or chain.fle the program does not start: nothing is
// drawn or written, standard error says what is missing and how to make it.
TEST(StartUp, MissingFilesAreToldAndNothingIsWritten) {
  const std::string HOW =
      "  sysinit makes fresh ones here; zuldata build DIR FILE writes a whole\n"
      "  installation, with its groups, into DIR\n";
  struct Case {
    const char* name;
    bool installed;
    const char* missing;  // removed after the build
    std::string err;
  };
  const Case cases[] = {
      {"empty directory", false, nullptr, "zulrep: this directory has no system.fle and no chain.fle\n" + HOW},
      {"no system.fle", true, "system.fle", "zulrep: this directory has no system.fle\n" + HOW},
      {"no chain.fle", true, "chain.fle", "zulrep: this directory has no chain.fle\n" + HOW},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zt::Term t;
    if (c.installed) build(t);
    if (c.missing != nullptr) {
      ASSERT_EQ(std::remove(path(t, c.missing).c_str()), 0);
    }
    const std::vector<std::string> before = listing(t);
    t.split_stderr();
    t.start(ZULREP);
    ASSERT_TRUE(t.wait_exit());
    EXPECT_EQ(t.exit_status(), 1);
    EXPECT_EQ(t.err(), c.err);
    EXPECT_TRUE(cooked(t.tty_modes()));
    for (int r = 0; r < 25; ++r) EXPECT_EQ(t.row(r), "") << "row " << r;
    EXPECT_EQ(t.cursor_row(), 0) << "nothing was drawn";
    EXPECT_EQ(listing(t), before);
  }
}

// After sysinit alone the files are there but hold no group.
TEST(StartUp, AfterSysinitAloneNoGroupIsTold) {
  zt::Term t;
  zt::Plain p = zt::run_plain(SYSINIT, {}, t.dir());
  ASSERT_EQ(p.status, 0) << p.err;
  t.split_stderr();
  t.start(ZULREP);
  ASSERT_TRUE(t.wait_exit());
  EXPECT_EQ(t.exit_status(), 1);
  EXPECT_EQ(t.err(), NOGROUP);
  EXPECT_TRUE(cooked(t.tty_modes()));
  EXPECT_EQ(chain(t).at("GROUP"), "n" + Z);
}

TEST(StartUp, WithoutCurrentPropertyThePropertyAreaStaysEmpty) {
  zt::Term t;
  build(t);
  write_chain(t, {{"GROUP", "A" + Z}, {"DATE", "063088" + Z}});
  start(t);
  EXPECT_EQ(t.row(2), std::string(Row().at(0, "Version 2.4").at(46, "Group  A")));
  leave(t);
  EXPECT_EQ(chain(t), (Chain{{"GROUP", "A" + Z}, {"CURPROP", Z}, {"DATE", "063088" + Z}}));
}

TEST(StartUp, CondominiumGroupShowsMemberReports) {
  zt::Term t;
  build(t);
  write_chain(t, {{"GROUP", "B" + Z}, {"CURPROP", "B07" + Z}, {"DATE", "063088" + Z}});
  start(t);
  EXPECT_EQ(t.row(0), std::string(Row().at(0, DATE0).at(36, "REPORTS").at(68, "Condominium")));
  EXPECT_EQ(t.row(2), std::string(Row().at(0, "Version 2.4").at(46, "Group  B").at(65, "Property  B07")));
  expect_menu(t, "Member Reports");
  leave(t);
}

// The group's ledger cannot give its account-number width: a message, a key,
// then the end, with the chain entries written back unchanged.
TEST(StartUp, LedgerProblemsEndTheProgram) {
  struct Case {
    const char* name;
    void (*prepare)(zt::Term&);
    std::string message;
  };
  const Case cases[] = {
      {"data directory missing",
       [](zt::Term& t) {
         ASSERT_EQ(std::rename(path(t, "data").c_str(), path(t, "elsewhere").c_str()), 0);
       },
       "Error in opening ledger file. Can't continue."},
      {"ledger file missing",
       [](zt::Term& t) { std::remove(path(t, "data/ledgerA.fle").c_str()); },
       "Error in opening ledger file. Can't continue."},
      {"ledger definition missing",
       [](zt::Term& t) {
         CFILE f{};
         ASSERT_EQ(COPEN(&f, path(t, "data/ledgerA.fle").c_str()), COK);
         ASSERT_EQ(CDELETE(&f, 10, "", 1), COK);
         ASSERT_EQ(CCLOSE(&f), COK);
       },
       "Error! Cant find number of ledger digits. Cant continue."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zt::Term t;
    build(t);
    c.prepare(t);
    t.start(ZULREP);
    ASSERT_TRUE(t.wait_row(21, "Press <Return> to continue:"));
    EXPECT_EQ(t.row(23), c.message);
    t.press(zt::Return);
    ASSERT_TRUE(t.wait_exit());
    EXPECT_EQ(t.exit_status(), 1);
    EXPECT_TRUE(cooked(t.tty_modes()));
    EXPECT_EQ(t.row(23), "");
    EXPECT_EQ(chain(t), (Chain{{"GROUP", "A" + Z}, {"CURPROP", "100" + Z}, {"DATE", "063088" + Z}}));
  }
}

// The ledger's last leaf (node 7 of ledgerA.fle, holding the definition and
// the fiscal setting) cut off the file: reading the definition is an engine
// failure: the search cannot read the tree (-30), which ends through the
// fatal-error path.
TEST(StartUp, DamagedLedgerDefinitionIsFatal) {
  zt::Term t;
  build(t);
  ASSERT_EQ(truncate(path(t, "data/ledgerA.fle").c_str(), 1024 * 8), 0);
  t.start(ZULREP);
  ASSERT_TRUE(t.wait_row(21, "Press <Return> to continue:"));
  EXPECT_EQ(t.row(23), "Error in reading ledger definition. Error = -30");
  EXPECT_EQ(t.reverse_text(23), "Error in reading ledger definition. Error = -30");
  EXPECT_EQ(t.row(22), "Please copy error message and call Corvelle immediately!!");
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_exit());
  EXPECT_EQ(t.exit_status(), 1);
  EXPECT_TRUE(cooked(t.tty_modes()));
  EXPECT_EQ(t.row(22), "");
  EXPECT_EQ(t.row(23), "");
  expect_below(t);
  EXPECT_EQ(chain(t), (Chain{{"GROUP", "A" + Z}, {"CURPROP", "100" + Z}, {"DATE", "063088" + Z}}));
}

// ---- E: Set Current Property --------------------------------------------

const std::string PRPASK = "Enter Property to be Current or <Return> for no change: ";
const std::string PRPAGAIN = "Enter Property to be Current or <Return> for no change (? for list): ";
const std::string FIELD10(10, '_');

// The list heading, rows 4, 6 and 7.
void expect_list_head(zt::Term& t, const std::string& title, const std::string& captions,
                      const std::string& rule) {
  // REVCENTE: the title starts at column (80 - length) / 2.
  EXPECT_EQ(t.row(4), std::string(Row().at((80 - static_cast<int>(title.size())) / 2, title)));
  EXPECT_EQ(t.reverse_text(4), title);
  EXPECT_EQ(t.row(6), captions);
  EXPECT_EQ(t.row(7), rule);
}

void expect_property_page(zt::Term& t, const std::vector<std::vector<std::string>>& lines) {
  expect_list_head(t, "List of Properties",
                   "Property ID                 Name                          Address",
                   "-----------       ---------------------------   ---------------------------");
  for (int i = 0; i < 12; ++i) {
    std::string want;
    if (i < static_cast<int>(lines.size()))
      want = Row().at(0, lines[i][0]).at(18, lines[i][1]).at(48, lines[i][2]);
    EXPECT_EQ(t.row(8 + i), want) << "list row " << i;
  }
}

const std::vector<std::vector<std::string>> GROUPA = {
    {"10", "Elm Court", "10 Elm St"},          {"100", "Oak Court", "100 Oak St"},
    {"20", "Pine Court", "20 Pine St"},        {"200", "Birch Court", "200 Birch St"},
    {"30", "Cedar Court", "30 Cedar St"},      {"40", "Maple Court", "40 Maple St"},
    {"50", "Ash Court", "50 Ash St"},          {"60", "Walnut Court", "60 Walnut St"},
    {"70", "Spruce Court", "70 Spruce St"},    {"80", "Poplar Court", "80 Poplar St"},
    {"90", "Willow Court", "90 Willow St"},    {"95", "Alder Court", "95 Alder St"},
};

void choose_e(zt::Term& t) {
  t.type("E");
  ASSERT_TRUE(t.wait_row(21, PRPASK + FIELD10));
  EXPECT_EQ(t.reverse_text(0), "SET CURRENT PROPERTY");
  EXPECT_EQ(t.row(23), " Press ? for List of Properties");
}

TEST(SetProperty, TwelvePropertiesFillOnePageThenNoHelp) {
  zt::Term t;
  build(t);
  start(t);
  choose_e(t);
  t.type("?");
  ASSERT_TRUE(t.wait_row(19, std::string(Row().at(0, "95").at(18, "Alder Court").at(48, "95 Alder St"))));
  ASSERT_TRUE(t.wait_row(21, PRPASK + FIELD10));
  expect_property_page(t, GROUPA);
  EXPECT_EQ(t.row(23), "");  // no "more" message: the list is complete
  // Without help now: '?' is typed into the field like any character.
  t.type("?");
  ASSERT_TRUE(t.wait_row(21, PRPASK + "?" + FIELD10.substr(1)));
  t.press(zt::Backspace);
  t.type("10");
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_row(21, MAINQ));
  // "10" is a prefix of "100" and is its own property.
  EXPECT_EQ(t.row(2), std::string(Row().at(0, "Version 2.4").at(46, "Group  A").at(66, "Property  10")));
  EXPECT_EQ(t.row(0), std::string(Row().at(0, DATE0).at(36, "REPORTS").at(68, "Residential")));
  for (int r = 9; r <= 20; ++r) EXPECT_EQ(t.row(r), "") << "row " << r;
  leave(t);
  EXPECT_EQ(chain(t), (Chain{{"GROUP", "A" + Z}, {"CURPROP", "10" + Z}, {"DATE", "063088" + Z}}));
}

TEST(SetProperty, ThirteenPropertiesTakeTwoPages) {
  zt::Term t;
  build(t);
  write_chain(t, {{"GROUP", "B" + Z}, {"CURPROP", "B01" + Z}, {"DATE", "063088" + Z}});
  start(t);
  choose_e(t);
  t.type("?");
  ASSERT_TRUE(t.wait_row(23, " Press ? for more Properties"));
  ASSERT_TRUE(t.wait_row(21, PRPASK + FIELD10));
  std::vector<std::vector<std::string>> all;
  for (int n = 1; n <= 13; ++n) {
    char id[8];
    std::snprintf(id, sizeof id, "B%02d", n);
    all.push_back({id, "Lakeside Building " + std::to_string(n), std::to_string(n) + " Shore Dr"});
  }
  expect_property_page(t, {all.begin(), all.begin() + 12});
  t.type("?");
  ASSERT_TRUE(t.wait_row(8, std::string(Row().at(0, "B13").at(18, "Lakeside Building 13").at(48, "13 Shore Dr"))));
  ASSERT_TRUE(t.wait_row(21, PRPASK + FIELD10));
  expect_property_page(t, {all[12]});
  EXPECT_EQ(t.row(23), "");
  t.type("B13");
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_row(21, MAINQ));
  EXPECT_EQ(t.row(2), std::string(Row().at(0, "Version 2.4").at(46, "Group  B").at(65, "Property  B13")));
  leave(t);
  EXPECT_EQ(chain(t).at("CURPROP"), "B13" + Z);
}

TEST(SetProperty, UnknownPropertyIsAskedAgain) {
  zt::Term t;
  build(t);
  start(t);
  choose_e(t);
  // "1" is a prefix of "10" and "100" but no property.
  t.type("1");
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_row(21, PRPAGAIN + FIELD10));
  EXPECT_EQ(t.row(23), "Property name 1 is not in current group. Please re-enter.");
  // '?' now starts the list again at its first page; the last page leads to
  // the plain prompt.
  t.type("?");
  ASSERT_TRUE(t.wait_row(19, std::string(Row().at(0, "95").at(18, "Alder Court").at(48, "95 Alder St"))));
  ASSERT_TRUE(t.wait_row(21, PRPASK + FIELD10));
  expect_property_page(t, GROUPA);
  t.type("999");
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_row(23, "Property name 999 is not in current group. Please re-enter."));
  ASSERT_TRUE(t.wait_row(21, PRPAGAIN + FIELD10));
  t.type("200");
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_row(21, MAINQ));
  EXPECT_EQ(t.row(23), "");
  EXPECT_EQ(t.row(2), std::string(Row().at(0, "Version 2.4").at(46, "Group  A").at(65, "Property  200")));
  leave(t);
  EXPECT_EQ(chain(t).at("CURPROP"), "200" + Z);
}

TEST(SetProperty, ReturnOrEscapeLeavesThePropertyUnchanged) {
  for (zt::Key key : {zt::Return, zt::Escape}) {
    SCOPED_TRACE(key == zt::Return ? "Return" : "Escape");
    zt::Term t;
    build(t);
    start(t);
    choose_e(t);
    t.press(key);
    ASSERT_TRUE(t.wait_row(21, MAINQ));
    EXPECT_EQ(t.row(23), "");
    EXPECT_EQ(t.row(2), std::string(Row().at(0, "Version 2.4").at(46, "Group  A").at(65, "Property  100")));
    leave(t);
    EXPECT_EQ(chain(t).at("CURPROP"), "100" + Z);
  }
}

// A group whose property file is gone still starts (its ledger is there):
// the list is empty and no id is accepted.
TEST(SetProperty, PropertyFileMissingAtStartUp) {
  zt::Term t;
  build(t);
  std::remove(path(t, "data/proprtyA.fle").c_str());
  start(t);
  EXPECT_EQ(t.row(2), std::string(Row().at(0, "Version 2.4").at(46, "Group  A").at(65, "Property  100")));
  choose_e(t);
  t.type("?");
  ASSERT_TRUE(t.wait_row(7, "-----------       ---------------------------   ---------------------------"));
  ASSERT_TRUE(t.wait_row(21, PRPASK + FIELD10));
  expect_property_page(t, {});
  EXPECT_EQ(t.row(23), "");
  t.type("100");
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_row(21, PRPAGAIN + FIELD10));
  EXPECT_EQ(t.row(23), "Property name 100 is not in current group. Please re-enter.");
  t.press(zt::Return);
  leave(t);
  EXPECT_EQ(chain(t).at("CURPROP"), "100" + Z);
}

// ---- F: Set Current Group -----------------------------------------------

const std::string GRPASK = "Enter Group ID to be Current or <Return> for no change: ";
const std::string GRPAGAIN = "Enter Group ID to be Current or <Return> for no change (? for list): ";

void choose_f(zt::Term& t) {
  t.type("F");
  ASSERT_TRUE(t.wait_row(21, GRPASK + "_"));
  EXPECT_EQ(t.reverse_text(0), "SET CURRENT GROUP");
  EXPECT_EQ(t.row(23), " Press ? for List of Groups");
}

TEST(SetGroup, ListThenLowerCaseLetterSelectsTheGroup) {
  zt::Term t;
  build(t);
  start(t);
  choose_f(t);
  t.type("?");
  ASSERT_TRUE(t.wait_row(10, std::string(Row().at(4, "C").at(20, "Commercial").at(41, "Shops"))));
  ASSERT_TRUE(t.wait_row(21, GRPASK + "_"));
  expect_list_head(t, "List of Groups",
                   "    Group                Type                       Description",
                   "    -----           ---------------      -------------------------------");
  EXPECT_EQ(t.row(8), std::string(Row().at(4, "A").at(20, "Residential").at(41, "Garden apartments")));
  EXPECT_EQ(t.row(9), std::string(Row().at(4, "B").at(20, "Condominium").at(41, "Lakeside condominiums")));
  EXPECT_EQ(t.row(10), std::string(Row().at(4, "C").at(20, "Commercial").at(41, "Shops")));
  EXPECT_EQ(t.row(11), "");
  t.type("b");
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_row(21, MAINQ));
  // The new group, no property, the condominium wording.
  EXPECT_EQ(t.row(0), std::string(Row().at(0, DATE0).at(36, "REPORTS").at(68, "Condominium")));
  EXPECT_EQ(t.row(2), std::string(Row().at(0, "Version 2.4").at(46, "Group  B")));
  expect_menu(t, "Member Reports");
  for (int r = 9; r <= 20; ++r) EXPECT_EQ(t.row(r), "") << "row " << r;
  leave(t);
  EXPECT_EQ(chain(t), (Chain{{"GROUP", "B" + Z}, {"CURPROP", Z}, {"DATE", "063088" + Z}}));
}

TEST(SetGroup, UnknownGroupIsAskedAgainAndReturnKeepsTheOldOne) {
  zt::Term t;
  build(t);
  start(t);
  choose_f(t);
  t.type("z");
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_row(21, GRPAGAIN + "_"));
  EXPECT_EQ(t.row(23), "Group Z is not in system.");
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_row(21, MAINQ));
  EXPECT_EQ(t.row(2), std::string(Row().at(0, "Version 2.4").at(46, "Group  A").at(65, "Property  100")));
  EXPECT_EQ(t.row(23), "");
  leave(t);
  EXPECT_EQ(chain(t), (Chain{{"GROUP", "A" + Z}, {"CURPROP", "100" + Z}, {"DATE", "063088" + Z}}));
}

TEST(SetGroup, GroupWithoutItsFilesLeavesNoGroup) {
  zt::Term t;
  build(t);
  std::remove(path(t, "data/proprtyC.fle").c_str());
  start(t);
  choose_f(t);
  t.type("C");
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_row(21, "Press <Return> to continue:"));
  EXPECT_EQ(t.row(23), " Files not found on data drive. Use <I> in Main Menu to set.");
  EXPECT_EQ(t.reverse_text(23), "Files not found on data drive. Use <I> in Main Menu to set.");
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_row(21, MAINQ));
  // No group and no property; the type is the first one's.
  EXPECT_EQ(t.row(2), "Version 2.4");
  EXPECT_EQ(t.row(0), std::string(Row().at(0, DATE0).at(36, "REPORTS").at(68, "Residential")));
  EXPECT_EQ(t.row(23), "");
  expect_menu(t, "Tenant Reports");
  leave(t);
  EXPECT_EQ(chain(t), (Chain{{"GROUP", "n" + Z}, {"CURPROP", Z}, {"DATE", "063088" + Z}}));
}

// ---- Ways out: stop signals, a failed write-back ---------------------------

// SIGHUP, SIGTERM or SIGINT from outside end the program like Return at the
// main menu: the changed group goes back into "chain.fle", status 1, the
// terminal restored; at the main menu or inside a prompt.
TEST(WaysOut, StopSignalSavesTheWorkingState) {
  struct Case {
    int sig;
    bool in_prompt;  // at the property prompt instead of the main menu
  };
  const Case cases[] = {{SIGHUP, false}, {SIGTERM, false}, {SIGINT, false}, {SIGTERM, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sig) + (c.in_prompt ? " in a prompt" : " at the menu"));
    zt::Term t;
    build(t);
    start(t);
    choose_f(t);
    t.type("B");
    t.press(zt::Return);
    ASSERT_TRUE(t.wait_row(21, MAINQ));
    if (c.in_prompt) choose_e(t);
    t.kill(c.sig);
    ASSERT_TRUE(t.wait_exit());
    EXPECT_EQ(t.exit_signal(), 0);
    EXPECT_EQ(t.exit_status(), 1);
    EXPECT_TRUE(cooked(t.tty_modes()));
    EXPECT_EQ(chain(t), (Chain{{"GROUP", "B" + Z}, {"CURPROP", Z}, {"DATE", "063088" + Z}}));
  }
}

// "chain.fle" cannot be written when the program ends (here it has become a
// directory): the change is lost, but the user is told on standard error.
TEST(WaysOut, FailedWriteBackIsTold) {
  zt::Term t;
  build(t);
  t.split_stderr();
  start(t);
  choose_f(t);
  t.type("B");
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_row(21, MAINQ));
  ASSERT_EQ(std::remove(path(t, "chain.fle").c_str()), 0);
  ASSERT_EQ(mkdir(path(t, "chain.fle").c_str(), 0755), 0);
  leave(t);
  EXPECT_EQ(t.err(), NOSAVE + "(error -1)\n");
}

// ---- The terminal: redraw, resize, Ctrl-C, Ctrl-Z ---------------------------

// The whole screen as the terminal shows it: every row, its reverse cells
// and the cursor.
using Shot = zt::Snapshot;

Shot shot(zt::Term& t) { return t.snapshot(); }

// Waits for the whole screen to come back; a timeout names the rows that differ.
void expect_shot(zt::Term& t, const Shot& want) { EXPECT_TRUE(t.wait_screen(want)); }

// Something else writes over the screen, and leaves reverse video on.
const std::string GARBLE = "\x1b[2J\x1b[5;5Hsomething else\x1b[7m";

// Ctrl-L draws the screen again in the middle of a prompt, and is no key:
// what was typed stays in the field and the entry goes on.
TEST(Terminal, CtrlLRedrawsTheScreen) {
  zt::Term t;
  build(t);
  start(t);
  choose_e(t);
  t.type("20");
  ASSERT_TRUE(t.wait_row(21, PRPASK + "20" + FIELD10.substr(2)));
  const Shot before = shot(t);
  t.scribble(GARBLE);
  ASSERT_EQ(t.row(0), "");
  t.type("\x0c");
  expect_shot(t, before);
  t.type("0");
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_row(21, MAINQ));
  EXPECT_EQ(t.row(2), std::string(Row().at(0, "Version 2.4").at(46, "Group  A").at(65, "Property  200")));
  leave(t);
  EXPECT_EQ(chain(t).at("CURPROP"), "200" + Z);
}

// A resize draws the screen again; on a terminal smaller than 80x25 only
// one line tells the size needed, keys wait, and the screen comes back
// when the terminal is large enough.
TEST(Terminal, ResizeRedrawsAndASmallTerminalShowsTheSizeNeeded) {
  zt::Term t;
  build(t);
  start(t);
  const Shot before = shot(t);

  t.resize(60, 20);
  ASSERT_TRUE(t.wait_row(0, "Terminal too small: 80x25 needed (now 60x20)"));
  for (int r = 1; r < 25; ++r) EXPECT_EQ(t.row(r), "") << "row " << r;
  t.resize(80, 25);
  expect_shot(t, before);

  t.scribble(GARBLE);
  t.resize(100, 30);
  expect_shot(t, before);

  t.resize(79, 25);
  ASSERT_TRUE(t.wait_row(0, "Terminal too small: 80x25 needed (now 79x25)"));
  t.type("E");
  // A window-size signal after the key: the size line drawn again on a
  // blank screen shows the program has been in its wait for keys since.
  t.scribble("\x1b[2J");
  t.kill(SIGWINCH);
  ASSERT_TRUE(t.wait_row(0, "Terminal too small: 80x25 needed (now 79x25)"));
  EXPECT_EQ(t.row(0), "Terminal too small: 80x25 needed (now 79x25)") << "the key waits";
  EXPECT_EQ(t.row(21), "");
  t.resize(80, 25);
  ASSERT_TRUE(t.wait_row(21, PRPASK + FIELD10));
  EXPECT_EQ(t.reverse_text(0), "SET CURRENT PROPERTY");
  t.press(zt::Return);
  leave(t);
  EXPECT_EQ(chain(t), (Chain{{"GROUP", "A" + Z}, {"CURPROP", "100" + Z}, {"DATE", "063088" + Z}}));
}

// Started on a small terminal, the program shows the size needed, and its
// first screen once the terminal is large enough.
TEST(Terminal, StartedOnASmallTerminal) {
  zt::Term t;
  build(t);
  t.resize(80, 24);
  t.start(ZULREP);
  ASSERT_TRUE(t.wait_row(0, "Terminal too small: 80x25 needed (now 80x24)"));
  for (int r = 1; r < 24; ++r) EXPECT_EQ(t.row(r), "") << "row " << r;
  t.resize(80, 25);
  ASSERT_TRUE(t.wait_row(21, MAINQ));
  EXPECT_EQ(t.row(0), std::string(Row().at(0, DATE0).at(36, "REPORTS").at(68, "Residential")));
  EXPECT_EQ(t.row(2), std::string(Row().at(0, "Version 2.4").at(46, "Group  A").at(65, "Property  100")));
  expect_menu(t, "Tenant Reports");
  EXPECT_EQ(t.reverse_text(0), "REPORTS");
  leave(t);
}

// Ctrl-C ends the program the way Return at the main menu does, at the menu
// or inside a prompt: the changed group is written back, status 1, the
// terminal restored and the cursor below the screen.
TEST(Terminal, CtrlCEndsThroughTheTail) {
  for (bool in_prompt : {false, true}) {
    SCOPED_TRACE(in_prompt ? "in a prompt" : "at the menu");
    zt::Term t;
    build(t);
    start(t);
    choose_f(t);
    t.type("B");
    t.press(zt::Return);
    ASSERT_TRUE(t.wait_row(21, MAINQ));
    if (in_prompt) choose_e(t);
    t.type("\x03");
    ASSERT_TRUE(t.wait_exit());
    EXPECT_EQ(t.exit_signal(), 0);
    EXPECT_EQ(t.exit_status(), 1);
    EXPECT_TRUE(cooked(t.tty_modes()));
    expect_below(t);
    EXPECT_EQ(chain(t), (Chain{{"GROUP", "B" + Z}, {"CURPROP", Z}, {"DATE", "063088" + Z}}));
  }
}

// Ctrl-Z stops the program with the terminal restored and the cursor below
// the screen; continued, it takes raw mode again and draws its screen over
// whatever the shell wrote meanwhile.
TEST(Terminal, CtrlZSuspendsAndResumeRedraws) {
  zt::Term t;
  build(t);
  t.job_control();
  start(t);
  choose_e(t);
  t.type("2");
  ASSERT_TRUE(t.wait_row(21, PRPASK + "2" + FIELD10.substr(1)));
  const Shot before = shot(t);
  t.type("\x1a");
  ASSERT_TRUE(t.wait_stopped());
  EXPECT_TRUE(cooked(t.tty_modes()));
  expect_below(t);
  t.scribble("\x1b[2J\x1b[H[1]+  Stopped                 zulrep\r\n$ fg\r\n");
  t.kill(SIGCONT);
  expect_shot(t, before);
  const struct termios m = t.tty_modes();
  EXPECT_FALSE(m.c_lflag & (ECHO | ICANON)) << "raw mode again";
  t.type("00");
  t.press(zt::Return);
  leave(t);
  EXPECT_EQ(chain(t).at("CURPROP"), "200" + Z);
}

// A report shown on the screen scrolls it; Ctrl-L at the destination
// question after it draws the scrolled screen again as it was.
TEST(Terminal, CtrlLAfterAReportOnTheScreen) {
  const std::string DESTQ = "Enter <S>creen, <P>rinter, <C>ontinuous, or <Return> to end:";
  zt::Term t;
  zt::Plain p = zt::run_plain(ZULDATA, {"build", t.dir(), DEMO_JSON}, t.dir());
  ASSERT_EQ(p.status, 0) << p.err;
  start(t);
  t.type("B");
  ASSERT_TRUE(t.wait_row(21, "Enter Desired Choice or <Return> to End:"));
  t.type("A");
  for (const char* q : {"Do you want the report in unit order (Y/N):?", "Enter Beginning Tenant or <Return> for first:",
                        "Enter Ending Tenant or <Return> for last:", "Do you want report for the current month (Y/N)?",
                        "Do you want a multiple property report (Y/N)?"}) {
    ASSERT_TRUE(t.wait_text(q));
    t.type(std::string(q).find("Tenant") != std::string::npos ? "\r" : "N");
  }
  ASSERT_TRUE(t.wait_row(21, DESTQ));
  t.type("S");
  ASSERT_TRUE(t.wait_text("END OF REPORT"));
  // The question asked, the cursor after it: the screen is complete.
  ASSERT_TRUE(t.wait_row(21, DESTQ));
  ASSERT_TRUE(t.wait_cursor(static_cast<int>(DESTQ.size()) + 1, 21));
  const Shot before = shot(t);
  t.scribble(GARBLE);
  t.type("\x0c");
  expect_shot(t, before);
}

// ---- The demo installation -------------------------------------------------

TEST(Demo, BuildsAndStartsOnItsChainEntries) {
  zt::Term t;
  zt::Plain p = zt::run_plain(ZULDATA, {"build", t.dir(), DEMO_JSON}, t.dir());
  ASSERT_EQ(p.status, 0) << p.err;
  start(t);
  EXPECT_EQ(t.row(0), std::string(Row().at(0, "Thursday Dec 15 1988").at(36, "REPORTS").at(68, "Residential")));
  EXPECT_EQ(t.row(2), std::string(Row().at(0, "Version 2.4").at(46, "Group  A").at(65, "Property  100")));
  // "10" is a property of its own beside "100".
  t.type("E");
  ASSERT_TRUE(t.wait_row(21, PRPASK + FIELD10));
  t.type("10");
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_row(21, MAINQ));
  EXPECT_EQ(t.row(2), std::string(Row().at(0, "Version 2.4").at(46, "Group  A").at(66, "Property  10")));
  t.type("F");
  ASSERT_TRUE(t.wait_row(21, GRPASK + "_"));
  t.type("B");
  t.press(zt::Return);
  ASSERT_TRUE(t.wait_row(21, MAINQ));
  EXPECT_EQ(t.row(0), std::string(Row().at(0, "Thursday Dec 15 1988").at(36, "REPORTS").at(68, "Condominium")));
  expect_menu(t, "Member Reports");
  leave(t);
  EXPECT_EQ(chain(t), (Chain{{"GROUP", "B" + Z}, {"CURPROP", Z}, {"DATE", "121588" + Z}}));
}

// ---- Command line ---------------------------------------------------------

TEST(CommandLine, HelpVersionAndBadArguments) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out_starts, err_starts;
  };
  const std::string USAGE = "usage: zulrep";
  const Case cases[] = {
      {{"--help"}, 0, USAGE, ""},
      {{"--version"}, 0, "zulrep Version 2.4\n", ""},
      {{"-x"}, 2, "", "zulrep: unknown argument \"-x\"\n" + USAGE},
      {{"-x", "--help"}, 2, "", "zulrep: unknown argument \"-x\"\n" + USAGE},
      {{"--version", "extra"}, 2, "", "zulrep: unknown argument \"extra\"\n" + USAGE},
      {{"--help", "-x", "y"}, 2, "", "zulrep: unknown argument \"-x\"\n" + USAGE},
      {{"--help", "--version"}, 2, "", "zulrep: unexpected argument \"--version\"\n" + USAGE},
      {{"--date"}, 2, "", "zulrep: --date needs a date MMDDYY\n" + USAGE},
      {{"--date", "023188"}, 2, "", "zulrep: --date \"023188\" is not a date MMDDYY\n" + USAGE},
      {{"--date", "022989"}, 2, "", "zulrep: --date \"022989\" is not a date MMDDYY\n" + USAGE},
      {{"--date=12158"}, 2, "", "zulrep: --date \"12158\" is not a date MMDDYY\n" + USAGE},
      {{"--date", "12/15/88"}, 2, "", "zulrep: --date \"12/15/88\" is not a date MMDDYY\n" + USAGE},
      {{"--date", "121588", "--help"}, 2, "", "zulrep: unexpected argument \"--help\"\n" + USAGE},
      {{"--date", "121588", "--date=010189"}, 2, "", "zulrep: unexpected argument \"--date=010189\"\n" + USAGE},
      {{"--help", "--date", "121588"}, 2, "", "zulrep: unexpected argument \"--date\"\n" + USAGE},
      {{"--date", "121588", "x"}, 2, "", "zulrep: unknown argument \"x\"\n" + USAGE},
      {{"--tables"}, 2, "", "zulrep: --tables needs a path ending in .csv, .xlsx or .json\n" + USAGE},
      {{"--tables="}, 2, "", "zulrep: --tables needs a path ending in .csv, .xlsx or .json\n" + USAGE},
      {{"--tables", "roll.xls"}, 2, "", "zulrep: --tables \"roll.xls\" does not end in .csv, .xlsx or .json\n" + USAGE},
      {{"--tables=a.csv", "--tables", "b.csv"}, 2, "", "zulrep: unexpected argument \"--tables\"\n" + USAGE},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    zt::Term t;  // only for its empty directory
    zt::Plain p = zt::run_plain(ZULREP, c.args, t.dir());
    EXPECT_EQ(p.status, c.status);
    EXPECT_EQ(p.out.substr(0, c.out_starts.size()), c.out_starts);
    if (c.out_starts.empty()) {
      EXPECT_EQ(p.out, "");
    }
    EXPECT_EQ(p.err.substr(0, c.err_starts.size()), c.err_starts);
    if (c.err_starts.empty()) {
      EXPECT_EQ(p.err, "");
    }
    EXPECT_FALSE(t.has_file("chain.fle"));
  }
}

// The help names the options and the environment settings.
TEST(CommandLine, HelpNamesOptionsAndEnvironment) {
  zt::Term t;
  zt::Plain p = zt::run_plain(ZULREP, {"--help"}, t.dir());
  EXPECT_EQ(p.status, 0);
  for (const char* word : {"--date MMDDYY", "--script FILE", "--record FILE", "--help", "--version", "Environment:",
                           "ZULREP_PRINTER", "ZULREP_CHARSET", "ZUL_BCBNUM", "ZUL_SYNC",
                           "--tables PATH", "ZULREP_TABLES", "replaces PATH"})
    EXPECT_NE(p.out.find(word), std::string::npos) << word << " in\n" << p.out;
}

// --date starts on that date instead of the chain's and holds for that run
// alone: the chain keeps its own date, while the group and property chosen
// in the run go back as always.
TEST(CommandLine, DateOption) {
  struct Case {
    std::vector<std::string> args;
    std::string shown;
  };
  const Case cases[] = {
      {{"--date", "022988"}, "Monday Feb 29 1988"},
      {{"--date=121588"}, "Thursday Dec 15 1988"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    zt::Term t;
    build(t);
    t.start(ZULREP, c.args);
    ASSERT_TRUE(t.wait_row(21, MAINQ));
    EXPECT_EQ(t.row(0), std::string(Row().at(0, c.shown).at(36, "REPORTS").at(68, "Residential")));
    choose_e(t);
    t.type("10");
    t.press(zt::Return);
    leave(t);
    EXPECT_EQ(chain(t), (Chain{{"GROUP", "A" + Z}, {"CURPROP", "10" + Z}, {"DATE", "063088" + Z}}));
  }
}

TEST(CommandLine, InputNotATerminal) {
  zt::Term t;
  build(t);
  const std::string before = t.read_file("chain.fle");
  zt::Plain p = zt::run_plain(ZULREP, {}, t.dir());
  EXPECT_EQ(p.status, 1);
  EXPECT_EQ(p.out, "");
  EXPECT_NE(p.err.find("zulrep"), std::string::npos);
  EXPECT_EQ(t.read_file("chain.fle"), before);
}

}  // namespace
