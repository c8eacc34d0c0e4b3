// The list layout: columns grouped into lines of at most 79 columns with the
// spare columns shared, titles and records on the same columns, totals two
// per line.
#include "generator/layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/fields.h"
#include "data/state.h"
#include "output/reptest.h"

namespace {

// A 79-column line with each text at its column.
std::string at(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string line(79, ' ');
  for (const auto& [col, text] : parts) line.replace(static_cast<std::size_t>(col), text.size(), text);
  return line;
}

class Layout : public ::testing::Test {
 protected:
  void SetUp() override {
    RFLDRESET();
    FLDRESET();
  }
  void TearDown() override { RFLDRESET(); }
  // The vendor catalogue with every field printed and YTD Payments totalled.
  void vendors() {
    INITRS();
    INITVNRS();
    XINITRS(9, 'A');
    const char* v[] = {"", "V01", "Acme Supply", "12 Main St", "Springfield, IL", "62701",
                       "2175551234", "37-1234567", "1234.5", "Plumb"};
    for (int k = 1; k <= 9; ++k) std::strcpy(FLD[k], v[k]);
  }
};

TEST_F(Layout, WideListWrapsIntoGroupsWithSpareColumnsShared) {
  vendors();
  // Widths 10 25 25 | 25 12 14 14 | 14 6 (Tax ID's caption is 14 wide too).
  const std::vector<RGROUP> g = RLAYOUT(RFLDS, 9);
  ASSERT_EQ(g.size(), 3u);
  // 60 used, 19 spare: q 6, r 1 before the last column.
  const std::vector<std::pair<int, int>> want[3] = {
      {{1, 0}, {2, 16}, {3, 48}},
      {{4, 0}, {5, 28}, {6, 43}, {7, 62}},  // 65 used, 14 spare: q 3, r 2
      {{8, 0}, {9, 44}},                     // 20 used, 59 spare: q 29, r 1
  };
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(g[i].size(), want[i].size()) << i;
    for (std::size_t j = 0; j < want[i].size(); ++j) {
      EXPECT_EQ(g[i][j].entry, want[i][j].first) << i << "/" << j;
      EXPECT_EQ(g[i][j].start, want[i][j].second) << i << "/" << j;
    }
  }
  EXPECT_EQ(RTITLES(RFLDS, 9),
            (std::vector<std::string>{
                at({{0, "ID"}, {16, "Name"}, {48, "Address"}}),
                at({{0, "City, State"}, {28, "Zip"}, {43, "Phone Number"}, {62, "Tax ID or SS #"}}),
                at({{0, "YTD Payments"}, {44, "Type"}}),
                EQUALS}));
  EXPECT_EQ(RRECORD(RFLDS, 9, false, ""),
            (std::vector<std::string>{
                at({{0, "V01"}, {16, "Acme Supply"}, {48, "12 Main St"}}),
                at({{0, "Springfield, IL"}, {28, "62701"}, {43, "(217) 555-1234"},
                    {62, "37-1234567"}}),
                at({{5, "$1,234.50"}, {44, "Plumb"}}),
                DASHES}));
}

TEST_F(Layout, DatesAreEightWideAndHiddenColumnsTakeNoRoom) {
  RFLD cat[RFLDMAX] = {};
  cat[1] = RFLD{"Unit", 'A', 4, 0, 'Y', 'N', "", "", 'N', 0, 1};
  cat[2] = RFLD{"Lease Expiration Date", 'D', 30, 0, 'Y', 'N', "", "", 'N', 0, 2};
  cat[3] = RFLD{"Rent", '$', 10, 2, 'N', 'N', "", "", 'N', 0, 3};
  cat[4] = RFLD{"Size", 'N', 7, 0, 'Y', 'N', "", "", 'N', 0, 4};
  std::strcpy(FLD[1], "A-1");
  std::strcpy(FLD[2], "123188");
  std::strcpy(FLD[4], "1200");
  // 4 + 21 + 7 = 32 used, 47 spare: q 15, r 2.
  EXPECT_EQ(RTITLES(cat, 4)[0], at({{0, "Unit"}, {19, "Lease Expiration Date"}, {57, "Size"}}));
  EXPECT_EQ(cat[2].width, 8);
  EXPECT_EQ(RRECORD(cat, 4, true, "100"),
            (std::vector<std::string>{at({{0, "Prop Id: 100"}}),
                                      at({{0, "A-1"}, {19, "12/31/88"}, {59, "1,200"}}), DASHES}));
}

TEST_F(Layout, TotalsTwoPerLine) {
  RFLD cat[RFLDMAX] = {};
  cat[1] = RFLD{"Rent", '$', 10, 2, 'Y', 'N', "", "", 'Y', 0, 1};
  cat[2] = RFLD{"Name", 'A', 20, 0, 'Y', 'N', "", "", 'N', 0, 2};
  cat[3] = RFLD{"Size", 'N', 7, 0, 'Y', 'N', "", "", 'Y', 0, 3};
  cat[4] = RFLD{"Deposit", '$', 14, 2, 'N', 'N', "", "", 'Y', 0, 4};
  cat[5] = RFLD{"Rentable Sq. Footage", 'N', 14, 0, 'N', 'N', "", "", 'Y', 0, 5};
  const char* rows[][5] = {{"600", "x", "700", "100", "5000"}, {"400.5", "y", "800", "150", "7000"},
                           {"", "z", "", "", ""}};
  for (auto& r : rows) {
    for (int k = 0; k < 5; ++k) std::strcpy(FLD[k + 1], r[k]);
    ADDRTOT(cat, 5);
  }
  EXPECT_DOUBLE_EQ(cat[1].rtotal, 1000.5);
  EXPECT_DOUBLE_EQ(cat[2].rtotal, 0);
  EXPECT_EQ(RTOTALS(cat, 5),
            (std::vector<std::string>{
                EQUALS, centred("TOTALS"),
                at({{0, "Total Rent:"}, {28, "$1,000.50"}, {42, "Total Size:"}, {74, "1,500"}}),
                // A long caption keeps its text where the value leaves blanks.
                at({{0, "Total Deposit:"}, {30, "$250.00"},
                    {42, "Total Rentable Sq. Footage:"}, {73, "12,000"}}),
                EQUALS}));
  // Entries beyond n are not totalled; an odd count leaves the half empty.
  EXPECT_EQ(RTOTALS(cat, 2),
            (std::vector<std::string>{EQUALS, centred("TOTALS"),
                                      at({{0, "Total Rent:"}, {28, "$1,000.50"}}), EQUALS}));
  cat[1].total = cat[3].total = cat[4].total = cat[5].total = 'N';
  EXPECT_TRUE(RTOTALS(cat, 5).empty());
}

}  // namespace
