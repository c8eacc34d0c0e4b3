/*
 * Lists the estimated rent lost on each vacant unit and totals it per property. UNITLOSS describes
 * the report in a UNITREP and UNITRUN drives it: options sets the end date, property clears TOTAL,
 * unit adds to it and finish prints it.
 */
#include "property/unitloss.h"

#include "data/convert.h"
#include "data/fields.h"
#include "data/records.h"
#include "output/dateentry.h"
#include "data/dates.h"
#include "output/templates.h"
#include "property/unitrep.h"
#include "property/vacancy.h"

namespace {

char ENDDATE[DATESIZE] = "";
char SUBTITLE[LINESIZE] = "";
double TOTAL = 0;  // the property's loss so far, unrounded

}  // namespace

void UNITLOSS() {
  UNITREP u;
  u.screentitle = "VACANCY LOSS";
  u.title = "V A C A N C Y   L O S S";
  // Only the address is stored here; options writes the text later, before the heading needs it.
  u.subtitle = SUBTITLE;
  u.columns = "Unit #         When Vacated         Potential Rent               Estimated Loss";
  u.options = [] {
    GETENDDA(ENDDATE);
    FLDDESC f[1] = {{'D', ENDDATE, 0, 0}};
    MAKELINE("                               Loss up to: @", SUBTITLE, f);
    return true;
  };
  u.property = [] { TOTAL = 0; };
  u.unit = [](REPOUT& o) {
    // A vacant unit without a vacated date is left out of both the lines and the total, as there
    // is no day to count from.
    if (FLD[UNIT_STATUS][0] != 'V' || FLD[UNIT_VACATED][0] == '\0') return;
    const double loss = VACLOSS(FLD[UNIT_POTRENT], FLD[UNIT_VACATED], ENDDATE);
    // Adding before rounding means the lines may not sum to the total: three losses of 3.333...
    // show as 3.33 each but total 10.00.
    TOTAL += loss;
    char text[FTOASIZE];
    MONEY(loss, text);
    FLDDESC f[4] = {{'A', FLD[UNIT_NUMBER], 0, 0},
                    {'D', FLD[UNIT_VACATED], 0, 0},
                    {'$', FLD[UNIT_POTRENT], 14, 2},
                    {'$', text, 14, 2}};
    o.line("@              @                    @                            @", f);
  };
  u.finish = [](REPOUT& o) {
    char text[FTOASIZE];
    MONEY(TOTAL, text);
    FLDDESC f[1] = {{'$', text, 14, 2}};
    o.print("                                                                 --------------");
    o.line("                                                     Total Loss: @", f);
  };
  UNITRUN(u);
}
