#include "data/files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct NameCase {
  const char* drive;
  const char* base;
  char group;
  const char* name;
};

TEST(Files, MakeName) {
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
  std::memset(DRIVE, 'd', DRIVELEN - 1);
  char name[NAMELEN + 8];
  std::memset(name, '#', sizeof name);
  MAKENAME(name, "a-very-long-base-name-that-does-not-fit-anywhere", 'A');
  EXPECT_EQ(std::strlen(name), static_cast<size_t>(NAMELEN - 1));
  EXPECT_EQ(name[NAMELEN], '#');
}

}  // namespace
