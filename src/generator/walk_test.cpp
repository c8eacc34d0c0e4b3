// The record walk: one property's records only (10 and 100 never mix), the
// whole file, unit order, and records longer than the read buffer or shorter
// than the field count; the walk of one property's units as the reports
// call it.
#include "generator/walk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include <string>
#include <vector>

#include "data/fields.h"
#include "data/files.h"
#include "data/keys.h"
#include "data/records.h"
#include "data/state.h"
#include "engine/cfile.h"
#include "report/proplist.h"
#include "output/reptest.h"
#include "support/tempdir.h"

namespace {

std::string pkey(const std::string& prop, const std::string& rest) {
  char k[PRPKLEN + 1];
  MAKPRPKE(k, prop.c_str());
  return k + rest;
}

class Walk : public RepTest {
 protected:
  void SetUp() override {
    RepTest::SetUp();
    CURGROUP = 'A';
    RUNITORD = 'N';
    CFILE f{};
    ASSERT_EQ(CCREATE(&f, "tenantA.fle"), COK);
    // Property 10: Baker (number 1); property 100: Adams (2), Brown (3)
    // with a 600-byte name; Gone has a unit entry but no record.
    add(f, pkey("10", "Baker   T"), 1, std::string("1\0Baker, Tom\0", 13), pkey("10", "1"));
    add(f, pkey("100", "Adams   C"), 2, std::string("104\0Adams, Carl\0", 16),
        pkey("100", "104"));
    add(f, pkey("100", "Brown   A"), 3, "101" + std::string(1, '\0') + std::string(600, 'B'),
        pkey("100", "101"));
    const std::string gone = pkey("100", "Gone    X");
    ASSERT_EQ(CSAVE(&f, 2, pkey("100", "102").c_str(), 4, gone.data(),
                    static_cast<int>(gone.size())), COK);
    ASSERT_EQ(CCLOSE(&f), COK);
  }
  void add(CFILE& f, const std::string& key, int number, const std::string& data,
           const std::string& unitkey) {
    ASSERT_EQ(CSAVE(&f, 1, key.c_str(), number, data.data(), static_cast<int>(data.size())), COK);
    ASSERT_EQ(CSAVE(&f, 2, unitkey.c_str(), number, key.data(), static_cast<int>(key.size())),
              COK);
  }
  std::vector<std::string> walk(bool propflag, bool covered = false) {
    std::vector<std::string> names;
    RWALK w;
    RWINIT(&w, &TENFILE, propflag, covered);
    for (bool first = true; RWNEXT(&w, first); first = false)
      names.push_back((covered ? std::string(w.prop) + ": " : std::string()) + FLD[1] + " " +
                      std::string(FLD[2]).substr(0, 11) + "|" + FLD[3] + "|" + FLD[57]);
    return names;
  }
};

TEST_F(Walk, OnePropertysRecordsInNameAndUnitOrder) {
  ASSERT_EQ(ROPENFIL(&TENFILE, "tenant"), 0);
  std::strcpy(PROPERTY, "10");
  EXPECT_EQ(walk(true), (std::vector<std::string>{"1 Baker, Tom||"}));
  std::strcpy(PROPERTY, "100");
  // The long record is read up to the buffer: its name is cut at 79.
  EXPECT_EQ(walk(true), (std::vector<std::string>{"104 Adams, Carl||", "101 BBBBBBBBBBB||"}));
  EXPECT_EQ(std::string(FLD[2]), std::string(79, 'B'));
  RUNITORD = 'Y';
  EXPECT_EQ(walk(true), (std::vector<std::string>{"101 BBBBBBBBBBB||", "104 Adams, Carl||"}));
  std::strcpy(PROPERTY, "20");
  EXPECT_TRUE(walk(true).empty());
  RCLOSEFI(&TENFILE, "tenant");
  EXPECT_NE(TENFILE.status, 'O');
}

TEST_F(Walk, WholeFileWithoutPropertyFlag) {
  ASSERT_EQ(ROPENFIL(&TENFILE, "tenant"), 0);
  std::strcpy(PROPERTY, "100");
  EXPECT_EQ(walk(false), (std::vector<std::string>{"1 Baker, Tom||", "104 Adams, Carl||",
                                                   "101 BBBBBBBBBBB||"}));
  RCLOSEFI(&TENFILE, "tenant");
}

TEST_F(Walk, CoveredPropertiesInTurn) {
  add_property("10", "Oak", "", "", "");
  add_property("100", "Maple", "", "", "");
  add_property("20", "Pine", "", "", "");
  ASSERT_EQ(ROPENFIL(&TENFILE, "tenant"), 0);
  std::strcpy(PROPERTY, "20");
  PROPCOUN = 2;
  std::strcpy(PROPLIST[0], "100");
  std::strcpy(PROPLIST[1], "10");
  const std::vector<std::string> listed = {"100: 104 Adams, Carl||", "100: 101 BBBBBBBBBBB||",
                                           "10: 1 Baker, Tom||"};
  EXPECT_EQ(walk(true, true), listed);
  PROPCOUN = -1;
  EXPECT_EQ(walk(true, true), (std::vector<std::string>{"10: 1 Baker, Tom||", listed[0],
                                                        listed[1]}));
  EXPECT_STREQ(PROPERTY, "20");
  RCLOSEFI(&TENFILE, "tenant");
}

TEST_F(Walk, MissingFileIsTold) {
  keys("\r");
  EXPECT_EQ(ROPENFIL(&UNITFILE, "unit"), -1);
  EXPECT_NE(out.find("Files not found on data drive."), std::string::npos);
  // The property file is the program's: never opened or closed here.
  EXPECT_EQ(ROPENFIL(&PROP, "proprty"), 0);
  RCLOSEFI(&PROP, "proprty");
  EXPECT_EQ(PROP.status, 'O');
  EXPECT_FALSE(RPROPFLG("proprty"));
  EXPECT_FALSE(RPROPFLG("vendor"));
  EXPECT_TRUE(RPROPFLG("owner"));
}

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
    RWALK w;
    RWPROP(&w, &UNITFILE, UNITFLDS, "reading unit file", true);
    std::vector<std::string> out;
    for (bool first = true; RWNEXT(&w, first); first = false)
      out.push_back(std::string(FLD[UNIT_NUMBER]) + FLD[UNIT_DESC] + FLD[UNIT_POTRENT]);
    return out;
  }

  zt::TempDir tmp{"propwalk"};
};

using Units = std::vector<std::string>;

// Property codes where one begins another: 1, 10, 100, 10A and "10 X" each
// keep their own units, and a property without units has none.
TEST_F(UnitFile, EachPropertyKeepsItsOwnUnits) {
  unit("100", "101");
  unit("100", "102");
  unit("10", "2", "B");
  unit("10", "1", "A");
  unit("1", "9");
  unit("10A", "7");
  unit("10 X", "3");
  unit("2", "5");
  const struct {
    const char* property;
    Units units;
  } cases[] = {
      {"10", {"1A", "2B"}},
      {"100", {"101", "102"}},
      {"1", {"9"}},
      {"10A", {"7"}},
      {"10 X", {"3"}},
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
  RWALK w;
  RWPROP(&w, &UNITFILE, UNITFLDS, "reading unit file", true);
  ASSERT_TRUE(RWNEXT(&w, true));
  EXPECT_STREQ(FLD[UNIT_DESC], "Two bedroom");
  EXPECT_STREQ(FLD[UNIT_POTRENT], "");
  ASSERT_TRUE(RWNEXT(&w, false));
  EXPECT_STREQ(FLD[UNIT_DESC], "");
  EXPECT_FALSE(RWNEXT(&w, false));
}

TEST_F(UnitFile, AFileThatIsNotOpenHasNoUnits) {
  unit("10", "1");
  CCLOSE(&UNITFILE);
  EXPECT_EQ(walk("10"), Units{});
}

}  // namespace
