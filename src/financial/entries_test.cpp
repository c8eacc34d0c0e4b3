// The entry queue of the statements: sections walked in the order given,
// the closing entries after them, and the one entry read ahead that tells
// a block whether it is the last of the walks.
#include "financial/entries.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/files.h"
#include "data/records.h"
#include "data/state.h"
#include "engine/cfile.h"
#include "ledger/testfiles.h"

namespace {

// Classes A 1, L 2, Q 3, I 4, E 5-9 of four-digit numbers; a letter in the
// fourth place makes a format line. No capital account: that section is empty.
class EntryQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    LEDDIGIT = 4;
    for (const char* n : {"100A", "1010", "1999", "200A", "2010", "4010", "5010", "9000"})
      files.account(n, std::string("Name ") + n);
  }
  void TearDown() override { LEDDIGIT = 0; }
  ledtest::Files files;
};

// Closing entries 0 ... count-1 of a report's own.
std::function<bool(int, ENTRY&)> closing(int count) {
  if (count == 0) return nullptr;
  return [count](int n, ENTRY& e) {
    if (n >= count) return false;
    e.kind = CLOSING + n;
    std::snprintf(e.name, sizeof e.name, "close%d", n);
    return true;
  };
}

// Every entry as "number section kind" (A account, F format line, C closing),
// with " last" where a walk's entry says it is the last of the walks. With
// disturb, the ledger's cursor is moved between the steps, as the amount
// routines of a block move it.
std::vector<std::string> drain(ENTRYQ& q, bool disturb) {
  std::vector<std::string> out;
  for (bool more = q.next(true); more && out.size() < 50; more = q.next(false)) {
    const ENTRY& e = q.cur();
    const bool closing = e.kind >= CLOSING;
    std::string s = std::string(closing ? e.name : e.number) + " s" + std::to_string(e.section) + " " +
                    (closing ? 'C' : e.kind == FMTLINE ? 'F' : 'A');
    if (!closing && q.last_of_walks()) s += " last";
    out.push_back(s);
    if (disturb) {
      char buf[64];
      EXPECT_EQ(CFIND(&LEDFILE, LEDACCT, "9000", 0, buf, sizeof buf), COK);
    }
  }
  return out;
}

TEST_F(EntryQueue, SectionsThenClosingEntriesWithTheLastOfTheWalksKnown) {
  struct Case {
    const char* what;
    std::vector<int> sections;  // empty: setup_all
    int closing;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"an empty section at the end is looked past",
       {0, 2},
       0,
       {"100A s0 F", "1010 s0 A", "1999 s0 A last"}},
      {"an empty section between",
       {0, 2, 3},
       0,
       {"100A s0 F", "1010 s0 A", "1999 s0 A", "4010 s2 A last"}},
      {"sections in the order given, then the closing entries",
       {3, 1},
       2,
       {"4010 s0 A", "200A s1 F", "2010 s1 A last", "close0 s2 C", "close1 s2 C"}},
      {"the high class runs to its high character", {4}, 0, {"5010 s0 A", "9000 s0 A last"}},
      {"an empty walk gives the closing entries only", {2}, 1, {"close0 s1 C"}},
      {"nothing at all", {2}, 0, {}},
      {"one account", {3}, 1, {"4010 s0 A last", "close0 s1 C"}},
      {"the whole chart in key order",
       {},
       1,
       {"100A s0 F", "1010 s0 A", "1999 s0 A", "200A s0 F", "2010 s0 A", "4010 s0 A", "5010 s0 A",
        "9000 s0 A last", "close0 s1 C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ENTRYQ q;
    if (c.sections.empty()) {
      q.setup_all(&LEDFILE, closing(c.closing));
    } else {
      ASSERT_LE(c.sections.size(), 3u);
      const int s0 = c.sections[0];
      const int s1 = c.sections.size() > 1 ? c.sections[1] : -1;
      const int s2 = c.sections.size() > 2 ? c.sections[2] : -1;
      if (s1 < 0)
        q.setup(&LEDFILE, {s0}, closing(c.closing));
      else if (s2 < 0)
        q.setup(&LEDFILE, {s0, s1}, closing(c.closing));
      else
        q.setup(&LEDFILE, {s0, s1, s2}, closing(c.closing));
    }
    EXPECT_EQ(drain(q, false), c.want);
    // A first step again starts over, and the read-ahead stays right when
    // the ledger's cursor moves between the steps.
    EXPECT_EQ(drain(q, true), c.want) << "second run";
  }
}

}  // namespace
