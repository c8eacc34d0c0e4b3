#include "generator/catalog.h"

#include <cstdio>
#include <cstring>

#include "console/found.h"
#include "console/entry.h"
#include "console/fatal.h"
#include "console/messages.h"
#include "data/files.h"
#include "data/records.h"
#include "data/state.h"

RFLD RFLDS[RFLDMAX];
char SECCAPS[5][SECCAPLEN];
char MLABS[MLABCNT][MLABLEN];

namespace {

// Caption, type, width and decimals of entry k (field left alone).
void set(int k, const char* caption, char type, int width, int decimals = 0) {
  RFLD& e = RFLDS[k];
  e.caption = caption;
  e.type = type;
  e.width = static_cast<int16_t>(width);
  e.decimals = static_cast<int16_t>(decimals);
}

// The multiple items' captions (MLABS) at entries first ... first + 4, each
// reading the record field item(1 ... 5).
void multis(int first, int (*item)(int)) {
  for (int i = 0; i < MLABCNT; ++i) {
    set(first + i, MLABS[i], 'A', 20);
    RFLDS[first + i].field = static_cast<uint8_t>(item(i + 1));
  }
}

// The entries that open both tenant catalogues: the unit, the name and
// address, the phone.
void tenantfirst() {
  set(1, "Unit Number", 'A', 10);
  set(2, "Name", 'A', 30);
  set(3, "Address", 'A', 25);
  set(4, "City, State", 'A', 25);
  set(5, "Zip", 'A', 12);
  set(6, "Phone Number", 'P', 14);
}

void bounded(char* dest, const char* text, std::size_t size) {
  std::snprintf(dest, size, "%s", text);
}

// The word of the second party of a tenant: the employer, the unit's
// occupant in condominium groups, the business in commercial ones. Without a
// current group the plain "Second" keeps every caption well inside its slot.
const char* secondword() {
  switch (PROPTYPE) {
    case 0:
    case 2: return "Employer";
    case 1: return "Tenant";
    case 3: return "Business";
    default: return "Second";
  }
}

}  // namespace

void SET_FLDN() {
  for (int k = 0; k < RFLDMAX; ++k) RFLDS[k].field = static_cast<uint8_t>(k);
}

void INITRS() {
  for (int k = 1; k < RFLDMAX; ++k) {
    RFLDS[k].print = 'N';
    RFLDS[k].select = 'N';
    RFLDS[k].total = 'N';
    RFLDS[k].field = static_cast<uint8_t>(k);
  }
}

void XINITRS(int n, int mode) {
  if (n > RFLDMAX - 1) n = RFLDMAX - 1;
  for (int k = 1; k <= n; ++k) {
    RFLD& e = RFLDS[k];
    const bool shown = e.caption != nullptr && e.caption[0] != '\0';
    const bool number = e.type == 'N' || e.type == '$';
    e.print = (mode == 'A' && shown) ? 'Y' : 'N';
    e.select = 'N';
    e.total = (mode == 'A' && number) ? 'Y' : 'N';
    e.rtotal = 0;
  }
}

void INITRTOT(int n) {
  if (n > RFLDMAX - 1) n = RFLDMAX - 1;
  for (int k = 1; k <= n; ++k) RFLDS[k].rtotal = 0;
}

void RANGESET(int k, const char* begin, const char* end) {
  if (k < 1 || k >= RFLDMAX) return;
  bounded(RFLDS[k].begin, begin != nullptr ? begin : "", sizeof RFLDS[k].begin);
  bounded(RFLDS[k].end, end != nullptr ? end : "", sizeof RFLDS[k].end);
}

int READMLAB(char caps[MLABCNT][MLABLEN]) {
  for (int i = 0; i < MLABCNT; ++i) caps[i][0] = '\0';
  char name[NAMELEN];
  MAKENAME(name, "ledger", CURGROUP);
  if (COPENSET(&LEDFILE, name, 3) != 0) return -1;
  for (int i = 0; i < MLABCNT; ++i) {
    char key[8] = "MULTI1";
    key[5] = static_cast<char>('1' + i);
    char buf[MLABREAD];
    std::memset(buf, 0, sizeof buf);
    if (LOOKUP(CFIND(&LEDFILE, LEDLABEL, key, 0, buf, MLABREAD), "reading ledger file", "Key", key)) {
      int n = LEDFILE.datalen;
      if (n < 0) n = 0;
      if (n > MLABREAD) n = MLABREAD;
      int k = 0;
      while (k < n && buf[k] != '\0') {
        caps[i][k] = buf[k];
        ++k;
      }
      caps[i][k] = '\0';
    }
  }
  CCLOSE(&LEDFILE);
  return 0;
}

int GETMLAB() {
  char caps[MLABCNT][MLABLEN];
  if (READMLAB(caps) != 0) {
    DSPFAIL(">> Ledger file not found. Cannot continue!", true);
    ENTRET();
    return -1;
  }
  std::memcpy(MLABS, caps, sizeof MLABS);
  return 0;
}

void INITTENR() {
  SET_FLDN();
  const bool condo = PROPTYPE == 1;
  const char* word = secondword();
  const char* const tails[5] = {" Name", " Address", " City, State", " Zip", " Phone"};
  for (int i = 0; i < 5; ++i) std::snprintf(SECCAPS[i], SECCAPLEN, "%s%s", word, tails[i]);
  tenantfirst();
  set(7, "SS Number", 'A', 25);
  set(8, "Driver License #", 'A', 15);
  set(9, SECCAPS[0], 'A', 20);
  set(10, SECCAPS[1], 'A', 25);
  set(11, SECCAPS[2], 'A', 25);
  set(12, SECCAPS[3], 'A', 10);
  set(13, SECCAPS[4], 'P', 23);
  set(14, "Lease Type", 'A', 10);
  set(15, "Lease Start Date", 'D', 8);
  set(16, "Lease Adjustment Date", 'D', 8);
  set(17, "Lease Expiration Date", 'D', 8);
  set(18, condo ? "Day Fees Due" : "Day Rent Due", 'A', 2);
  set(19, "# Times Late", 'A', 4);
  set(20, "# NSF", 'A', 4);
  set(21, "Date Last Delinquent Notice", 'D', 8);
  set(22, "Security Deposit", '$', 14, 2);
  set(23, "Date Security Deposit", 'D', 8);
  set(24, condo ? "Last Months Fees" : "Last Months Rent", '$', 14, 2);
  set(25, "Cleaning Fee", '$', 10, 2);
  set(26, condo ? "Base Fee" : "Base Rent", '$', 14, 2);
  set(27, "Other Fees", '$', 10, 2);
  set(28, "Other Charges", '$', 10, 2);
  set(29, "Late Fee", '$', 10, 2);
  set(30, condo ? "YTD Fees" : "YTD Rent", '$', 14, 2);
  set(31, "Current Balance", '$', 14, 2);
  set(32, "Maintenance", 'A', 20);
  set(33, "User Defined", 'A', 20);
  set(34, "C.P.I.", 'A', 20);
  set(35, "Alternate Name", 'A', 25);
  set(36, "Alternate Address", 'A', 20);
  set(37, "Alternate City, State", 'A', 25);
  set(38, "Alternate Zip", 'A', 10);
  set(39, "Alternate Phone", 'P', 10);
  set(40, "Received MTD", '$', 10, 2);
}

int INITMTEN() {
  if (GETMLAB() != 0) return -1;
  SET_FLDN();
  tenantfirst();
  set(7, "Tenant Sq. Ft.", 'N', 14, 0);
  RFLDS[7].field = TEN_SQFT;
  multis(8, [](int i) { return TEN_MULTI(i); });
  return 0;
}

void INITUNRS() {
  SET_FLDN();
  set(1, "Unit Number", 'A', 8);
  set(2, "Size", 'N', 7, 0);
  set(3, "Unit Description", 'A', 20);
  set(4, "When Available", 'D', 8);
  set(5, "Status", 'A', 1);
  set(6, "User Defined 1", 'A', 30);
  set(7, "User Defined 2", 'A', 30);
  set(8, "Last Update", 'D', 8);
  set(9, "Date Vacated", 'D', 8);
  set(10, "Potential Rent", '$', 14, 2);
}

int INITPRPR() {
  if (GETMLAB() != 0) return -1;
  SET_FLDN();
  set(1, "Property ID", 'A', 10);
  set(2, "Property Name", 'A', 30);
  set(3, "Address 1", 'A', 25);
  set(4, "Address 2", 'A', 25);
  set(5, "City, State", 'A', 25);
  set(6, "Zip Code", 'A', 12);
  set(7, "On Site Manager", 'A', 25);
  set(8, "Manager's Phone", 'P', 10);
  set(9, "Fiscal Year Begins", 'A', 2, 0);
  set(10, "Insurance Company", 'A', 25);
  set(11, "Insurance Company Phone", 'P', 20);
  set(12, "Policy Number", 'A', 20);
  set(13, "Insurance Expiration Date", 'D', 8);
  set(14, "Insured Value", '$', 14, 0);
  set(15, "Property Type", 'A', 1);
  set(16, "Number of Units", 'N', 5, 0);
  set(17, "Bldg. Sq. Footage", 'N', 14, 0);
  set(18, "Land Sq. Footage", 'N', 14, 0);
  set(19, "Rentable Sq. Footage", 'N', 14, 0);
  set(20, "Legal Description", 'A', 25);
  set(21, "Property Cost", '$', 14, 0);
  set(22, "Market Value", '$', 14, 0);
  set(23, "Leasing Agent Name", 'A', 25);
  set(24, "Leasing Agent Phone", 'P', 14);
  set(25, "Parking Spaces", 'N', 10, 0);
  set(26, "Management Company", 'A', 25);
  set(27, "Management Address", 'A', 25);
  set(28, "Management City, State", 'A', 25);
  set(29, "Management Zip", 'A', 12);
  set(30, "Management Phone", 'P', 14);
  set(31, "Management Fees", 'A', 25);
  multis(32, [](int i) { return PRP_MULTI(i); });
  return 0;
}

void INITORS() {
  SET_FLDN();
  set(1, "Name", 'A', 25);
  set(2, "Address 1", 'A', 25);
  set(3, "Address 2", 'A', 25);
  set(4, "City, State", 'A', 25);
  set(5, "Zip", 'A', 12);
  set(6, "Phone Number", 'P', 14);
  set(7, "Contact Name", 'A', 25);
  set(8, "% Interest", 'A', 4);
  set(9, "SS#/Tax I.D.#", 'A', 25);
}

void INITVNRS() {
  SET_FLDN();
  set(1, "ID", 'A', 10);
  set(2, "Name", 'A', 25);
  set(3, "Address", 'A', 25);
  set(4, "City, State", 'A', 25);
  set(5, "Zip", 'A', 12);
  set(6, "Phone Number", 'P', 14);
  set(7, "Tax ID or SS #", 'A', 14);
  set(8, "YTD Payments", '$', 14, 2);
  set(9, "Type", 'A', 6);
}

void RFLDRESET() {
  std::memset(static_cast<void*>(RFLDS), 0, sizeof RFLDS);
  std::memset(SECCAPS, 0, sizeof SECCAPS);
  std::memset(MLABS, 0, sizeof MLABS);
}
