#include "output/propaddr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/files.h"
#include "output/reptest.h"

namespace {

using PropAddr = RepTest;

struct Addr {
  char name[PRPADLEN], street[PRPADLEN], city[PRPADLEN];
};

Addr lookup(CFILE* f, const char* code) {
  Addr a;
  // Filling the buffers with # first makes an output that was left untouched or unterminated show
  // up in the comparisons.
  std::memset(&a, '#', sizeof a);
  GETPRPAD(f, code, a.name, a.street, a.city);
  return a;
}

TEST_F(PropAddr, FoundMissingAndNotOpen) {
  add_property("A1", "Alpha Court", "1 First Ave", "Boston, MA", "02101");
  add_property("A10", "Alpha Ten", "", "", "");
  const struct { const char* code; const char* name; const char* street; const char* city; } cases[] = {
      {"A1", "Alpha Court", "1 First Ave", "Boston, MA 02101"},
      {"A10", "Alpha Ten", "", " "},
      {"A", "", "", ""},
      {"", "", "", ""},
  };
  // Codes must match whole: A finds nothing although A1 and A10 begin with it. A10 has neither
  // city nor zip, yet its city line is the joining blank, unlike the empty text of a missing
  // record.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Addr a = lookup(&PROP, c.code);
    EXPECT_STREQ(a.name, c.name);
    EXPECT_STREQ(a.street, c.street);
    EXPECT_STREQ(a.city, c.city);
  }
  CFILE closed{};
  Addr a = lookup(&closed, "A1");
  EXPECT_STREQ(a.name, "");
  EXPECT_STREQ(a.city, "");
}

TEST_F(PropAddr, AWalkOverThePropertyFileGoesOnWhereItWas) {
  for (const char* id : {"A", "B", "C", "D"}) add_property(id, std::string("Name ") + id, "", "", "");
  // A second record under B's key: its heading is still B's own record's.
  const std::string other = std::string("B") + '\0' + "Not B";
  ASSERT_EQ(CSAVE(&PROP, 1, "B", 5, other.data(), static_cast<int>(other.size())), COK);
  std::string seen;
  int r = CFIRST(&PROP, 1, nullptr, 0);
  while (r == COK) {
    seen += PROP.keyp;
    const std::string here = PROP.keyp;
    Addr a = lookup(&PROP, "D");  // a heading in the middle of the walk
    EXPECT_STREQ(a.name, "Name D");
    lookup(&PROP, "none");       // and one that finds nothing
    a = lookup(&PROP, here.c_str());  // the heading of the property the walk stands on
    EXPECT_EQ(std::string(a.name), "Name " + here);
    r = CNEXT(&PROP, 1, nullptr, 0);
  }
  EXPECT_EQ(seen, "ABBCD");
}

TEST_F(PropAddr, LongFieldsAreBounded) {
  // A record longer than the part read, its fields as long as a field gets.
  std::string f79(79, 'x'), big(200, 'y');
  std::string data = std::string("P") + '\0' + f79 + '\0' + f79 + '\0' + '\0' + f79 + '\0' +
                     "12345" + '\0' + big + '\0';
  // The record has 450 bytes and only 256 are read, but the zip ends at byte 249, so every field
  // wanted is still whole.
  ASSERT_EQ(CSAVE(&PROP, 1, "P", 0, data.data(), static_cast<int>(data.size())), COK);
  Addr a = lookup(&PROP, "P");
  EXPECT_EQ(std::string(a.name), f79);
  EXPECT_EQ(std::string(a.street), f79);
  EXPECT_EQ(std::string(a.city), f79 + " 12345");

  // Cut inside the zip: the record read ends there and is terminated.
  std::string cut = std::string("Q") + '\0' + "N" + '\0' + "S" + '\0' + '\0' + "C" + '\0' +
                    std::string(300, 'z');
  ASSERT_EQ(CSAVE(&PROP, 1, "Q", 0, cut.data(), static_cast<int>(cut.size())), COK);
  a = lookup(&PROP, "Q");
  // Nine bytes precede the zip, so 247 of its 300 characters are read. The buffer of 160 then
  // holds "C ", 157 of them and the terminator, hence PRPADLEN - 3.
  EXPECT_EQ(std::string(a.city), "C " + std::string(256 - 9, 'z').substr(0, PRPADLEN - 3));
}

}  // namespace
