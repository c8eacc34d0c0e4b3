/*
 * Finds the caption of a record field in constant tables and, separately, reads a group's own
 * captions from its ledger. FIELDCAP first sends the tenant's second-party fields to second(),
 * which builds their text on first use; other fields are looked up in the table tied to the
 * layout. Layouts are matched by address, so a copy of one finds no caption. READMULT shares
 * nothing with these tables and depends only on the ledger it is given.
 */
#include "data/captions.h"

#include <cstdio>
#include <cstring>

#include "engine/cfile.h"

namespace {

// Rows are found by their field number, not by position, so a table may have gaps; a field left
// out gets the empty caption. A null condo means the ordinary caption serves condominium groups
// too.
struct CAP {
  int field;
  const char* caption;
  const char* condo;  // the condominium group's caption where it differs
};

// Fields 9-13, the second party, are named by second() below.
const CAP TENCAPS[] = {
    {1, "Unit Number", nullptr},
    {2, "Name", nullptr},
    {3, "Address", nullptr},
    {4, "City, State", nullptr},
    {5, "Zip", nullptr},
    {6, "Phone Number", nullptr},
    {7, "SS Number", nullptr},
    {8, "Driver License #", nullptr},
    {14, "Lease Type", nullptr},
    {15, "Lease Start Date", nullptr},
    {16, "Lease Adjustment Date", nullptr},
    {17, "Lease Expiration Date", nullptr},
    {18, "Day Rent Due", "Day Fees Due"},
    {19, "# Times Late", nullptr},
    {20, "# NSF", nullptr},
    {21, "Date Last Delinquent Notice", nullptr},
    {22, "Security Deposit", nullptr},
    {23, "Date Security Deposit", nullptr},
    {24, "Last Months Rent", "Last Months Fees"},
    {25, "Cleaning Fee", nullptr},
    {26, "Base Rent", "Base Fee"},
    {27, "Other Fees", nullptr},
    {28, "Other Charges", nullptr},
    {29, "Late Fee", nullptr},
    {30, "YTD Rent", "YTD Fees"},
    {31, "Current Balance", nullptr},
    {32, "Maintenance", nullptr},
    {33, "User Defined", nullptr},
    {34, "C.P.I.", nullptr},
    {35, "Alternate Name", nullptr},
    {36, "Alternate Address", nullptr},
    {37, "Alternate City, State", nullptr},
    {38, "Alternate Zip", nullptr},
    {39, "Alternate Phone", nullptr},
    {40, "Received MTD", nullptr},
    {TEN_SQFT, "Tenant Sq. Ft.", nullptr},
};

const CAP UNITCAPS[] = {
    {1, "Unit Number", nullptr},     {2, "Size", nullptr},          {3, "Unit Description", nullptr},
    {4, "When Available", nullptr},  {5, "Status", nullptr},        {6, "User Defined 1", nullptr},
    {7, "User Defined 2", nullptr},  {8, "Last Update", nullptr},   {9, "Date Vacated", nullptr},
    {10, "Potential Rent", nullptr},
};

const CAP PRPCAPS[] = {
    {1, "Property ID", nullptr},
    {2, "Property Name", nullptr},
    {3, "Address 1", nullptr},
    {4, "Address 2", nullptr},
    {5, "City, State", nullptr},
    {6, "Zip Code", nullptr},
    {7, "On Site Manager", nullptr},
    {8, "Manager's Phone", nullptr},
    {9, "Fiscal Year Begins", nullptr},
    {10, "Insurance Company", nullptr},
    {11, "Insurance Company Phone", nullptr},
    {12, "Policy Number", nullptr},
    {13, "Insurance Expiration Date", nullptr},
    {14, "Insured Value", nullptr},
    {15, "Property Type", nullptr},
    {16, "Number of Units", nullptr},
    {17, "Bldg. Sq. Footage", nullptr},
    {18, "Land Sq. Footage", nullptr},
    {19, "Rentable Sq. Footage", nullptr},
    {20, "Legal Description", nullptr},
    {21, "Property Cost", nullptr},
    {22, "Market Value", nullptr},
    {23, "Leasing Agent Name", nullptr},
    {24, "Leasing Agent Phone", nullptr},
    {25, "Parking Spaces", nullptr},
    {26, "Management Company", nullptr},
    {27, "Management Address", nullptr},
    {28, "Management City, State", nullptr},
    {29, "Management Zip", nullptr},
    {30, "Management Phone", nullptr},
    {31, "Management Fees", nullptr},
};

const CAP OWNCAPS[] = {
    {1, "Name", nullptr},         {2, "Address 1", nullptr},    {3, "Address 2", nullptr},
    {4, "City, State", nullptr},  {5, "Zip", nullptr},          {6, "Phone Number", nullptr},
    {7, "Contact Name", nullptr}, {8, "% Interest", nullptr},   {9, "SS#/Tax I.D.#", nullptr},
};

const CAP VENCAPS[] = {
    {1, "ID", nullptr},           {2, "Name", nullptr},         {3, "Address", nullptr},
    {4, "City, State", nullptr},  {5, "Zip", nullptr},          {6, "Phone Number", nullptr},
    {7, "Tax ID or SS #", nullptr}, {8, "YTD Payments", nullptr}, {9, "Type", nullptr},
};

struct CAPS {
  const LAYOUT* layout;
  const CAP* caps;
  size_t count;
};

// The count is taken from the array itself, before it decays to a pointer in CAPS, so rows added
// to a table are picked up without another change.
#define CAPLIST(l, c) {&l, c, sizeof c / sizeof c[0]}
const CAPS ALLCAPS[] = {CAPLIST(TENLAYOUT, TENCAPS), CAPLIST(UNITLAYOUT, UNITCAPS), CAPLIST(PRPLAYOUT, PRPCAPS),
                        CAPLIST(OWNLAYOUT, OWNCAPS), CAPLIST(VENLAYOUT, VENCAPS)};
#undef CAPLIST

// The tenant's second party: the word of the group's property type and the
// field's part ("Employer Name" ... "Employer Phone"). Without a group
// (another type) the plain "Second" keeps every caption inside the
// generator's slot.
constexpr int SECONDCAPLEN = 22;
// Indexed by property type 0 to 3; the fifth word serves every other type. The tails below follow
// the field order from TEN_2NAME on.
const char* const SECONDWORDS[] = {"Employer", "Tenant", "Employer", "Business", "Second"};
const char* const SECONDTAILS[] = {" Name", " Address", " City, State", " Zip", " Phone"};

// The field must lie between TEN_2NAME and TEN_2PHONE, which FIELDCAP checks, as it indexes the
// arrays directly. Each word and tail pair has its own static slot, so a returned pointer stays
// valid and later calls do not change its text. An empty slot means not built yet. The longest
// text, "Employer City, State", needs 21 bytes with its terminator and fits the 22.
const char* second(int proptype, int field) {
  static char caps[5][5][SECONDCAPLEN];
  const int w = proptype >= 0 && proptype <= 3 ? proptype : 4;
  char* cap = caps[w][field - TEN_2NAME];
  if (cap[0] == '\0') std::snprintf(cap, SECONDCAPLEN, "%s%s", SECONDWORDS[w], SECONDTAILS[field - TEN_2NAME]);
  return cap;
}

}  // namespace

const char* FIELDCAP(const LAYOUT& layout, int field, int proptype) {
  // This comes before the table search because TENCAPS has no rows for these fields.
  if (&layout == &TENLAYOUT && field >= TEN_2NAME && field <= TEN_2PHONE) return second(proptype, field);
  for (const CAPS& c : ALLCAPS) {
    if (c.layout != &layout) continue;
    // With proptype 1, tenant field 26 gives "Base Fee", while field 25 has no condo text and
    // stays "Cleaning Fee".
    for (size_t i = 0; i < c.count; ++i)
      if (c.caps[i].field == field) return proptype == 1 && c.caps[i].condo != nullptr ? c.caps[i].condo : c.caps[i].caption;
  }
  return "";
}

int READMULT(CFILE* ledger, int item, char* out, size_t size, char* key) {
  std::snprintf(key, 8, "MULTI%d", item);
  // Emptied before the search, so every early return leaves a valid empty string; size must
  // therefore be at least 1.
  out[0] = '\0';
  char buf[MULTIREAD];
  std::memset(buf, 0, sizeof buf);
  const int rc = CFIND(ledger, LEDLABEL, key, 0, buf, MULTIREAD);
  // Only COK goes on to the copy; any other result is handed back with out still empty.
  if (rc != COK) return rc;
  // The length is held to 0 through MULTIREAD, the size of buf, and then to size - 1 to leave room
  // for the terminator. A datalen of 40 with a size of 28 becomes 27; with a size of 20 it becomes
  // 19.
  int n = ledger->datalen;
  if (n < 0) n = 0;
  if (n > MULTIREAD) n = MULTIREAD;
  if (static_cast<size_t>(n) >= size) n = static_cast<int>(size) - 1;
  int k = 0;
  // A zero byte ends the caption before n is reached, so padding after the text is not copied.
  while (k < n && buf[k] != '\0') {
    out[k] = buf[k];
    ++k;
  }
  out[k] = '\0';
  return rc;
}
