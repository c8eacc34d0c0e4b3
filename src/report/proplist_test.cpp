#include "report/proplist.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "console/terminal.h"
#include "data/files.h"
#include "data/records.h"
#include "data/state.h"
#include "report/headings.h"
#include "ledger/testfiles.h"
#include "data/dates.h"
#include "output/printer.h"
#include "support/fatal.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace {

// A property file with three properties, keys fed to the console from a
// pipe and its output collected.
class Props : public ::testing::Test {
 protected:
  // Declared before dir, which is initialised from it: members are built in the order of their
  // declaration.
  zt::TempDir tmp_{"props"};
  const std::string dir = tmp_.path();
  std::string out;
  int keys[2] = {-1, -1};
  void SetUp() override {
    DATARESET();
    STATERESET();
    PROPLRESET();
    ASSERT_EQ(CCREATE(&PROP, (dir + "/proprty.fle").c_str()), 0);
    for (auto p : {std::vector<std::string>{"10", "Maple Court", "1 Maple St", "", "Springfield, IL", "62701"},
                   {"100", "Oak Plaza", "100 Oak Ave", "", "Springfield, IL", "62702"},
                   {"200", "Elm Rows", "2 Elm Rd", "", "Decatur, IL", "62521"}}) {
      std::string d;
      // Each field keeps a terminator, so an empty address line is a lone NUL and the next field
      // still falls in its place.
      for (auto& f : p) d += f + '\0';
      ASSERT_EQ(CSAVE(&PROP, PROPREC, p[0].c_str(), 0, d.data(), static_cast<int>(d.size())), 0);
    }
    std::strcpy(PROPERTY, "10");
    std::strcpy(SYSDATE, "063088");
    ASSERT_EQ(pipe(keys), 0);
    CONATTACH(keys[0], open("/dev/null", O_WRONLY));
    CONCAPTURE(&out);
  }
  void TearDown() override {
    // Detached first, since out dies with the fixture.
    CONCAPTURE(nullptr);
    close(keys[0]);
    close(keys[1]);
    CCLOSE(&PROP);
    STATERESET();
    SYSDATE[0] = 0;
  }
  // Writes before anything reads; the longest input here, 242 bytes, fits the pipe's buffer, so
  // the write does not block.
  void type(const std::string& s) { ASSERT_EQ(write(keys[1], s.data(), s.size()), (ssize_t)s.size()); }
};

TEST_F(Props, SinglePropertyAsksNothingMore) {
  type("n");
  EXPECT_EQ(GETPROPL(PROPLIST), 1);
  EXPECT_STREQ(PROPLIST[0], "10");
  EXPECT_EQ(out.find("all properties"), std::string::npos);
}

// Yes to both questions gives -1; an empty list falls back to the current property; a typed list
// keeps the order of typing, not key order.
TEST_F(Props, ListsAllOrNone) {
  type("yy");
  EXPECT_EQ(GETPROPL(PROPLIST), -1);
  type("yn\r");
  EXPECT_EQ(GETPROPL(PROPLIST), 1);  // Return at once: the current property
  EXPECT_STREQ(PROPLIST[0], "10");
  type("YN200\r999\r100\r10\r\r");  // 999 is not a property: asked again
  EXPECT_EQ(GETPROPL(PROPLIST), 3);
  EXPECT_STREQ(PROPLIST[0], "200");
  EXPECT_STREQ(PROPLIST[1], "100");
  EXPECT_STREQ(PROPLIST[2], "10");
  // Sixty codes are offered without a closing Return: the loop ends by itself at PROPLMAX, 50, and
  // leaves the rest in the pipe, so this stays the last input of the test.
  std::string many = "YN";
  for (int i = 0; i < 60; ++i) many += "100\r";
  type(many);
  EXPECT_EQ(GETPROPL(PROPLIST), PROPLMAX);
}

TEST_F(Props, WalkSetsAndRestoresTheProperty) {
  PROPCOUN = -1;
  std::vector<std::string> seen;
  int r = PROPWALK([&](const char* code) {
    seen.push_back(std::string(code) + "=" + PROPERTY);
    // If the walk did not find its place again, CNEXT after the first visit would go on from 200
    // and miss 100.
    CFIND(&PROP, PROPREC, "200", 0, nullptr, 0);  // the visitor moves the cursor
    return 0;
  });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"10=10", "100=100", "200=200"}));
  EXPECT_STREQ(PROPERTY, "10");

  std::strcpy(PROPLIST[0], "200");
  std::strcpy(PROPLIST[1], "100");
  PROPCOUN = 2;
  seen.clear();
  r = PROPWALK([&](const char* code) { seen.push_back(code); return 7; });
  EXPECT_EQ(r, 7);
  EXPECT_EQ(seen, (std::vector<std::string>{"200"}));
  // Both entries count here, 200 + 100, because PROPSUM's own visitor answers 0 and so does not
  // stop the walk.
  EXPECT_DOUBLE_EQ(PROPSUM([](const char* code) { return std::atof(code); }), 300.0);
  PROPCOUN = 1;  // one typed property that is not the current one
  EXPECT_DOUBLE_EQ(PROPSUM([](const char* code) { return std::atof(code); }), 200.0);
}

// The walk over all properties goes on from where it stood whatever the
// visitor does with the property file: nothing, reading its own record,
// moving to another record, running off the end, or writing a record.
TEST_F(Props, WalkOverAllGoesOnWhateverTheVisitorDoes) {
  const struct {
    const char* name;
    std::function<void(const char*)> visitor;
    std::vector<std::string> want;
  } cases[] = {
      {"nothing", [](const char*) {}, {"10", "100", "200"}},
      {"its own record", [](const char* code) { CFIND(&PROP, PROPREC, code, 0, nullptr, 0); }, {"10", "100", "200"}},
      {"another record", [](const char*) { CFIND(&PROP, PROPREC, "10", 0, nullptr, 0); }, {"10", "100", "200"}},
      {"off the end", [](const char*) { CFIND(&PROP, PROPREC, "999", 0, nullptr, 0); }, {"10", "100", "200"}},
      {"a record of another type", [](const char*) { CFIND(&PROP, 2, "10", 0, nullptr, 0); }, {"10", "100", "200"}},
      {"a property written after this one",
       [](const char* code) {
         // Written during the visit to 10 alone, so the walk meets 150 in key order after 100; the
         // 4 bytes are the text and its terminator.
         if (std::strcmp(code, "10") == 0) CSAVE(&PROP, PROPREC, "150", 0, "150", 4);
       },
       {"10", "100", "150", "200"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes away what the writing case adds, so that the expected lists do not depend on the order
    // of the cases.
    CDELETE(&PROP, PROPREC, "150", 0);
    PROPCOUN = -1;
    std::vector<std::string> seen;
    PROPWALK([&](const char* code) {
      seen.push_back(code);
      c.visitor(code);
      return 0;
    });
    EXPECT_EQ(seen, c.want);
  }
}

// What a sum over all properties saw: each property visited, with the
// record the property file's cursor stood on then ("-" none), the cursor
// after the sum, and the sum.
struct Sum {
  std::vector<std::string> visits;
  std::string after;
  double total = 0;
};

std::string cursor() {
  if (CGETCUR(&PROP, PROPREC, nullptr, 0) != 0 || PROP.keyp == nullptr) return "-";
  return std::string(PROP.keyp) + "#" + std::to_string(PROP.number);
}

Sum sum(const std::function<void(const char*)>& also = [](const char*) {}) {
  Sum s;
  s.total = PROPSUM([&](const char* code) {
    s.visits.push_back(std::string(code) + "@" + cursor());
    also(code);
    return std::atof(code);
  });
  s.after = std::to_string(PROP.ctype[PROPREC]) + " " + PROP.ckey[PROPREC] + "#" + std::to_string(PROP.cnum[PROPREC]);
  return s;
}

// The codes without where the cursor stood.
std::vector<std::string> codes(const Sum& s) {
  std::vector<std::string> out;
  for (const auto& v : s.visits) out.push_back(v.substr(0, v.find('@')));
  return out;
}

// Summed again over the same unchanged file, the properties are read once
// (on the second sum) and held: the sums after it visit the same
// properties, without the cursor, and leave the cursor where a walk
// through the file leaves it. Walks for one report per property and sums
// over a list always go through the file.
TEST_F(Props, SumsOverAllPropertiesStepThroughTheHeldCodes) {
  PROPCOUN = -1;
  const Sum file = sum();
  EXPECT_EQ(file.visits, (std::vector<std::string>{"10@10#0", "100@100#0", "200@200#0"}));
  EXPECT_DOUBLE_EQ(file.total, 310.0);
  EXPECT_EQ(PROPREADS(), 0);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const Sum held = sum();
    EXPECT_EQ(held.visits, (std::vector<std::string>{"10@-", "100@-", "200@-"}));
    EXPECT_EQ(held.after, file.after);
    EXPECT_DOUBLE_EQ(held.total, file.total);
  }
  EXPECT_EQ(PROPREADS(), 1);

  // A visitor that reads each property's record, as an amount of the
  // property file does: the same properties.
  const Sum reading = sum([](const char* code) { CFIND(&PROP, PROPREC, code, 0, nullptr, 0); });
  EXPECT_EQ(codes(reading), codes(file));
  EXPECT_EQ(reading.after, file.after);

  PROPLRESET();
  PROPCOUN = -1;
  for (int i = 0; i < 3; ++i) PROPWALK([](const char*) { return 0; });
  std::strcpy(PROPLIST[0], "200");
  std::strcpy(PROPLIST[1], "10");
  PROPCOUN = 2;
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(sum().total, 210.0);
  EXPECT_EQ(PROPREADS(), 0);
}

// A change in the middle of a held sum (at property 100): through this
// block, by another program while this one waited, or a wait alone. The
// sum goes on through the file from 100, as a walk through the file
// would; the next sum reads the codes again when the file changed.
TEST_F(Props, AChangedPropertyFileIsSummedInTheFile) {
  const std::string path = dir + "/proprty.fle";
  const auto other = [path](const char* code) {
    ASSERT_EQ(CIDLE(), 0);  // a wait for a key lets go of the lock
    const pid_t pid = fork();
    if (pid == 0) {
      alarm(20);
      CFILE f{};
      if (COPEN(&f, path.c_str()) != 0) _exit(1);
      if (CSAVE(&f, PROPREC, code, 0, code, static_cast<int>(std::strlen(code)) + 1) != 0) _exit(2);
      _exit(CCLOSE(&f) == 0 ? 0 : 3);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  };
  const struct {
    const char* name;
    std::function<void()> change;
    std::vector<std::string> want;
    long reads;  // reads of the codes by the next sum
  } cases[] = {
      {"a property added here", [] { CSAVE(&PROP, PROPREC, "150", 0, "150", 4); }, {"10", "100", "150", "200"}, 1},
      {"a property deleted here", [] { CDELETE(&PROP, PROPREC, "200", 0); }, {"10", "100"}, 1},
      {"a property added by another program", [&] { other("150"); }, {"10", "100", "150", "200"}, 1},
      {"a wait", [] { CIDLE(); }, {"10", "100", "200"}, 0},
  };
  // Each case's file as it starts, summed twice (the second sum holds its
  // codes), and the sum during which the case changes it, at property 100.
  const auto start = [] {
    PROPLRESET();
    CDELETE(&PROP, PROPREC, "150", 0);
    const std::string d = std::string("200") + '\0' + "Elm Rows";
    CSAVE(&PROP, PROPREC, "200", 0, d.data(), static_cast<int>(d.size()));
    PROPCOUN = -1;
    sum();
    sum();
  };
  const auto changing = [](const std::function<void()>& change) {
    return sum([&](const char* code) {
      if (std::strcmp(code, "100") == 0) change();
    });
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    ASSERT_EQ(PROPREADS(), 1);
    const Sum changed = changing(c.change);
    EXPECT_EQ(codes(changed), c.want);
    PROPCOUN = -1;
    const Sum file = [&] {  // the same file walked through the file alone
      PROPLRESET();
      PROPCOUN = -1;
      return sum();
    }();
    EXPECT_EQ(changed.after, file.after);
    EXPECT_EQ(codes(file), c.want);
  }
  // The next sum after each change: read again only when the file changed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    changing(c.change);
    const Sum next = sum();
    EXPECT_EQ(codes(next), c.want);
    EXPECT_EQ(PROPREADS(), 1 + c.reads);
    EXPECT_EQ(next.visits.front(), "10@-") << "held";
  }
}

// A property file with a second record under a property's key is summed
// through the file every time, each record visited as before.
TEST_F(Props, ANumberedRecordKeepsSumsInTheFile) {
  ASSERT_EQ(CSAVE(&PROP, PROPREC, "100", 5, "100", 4), 0);
  PROPCOUN = -1;
  const std::vector<std::string> want = {"10@10#0", "100@100#0", "100@100#5", "200@200#0"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sum().visits, want);
  EXPECT_EQ(PROPREADS(), 1);  // read once, refused
}

// A count of 0 is raised to 1, and the emptied first entry makes the walk use PROPERTY, here 10.
TEST_F(Props, OnePropertyWithoutAnEntryIsTheCurrentOne) {
  for (int count : {0, 1}) {
    SCOPED_TRACE(count);
    PROPLRESET();
    PROPCOUN = static_cast<int16_t>(count);
    std::vector<std::string> seen;
    PROPWALK([&](const char* code) { seen.push_back(std::string(code) + "=" + PROPERTY); return 0; });
    EXPECT_EQ(seen, (std::vector<std::string>{"10=10"}));
  }
}

TEST(PropertyWalk, AnUnreadablePropertyFileIsFatal) {
  zt::TempDir tmp("propwalk");
  const std::string out = tmp.file("console.txt");
  const std::string text = zt::fatal_console(out, [] {
    DATARESET();
    PROPCOUN = -1;  // the property file was never opened
    PROPWALK([](const char*) { return 0; });
  });
  EXPECT_NE(text.find("Error in reading property file. Error = -3"), std::string::npos)
      << text;
  std::remove(out.c_str());
}

// A line centred in 80 columns: the text at (80 - length) / 2.
std::string c(const std::string& t) { return std::string((80 - t.size()) / 2, ' ') + t; }

// The lines between CR LF pairs, trailing spaces removed; text after the last pair is dropped.
std::vector<std::string> printed(const std::string& path) {
  const std::string all = zt::slurp(path);
  std::vector<std::string> lines;
  size_t at = 0, crlf;
  while ((crlf = all.find("\r\n", at)) != std::string::npos) {
    std::string l = all.substr(at, crlf - at);
    while (!l.empty() && l.back() == ' ') l.pop_back();
    lines.push_back(l);
    at = crlf + 2;
  }
  return lines;
}

TEST_F(Props, HeadingNamesTheProperties) {
  std::string sink = dir + "/printer.out";
  setenv(PRNVAR, sink.c_str(), 1);
  ASSERT_EQ(PRNOPEN(), 0);
  std::strcpy(PROPLIST[0], "10");
  DOMHEADN(1, 'P', "T I T L E", "", PROPLIST, 1);
  DOMHEADN(2, 'P', "T I T L E", "sub", PROPLIST, 1);
  DOMHEADN(3, 'P', "T I T L E", "", PROPLIST, -1);
  std::strcpy(PROPLIST[1], "200");
  std::strcpy(PROPLIST[2], "999");  // no such property: an empty name line
  DOMHEADN(4, 'P', "T I T L E", "", PROPLIST, 3);
  PRNCLOSE();
  unsetenv(PRNVAR);
  const std::string rule(79, '=');
  const std::vector<std::string> want = {
      rule, "06/30/88                                                             page 1", "",
      c("T I T L E"), "", c("Maple Court"),
      c("1 Maple St"), c("Springfield, IL 62701"), "",
      rule,
      // page 2, with a subtitle
      rule, "06/30/88                                                             page 2", "",
      c("T I T L E"), "", c("Maple Court"),
      c("1 Maple St"), c("Springfield, IL 62701"), "",
      "sub", rule,
      // all properties
      rule, "06/30/88                                                             page 3", "",
      c("T I T L E"), "", c("ALL PROPERTIES"), "", rule,
      // a list
      rule, "06/30/88                                                             page 4", "",
      c("T I T L E"), "", c("MULTI-PROPERTY"),
      c("Maple Court"), c("Elm Rows"), "", "", rule};
  EXPECT_EQ(printed(sink), want);
}

TEST_F(Props, ScreenHeadingHasTheDateAlone) {
  DOMHEADN(1, 'S', "X", "", PROPLIST, -1);
  EXPECT_NE(out.find("06/30/88"), std::string::npos);
  EXPECT_EQ(out.find("page"), std::string::npos);
}

}  // namespace
