#include "tenant/tenwalk.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/terminal.h"
#include "data/fields.h"
#include "data/files.h"
#include "data/keys.h"
#include "data/records.h"
#include "data/state.h"
#include "support/fatal.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace {

// A tenant file in a fresh directory, open in TENFILE, with tenants written
// as the data-entry programs write them: type 1 by name, type 2 by unit
// holding the type-1 key, both with the tenant's entry number.
class TenantFile : public ::testing::Test {
 protected:
  void SetUp() override {
    DATARESET();
    STATERESET();
    ASSERT_EQ(CCREATE(&TENFILE, (dir + "/tenantA.fle").c_str()), COK);
    std::snprintf(PROPERTY, PROPLEN, "%s", "10");
  }
  void TearDown() override {
    CCLOSE(&TENFILE);
    DATARESET();
    STATERESET();
  }

  static std::string key(const std::string& property, const std::string& text) {
    char p[PRPKLEN + 1], t[TENKLEN + 1];
    MAKPRPKE(p, property.c_str());
    MAKTENKE(t, text.c_str());
    return std::string(p) + t;
  }

  // fields: field number -> text; unit and name are fields 1 and 2. With
  // index false the type-2 entry is left out; with dangling true only the
  // type-2 entry is written.
  void tenant(const std::string& property, int32_t number, const std::string& unit,
              const std::string& name, std::vector<std::pair<int, std::string>> fields = {},
              bool dangling = false) {
    std::vector<std::string> f(TENFLDS);
    f[TEN_UNIT - 1] = unit;
    f[TEN_NAME - 1] = name;
    int last = TEN_NAME;
    for (const auto& [n, text] : fields) {
      f[static_cast<size_t>(n - 1)] = text;
      last = std::max(last, n);
    }
    std::string data;
    for (int i = 0; i < last; ++i) data += f[static_cast<size_t>(i)] + '\0';
    const std::string k1 = key(property, name);
    if (!dangling) {
      ASSERT_EQ(CSAVE(&TENFILE, TENNAME, k1.c_str(), number, data.data(),
                      static_cast<int>(data.size())),
                COK);
    }
    const std::string k2 = key(property, unit);
    ASSERT_EQ(CSAVE(&TENFILE, TENUNIT, k2.c_str(), number, k1.c_str(),
                    static_cast<int>(k1.size()) + 1),
              COK);
  }

  // The walk's tenants as "unit name" texts.
  static std::vector<std::string> walk(bool unitorder, const char* begin, const char* end) {
    TENWALK w;
    TWINIT(&w, unitorder, begin, end);
    std::vector<std::string> out;
    for (bool first = true; TWNEXT(&w, first); first = false)
      out.push_back(std::string(FLD[TEN_UNIT]) + " " + FLD[TEN_NAME]);
    return out;
  }

  zt::TempDir tmp_{"tenwalk"};
  const std::string dir = tmp_.path();
};

using Names = std::vector<std::string>;
const std::string LAST(9, '\x7f');

TEST_F(TenantFile, OrdersAndRangesStayInsideTheProperty) {
  tenant("10", 1, "3", "Cole, Cid");
  tenant("10", 2, "1", "Baker, Ben");
  tenant("10", 3, "2", "Allen, Amy");
  tenant("100", 4, "1", "Aaron, Al");  // key starts with "10" too
  tenant("1", 5, "9", "Zed, Zoe");

  EXPECT_EQ(walk(false, "", LAST.c_str()), (Names{"2 Allen, Amy", "1 Baker, Ben", "3 Cole, Cid"}));
  EXPECT_EQ(walk(true, "", LAST.c_str()), (Names{"1 Baker, Ben", "2 Allen, Amy", "3 Cole, Cid"}));
  EXPECT_EQ(walk(true, "2", "3"), (Names{"2 Allen, Amy", "3 Cole, Cid"}));
  EXPECT_EQ(walk(true, "2", "2"), (Names{"2 Allen, Amy"}));
  EXPECT_EQ(walk(false, "B", "C"), (Names{"1 Baker, Ben"}));  // "Cole    C" is above "C"
  EXPECT_EQ(walk(false, "D", LAST.c_str()), Names{});
  EXPECT_EQ(walk(true, "4", "2"), Names{});

  std::snprintf(PROPERTY, PROPLEN, "%s", "100");
  EXPECT_EQ(walk(true, "", LAST.c_str()), (Names{"1 Aaron, Al"}));
  std::snprintf(PROPERTY, PROPLEN, "%s", "20");  // no tenants
  EXPECT_EQ(walk(false, "", LAST.c_str()), Names{});
}

TEST_F(TenantFile, UnitOrderReadsTheTenantOfTheEntryNumberAndSkipsLostOnes) {
  tenant("10", 7, "1", "Smith, John");
  tenant("10", 8, "2", "Smith, Jane", {}, true);  // same name key, record missing
  tenant("10", 9, "3", "Gone, Gus", {}, true);    // no tenant record at all
  tenant("10", 10, "4", "Adams, Carl");
  EXPECT_EQ(walk(true, "", LAST.c_str()), (Names{"1 Smith, John", "4 Adams, Carl"}));
}

TEST_F(TenantFile, FieldsOfAShortRecordComeOutEmpty) {
  tenant("10", 1, "1", "Allen, Amy", {{TEN_LATEDUE, "35.00"}, {TEN_SQFT, "900"}});
  tenant("10", 2, "2", "Baker, Ben", {{TEN_BASERENT, "500"}});
  TENWALK w;
  TWINIT(&w, true, "", LAST.c_str());
  ASSERT_TRUE(TWNEXT(&w, true));
  EXPECT_STREQ(FLD[TEN_LATEDUE], "35.00");
  EXPECT_STREQ(FLD[TEN_SQFT], "900");
  ASSERT_TRUE(TWNEXT(&w, false));
  EXPECT_STREQ(FLD[TEN_BASERENT], "500");
  EXPECT_STREQ(FLD[TEN_LATEDUE], "");
  EXPECT_STREQ(FLD[TEN_SQFT], "");
  EXPECT_FALSE(TWNEXT(&w, false));
}

// The whole property: from the key text of the code, in unit or name order,
// up to the first key of another property ("10" never takes "100"'s), the
// entry number kept for the tenant's checks.
TEST_F(TenantFile, WholePropertyWalkStopsAtTheNextPropertysKeys) {
  tenant("10", 1, "3", "Cole, Cid");
  tenant("10", 2, "1", "Baker, Ben");
  tenant("100", 4, "1", "Aaron, Al");
  tenant("1", 5, "9", "Zed, Zoe");
  for (bool unitorder : {true, false}) {
    TENWALK w;
    TWWHOLE(&w, unitorder);
    Names got;
    std::vector<int32_t> numbers;
    for (bool first = true; TWNEXT(&w, first); first = false) {
      got.push_back(std::string(FLD[TEN_UNIT]) + " " + FLD[TEN_NAME]);
      numbers.push_back(w.number);
    }
    EXPECT_EQ(got, (Names{"1 Baker, Ben", "3 Cole, Cid"}));
    EXPECT_EQ(numbers, (std::vector<int32_t>{2, 1}));
  }
}

// A code with a blank in it: property "10" and "10 X" each walk only their
// own tenants, in both orders (the keys of "10 X" follow "10" + blank).
TEST_F(TenantFile, WholePropertyWalkKeepsACodeWithABlankApart) {
  tenant("10", 1, "1", "Baker, Ben");
  tenant("10 X", 2, "1", "Aaron, Al");
  tenant("10 X", 3, "2", "Cole, Cid");
  tenant("10", 4, "2", "Dean, Dot");
  const struct {
    const char* property;
    Names tenants;
  } cases[] = {
      {"10", {"1 Baker, Ben", "2 Dean, Dot"}},
      {"10 X", {"1 Aaron, Al", "2 Cole, Cid"}},
  };
  for (const auto& c : cases) {
    std::snprintf(PROPERTY, PROPLEN, "%s", c.property);
    for (bool unitorder : {true, false}) {
      TENWALK w;
      TWWHOLE(&w, unitorder);
      Names got;
      for (bool first = true; TWNEXT(&w, first); first = false)
        got.push_back(std::string(FLD[TEN_UNIT]) + " " + FLD[TEN_NAME]);
      EXPECT_EQ(got, c.tenants) << c.property << (unitorder ? " by unit" : " by name");
    }
  }
}

// A unit entry whose tenant is gone is fatal in the whole-property walk
// (the register and the recap would otherwise drop a billed tenant).
TEST_F(TenantFile, WholePropertyWalkMissingTenantIsFatal) {
  tenant("10", 8, "2", "Smith, Jane", {}, true);
  const std::string out = dir + "/console.txt";
  const std::string text = zt::fatal_console(out, [] {
    TENWALK w;
    TWWHOLE(&w, true);
    TWNEXT(&w, true);
  });
  EXPECT_NE(text.find("Error in locating tenant record. PROP + Tenant = 10        Smith   J"),
            std::string::npos)
      << text;
}

// The checks of one tenant: by its entry number, from the first to the last
// date, both included, in date order.
TEST_F(TenantFile, ChecksOfOneTenantBetweenTwoDates) {
  ASSERT_EQ(CCREATE(&ACHECKS, (dir + "/tchecksA.fle").c_str()), COK);
  auto check = [](int32_t number, const char* date, const char* amount) {
    char k[TCWKEYLEN + 1], p[PRPKLEN + 1], t[TENKLEN + 1], r[RECKLEN + 1], d[DATKLEN + 1];
    MAKPRPKE(p, "10");
    MAKTENKE(t, "Smith, John");
    MAKRECKE(r, number);
    MAKDATKE(d, date);
    std::snprintf(k, sizeof k, "%s%s%s%s", p, t, r, d);
    std::string data = std::string("") + '\0' + "" + '\0' + date + '\0' + amount + '\0';
    ASSERT_EQ(CSAVE(&ACHECKS, CHKREC, k, 0, data.data(), static_cast<int>(data.size())), COK);
  };
  check(1, "053188", "1.00");
  check(1, "060188", "2.00");
  check(1, "061288", "3.00");
  check(1, "061388", "4.00");
  check(2, "060588", "5.00");  // the other tenant of the same name key
  check(1, "010189", "6.00");  // a later year sorts after
  TCHKWALK w;
  TCWINIT(&w, "Smith, John", 1, "060188", "061288");
  Names got;
  for (bool first = true; TCWNEXT(&w, first); first = false) got.push_back(FLD[TCHK_AMOUNT]);
  EXPECT_EQ(got, (Names{"2.00", "3.00"}));
  CCLOSE(&ACHECKS);
}

}  // namespace
