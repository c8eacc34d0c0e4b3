// Record selection on the ranges of each field type.
#include "generator/select.h"

#include <gtest/gtest.h>

#include <cstring>

#include "data/fields.h"

namespace {

struct SelCase {
  char type;
  const char* begin;
  const char* end;
  const char* value;
  int pass;
};

TEST(Selrec, EachTypeAgainstItsRange) {
  const SelCase cases[] = {
      // Text: the end compares over its own length only.
      {'A', "B", "C", "BROWN", 1},
      {'A', "B", "C", "CARTER", 1},
      {'A', "B", "C", "CZERNY", 1},
      {'A', "B", "C", "DAVIS", 0},
      {'A', "B", "C", "ADAMS", 0},
      {'A', "SMITH", "SMITH", "SMITHSON", 1},
      {'A', "SMITH", "SMITH", "SMIT", 0},
      {'A', "", RANGELAST, "", 1},
      {'A', "M", RANGELAST, "\xe9t\xe9", 1},  // bytes above 127 are still before "last"
      {'A', "", "K", "Zoe", 0},
      // Dates: compared year first; an empty value never passes.
      {'D', "010188", "123188", "063088", 1},
      {'D', "010188", "123188", "010189", 0},
      {'D', "070188", "123188", "063088", 0},
      {'D', "", DATELAST, "", 0},
      {'D', "", DATELAST, "010100", 1},
      {'D', "063088", "063088", "063088", 1},
      // Numbers and money: an empty beginning is 0.
      {'N', "", NUMLAST, "-5", 0},
      {'N', "", NUMLAST, "0", 1},
      {'N', "", NUMLAST, "123456789012", 1},
      {'$', "500", "1000", "1000.00", 1},
      {'$', "500", "1000", "1000.01", 0},
      {'$', "500", "1000", "499.99", 0},
      {'$', "-100", "0", "-25.50", 1},
      // Phones are not tested.
      {'P', "9", "9", "5551234", 1},
  };
  FLDRESET();
  for (const SelCase& c : cases) {
    RFLD cat[RFLDMAX] = {};
    cat[3].type = c.type;
    cat[3].select = 'Y';
    cat[3].field = 7;
    std::strcpy(cat[3].begin, c.begin);
    std::strcpy(cat[3].end, c.end);
    std::snprintf(FLD[7], FLDLEN, "%s", c.value);
    EXPECT_EQ(SELREC(cat, 3), c.pass) << c.type << " [" << c.begin << "] " << c.value;
  }
}

TEST(Selrec, EveryChosenRangeMustPass) {
  FLDRESET();
  RFLD cat[RFLDMAX] = {};
  cat[1] = RFLD{"Name", 'A', 10, 0, 'Y', 'Y', "B", "C", 'N', 0, 1};
  cat[2] = RFLD{"Rent", '$', 10, 2, 'Y', 'Y', "500", "900", 'N', 0, 2};
  cat[3] = RFLD{"Zip", 'A', 10, 0, 'Y', 'N', "X", "X", 'N', 0, 3};  // not selected on
  std::strcpy(FLD[1], "Davis");
  std::strcpy(FLD[3], "62701");
  std::strcpy(FLD[2], "600");
  EXPECT_EQ(SELREC(cat, 3), 0);  // the name fails, the rent passes
  std::strcpy(FLD[1], "Brown");
  EXPECT_EQ(SELREC(cat, 3), 1);
  std::strcpy(FLD[2], "950");
  EXPECT_EQ(SELREC(cat, 3), 0);
  // Entries beyond n are not looked at.
  EXPECT_EQ(SELREC(cat, 1), 1);
}

}  // namespace
