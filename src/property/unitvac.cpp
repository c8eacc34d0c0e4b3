/*
 * Fills in a UNITREP that prints a line for each unit with status V, and leaves the walk and the
 * paging to UNITRUN.
 */
#include "property/unitvac.h"

#include "data/fields.h"
#include "data/records.h"
#include "property/unitrep.h"

void UNITVAC() {
  UNITREP u;
  u.screentitle = "VACANT UNITS";
  u.title = "V A C A N T   U N I T S";
  u.columns = "Unit #              Description                                 When Available";
  u.unit = [](REPOUT& o) {
    // Returning without a line leaves the unit out of the report.
    if (FLD[UNIT_STATUS][0] != 'V') return;
    FLDDESC f[3] = {{'A', FLD[UNIT_NUMBER], 0, 0},
                    {'A', FLD[UNIT_DESC], 0, 0},
                    {'D', FLD[UNIT_AVAIL], 0, 0}};
    o.line("@                   @                                           @", f);
  };
  UNITRUN(u);
}
