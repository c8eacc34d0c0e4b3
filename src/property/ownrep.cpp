/*
 * Asks for one profit figure and lists every covered property's owners with their share of it.
 * OWNREP sets up the frame for REPRUN: open readies the owner file, options fills PROFIT, next
 * steps WALK through the property's owners, and owner prints the record that the walk has left in
 * FLD.
 */
#include "property/ownrep.h"

#include "data/convert.h"
#include "console/entry.h"
#include "console/messages.h"
#include "data/fields.h"
#include "data/files.h"
#include "data/keys.h"
#include "data/records.h"
#include "data/state.h"
#include "report/headings.h"
#include "output/templates.h"
#include "generator/walk.h"
#include "report/run.h"

namespace {

constexpr int PROFITW = 14;  // width of the profit entry, 2 decimals
// Kept as text, since it is both printed as a field and converted for the share.
char PROFIT[PROFITW + 1] = "";
RWALK WALK;

void owner(REPOUT& o) {
  char name[FLDLEN], share[FTOASIZE];
  MAKENEWN(name, FLD[OWN_NAME], FLDLEN);
  // Interest is a whole percentage, not a fraction: a profit of 2500.00 at 40 gives 1000.00. Each
  // share is computed on its own, without regard to the other owners.
  FTOA(ATOF(PROFIT) * ATOF(FLD[OWN_INTEREST]) / 100, share, 2);
  // The heading's two lines stand over both lines of an owner: each value
  // says what it is for the table.
  FLDDESC l1[4] = {{'A', name, 0, 0, "Owner"},
                   {'$', PROFIT, 14, 2, "Profit"},
                   {'N', FLD[OWN_INTEREST], 3, 0, "% Interest"},
                   {'$', share, 14, 2, "Owners Profit"}};
  o.line("@                    @                @             %          @", l1);
  FLDDESC l2[2] = {{'A', FLD[OWN_ADDR1], 0, 0, "Address"}, {'A', FLD[OWN_TAXID], 0, 0, "SS#"}};
  o.line("@                                                    @", l2);
  o.print(DASHES);
}

}  // namespace

void OWNREP() {
  REPFRAME r;
  REPEACH(r);
  r.title = "O W N E R   P R O F I T   R E P O R T";
  r.threshold = PAGELINES - 8;
  r.endthreshold = 50;
  r.endfooting = false;
  r.open = [] { return REPGOPEN(&TENFILE, "owner", "OWNER REPORT"); };
  r.options = [] {
    FENTER("Enter Profit: ", PROFIT, PROFITW, 2);
    return true;
  };
  r.heading = [](REPOUT& o) {
    REPHEAD(o, "O W N E R   P R O F I T   R E P O R T", "");
    o.print("OWNER                    PROFIT          %                     OWNERS PROFIT");
    o.print("ADDRESS                                              SS#");
    o.print(EQUALS);
  };
  r.next = [](bool first) {
    // The first call for a property must set up the walk before RWNEXT is used; later calls go on
    // from the position held in WALK.
    if (first) RWPROP(&WALK, &TENFILE, OWNFLDS, "reading owner file", true);
    return RWNEXT(&WALK, first);
  };
  r.block = owner;
  r.close = [] {
    CCLOSE(&TENFILE);
  };
  REPRUN(r);
}
