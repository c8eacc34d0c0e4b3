#include "vendor/venwalk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/fields.h"
#include "data/files.h"
#include "data/records.h"
#include "data/state.h"
#include "support/tempdir.h"

namespace {

// A vendor file and a vendor check file in a fresh directory, open in
// VENFILE and ACHECKS, keyed as the data-entry programs key them.
class VendorFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    DATARESET();
    STATERESET();
    ASSERT_EQ(CCREATE(&VENFILE, tmp.file("vendorA.fle").c_str()), COK);
    ASSERT_EQ(CCREATE(&ACHECKS, tmp.file("vchecksA.fle").c_str()), COK);
  }
  void TearDown() override {
    if (VENFILE.status == 'O') CCLOSE(&VENFILE);
    if (ACHECKS.status == 'O') CCLOSE(&ACHECKS);
    DATARESET();
    STATERESET();
  }

  void vendor(const std::string& id, const std::string& name) {
    char key[VENKLEN + 1];
    MAKVENKE(key, id.c_str());
    const std::string data = id + '\0' + name + '\0';
    ASSERT_EQ(CSAVE(&VENFILE, VENREC, key, 0, data.data(), static_cast<int>(data.size())), COK);
  }

  // A check of vendor id on date (MMDDYY); number tells two checks of one
  // day apart.
  void check(const std::string& id, const std::string& date, const std::string& number,
             int32_t entry = 0) {
    char ven[VENKLEN + 1], day[DATKLEN + 1];
    MAKVENKE(ven, id.c_str());
    MAKDATKE(day, date.c_str());
    const std::string key = std::string(ven) + day;
    const std::string data = std::string() + '\0' + date + '\0' + "10.00" + '\0' + number + '\0';
    ASSERT_EQ(CSAVE(&ACHECKS, CHKREC, key.c_str(), entry, data.data(),
                    static_cast<int>(data.size())),
              COK);
  }

  static std::vector<std::string> vendors(const char* first, const char* last) {
    VENWALK w;
    VWINIT(&w, first, last);
    std::vector<std::string> out;
    for (bool f = true; VWNEXT(&w, f); f = false) out.push_back(FLD[VEN_ID]);
    return out;
  }

  static std::vector<std::string> checks(const char* id, const char* from, const char* to) {
    CHKWALK w;
    CWINIT(&w, id, from, to);
    std::vector<std::string> out;
    for (bool f = true; CWNEXT(&w, f); f = false) out.push_back(FLD[VCHK_NUMBER]);
    return out;
  }

  zt::TempDir tmp{"venwalk"};
};

using Ids = std::vector<std::string>;

TEST_F(VendorFiles, VendorRanges) {
  for (const char* id : {"B1", "A", "C", "B", "AB"}) vendor(id, "x");
  const struct {
    const char *first, *last;
    Ids ids;
  } cases[] = {
      {"", VENLAST, {"A", "AB", "B", "B1", "C"}},  // both empty: every vendor
      {"AA", VENLAST, {"AB", "B", "B1", "C"}},     // no vendor AA: from the next id
      {"", "B", {"A", "AB", "B"}},                 // B included, B1 not
      {"B", "B", {"B"}},
      {"B1", "B1", {"B1"}},
      {"D", VENLAST, {}},
      {"C", "A", {}},
      {"", "", {}},                                // an ending id of blanks lies below every id
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " to " + c.last);
    EXPECT_EQ(vendors(c.first, c.last), c.ids);
  }
}

// A vendor's checks in date order within the period, both ends included;
// checks of the vendors around it and outside the period are left out.
TEST_F(VendorFiles, ChecksOfOneVendorInThePeriod) {
  check("A", "063088", "a1");
  check("B", "123187", "old");
  check("B", "070188", "first");
  check("B", "021588", "feb");
  check("B", "070188", "same day", 1);
  check("B", "073188", "last");
  check("B", "080188", "after");
  check("B1", "071588", "b1");
  check("C", "071088", "c1");
  const struct {
    const char *id, *from, *to;
    Ids numbers;
  } cases[] = {
      {"B", "070188", "073188", {"first", "same day", "last"}},
      {"B", "010188", "123188", {"feb", "first", "same day", "last", "after"}},  // date order
      {"B", "120187", "123187", {"old"}},  // December 87 sorts before 88
      {"B", "070288", "073088", {}},
      {"B1", "010188", "123188", {"b1"}},
      {"D", "010188", "123188", {}},
      {"B", "080188", "070188", {}},  // a period that ends before it begins
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.from + "-" + c.to);
    EXPECT_EQ(checks(c.id, c.from, c.to), c.numbers);
  }
}

TEST_F(VendorFiles, FilesThatAreNotOpenHaveNoRecords) {
  vendor("A", "x");
  check("A", "070188", "1");
  CCLOSE(&VENFILE);
  CCLOSE(&ACHECKS);
  EXPECT_EQ(vendors("", VENLAST), Ids{});
  EXPECT_EQ(checks("A", "010188", "123188"), Ids{});
}

}  // namespace
