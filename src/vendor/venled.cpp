/*
 * Prints vendor ledger cards by filling in the hooks of a report frame and handing it to REPRUN.
 * The answers typed in the options step set the vendor range and the period; the vendor walk then
 * puts one vendor at a time in FLD, and the block step prints it with its checks. Both walks
 * unpack into the shared FLD, so values from one record must be used before the next is read.
 */
#include "vendor/venled.h"

#include "console/entry.h"
#include "console/messages.h"
#include "data/fields.h"
#include "data/files.h"
#include "data/records.h"
#include "data/state.h"
#include "output/dateentry.h"
#include "data/dates.h"
#include "output/templates.h"
#include "report/run.h"
#include "vendor/venwalk.h"

#include <cstdio>
#include <cstring>

namespace {

// One run of the report: its answers and the walk.
struct VenLed {
  REPFRAME frame;
  char FIRSTID[VENIDMAX + 1] = "";
  char LASTID[VENKLEN + 1] = "";
  char BEGDATE[DATESIZE] = "";
  char ENDDATE[DATESIZE] = "";
  char SUBTITLE[LINESIZE] = "";
  VENWALK WALK;

  static void closefiles() {
    CCLOSE(&VENFILE);
    CCLOSE(&ACHECKS);
  }

  // Files that cannot be opened give an empty report.
  static bool open() {
    REPGOPEN(&VENFILE, "vendor", "VENDOR LEDGER CARD");
    char name[NAMELEN];
    MAKENAME(name, "vchecks", CURGROUP);
    COPEN(&ACHECKS, name);
    return true;
  }

  bool options() {
    MENTER("Enter Beginning Vendor ID or <Return> for first: ", "", FIRSTID, VENIDMAX);
    char last[VENIDMAX + 1] = "";
    MENTER("Enter Ending Vendor ID or <Return> for last: ", "", last, VENIDMAX);
    // Return becomes VENLAST, because an empty ending id sorts below every vendor and would select
    // none; a typed "B" stays "B".
    std::snprintf(LASTID, sizeof LASTID, "%s", last[0] != '\0' ? last : VENLAST);
    GETBEGDA(BEGDATE);
    GETENDDA(ENDDATE);
    FLDDESC f[2] = {{'D', BEGDATE, 0, 0}, {'D', ENDDATE, 0, 0}};
    MAKELINE("                   Checks Disbursed From @        to @", SUBTITLE, f);
    return true;
  }

  // The vendor in FLD: its line, the column line, its checks, the dashes.
  void vendor(REPOUT& o) {
    char id[FLDLEN];
    std::snprintf(id, sizeof id, "%s", FLD[VEN_ID]);
    FLDDESC head[2] = {{'A', FLD[VEN_NAME], 0, 0, "Name"}, {'$', FLD[VEN_YTDPAID], 14, 2}};
    // Printed before the check loop, since CWNEXT overwrites the vendor's name and payments in
    // FLD.
    o.line("@                                              Y-T-D Payments: @", head);
    o.print("                Date          Check Number            Amount   Cleared (Y/N)");
    CHKWALK checks;
    CWINIT(&checks, id, BEGDATE, ENDDATE);
    // A vendor without checks in the period still gets its heading, column line and dashes.
    for (bool first = true; CWNEXT(&checks, first); first = false) {
      FLDDESC f[4] = {{'D', FLD[VCHK_DATE], 0, 0},
                      {'A', FLD[VCHK_NUMBER], 0, 0},
                      {'$', FLD[VCHK_AMOUNT], 14, 2},
                      {'A', FLD[VCHK_CLEARED], 0, 0}};
      o.line("                @             @               @                     @", f);
    }
    o.print(DASHES);
  }
};

}  // namespace

void VENLED() {
  // The hooks capture v by reference, so it must live until REPRUN returns.
  VenLed v;
  REPFRAME& r = v.frame;
  r.policy = PROPPOL::FILEPASS;
  r.title = "V E N D O R   L E D G E R   C A R D";
  r.subtitle = v.SUBTITLE;
  r.open = VenLed::open;
  r.options = [&v] { return v.options(); };
  r.next = [&v](bool first) {
    // The range is set on the first call, not at setup, because the ids are empty until the
    // options have been answered.
    if (first) VWINIT(&v.WALK, v.FIRSTID, v.LASTID);
    return VWNEXT(&v.WALK, first);
  };
  r.block = [&v](REPOUT& o) { v.vendor(o); };
  r.close = VenLed::closefiles;
  REPRUN(r);
}
