#include "property/propwalk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/fields.h"
#include "data/files.h"
#include "data/records.h"
#include "data/state.h"
#include "support/tempdir.h"

namespace {

// A unit file in a fresh directory, open in UNITFILE, with units keyed as
// the data-entry programs key them: property padded to 10, then the unit.
class UnitFile : public ::testing::Test {
 protected:
  void SetUp() override {
    DATARESET();
    STATERESET();
    ASSERT_EQ(CCREATE(&UNITFILE, tmp.file("unitA.fle").c_str()), COK);
  }
  void TearDown() override {
    if (UNITFILE.status == 'O') CCLOSE(&UNITFILE);
    DATARESET();
    STATERESET();
  }

  void unit(const std::string& property, const std::string& number, const std::string& desc = "") {
    char p[PRPKLEN + 1], u[TENKLEN + 1];
    MAKPRPKE(p, property.c_str());
    MAKTENKE(u, number.c_str());
    const std::string key = std::string(p) + u;
    const std::string data = number + '\0' + "" + '\0' + desc + '\0';
    ASSERT_EQ(CSAVE(&UNITFILE, UNITREC, key.c_str(), 0, data.data(), static_cast<int>(data.size())),
              COK);
  }

  static std::vector<std::string> walk(const char* property) {
    std::snprintf(PROPERTY, PROPLEN, "%s", property);
    PRPWALK w;
    PWINIT(&w, &UNITFILE, UNITFLDS, "reading unit file");
    std::vector<std::string> out;
    for (bool first = true; PWNEXT(&w, first); first = false)
      out.push_back(std::string(FLD[UNIT_NUMBER]) + FLD[UNIT_DESC] + FLD[UNIT_POTRENT]);
    return out;
  }

  zt::TempDir tmp{"propwalk"};
};

using Units = std::vector<std::string>;

// Property codes where one begins another: 1, 10, 100 and 10A each keep
// their own units, and a property without units has none.
TEST_F(UnitFile, EachPropertyKeepsItsOwnUnits) {
  unit("100", "101");
  unit("100", "102");
  unit("10", "2", "B");
  unit("10", "1", "A");
  unit("1", "9");
  unit("10A", "7");
  unit("2", "5");
  const struct {
    const char* property;
    Units units;
  } cases[] = {
      {"10", {"1A", "2B"}},
      {"100", {"101", "102"}},
      {"1", {"9"}},
      {"10A", {"7"}},
      {"2", {"5"}},
      {"20", {}},
      {"", {}},
      {"0", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.property);
    EXPECT_EQ(walk(c.property), c.units);
  }
}

// Fields the record does not hold come out empty, not left from the unit
// before.
TEST_F(UnitFile, FieldsOfAShortRecordComeOutEmpty) {
  unit("10", "1", "Two bedroom");
  unit("10", "2");
  std::snprintf(PROPERTY, PROPLEN, "%s", "10");
  FLD[UNIT_POTRENT][0] = 'x';
  PRPWALK w;
  PWINIT(&w, &UNITFILE, UNITFLDS, "reading unit file");
  ASSERT_TRUE(PWNEXT(&w, true));
  EXPECT_STREQ(FLD[UNIT_DESC], "Two bedroom");
  EXPECT_STREQ(FLD[UNIT_POTRENT], "");
  ASSERT_TRUE(PWNEXT(&w, false));
  EXPECT_STREQ(FLD[UNIT_DESC], "");
  EXPECT_FALSE(PWNEXT(&w, false));
}

TEST_F(UnitFile, AFileThatIsNotOpenHasNoUnits) {
  unit("10", "1");
  CCLOSE(&UNITFILE);
  EXPECT_EQ(walk("10"), Units{});
}

}  // namespace
