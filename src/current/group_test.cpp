// Group records and the ledger settings read for the current group, on real
// files in a fresh directory (the screen paths are tested end to end).
#include <gtest/gtest.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "console/terminal.h"
#include "data/fields.h"
#include "data/records.h"
#include "engine/damage.h"
#include "data/files.h"
#include "data/state.h"
#include "current/current.h"
#include "support/fatal.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace {

// A group record's data: id, type letter, description, each terminated.
std::string group(const std::string& id, const std::string& type) {
  return id + '\0' + type + '\0' + "description" + '\0';
}

// A ledger definition whose field 11 is digits.
std::string definition(const std::string& digits) {
  std::string d;
  for (int i = 0; i < 10; ++i) d += std::string(1, char('1' + i / 2)) + '\0';
  return d + digits + '\0';
}

class Groups : public ::testing::Test {
 protected:
  void SetUp() override {
    DATARESET();
    STATERESET();
    ASSERT_EQ(getcwd(old_, sizeof old_), old_);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    CONCAPTURE(&screen_);
    ASSERT_EQ(CCREATE(&SYSTEM, "system.fle"), COK);
    for (const auto& [id, type] : std::vector<std::pair<std::string, std::string>>{
             {"A", "R"}, {"B", "C"}, {"M", "M"}, {"X", "B"}, {"L", "r"}}) {
      std::string g = group(id, type);
      ASSERT_EQ(CSAVE(&SYSTEM, 4, id.c_str(), 0, g.data(), static_cast<int>(g.size())), COK);
    }
  }
  void TearDown() override {
    CCLOSE(&SYSTEM);
    CCLOSE(&LEDFILE);
    CONCAPTURE(nullptr);
    ASSERT_EQ(chdir(old_), 0);
  }
  // ledgerA.fle with these type-10 and type-11 entries.
  void ledger(const std::string& def, const char* fiscal) {
    CFILE f{};
    ASSERT_EQ(CCREATE(&f, "ledgerA.fle"), COK);
    ASSERT_EQ(CSAVE(&f, 10, "", 1, def.data(), static_cast<int>(def.size())), COK);
    if (fiscal != nullptr) {
      ASSERT_EQ(CSAVE(&f, 11, "FISCAL", 0, fiscal, static_cast<int>(std::strlen(fiscal)) + 1), COK);
    }
    ASSERT_EQ(CCLOSE(&f), COK);
  }
  zt::TempDir tmp_{"group"};
  const std::string dir_ = tmp_.path();
  char old_[4096];
  std::string screen_;
};

TEST(Types, LetterToNumber) {
  const std::pair<int, int> cases[] = {{'R', 0}, {'C', 1}, {'M', 2}, {'B', 3}, {'X', 3}, {'r', 3}};
  for (const auto& [letter, type] : cases) {
    EXPECT_EQ(TRANSTYP(letter), type) << char(letter);
    SETTYPE(letter);
    EXPECT_EQ(PROPTYPE, type) << char(letter);
  }
}

TEST_F(Groups, SetGroupTakesLetterAndTypeFromTheRecord) {
  struct Case {
    const char* id;
    char group;
    int type;
  };
  const Case cases[] = {
      {"A", 'A', 0}, {"B", 'B', 1}, {"M", 'M', 2}, {"X", 'X', 3}, {"L", 'L', 3},
      {"Q", 'n', -1}, {"", 'n', -1}, {"a", 'n', -1},
  };
  for (const Case& c : cases) {
    CURGROUP = 'Z';
    PROPTYPE = 9;
    SETGROUP(c.id);
    EXPECT_EQ(CURGROUP, c.group) << c.id;
    EXPECT_EQ(PROPTYPE, c.type) << c.id;
    EXPECT_EQ(GRPEXIST(c.id), c.group != 'n') << c.id;
  }
}

TEST_F(Groups, SetGroupWithoutSystemFileLeavesNoGroup) {
  CCLOSE(&SYSTEM);
  SETGROUP("A");
  EXPECT_EQ(CURGROUP, 'n');
  EXPECT_EQ(PROPTYPE, -1);
  EXPECT_EQ(GRPEXIST("A"), 0);
}

TEST_F(Groups, SetDigitReadsWidthAndFiscalStart) {
  struct Case {
    const char* digits;
    const char* fiscal;  // nullptr: no "FISCAL" entry
    int leddigit, month;
  };
  const Case cases[] = {
      {"4", "7", 4, 7},  {"6", nullptr, 6, 1}, {"x", "12", 0, 12},
      {"4", "13", 4, 1}, {"4", "0", 4, 1},     {"4", "abc", 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.digits) + " / " + (c.fiscal ? c.fiscal : "none"));
    ledger(definition(c.digits), c.fiscal);
    CURGROUP = 'A';
    LEDDIGIT = -5;
    FISCAL = -5;
    EXPECT_EQ(SETDIGIT(), 0);
    EXPECT_EQ(LEDDIGIT, c.leddigit);
    EXPECT_EQ(FISCAL, c.month);
    EXPECT_NE(LEDFILE.status, 'O');  // closed again
    std::remove("ledgerA.fle");
  }
}

TEST_F(Groups, SetDigitWithoutGroupAsksNothing) {
  CURGROUP = 'n';
  EXPECT_EQ(SETDIGIT(), -1);
  EXPECT_EQ(screen_, "");
}

// The square footage of a property: its field, 0 without a record; a
// property file the engine cannot search ends the program, it does not read
// as a building of no size.
TEST_F(Groups, SquareFootageOfAProperty) {
  ASSERT_EQ(CCREATE(&PROP, "proprtyA.fle"), COK);
  std::string rec;
  for (int f = 1; f <= PRP_BLDGSQFT; ++f) rec += std::string(f == PRP_BLDGSQFT ? "5000" : "x") + '\0';
  ASSERT_EQ(CSAVE(&PROP, PROPREC, "10", 0, rec.data(), static_cast<int>(rec.size())), COK);
  EXPECT_DOUBLE_EQ(PRPSQFT("10"), 5000.0);
  EXPECT_DOUBLE_EQ(PRPSQFT("20"), 0.0);
  ASSERT_EQ(CCLOSE(&PROP), COK);
  EXPECT_DOUBLE_EQ(PRPSQFT("10"), 0.0) << "a file that is not open reads as one without records";

  ASSERT_TRUE(DAMAGE("proprtyA.fle"));
  ASSERT_EQ(COPEN(&PROP, "proprtyA.fle"), COK);
  const std::string out = dir_ + "/fatal.txt";
  const std::string text = zt::fatal_console(out, [] { PRPSQFT("10"); });
  CCLOSE(&PROP);
  EXPECT_NE(text.find("Error in reading property file. Property = 10. Error = -30"), std::string::npos)
      << text;
}

// The property record read: the bytes delivered, a record longer than the
// buffer cut to it and still ending in a zero byte, and a property without a
// record leaving nothing of an earlier read in the buffer.
TEST_F(Groups, PropertyRecordIntoABuffer) {
  ASSERT_EQ(CCREATE(&PROP, "proprtyA.fle"), COK);
  const std::string rec = std::string("Main Street") + '\0' + std::string(40, 'y') + '\0';
  ASSERT_EQ(CSAVE(&PROP, PROPREC, "10", 0, rec.data(), static_cast<int>(rec.size())), COK);

  char buf[64];
  ASSERT_EQ(PRPREAD("10", buf, sizeof buf, "reading property file", "Property"),
            static_cast<int>(rec.size()));
  EXPECT_STREQ(GETFIELD(buf, 2, static_cast<int>(rec.size())), std::string(40, 'y').c_str());

  char small[16];
  std::memset(small, 'z', sizeof small);
  EXPECT_EQ(PRPREAD("10", small, sizeof small, "reading property file", "Property"), 15);
  EXPECT_EQ(std::string(small, 11), "Main Street");
  EXPECT_EQ(small[15], '\0') << "the last byte stays a terminator";

  EXPECT_EQ(PRPREAD("20", buf, sizeof buf, "reading property file", "Property"), 0);
  EXPECT_EQ(std::string(buf, sizeof buf), std::string(sizeof buf, '\0'));
  ASSERT_EQ(CCLOSE(&PROP), COK);
  EXPECT_EQ(PRPREAD("10", buf, sizeof buf, "reading property file", "Property"), 0);
}

}  // namespace
