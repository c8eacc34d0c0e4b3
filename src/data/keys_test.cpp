/*
 * Pins the exact characters of the keys and converted names. Results are compared as whole
 * strings, so blanks and total width count as much as the visible text. Stored records are found
 * by these keys, so a changed expectation here means that existing files would no longer match.
 */
#include "data/keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An input name and the text expected from it; the tests below use key for a tenant key and for a
// converted name alike.
struct NameCase {
  const char* name;
  const char* key;
};

TEST(Keys, TenantKeys) {
  // Besides plain names, the rows cover a surname cut to make room for the initial, names with
  // nothing after the comma, and input shorter than the key, down to an empty name.
  const NameCase cases[] = {
      {"Smith, John", "Smith   J"},
      {"Richardson, Mary", "RichardsM"},
      {"Acme Supply", "Acme Supp"},
      {"Lee, A", "Lee     A"},
      {"Lee,", "Lee      "},
      {"Lee, ", "Lee      "},
      {"Abcdefgh, Jo", "AbcdefghJ"},  // comma at position 8: surname whole
      {"Ab", "Ab       "},
      {"", "         "},
  };
  for (const auto& c : cases) {
    char key[TENKLEN + 1];
    MAKTENKE(key, c.name);
    EXPECT_EQ(std::string(key), c.key) << c.name;
  }
}

TEST(Keys, NewNames) {
  const NameCase cases[] = {
      {"Smith, John", "John Smith"},
      {"Smith,   John Q", "John Q Smith"},
      {"Acme Supply", "Acme Supply"},
      {"Lee,", "Lee,"},
      {"Lee,   ", "Lee,   "},
  };
  for (const auto& c : cases) {
    char out[80];
    MAKENEWN(out, c.name);
    EXPECT_EQ(std::string(out), c.key) << c.name;
  }
  // Room for 5 characters and the terminator: the given name and its blank use all of it, and the
  // surname is dropped.
  char small[6];
  MAKENEWN(small, "Smith, John", sizeof small);
  EXPECT_EQ(std::string(small), "John ");
}

TEST(Keys, FixedWidthKeys) {
  char k[32];
  MAKRECKE(k, 42);
  EXPECT_EQ(std::string(k), "0000000042");
  MAKRECKE(k, 0);
  EXPECT_EQ(std::string(k), "0000000000");
  MAKRECKE(k, 2147483647);
  EXPECT_EQ(std::string(k), "2147483647");
  // The zeros come before the sign, since the number's text is only right-aligned over a row of
  // zeros.
  MAKRECKE(k, -42);
  EXPECT_EQ(std::string(k), "0000000-42");
  MAKPRPKE(k, "100");
  EXPECT_EQ(std::string(k), "100       ");
  MAKPRPKE(k, "ABCDEFGHIJKL");
  EXPECT_EQ(std::string(k), "ABCDEFGHIJ");
  MAKVENKE(k, "AC");
  EXPECT_EQ(std::string(k), "AC   ");
  MAKVENKE(k, "ACME01");
  EXPECT_EQ(std::string(k), "ACME0");
}

// Compared as MMDDYY text, "010188" would come before "123187" although it is the later date; the
// rearranged keys sort correctly.
TEST(Keys, DateKeysSortByYear) {
  char a[8], b[8];
  MAKDATKE(a, "123187");
  MAKDATKE(b, "010188");
  EXPECT_EQ(std::string(a), "871231");
  EXPECT_EQ(std::string(b), "880101");
  EXPECT_LT(std::string(a), std::string(b));
  // An empty date still fills six positions, so a key that ends in it keeps its length.
  MAKDATKE(a, "");
  EXPECT_EQ(std::string(a), "      ");
}

TEST(Keys, LedgerKeys) {
  char k[40];
  MAKKEY2(k, "10", "4000");
  EXPECT_EQ(std::string(k), "10        4000");
  char k2[40];
  MAKKEY2(k2, "10        ", "4000");  // trailing blanks build the same key
  EXPECT_EQ(std::string(k2), std::string(k));
  // The account's four digits are followed by six blanks, which puts the date at offset 20.
  MAKTRNKE(k, "10", "4000", "063088");
  EXPECT_EQ(std::string(k), "10        4000      880630");
  EXPECT_EQ(std::string(k).size(), static_cast<size_t>(TRNKLEN));
}

}  // namespace
