/*
 * Guards the record layouts in two ways: one test walks through all the tables and checks their
 * structure, the other fixes selected field numbers as literals. The literals matter because the
 * constants and tables share one list, so a renumbering would change both together and pass the
 * first test.
 */
#include "data/records.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Kept by hand: a new layout is checked only once it is added here.
const LAYOUT* const ALL[] = {&TENLAYOUT, &UNITLAYOUT, &PRPLAYOUT, &OWNLAYOUT,
                             &VENLAYOUT, &TCHKLAYOUT, &VCHKLAYOUT, &GRPLAYOUT,
                             &LDEFLAYOUT, &ACCLAYOUT, &TOTLAYOUT, &TRNLAYOUT};

// Every layout names each of its fields once, in field order, with distinct
// names, and the lookup finds each name again.
TEST(Records, LayoutsNameEveryFieldOnceInOrder) {
  for (const LAYOUT* l : ALL) {
    std::set<std::string> seen;
    for (int i = 0; i < l->count; i++) {
      EXPECT_EQ(l->fields[i].field, i + 1) << l->name << " " << l->fields[i].name;
      // insert reports false in second when the name was already in the set, which exposes a
      // duplicate.
      EXPECT_TRUE(seen.insert(l->fields[i].name).second) << l->name << " " << l->fields[i].name;
      EXPECT_EQ(FIELDNUM(*l, l->fields[i].name), i + 1);
      EXPECT_NE(std::string("TDMCP").find(l->fields[i].form), std::string::npos) << l->name;
    }
    EXPECT_EQ(FIELDNUM(*l, "no_such_field"), 0);
  }
}

TEST(Records, NamedFieldsLandWhereReportsReadThem) {
  EXPECT_EQ(TEN_BASERENT, 26);
  EXPECT_EQ(TEN_FLAGS, 41);
  // Items count from 1, so the fifth is 52 + 5 - 1 = 56.
  EXPECT_EQ(TEN_MULTI(5), 56);
  EXPECT_EQ(TEN_SQFT, 57);
  EXPECT_EQ(PRP_RENTSQFT, 19);
  EXPECT_EQ(PRP_MULTI(1), 33);
  EXPECT_EQ(TOT_BUDGET(1), 4);
  EXPECT_EQ(TOT_MONTH(12), 28);
  EXPECT_EQ(TOT_LASTCUR, 30);
  EXPECT_EQ(TOT_LASTMON(1), 45);
  // Each class takes two fields, low then high: class 4 starts at 1 + 2 * 4 = 9.
  EXPECT_EQ(LDEF_LOW(4), 9);
  EXPECT_EQ(LDEF_HIGH(0), 2);
  EXPECT_EQ(TRN_AMOUNT, 9);
  EXPECT_EQ(FIELDNUM(TENLAYOUT, "base_rent"), TEN_BASERENT);
  // Field numbers start at 1 but the table is indexed from 0, hence the - 1.
  EXPECT_EQ(TENLAYOUT.fields[TEN_BASERENT - 1].form, 'M');
  EXPECT_EQ(TENLAYOUT.fields[TEN_LEASEEXP - 1].form, 'D');
  EXPECT_EQ(TOTLAYOUT.fields[TOT_LASTMON(12) - 1].form, 'M');
}

}  // namespace
