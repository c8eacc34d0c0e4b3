/*
 * Checks FIELDCAP against a table of expected captions: ordinary and condominium wording, the
 * second party under types 0 to 3 and -1, and fields that must give an empty string.
 */
#include "data/captions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Captions, ByFieldAndPropertyType) {
  const struct {
    const LAYOUT* layout;
    int field, proptype;
    const char* caption;
  } cases[] = {
      {&TENLAYOUT, TEN_BASERENT, 0, "Base Rent"},
      {&TENLAYOUT, TEN_BASERENT, 1, "Base Fee"},
      {&TENLAYOUT, TEN_DUEDAY, 3, "Day Rent Due"},
      {&TENLAYOUT, TEN_2NAME, 0, "Employer Name"},
      {&TENLAYOUT, TEN_2ADDR, 2, "Employer Address"},
      {&TENLAYOUT, TEN_2CITYST, 1, "Tenant City, State"},
      {&TENLAYOUT, TEN_2PHONE, 3, "Business Phone"},
      {&TENLAYOUT, TEN_2ZIP, -1, "Second Zip"},
      {&TENLAYOUT, TEN_SQFT, 0, "Tenant Sq. Ft."},
      {&TENLAYOUT, TEN_MULTI1, 0, ""},  // the group's own, in its ledger
      {&TENLAYOUT, TEN_WORK47, 0, ""},
      {&PRPLAYOUT, PRP_ID, 0, "Property ID"},
      {&VENLAYOUT, VEN_YTDPAID, 1, "YTD Payments"},
      {&TOTLAYOUT, TOT_MTD, 0, ""},  // no screen names it
  };
  // Comparing as std::string checks the text rather than the pointers, and EXPECT_EQ lets the
  // remaining rows run after a mismatch.
  for (const auto& c : cases)
    EXPECT_EQ(std::string(FIELDCAP(*c.layout, c.field, c.proptype)), c.caption) << c.layout->name << " " << c.field;
}

}  // namespace
