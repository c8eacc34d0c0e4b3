#include "vendor/ven1099.h"

#include <cstdio>
#include <cstring>

#include "console/found.h"
#include "console/entry.h"
#include "console/fatal.h"
#include "current/current.h"
#include "console/messages.h"
#include "data/fields.h"
#include "data/files.h"
#include "data/records.h"
#include "data/state.h"
#include "generator/catalog.h"
#include "generator/labgen.h"

namespace {

constexpr int MGTIDLEN = 20;     // MGTID: at most 19 characters typed
constexpr int MGTNAMELEN = 40;   // MGTNAME, MGTADDR: at most 39
constexpr int MGTCITYLEN = 80;   // CITY: typed (39) or built from the property
constexpr int MGTDATALEN = 512;  // MGTDATA: the current property's record

// The management data of one form run, read by INITMGR into FLD 11-14.
char MGTID[MGTIDLEN];
char MGTNAME[MGTNAMELEN];
char MGTADDR[MGTNAMELEN];
char CITY[MGTCITYLEN];
char MGTDATA[MGTDATALEN];

constexpr int MGRFIRST = 11;  // the first management entry and field
constexpr int MGRLAST = 14;

void entry(int k, const char* caption, int width) {
  RFLD& e = RFLDS[k];
  e.caption = caption;
  e.type = 'A';
  e.width = static_cast<int16_t>(width);
  e.decimals = 0;
  e.field = static_cast<uint8_t>(k);
}

void typed() {
  MENTER("Enter Management Name: ", "", MGTNAME, MGTNAMELEN - 1);
  MENTER("Enter Management Address: ", "", MGTADDR, MGTNAMELEN - 1);
  MENTER("Enter Management City,State,Zip: ", "", CITY, MGTNAMELEN - 1);
}

// The current property's record into MGTDATA: name, address and city line
// from its management fields.
void fromproperty() {
  // A property without its record has no management data; a record longer
  // than the buffer is read only as far as it goes.
  const int len = PRPREAD(PROPERTY, MGTDATA, sizeof MGTDATA, "Getting Management Data", "");
  std::snprintf(MGTNAME, sizeof MGTNAME, "%s", GETFIELD(MGTDATA, PRP_MGTCO, len));
  std::snprintf(MGTADDR, sizeof MGTADDR, "%s", GETFIELD(MGTDATA, PRP_MGTADDR, len));
  std::snprintf(CITY, sizeof CITY, "%s %s", GETFIELD(MGTDATA, PRP_MGTCITY, len),
                GETFIELD(MGTDATA, PRP_MGTZIP, len));
}

void put(int field, const char* value) { std::snprintf(FLD[field], FLDLEN, "%s", value); }

}  // namespace

void INITMGR() {
  entry(11, "MGRNAME", 30);
  entry(12, "MGRADDR", 30);
  entry(13, "MGRCITY", 40);
  entry(14, "MGRID", 20);
  MGTID[0] = MGTNAME[0] = MGTADDR[0] = CITY[0] = '\0';
  MENTER("Enter Management Tax ID Number: ", "", MGTID, MGTIDLEN - 1);
  if (YESNO("Use current management information (Y/N)? ") == 'Y') {
    if (PROPERTY[0] != '\0') {
      fromproperty();
    } else {
      DSPMESG("No current property: enter the management information.");
      typed();
      CLRMSG();
    }
  } else {
    typed();
  }
  put(11, MGTNAME);
  put(12, MGTADDR);
  put(13, CITY);
  put(14, MGTID);
}

void VEN99() {
  INITRS();
  INITVNRS();
  INITMGR();
  // The form may name entries up to 14; the field lists show the vendor's 9.
  FORMGEN(&VENFILE, "vendor", VENRFLDS, MGRLAST);
  // Released after the run: no later catalogue or record sees the payer.
  for (int k = MGRFIRST; k <= MGRLAST; ++k) {
    RFLDS[k].caption = "";
    FLD[k][0] = '\0';
  }
}
