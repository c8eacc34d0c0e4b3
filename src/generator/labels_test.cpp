// Mailing labels: six lines in each of the three styles.
#include "generator/labels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/fields.h"

namespace {

struct LabelCase {
  const char* base;
  std::vector<std::string> fields;  // FLD[1] ...
  // Passed to PRTLABR as a bare pointer, so it must hold five numbers even for the vendor style,
  // which reads four.
  std::vector<int> list;
  std::vector<std::string> want;
};

// The tenant rows cover a unit, a '*' and an empty unit; with no address at all, the third line is
// still the single joining blank. In the owner rows "Suite 4 " keeps its trailing blank, and an L3
// of blanks alone moves the city line up.
TEST(Labels, ThreeStyles) {
  const LabelCase cases[] = {
      {"tenant", {"104", "Adams, Carl", "12 Elm St", "Springfield, IL", "62701"}, {2, 3, 4, 5, 1},
       {"Adams, Carl", "12 Elm St    Unit 104", "Springfield, IL 62701", "", "", ""}},
      {"tenant", {"*", "Brown, Ann", "1 Oak Rd", "Peoria, IL", "61602"}, {2, 3, 4, 5, 1},
       {"Brown, Ann", "1 Oak Rd", "Peoria, IL 61602", "", "", ""}},
      {"tenant", {"", "Clark, Dee", "", "", ""}, {2, 3, 4, 5, 1},
       {"Clark, Dee", "", " ", "", "", ""}},
      {"vendor", {"V1", "Acme", "5 Main", "Urbana, IL", "61801"}, {2, 3, 4, 5, 1},
       {"Acme", "5 Main", "Urbana, IL 61801", "", "", ""}},
      {"owner", {"Ng, Lee", "PO Box 9", "Suite 4", "Normal, IL", "61761"}, {1, 2, 3, 4, 5},
       {"Ng, Lee", "PO Box 9", "Suite 4 ", "Normal, IL 61761", "", ""}},
      {"owner", {"Ng, Lee", "PO Box 9", "   ", "Normal, IL", "61761"}, {1, 2, 3, 4, 5},
       {"Ng, Lee", "PO Box 9", "Normal, IL 61761", "", "", ""}},
  };
  for (const LabelCase& c : cases) {
    FLDRESET();
    // Values start at FLD[1], so the tenant list 2, 3, 4, 5, 1 takes the unit from the first
    // value.
    for (std::size_t k = 0; k < c.fields.size(); ++k)
      std::strcpy(FLD[k + 1], c.fields[k].c_str());
    EXPECT_EQ(PRTLABR(c.list.data(), LABSTYLEOF(c.base)), c.want) << c.base << " " << c.fields[1];
  }
}

}  // namespace
