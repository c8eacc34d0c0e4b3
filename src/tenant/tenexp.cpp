/*
 * Lists, for each property, the dated events that fall within a period the user enters. options()
 * opens the files and sets FROM, TO and SUBTITLE; next() then steps PHASE from the property's own
 * item through its tenants to its units, and the block hook picks property(), tenant() or unit()
 * by PHASE. next() has to run before each block, because it sets PHASE and reads the record whose
 * fields the block prints.
 */
#include "tenant/tenexp.h"

#include "data/convert.h"
#include "data/fields.h"
#include "data/files.h"
#include "data/keys.h"
#include "data/records.h"
#include "data/state.h"
#include "output/dateentry.h"
#include "data/dates.h"
#include "generator/walk.h"
#include "output/templates.h"
#include "report/headings.h"
#include "report/output.h"
#include "report/run.h"
#include "current/status.h"
#include "tenant/charges.h"
#include "tenant/tenrun.h"
#include "tenant/tenwalk.h"

namespace {

char FROM[DATESIZE] = "";  // the period
char TO[DATESIZE] = "";
char SUBTITLE[LINESIZE] = "";

// The walk: the property's own item, then its tenants, then its units.
enum { PROPITEM, TENANTS, UNITS, DONE } PHASE = PROPITEM;
RWALK WALK;  // the tenants' records, then the units'

// Both ends count: for 06/01/88 to 06/30/88 a date of 06/30/88 is inside. An empty date is refused
// before DATECOMP sees it.
bool inperiod(const char* date) {
  return date[0] != '\0' && DATECOMP(FROM, date) <= 0 && DATECOMP(TO, date) >= 0;
}

// Opens the tenant and unit files (OPENFILE).
bool openfiles() {
  return TENOPEN() == 0 && TGRPOPEN(&UNITFILE, "unit") == 0;
}

void closefiles() {
  CCLOSE(&UNITFILE);
  TENCLOSE();
}

bool options() {
  TENTITLE("EXCEPTION REPORT", "EXCEPTION REPORT");
  if (!openfiles()) return false;
  GETBEGDA(FROM);
  GETENDDA(TO);
  FLDDESC f[2] = {{'D', FROM, 0, 0}, {'D', TO, 0, 0}};
  MAKELINE("                       Dates Covered: @        to @", SUBTITLE, f);
  return true;
}

bool next(bool first) {
  if (first) {
    PHASE = PROPITEM;
    // No record is read for this item: property() takes its data from PRPFIELD.
    return true;
  }
  if (PHASE == PROPITEM) {
    PHASE = TENANTS;
    RWPROP(&WALK, &TENFILE, TENFLDS, "reading tenant file", false);
    if (RWNEXT(&WALK, true)) return true;
  } else if (PHASE == TENANTS) {
    if (RWNEXT(&WALK, false)) return true;
  }
  // Not an else: when the tenants run out, or there are none, the same call goes on to start the
  // units, so a property without tenants still gets its units listed.
  if (PHASE == TENANTS) {
    PHASE = UNITS;
    RWPROP(&WALK, &UNITFILE, UNITFLDS, "reading unit file", false);
    if (RWNEXT(&WALK, true)) return true;
  } else if (PHASE == UNITS) {
    if (RWNEXT(&WALK, false)) return true;
  }
  // In DONE neither branch above reads, so another call returns false again until first restarts
  // the sequence.
  PHASE = DONE;
  return false;
}

// One item line and its empty line.
template <std::size_t N>
void item(REPOUT& o, const char* tmpl, FLDDESC (&f)[N]) {
  o.line(tmpl, f);
  o.print("");
}

void property(REPOUT& o) {
  const char* expires = PRPFIELD(PRP_INSEXP);
  if (!inperiod(expires)) return;
  FLDDESC f[2] = {{'A', PRPFIELD(PRP_POLICY), 0, 0}, {'D', expires, 0, 0}};
  item(o, "Insurance Policy # @                 Due to expire on @", f);
}

// The three tests are independent, so one tenant can give up to three items, or none.
void tenant(REPOUT& o) {
  char name[FLDLEN];
  MAKENEWN(name, FLD[TEN_NAME], FLDLEN);
  if (inperiod(FLD[TEN_LEASEEXP])) {
    FLDDESC f[3] = {{'A', name, 0, 0, "Name"}, {'A', FLD[TEN_UNIT], 0, 0}, {'D', FLD[TEN_LEASEEXP], 0, 0}};
    item(o, "@                                  Unit @       Lease Due to Expire @", f);
  }
  if (inperiod(FLD[TEN_LEASEADJ])) {
    FLDDESC f[3] = {{'A', name, 0, 0, "Name"}, {'A', FLD[TEN_UNIT], 0, 0}, {'D', FLD[TEN_LEASEADJ], 0, 0}};
    item(o, "@                                  Unit @       Lease Adjustment Date @", f);
  }
  // Days of the month only: a period across the month's end (12/28 to
  // 01/05) holds no due day.
  const int due = ATOI(FLD[TEN_DUEDAY]);
  // For 06/10/88 to 06/20/88 a due day of 15 is listed and one of 25 is not; a tenant whose flag
  // is not 'N' is passed over.
  if (due >= DAYVAL(FROM) && due <= DAYVAL(TO) && FLD[TEN_FLAGS][0] == 'N') {
    FLDDESC f[3] = {{'A', name, 0, 0, "Name"}, {'A', FLD[TEN_UNIT], 0, 0}, {'A', FLD[TEN_DUEDAY], 0, 0}};
    item(o, "@                                  Unit @       Rent Overdue. Day Due: @", f);
  }
}

void unit(REPOUT& o) {
  if (inperiod(FLD[UNIT_AVAIL])) {
    FLDDESC f[2] = {{'A', FLD[UNIT_NUMBER], 0, 0}, {'D', FLD[UNIT_AVAIL], 0, 0}};
    item(o, "Unit #@       Will be available on @", f);
  }
  if (inperiod(FLD[UNIT_VACATED])) {
    FLDDESC f[2] = {{'A', FLD[UNIT_NUMBER], 0, 0}, {'D', FLD[UNIT_VACATED], 0, 0}};
    item(o, "Unit #@       Will be vacant on @", f);
  }
}

}  // namespace

void TENEXP() {
  REPFRAME r;
  r.threshold = PAGELINES - 1;
  r.endthreshold = 50;
  r.endfooting = false;
  r.options = options;
  r.heading = [](REPOUT& o) { REPHEAD(o, "E X C E P T I O N   R E P O R T", SUBTITLE); };
  r.next = next;
  r.block = [](REPOUT& o) {
    if (PHASE == PROPITEM)
      property(o);
    else if (PHASE == TENANTS)
      tenant(o);
    else if (PHASE == UNITS)
      unit(o);
  };
  r.close = closefiles;
  // No walk is passed, since next() supplies the items itself.
  TENRUN(r, {});
}
