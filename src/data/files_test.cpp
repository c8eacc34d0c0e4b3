/*
 * Checks how data file names are built and how the open and find wrappers translate engine
 * results. The naming tests set the global DRIVE directly, so they call DATARESET first to start
 * from a known state. The other tests write a two-record property file in a temporary directory
 * through a local control block, close it, and then reopen it through the shared PROP block. PROP
 * is closed again after each of these tests so that no open file carries over into the next.
 */
#include "data/files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/tempdir.h"

namespace {

struct NameCase {
  const char* drive;
  const char* base;
  char group;
  const char* name;
};

TEST(Files, MakeName) {
  // The rows cover a directory with and without its trailing slash, which must give the same name,
  // and "system", which drops the group letter even when one is passed. "B" is an ordinary
  // directory name here.
  const NameCase cases[] = {
      {"", "ledger", 'B', "ledgerB.fle"},
      {"", "system", 'B', "system.fle"},
      {"", "proprty", 'A', "proprtyA.fle"},
      {"data", "tenant", 'A', "data/tenantA.fle"},
      {"data/", "tenant", 'A', "data/tenantA.fle"},
      {"/srv/zul", "system", 'C', "/srv/zul/system.fle"},
      {"B", "proprty", 'A', "B/proprtyA.fle"},
  };
  for (const auto& c : cases) {
    DATARESET();
    std::strcpy(DRIVE, c.drive);
    char name[NAMELEN];
    MAKENAME(name, c.base, c.group);
    EXPECT_EQ(std::string(name), c.name) << c.drive << " " << c.base;
  }
}

TEST(Files, MakeNameNeverOverflows) {
  DATARESET();
  // Fills 19 characters and leaves the last byte of DRIVE for the terminator. With the slash, the
  // 48-character base, the letter and ".fle" the full name would need 73 characters, so it must be
  // cut to 49.
  std::memset(DRIVE, 'd', DRIVELEN - 1);
  char name[NAMELEN + 8];
  std::memset(name, '#', sizeof name);
  MAKENAME(name, "a-very-long-base-name-that-does-not-fit-anywhere", 'A');
  EXPECT_EQ(std::strlen(name), static_cast<size_t>(NAMELEN - 1));
  // The 8 extra bytes act as a guard: the first one past NAMELEN must still hold its filler.
  EXPECT_EQ(name[NAMELEN], '#');
}

}  // namespace

namespace {

// A property file with the properties "10" and "200" in a fresh directory.
class OpenFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    DATARESET();
    CFILE f{};
    ASSERT_EQ(CCREATE(&f, name.c_str()), COK);
    // The length 8 counts the literal's own closing terminator: "10", a zero, "Ten", a zero and
    // the implicit zero.
    ASSERT_EQ(CSAVE(&f, 1, "10", 0, "10\0Ten\0", 8), COK);
    ASSERT_EQ(CSAVE(&f, 1, "200", 0, "200\0Two\0", 9), COK);
    ASSERT_EQ(CCLOSE(&f), COK);
  }
  void TearDown() override { CCLOSE(&PROP); }
  // Must stay declared before dir and name, because members are initialized in declaration order
  // and both are derived from it.
  zt::TempDir tmp_{"files"};
  const std::string dir = tmp_.path();
  const std::string name = tmp_.file("p.fle");
};

TEST_F(OpenFiles, OpenSetsThePolicyOrPassesTheFailureOn) {
  EXPECT_EQ(COPENSET(&PROP, name.c_str(), 3), COK);
  EXPECT_EQ(PROP.policy, 3);
  EXPECT_EQ(CCLOSE(&PROP), COK);
  EXPECT_EQ(COPENSET(&PROP, name.c_str(), 7), CNOTFOUND);  // invalid policy refused
  // A refused policy must also leave the block closed, although the open itself had succeeded.
  EXPECT_NE(PROP.status, 'O');
  EXPECT_EQ(COPENSET(&PROP, (dir + "/none.fle").c_str(), 3), CNOTFOUND);
}

TEST_F(OpenFiles, FoundAndCheckProperty) {
  ASSERT_EQ(COPENSET(&PROP, name.c_str(), 3), COK);
  char buf[64];
  // Exact, nearest greater key, and past the last key.
  EXPECT_EQ(CFOUND(&PROP, 1, "10", 0, buf, sizeof buf), COK);
  EXPECT_STREQ(PROP.keyp, "10");
  EXPECT_EQ(CFOUND(&PROP, 1, "11", 0, buf, sizeof buf), COK);
  EXPECT_STREQ(PROP.keyp, "200");
  // Number 5 sorts after the stored record "10" with number 0, so the search moves on to "200".
  EXPECT_EQ(CFOUND(&PROP, 1, "10", 5, buf, sizeof buf), COK);
  EXPECT_STREQ(PROP.keyp, "200");
  EXPECT_EQ(CFOUND(&PROP, 1, "300", 0, buf, sizeof buf), CNOTFOUND);
  // Record type 21 shows that an error result passes through CFOUND instead of being reported as
  // 0.
  EXPECT_EQ(CFOUND(&PROP, 21, "10", 0, buf, sizeof buf), CBADARG);
  EXPECT_EQ(CHKPROP(&PROP, "10"), COK);
  EXPECT_EQ(CHKPROP(&PROP, "200"), COK);
  // CFOUND would accept "20" by stopping on "200", and "1" by stopping on "10"; CHKPROP must take
  // only the exact key.
  EXPECT_NE(CHKPROP(&PROP, "20"), COK);
  EXPECT_NE(CHKPROP(&PROP, "1"), COK);
  EXPECT_NE(CHKPROP(&PROP, "999"), COK);
}

}  // namespace
