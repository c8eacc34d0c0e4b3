// The generator's record walk: one property's records only (10 and 100
// never mix), the whole file, unit order, and records longer than the read
// buffer or shorter than the field count.
#include "generator/walk.h"

#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

#include "data/fields.h"
#include "data/files.h"
#include "data/keys.h"
#include "data/state.h"
#include "engine/cfile.h"
#include "report/proplist.h"
#include "output/reptest.h"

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

}  // namespace
