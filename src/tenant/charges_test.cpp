#include "tenant/charges.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/terminal.h"
#include "data/fields.h"
#include "data/files.h"
#include "data/state.h"
#include "engine/damage.h"
#include "data/records.h"
#include "support/fatal.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace {

// A packed record whose field k (1-based) is fields[k - 1].
std::string pack(const std::vector<std::string>& fields) {
  // Each field gets its own terminator, so an empty string still takes a place and the fields
  // after it keep their numbers.
  std::string r;
  for (const std::string& f : fields) {
    r += f;
    r.push_back('\0');
  }
  return r;
}

// Clears the tenant fields and the item amounts on both sides of a test, so a value left in these
// globals can't reach the next one.
class Charges : public ::testing::Test {
 protected:
  void SetUp() override {
    FLDRESET();
    CHGRESET();
  }
  void TearDown() override {
    FLDRESET();
    CHGRESET();
  }
  // Cuts a text longer than the field buffer instead of writing past it.
  void set(int field, const char* text) { std::snprintf(FLD[field], FLDLEN, "%s", text); }
};

TEST_F(Charges, GetpmulReadsItemAmountsAndRentableArea) {
  // 37 fields reach just as far as the fifth item, which is field 33 + 4.
  std::vector<std::string> f(37);
  f[PRP_RENTSQFT - 1] = "8000";
  f[PRP_MULTI1 - 1] = "400.00";
  f[PRP_MULTI3 - 1] = "-12.5";
  f[PRP_MULTI5 - 1] = "99";
  const std::string rec = pack(f);
  GETPMUL(rec.data(), static_cast<int>(rec.size()));
  EXPECT_DOUBLE_EQ(PSQF, 8000);
  const double want[MULTICNT] = {400, 0, -12.5, 0, 99};
  for (int i = 0; i < MULTICNT; ++i) EXPECT_DOUBLE_EQ(PMUL[i], want[i]) << "item " << i + 1;

  // A short record (fields past its end missing) and no record at all.
  const std::string shortrec = pack({"100", "Maple Court"});
  GETPMUL(shortrec.data(), static_cast<int>(shortrec.size()));
  EXPECT_DOUBLE_EQ(PSQF, 0);
  for (double m : PMUL) EXPECT_DOUBLE_EQ(m, 0);
  // Loads nonzero amounts again, so the zeros checked next must come from the null call and not
  // from the short record before it.
  GETPMUL(rec.data(), static_cast<int>(rec.size()));
  GETPMUL(nullptr, 0);
  EXPECT_DOUBLE_EQ(PSQF, 0);
  for (double m : PMUL) EXPECT_DOUBLE_EQ(m, 0);
}

// One tenant text with the amounts it is worked out from. The property values are set straight
// into the globals, without a record.
struct ItemCase {
  const char* text;
  int index;
  double pmul;    // PMUL[index]
  double psqf;
  const char* sqft;  // tenant field 57
  double want;
};

TEST_F(Charges, ItemamtByKindOfText) {
  const ItemCase cases[] = {
      {"1/1", 0, 400, 8000, "1000", 50},      // area share: 1000 / 8000 x 400
      {"1/1", 2, 400, 8000, "", 0},           // tenant without floor area
      {"x/y", 4, 300, 1500, "500", 100},      // only the '/' matters
      {"1/1", 1, 400, 0, "1000", 0},          // property without rentable area
      {"12.5%", 1, 400, 0, "", 50},           // percentage of the property amount
      {"100%", 3, 19.99, 0, "", 19.99},
      {"%", 0, 400, 0, "", 0},
      {"40", 0, 400, 8000, "1000", 40},       // fixed amount, property amount unused
      {"12.345", 0, 0, 0, "", 12.345},
      {"-5", 0, 0, 0, "", -5},
      {"abc", 0, 400, 8000, "1000", 0},
      {"40", 5, 0, 0, "", 0},                 // no sixth item
      {"40", -1, 0, 0, "", 0},
  };
  for (const ItemCase& c : cases) {
    CHGRESET();
    // The rows with index 5 and -1 test the range check in ITEMAMT; the setup itself must not
    // write outside PMUL for them.
    if (c.index >= 0 && c.index < MULTICNT) PMUL[c.index] = c.pmul;
    PSQF = c.psqf;
    set(TEN_SQFT, c.sqft);
    EXPECT_DOUBLE_EQ(ITEMAMT(c.text, c.index), c.want) << c.text << " item " << c.index;
  }
}

// One tenant's rent, other fees and five item texts, with the sum expected from the property
// amounts set at the top of the test.
struct DueCase {
  const char* rent;
  const char* other;
  const char* items[MULTICNT];
  double want;
};

TEST_F(Charges, MonthdueSumsRentOtherFeesAndTheItemsThatApply) {
  PMUL[0] = 400;
  PMUL[1] = 200;
  PMUL[2] = 80;
  PSQF = 8000;
  set(TEN_SQFT, "1000");
  // In the third row the items give 1000 / 8000 x 400 = 50, 12.5% of 200 = 25 and a fixed 40, so
  // 765 with the rent. In the last row the area share of 80 is 10.
  const DueCase cases[] = {
      {"650.00", "25.00", {"", "", "", "", ""}, 675},
      {"", "", {"", "", "", "", ""}, 0},
      {"650", "", {"1/1", "12.5%", "40", "", ""}, 650 + 50 + 25 + 40},
      {"650", "-10", {"", "", "", "", "7.5"}, 647.5},  // other fees are added whatever their sign
      {"500", "0", {"", "", "1/1", "", ""}, 510},
  };
  for (const DueCase& c : cases) {
    set(TEN_BASERENT, c.rent);
    set(TEN_OTHERFEE, c.other);
    for (int i = 0; i < MULTICNT; ++i) set(TEN_MULTI(i + 1), c.items[i]);
    EXPECT_DOUBLE_EQ(MONTHDUE(), c.want) << c.rent << " " << c.other;
  }
}

// The property record read once per property: its items; none without a
// record or without a property file; a property file the engine cannot
// search ends the program instead of giving a property without items.
TEST(PropertyRecord, ReadOrFatal) {
  zt::TempDir tmp("prpload");
  const std::string name = tmp.file("proprty.fle");
  DATARESET();
  ASSERT_EQ(CCREATE(&PROP, name.c_str()), COK);
  std::vector<std::string> f(37);
  f[PRP_MULTI2 - 1] = "25";
  const std::string rec = pack(f);
  ASSERT_EQ(CSAVE(&PROP, PROPREC, "10", 0, rec.data(), static_cast<int>(rec.size())), COK);
  std::strcpy(PROPERTY, "10");
  PRPLOAD();
  EXPECT_DOUBLE_EQ(PMUL[1], 25);
  std::strcpy(PROPERTY, "20");
  PRPLOAD();
  EXPECT_DOUBLE_EQ(PMUL[1], 0) << "no record: no items";
  ASSERT_EQ(CCLOSE(&PROP), COK);
  std::strcpy(PROPERTY, "10");
  PRPLOAD();
  EXPECT_DOUBLE_EQ(PMUL[1], 0) << "no property file: no items";

  ASSERT_TRUE(DAMAGE(name.c_str()));
  ASSERT_EQ(COPEN(&PROP, name.c_str()), COK);
  const std::string out = tmp.file("fatal.txt");
  const std::string text = zt::fatal_console(out, [] { PRPLOAD(); });
  CCLOSE(&PROP);
  EXPECT_NE(text.find("Error in reading property file. Property = 10. Error = -30"),
            std::string::npos)
      << text;
  PROPERTY[0] = '\0';
  CHGRESET();
}

}  // namespace
