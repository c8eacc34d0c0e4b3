// The generator's questions: print and selection choices, ranges of every
// type, refused numbers.
#include "generator/dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "generator/select.h"
#include "output/reptest.h"

namespace {

class Dialog : public RepTest {
 protected:
  void SetUp() override {
    RepTest::SetUp();
    RFLDRESET();
    INITRS();
    INITUNRS();  // 1 Unit Number A, 2 Size N, 4 When Available D, 10 Potential Rent $
    RFLDS[7].caption = "";  // hidden
  }
  void TearDown() override {
    RFLDRESET();
    RepTest::TearDown();
  }
  bool said(const std::string& text) const { return out.find(text) != std::string::npos; }
};

TEST_F(Dialog, PrintChoicesWithRangesAndTotals) {
  // No field yet: refused. Then 1 with a text range B ... (same), 10 with
  // a money range of 500 alone and a total, 4 without selection, 3 chosen
  // and removed again, numbers outside the run and a hidden entry refused.
  keys("\r"
       "1\rY" "B\r\r"
       "10\rY" "500\r\r" "Y"
       "4\rN"
       "3\rN"
       "-3\r"
       "11\r" "0\r" "7\r" "x\r"
       "\r");
  GETFPRT(RFLDS, 10);
  EXPECT_TRUE(said(NOFIELD));
  EXPECT_TRUE(said(BADFIELD));
  const struct {
    int k;
    int16_t print, select, total;
    std::string begin, end;
  } want[] = {
      {1, 'Y', 'Y', 'N', "B", "B"},
      {10, 'Y', 'Y', 'Y', "500", "500"},
      {4, 'Y', 'N', 'N', "", ""},
      {3, 'N', 'N', 'N', "", ""},
      {2, 'N', 'N', 'N', "", ""},
  };
  for (const auto& w : want) {
    SCOPED_TRACE(w.k);
    EXPECT_EQ(RFLDS[w.k].print, w.print);
    EXPECT_EQ(RFLDS[w.k].select, w.select);
    EXPECT_EQ(RFLDS[w.k].total, w.total);
    EXPECT_EQ(RFLDS[w.k].begin, w.begin);
    EXPECT_EQ(RFLDS[w.k].end, w.end);
  }
}

TEST_F(Dialog, RemovingTheOnlyFieldStillEnds) {
  keys("5\rN" "-5\r" "\r");
  GETFPRT(RFLDS, 10);
  EXPECT_EQ(RFLDS[5].print, 'N');
  EXPECT_FALSE(said(NOFIELD));
}

TEST_F(Dialog, RangesOfEachType) {
  const struct {
    int k;
    std::string keys, begin, end;
  } cases[] = {
      {1, "\r\r", "", RANGELAST},
      {1, "\rK\r", "", "K"},
      {1, "101\r104\r", "101", "104"},
      {4, "010189\r\r", "010189", "010189"},
      {4, "\r\r", "", DATELAST},
      {4, "\r063089\r", "", "063089"},
      {4, "133188\r010188\r123188\r", "010188", "123188"},  // a bad date is asked again
      {2, "\r\r", "", NUMLAST},
      {2, "900\r1000\r", "900", "1000"},
      {10, "\r700.5\r", "", "700.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    RANGESET(c.k, "old", "old");
    keys(c.keys);
    GETRBGEN(RFLDS, c.k);
    EXPECT_EQ(RFLDS[c.k].begin, c.begin);
    EXPECT_EQ(RFLDS[c.k].end, c.end);
  }
  EXPECT_TRUE(said("Enter beginning value or <Return> for start: $"));
}

TEST_F(Dialog, SelectionChoices) {
  keys("2\r" "100\r\r" "5\r" "V\r\r" "-2\r" "12\r" "\r");
  GETFSEL(RFLDS, 10);
  EXPECT_EQ(RFLDS[2].select, 'N');
  EXPECT_EQ(RFLDS[5].select, 'Y');
  EXPECT_STREQ(RFLDS[5].begin, "V");
  EXPECT_STREQ(RFLDS[5].end, "V");
  EXPECT_TRUE(said(BADFIELD));
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(RFLDS[k].print, 'N') << k;
}

TEST_F(Dialog, FieldListShowsCaptionedEntriesInTwoColumns) {
  RFLDS[3].print = 'Y';
  out.clear();
  EXPECT_EQ(DSPRFLDS(RFLDS, 10), 10);
  EXPECT_TRUE(said("1  - Unit Number"));
  EXPECT_TRUE(said("10 - Potential Rent"));
  EXPECT_FALSE(said("7  -"));
  RFLDS[10].caption = "";
  EXPECT_EQ(DSPRAFLD(RFLDS, 10), 9);
}

}  // namespace
