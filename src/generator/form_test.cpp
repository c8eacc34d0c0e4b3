// The form merge: every marker kind, arithmetic, the '~' overlay, odd and
// long form lines, and where the merged text goes.
#include "generator/form.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "data/fields.h"
#include "data/dates.h"
#include "output/printer.h"
#include "output/reptest.h"

namespace {

// Tests merge against cat, the fixture's own catalogue, and the record SetUp puts into FLD. The
// last initialiser of an entry is its FLD slot, here equal to the entry number, so "@26" reads
// FLD[26], which is "500".
class Form : public RepTest {
 protected:
  void SetUp() override {
    RepTest::SetUp();
    RFLDRESET();
    FLDRESET();
    cat[1] = RFLD{"Unit", 'A', 10, 0, 'N', 'N', "", "", 'N', 0, 1};
    cat[2] = RFLD{"Name", 'A', 30, 0, 'N', 'N', "", "", 'N', 0, 2};
    cat[5] = RFLD{"Size", 'N', 7, 0, 'N', 'N', "", "", 'N', 0, 5};
    cat[19] = RFLD{"# Times Late", 'A', 4, 0, 'N', 'N', "", "", 'N', 0, 19};
    cat[26] = RFLD{"Base Rent", '$', 14, 2, 'N', 'N', "", "", 'N', 0, 26};
    // Slot 30 gets no text below, so this entry shows what an empty money value prints.
    cat[30] = RFLD{"Empty", '$', 14, 2, 'N', 'N', "", "", 'N', 0, 30};
    std::strcpy(FLD[1], "104");
    std::strcpy(FLD[2], "Adams, Carl");
    std::strcpy(FLD[5], "1200");
    std::strcpy(FLD[19], "3");
    std::strcpy(FLD[26], "500");
  }
  void TearDown() override {
    RFLDRESET();
    RepTest::TearDown();
  }
  // The temporary stream closes at the end of its statement, so the bytes are written out before
  // fopen reads them. Binary mode on both sides keeps CR LF and Ctrl-Z as given. Each call
  // overwrites form.txt, and the caller closes the result.
  std::FILE* formfile(const std::string& bytes) {
    std::ofstream("form.txt", std::ios::binary) << bytes;
    std::FILE* f = std::fopen("form.txt", "rb");
    EXPECT_NE(f, nullptr);
    return f;
  }
  RFLD cat[RFLDMAX] = {};
};

struct MergeCase {
  std::string line;
  std::string want;
};

TEST_F(Form, MarkersAndArithmetic) {
  // Operations run left to right: "@26*N2/N4+N.5" goes 500, 1000, 250, 250.50. In "@26+5" the
  // operand is entry 5, so 500 + 1200 prints in entry 26's money format. "~2" prints 11 characters
  // over a 2-character marker, which uses up 9 of the 30 blanks and leaves '|' at index 32. The
  // strings holding a NUL are built with their length, since a plain literal would end there.
  const MergeCase cases[] = {
      {"Dear @2,\r\n", "Dear Adams, Carl,\r\n"},
      {"@26*N1.05", "$525.00"},
      {"@26+5 @26-26", "$1,700.00 $0.00"},
      {"@26*N2/N4+N.5", "$250.50"},
      {"@5*N1.5 @1+N1", "1,800 105"},  // the entry's type and decimals
      {"@26/N0", "$0.00"},               // no division by zero
      {"@30", "$0.00"},                  // an empty money field
      {"@26*N @26-North @26+x", "$500.00*N $500.00-North $500.00+x"},
      {"@26+31", "$500.00+31"},          // no such operand field
      {"@@ ~@x a@@b", "@ @x a@b"},
      {"On @D.", "On 01/05/88."},
      {"@0 @31 @x @ ~ ~q", "@0 @31 @x @ ~ ~q"},
      {"@1999 @99999999999999999999", "@1999 @99999999999999999999"},
      {"end@", "end@"},
      {"end@\n", "end@\n"},
      {"@2@26", "Adams, Carl$500.00"},
      {std::string("a\x01\xff\0@1", 6), std::string("a\x01\xff\0" "104", 7)},
      // '~': the value overlays as many characters as it is long.
      {"~2" + std::string(30, ' ') + "|", "Adams, Carl" + std::string(21, ' ') + "|"},
      {"~1|rest", "104rest"},
      {"~19x", "3x"},                    // never resumes inside the marker
      {"~2\r\n", "Adams, Carl\r\n"},     // nor past the line's end
      {"~26*N2 X\n", "$1,000.00\n"},
      {"~D rest of text", "01/05/88of text"},
  };
  std::strcpy(SYSDATE, "010588");
  // With n = 30, the numbers 0, 31 and 1999 name no entry and stay text.
  for (const MergeCase& c : cases) EXPECT_EQ(FMERGE(c.line, cat, 30), c.want) << c.line;
}

TEST_F(Form, CatalogueDecidesWhatIsAField) {
  // Entry 3 has no caption but is inside the run: its value prints.
  cat[3] = RFLD{"", 'A', 10, 0, 'N', 'N', "", "", 'N', 0, 3};
  std::strcpy(FLD[3], "x");
  // With n = 3 entry 26 lies outside the run although it is filled, so its marker is copied as
  // text.
  EXPECT_EQ(FMERGE("@3 @26", cat, 3), "x @26");
}

TEST_F(Form, LinesOfAnyLengthUpToCtrlZ) {
  // 501 characters before the line feed. The last '@' is followed only by that line feed, so it
  // starts no marker.
  const std::string longline = std::string(250, 'a') + "@1" + std::string(248, 'b') + "@";
  std::FILE* f = formfile("one\r\ntwo\n" + longline + "\n" + "x\x1a" + "never");
  std::string line;
  EXPECT_EQ(GETLINE(f, line), 1);
  EXPECT_EQ(line, "one\r\n");
  EXPECT_EQ(GETLINE(f, line), 1);
  EXPECT_EQ(line, "two\n");
  EXPECT_EQ(GETLINE(f, line), 1);
  EXPECT_EQ(line, longline + "\n");
  EXPECT_EQ(FMERGE(line, cat, 30), std::string(250, 'a') + "104" + std::string(248, 'b') + "@\n");
  // Ctrl-Z ends the form without being stored. The 0 still comes with text in line, so a caller
  // has to use the line before it stops, as PRTFREC does.
  EXPECT_EQ(GETLINE(f, line), 0);
  EXPECT_EQ(line, "x");
  std::fclose(f);

  f = formfile("last line without a line feed");
  EXPECT_EQ(GETLINE(f, line), 0);
  EXPECT_EQ(line, "last line without a line feed");
  std::fclose(f);
  EXPECT_EQ(GETLINE(nullptr, line), 0);
}

TEST_F(Form, EveryRecordGetsTheWholeForm) {
  std::FILE* f = formfile("Dear @2,\r\nrent @26\r\n\f");
  ASSERT_EQ(PRNOPEN(), 0);
  // PRTFREC rewinds the form first, so one open file serves every record. The form feed has no
  // line feed after it and arrives as the last line, with GETLINE's 0, and is still printed.
  PRTFREC(cat, 30, 'P', f);
  std::strcpy(FLD[2], "Brown, Ann");
  PRTFREC(cat, 30, 'P', f);
  ASSERT_EQ(PRNCLOSE(), 0);
  EXPECT_EQ(printed(),
            "Dear Adams, Carl,\r\nrent $500.00\r\n\f"
            "Dear Brown, Ann,\r\nrent $500.00\r\n\f");
  std::fclose(f);
}

TEST_F(Form, ScreenGetsLineStartsAndNoControlBytes) {
  // 0x82 and 0x9B are the PC's letters é and ¢, not terminal controls.
  std::FILE* f = formfile("A @1\nB\r\nC\x1b[2J\x07\t.\x7f Caf\x82 \x9b" "2\xa0\xc4\n");
  PRTFREC(cat, 30, 'S', f);
  // The lone line feed after "A 104" gains a carriage return, while the CR LF after B is not
  // doubled. ESC, BEL and DEL each become one blank and the tab passes. The literals are split
  // after \x9b because the 2 would otherwise be read as part of the hex escape.
  EXPECT_EQ(out, "A 104\r\nB\r\nC [2J \t.  Caf\x82 \x9b" "2\xa0\xc4\r\n");
  std::fclose(f);
}

TEST_F(Form, FileDestination) {
  std::FILE* f = formfile("@1\x1b\n");
  // The caller owns FORMOUT: PRTFREC only writes to it, so the second call appends to the first.
  FORMOUT = std::fopen("letters", "wb");
  ASSERT_NE(FORMOUT, nullptr);
  PRTFREC(cat, 30, 'F', f);
  PRTFREC(cat, 30, 'F', f);
  std::fclose(FORMOUT);
  // Cleared after closing, since FREPPRT writes to any FORMOUT that is not null.
  FORMOUT = nullptr;
  std::fclose(f);
  std::ifstream in("letters", std::ios::binary);
  std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(got, "104\x1b\n104\x1b\n");
}

TEST_F(Form, AskingForTheForm) {
  formfile("x");
  keys("missing\rform.txt\r");
  std::FILE* f = GETFORM();
  ASSERT_NE(f, nullptr);
  EXPECT_NE(out.find("Form not found. Please re-enter or <Return> to quit"), std::string::npos);
  // Asked again in a field as wide as the first one.
  const std::string field = "Enter name of form to merge with: " + std::string(20, '_');
  const size_t first = out.find(field);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(out.find(field, first + 1), std::string::npos);
  // A 21st underscore would mean that one of the two fields is wider than FORMNAMELEN.
  EXPECT_EQ(out.find(field + "_"), std::string::npos);
  std::fclose(f);
  keys("missing\r\r");
  EXPECT_EQ(GETFORM(), nullptr);
  // A directory and a device are no forms.
  for (const char* name : {".", "/dev/zero"}) {
    // Emptied for each name, so that the message found below belongs to this name and not to an
    // earlier refusal.
    out.clear();
    keys(std::string(name) + "\r\r");
    EXPECT_EQ(GETFORM(), nullptr) << name;
    EXPECT_NE(out.find("Form not found."), std::string::npos) << name;
  }
  keys("\r");
  EXPECT_EQ(GETFORM(), nullptr);
}

TEST(Domath, OperatorsAndDecimals) {
  struct Case {
    const char* value;
    const char* operand;
    int op;
    int decimals;
    const char* want;
  } cases[] = {
      {"10", "3", '/', 2, "3.33"}, {"10", "3", '-', 0, "7"},  {"-2.5", "4", '*', 1, "-10.0"},
      {"", "", '+', 2, "0.00"},    {"7", "0", '/', 2, "0.00"}, {"1", "2", '%', 0, "1"},
  };
  // An empty text counts as 0, and '%' is no operator, so "1" is only written back with its
  // decimals.
  for (const Case& c : cases) {
    char v[32];
    std::strcpy(v, c.value);
    DOMATH(v, sizeof v, c.operand, c.op, c.decimals);
    EXPECT_STREQ(v, c.want) << c.value << static_cast<char>(c.op) << c.operand;
  }
  // The product needs more than 4 bytes, so three characters and the terminating NUL remain.
  char tiny[4] = "1";
  DOMATH(tiny, sizeof tiny, "123456", '*', 2);  // cut, never overflowed
  EXPECT_EQ(std::strlen(tiny), 3u);
}

}  // namespace
