// The field catalogue: the captions that follow the group's property type,
// the entries a builder leaves alone, the defaults of a run and the
// multiple-item captions read from the ledger.
#include "generator/catalog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/files.h"
#include "data/state.h"
#include "output/reptest.h"

namespace {

// A null caption comes back as "(null)", which sets an entry no builder has filled since RFLDRESET
// apart from one hidden on purpose with "".
std::string cap(int k) { return RFLDS[k].caption != nullptr ? RFLDS[k].caption : "(null)"; }

// RFLDS and the caption slots are program-wide, so they are reset on both sides of a test: before
// it against leftovers, after it so that later tests start from an empty catalogue. CURGROUP 'A'
// matches the letter in ledgerA.fle, the file that ledger() writes.
class Catalog : public RepTest {
 protected:
  void SetUp() override {
    RepTest::SetUp();
    RFLDRESET();
    CURGROUP = 'A';
  }
  void TearDown() override {
    RFLDRESET();
    RepTest::TearDown();
  }
  // ledgerA.fle with the given type-12 labels (key, data bytes).
  void ledger(std::initializer_list<std::pair<const char*, std::string>> labels) {
    CFILE f{};
    ASSERT_EQ(CCREATE(&f, "ledgerA.fle"), COK);
    // The size is passed explicitly and no terminator is added: "Parking" is stored as 7 bytes
    // without a zero byte, while "Water\0" brings its own.
    for (const auto& [key, data] : labels)
      ASSERT_EQ(CSAVE(&f, 12, key, 0, data.data(), static_cast<int>(data.size())), COK);
    // Closed here because the builders open the ledger file themselves.
    ASSERT_EQ(CCLOSE(&f), COK);
  }
};

struct TypeCase {
  int16_t proptype;
  const char* name9;   // entry 9
  const char* phone13; // entry 13
  const char* due18;
  const char* base26;
  const char* ytd30;
};

TEST_F(Catalog, TenantCaptionsFollowThePropertyType) {
  const TypeCase cases[] = {
      {0, "Employer Name", "Employer Phone", "Day Rent Due", "Base Rent", "YTD Rent"},
      {1, "Tenant Name", "Tenant Phone", "Day Fees Due", "Base Fee", "YTD Fees"},
      {2, "Employer Name", "Employer Phone", "Day Rent Due", "Base Rent", "YTD Rent"},
      {3, "Business Name", "Business Phone", "Day Rent Due", "Base Rent", "YTD Rent"},
      {-1, "Second Name", "Second Phone", "Day Rent Due", "Base Rent", "YTD Rent"},
  };
  // There is no reset between cases, so each INITTENR has to overwrite the previous type's
  // captions. Type 2 directly after type 1 shows the "Fees" wording turning back into "Rent", and
  // -1 shows the "Second" wording of a type outside 0-3.
  for (const TypeCase& c : cases) {
    PROPTYPE = c.proptype;
    INITTENR();
    SCOPED_TRACE(c.proptype);
    EXPECT_EQ(cap(9), c.name9);
    EXPECT_EQ(cap(13), c.phone13);
    EXPECT_EQ(cap(18), c.due18);
    EXPECT_EQ(cap(26), c.base26);
    EXPECT_EQ(cap(30), c.ytd30);
    EXPECT_EQ(cap(24), c.proptype == 1 ? "Last Months Fees" : "Last Months Rent");
    // Every second-party caption fits its 22-byte slot.
    for (int k = 9; k <= 13; ++k) EXPECT_LE(std::strlen(RFLDS[k].caption), 21u) << k;
    // The expected text is built from the first word of entry 9: "Employer Name" is cut at index
    // 8, giving "Employer City, State", 20 characters.
    EXPECT_EQ(cap(11), std::string(c.name9).substr(0, std::string(c.name9).find(' ')) +
                           " City, State");
  }
}

TEST_F(Catalog, RebuildingKeepsNoStaleCaptionInsideTheRun) {
  PROPTYPE = 0;
  ledger({{"MULTI1", std::string("Water\0", 6)}});
  INITTENR();
  // A mark on an entry the tenant builder fills but the property builder, ending at 36, must not
  // touch; it is checked again below.
  RFLDS[40].decimals = 5;
  ASSERT_EQ(INITPRPR(), 0);
  // Entries 1-36 are the property's; 37-44 keep the tenant captions.
  EXPECT_EQ(cap(1), "Property ID");
  EXPECT_EQ(cap(32), "Water");
  // MULTI2 was never saved, so its entry exists with an empty caption, which hides it from the
  // field lists.
  EXPECT_EQ(cap(33), "");
  EXPECT_EQ(cap(36), "");
  EXPECT_EQ(cap(37), "Alternate City, State");
  EXPECT_EQ(cap(40), "Received MTD");
  EXPECT_EQ(RFLDS[40].decimals, 5);
  // Record fields that differ from the entry number.
  EXPECT_EQ(RFLDS[31].field, 31);
  // From entry 32 on the slot runs one ahead of the entry number: 31 reads slot 31, but 32 reads
  // 33 and 36 reads 37.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(RFLDS[32 + i].field, 33 + i);
}

TEST_F(Catalog, ValuesTheBuildersLeaveOpenAreFixed) {
  // A first catalogue leaves odd widths and decimals everywhere ...
  for (int k = 1; k < RFLDMAX; ++k) {
    // 77 and 7 differ from every value expected below, so a width or decimals a builder forgot to
    // set would show up.
    RFLDS[k].width = 77;
    RFLDS[k].decimals = 7;
  }
  // An empty ledger is not a missing one: the file opens, all five captions come back empty and
  // the builders return 0.
  ledger({});
  ASSERT_EQ(INITMTEN(), 0);
  EXPECT_EQ(RFLDS[7].decimals, 0);   // Tenant Sq. Ft.
  EXPECT_EQ(RFLDS[7].field, 57);
  // Entries 8-12 read slots 52-56 and entry 7 reads slot 57, so the slots do not follow the order
  // of the entries here.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(RFLDS[8 + i].field, 52 + i);
  EXPECT_EQ(RFLDS[1].decimals, 0);
  ASSERT_EQ(INITPRPR(), 0);
  EXPECT_EQ(RFLDS[25].decimals, 0);  // Parking Spaces
  EXPECT_EQ(RFLDS[30].width, 14);    // Management Phone
  INITUNRS();
  EXPECT_EQ(RFLDS[4].width, 8);      // dates
  EXPECT_EQ(RFLDS[10].decimals, 2);
}

struct ModeCase {
  int mode;
  int16_t print1, total1, print8, total8, print9, total9;
};

TEST_F(Catalog, RunDefaultsByMode) {
  // Vendor catalogue: 1 "ID" text, 8 "YTD Payments" money; entry 9 hidden.
  const ModeCase cases[] = {
      {'A', 'Y', 'N', 'Y', 'Y', 'N', 'N'},
      {'S', 'N', 'N', 'N', 'N', 'N', 'N'},
  };
  for (const ModeCase& c : cases) {
    INITVNRS();
    RFLDS[9].caption = "";
    for (int k = 1; k <= 9; ++k) {
      // Both values are set against the defaults, so the checks after XINITRS prove that it writes
      // them in either mode.
      RFLDS[k].select = 'Y';
      RFLDS[k].rtotal = 12.5;
    }
    // 'Q' is neither 'Y' nor 'N', so any write past n = 9 would be noticed.
    RFLDS[10].print = 'Q';
    XINITRS(9, c.mode);
    SCOPED_TRACE(static_cast<char>(c.mode));
    EXPECT_EQ(RFLDS[1].print, c.print1);
    EXPECT_EQ(RFLDS[1].total, c.total1);
    EXPECT_EQ(RFLDS[8].print, c.print8);
    EXPECT_EQ(RFLDS[8].total, c.total8);
    EXPECT_EQ(RFLDS[9].print, c.print9);
    EXPECT_EQ(RFLDS[9].total, c.total9);
    for (int k = 1; k <= 9; ++k) {
      EXPECT_EQ(RFLDS[k].select, 'N');
      EXPECT_EQ(RFLDS[k].rtotal, 0);
    }
    EXPECT_EQ(RFLDS[10].print, 'Q');  // outside the run
  }
}

TEST_F(Catalog, MultipleItemCaptionsFromTheLedger) {
  // Covers a caption with its zero byte, one too long, one without a zero byte, and two keys that
  // are absent.
  ledger({{"MULTI1", std::string("Water\0", 6)},
          {"MULTI3", std::string(40, 'X')},  // longer than the 27 bytes read
          {"MULTI5", std::string("Parking", 7)}});
  // Has to be emptied by GETMLAB, since the ledger holds no MULTI2.
  std::strcpy(MLABS[1], "stale");
  ASSERT_EQ(GETMLAB(), 0);
  EXPECT_STREQ(MLABS[0], "Water");
  EXPECT_STREQ(MLABS[1], "");
  // 40 characters are cut to the 27 that are read, which with the terminator still fits the
  // 30-byte slot.
  EXPECT_EQ(std::string(MLABS[2]), std::string(27, 'X'));
  EXPECT_STREQ(MLABS[3], "");
  EXPECT_STREQ(MLABS[4], "Parking");
  EXPECT_NE(LEDFILE.status, 'O');  // closed again
}

TEST_F(Catalog, MissingLedgerStopsTheBuild) {
  std::strcpy(MLABS[0], "Water");
  INITUNRS();
  // Answers the key press GETMLAB waits for after its message; the INITMTEN call further down
  // needs one of its own.
  keys("\r");
  // The ledger has to be read before the first entry is written: on -1 the caller still holds the
  // unit catalogue whole, not a mixture of two.
  EXPECT_EQ(INITPRPR(), -1);
  EXPECT_NE(out.find(">> Ledger file not found. Cannot continue!"), std::string::npos);
  EXPECT_STREQ(MLABS[0], "Water");
  EXPECT_EQ(cap(1), "Unit Number");  // nothing rebuilt
  keys("\r");
  EXPECT_EQ(INITMTEN(), -1);
}

TEST_F(Catalog, ResetOfChoices) {
  INITORS();
  for (int k = 0; k < RFLDMAX; ++k) {
    RFLDS[k].print = RFLDS[k].select = RFLDS[k].total = 'Y';
    // 99 is no entry number, so a field that INITRS skipped cannot pass by chance.
    RFLDS[k].field = 99;
  }
  INITRS();
  EXPECT_EQ(RFLDS[0].field, 99);  // entry 0 untouched
  for (int k = 1; k < RFLDMAX; ++k) {
    EXPECT_EQ(RFLDS[k].print, 'N');
    EXPECT_EQ(RFLDS[k].select, 'N');
    EXPECT_EQ(RFLDS[k].total, 'N');
    EXPECT_EQ(RFLDS[k].field, k);
  }
  // 30 nines are cut to the 20 a bound can hold. The temporary string lives only until the end of
  // this call, so the bound checked below must be a copy.
  RANGESET(4, "010188", std::string(30, '9').c_str());
  EXPECT_STREQ(RFLDS[4].begin, "010188");
  EXPECT_EQ(std::string(RFLDS[4].end), std::string(20, '9'));
}

}  // namespace
