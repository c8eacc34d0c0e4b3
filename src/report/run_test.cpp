#include "report/run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "output/destination.h"
#include "output/heading.h"
#include "output/printer.h"
#include "output/reptest.h"

namespace {

// A report of blocks of the given line counts. Its heading is one line
// "HEAD <page>" counted as 10 lines; block k prints "k/1" ... "k/n".
struct Fake {
  explicit Fake(std::vector<int> b) : blocks(std::move(b)) {}
  std::vector<int> blocks;
  std::vector<std::string> trace;  // the hooks as they were called
  std::size_t at = 0;

  REPFRAME frame(int threshold = 20) {
    REPFRAME f;
    f.threshold = threshold;
    f.heading = [this](int page, char dest) {
      REPPRT(("HEAD " + std::to_string(page)).c_str(), dest);
      return 10;
    };
    f.next = [this](bool first) {
      if (first) at = 0; else ++at;
      return at < blocks.size();
    };
    f.block = [this](char dest) {
      for (int j = 1; j <= blocks[at]; ++j)
        REPPRT((std::to_string(at + 1) + "/" + std::to_string(j)).c_str(), dest);
      return blocks[at];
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
  auto add = [&t](const std::string& s) { t += (t.empty() ? "" : " ") + s; };
  for (const auto& l : lines) {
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
  const struct {
    const char* name;
    char dest;
    std::vector<int> blocks;
    bool contheads, wide;
    const char* want;
    std::optional<int> endthreshold = std::nullopt;  // the frame's, unset: the threshold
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(prnfile.c_str());
    Fake fake{c.blocks};
    REPFRAME f = fake.frame();
    f.contheads = c.contheads;
    f.wide = c.wide;
    f.endthreshold = c.endthreshold;
    ASSERT_EQ(PRNOPEN(), 0);
    EXPECT_EQ(REPBODY(f, c.dest), 0);
    ASSERT_EQ(PRNCLOSE(), 0);
    EXPECT_EQ(tokens(printed_lines()), c.want);
  }
}

TEST_F(Frame, ScreenEndsWithFourEmptyLines) {
  Fake fake{{5, 6, 3}};
  EXPECT_EQ(REPBODY(fake.frame(), 'S'), 0);
  EXPECT_EQ(tokens(screen_lines()), "H1 1 2 3 E _ _ _ _");
  EXPECT_EQ(printed(), "");
}

TEST_F(Frame, FinishComesAfterThePageCheck) {
  Fake fake{{5, 6}};
  REPFRAME f = fake.frame();
  f.finish = [](char dest) { REPPRT("TOTAL/1", dest); };
  ASSERT_EQ(PRNOPEN(), 0);
  REPBODY(f, 'P');
  ASSERT_EQ(PRNCLOSE(), 0);
  EXPECT_EQ(tokens(printed_lines()), "H1 1 2 | F H2 TOTAL E F");
}

TEST_F(Frame, AKeyStopsBeforeTheNextBlock) {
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
    keys(std::string(c.keys, c.keys[0] == '\0' ? 2 : std::strlen(c.keys)));
    EXPECT_EQ(REPBODY(fake.frame(), 'P'), c.result);
    ASSERT_EQ(PRNCLOSE(), 0);
    EXPECT_EQ(tokens(printed_lines()), "H1") << "no block, no footing, no form feed";
  }
}

TEST_F(Frame, PauseResumesOnSpace) {
  Fake fake{{3, 3}};
  keys("sxq ");  // pause; x and q are ignored there; space goes on
  EXPECT_EQ(REPBODY(fake.frame(), 'S'), 0);
  std::string s = out;
  std::size_t pause = s.find(std::string("\r\n") + PAUSEQ + "\r\n");
  ASSERT_NE(pause, std::string::npos) << s;
  EXPECT_LT(pause, s.find("1/1"));
  EXPECT_EQ(tokens(split_crlf(s)), "H1 _ 1 2 E _ _ _ _");
}

const char* lastprop = nullptr;
void seeprop(const char* id) { lastprop = id; }

TEST_F(Frame, DestinationLoop) {
  Fake fake{{}};  // no record: no REPSTOP takes the keys meant for the prompt
  REPFRAME f = fake.frame();
  int runs = 0;
  f.run = [&](char dest) {
    ++runs;
    fake.trace.push_back(std::string("run ") + dest);
    REPBODY(f, dest);
  };
  PROPSTAT = seeprop;
  std::strcpy(PROPERTY, "P7");
  keys(std::string("x\0Ps", 4) + "c\r");  // x and the special key (0, 'P') are ignored
  REPRUN(f);
  PROPSTAT = nullptr;
  EXPECT_EQ(fake.trace, (std::vector<std::string>{"options", "run S", "run C", "close"}));
  EXPECT_EQ(lastprop, PROPERTY);
  EXPECT_EQ(tokens(printed_lines()), "H1 E F") << "only the continuous run was printed";
  EXPECT_EQ(PRINTFD, -1);
  EXPECT_NE(out.find(CONPRTQ + std::string("S")), std::string::npos);
  EXPECT_NE(out.find("Please wait..."), std::string::npos);
}

TEST_F(Frame, OptionsDeclinedAndPrinterMissing) {
  Fake fake{{2}};
  REPFRAME f = fake.frame();
  f.options = [&] { fake.trace.push_back("options"); return false; };
  REPRUN(f);
  EXPECT_EQ(fake.trace, (std::vector<std::string>{"options", "close"}));
  EXPECT_EQ(out, "") << "no destination asked";

  setenv(PRNVAR, "/nonexistent/PRN", 1);
  fake.trace.clear();
  f = fake.frame();
  f.run = [&](char dest) { fake.trace.push_back(std::string("run ") + dest); };
  keys("p\r");
  REPRUN(f);
  EXPECT_EQ(fake.trace, (std::vector<std::string>{"options", "close"})) << "nothing was run";
  EXPECT_NE(out.find("Cannot open printer /nonexistent/PRN: No such file or directory"),
            std::string::npos);
}

}  // namespace
