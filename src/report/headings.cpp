/*
 * Prints the heading at the top of a report page, in normal or wide form. The DOMHEADN and
 * DOMLHEAD variants choose the line maker, centring, ruler and width, and all end in DOMHEA, which
 * writes the lines. The variants taking a REPOUT first give the title to TABTITLE, then take page
 * and destination from the output.
 */
#include "report/headings.h"

#include "data/convert.h"
#include "console/messages.h"
#include "data/files.h"
#include "data/state.h"
#include "data/dates.h"
#include "output/destination.h"
#include "output/heading.h"
#include "output/propaddr.h"
#include "report/table.h"

namespace {

// One centred line: the centring routine fills up to 132 bytes.
void centred(CENTRING centring, const char* text, char dest) {
  char line[LONGSIZE + 1];
  centring(line, text);
  REPPRT(line, dest);
}

}  // namespace

// The height depends on count and subtitle, which matters for page breaks: without a subtitle, all
// properties take 8 lines, a single one 10, and three 11. A width of 1 selects the wide page line.
void DOMHEA(int page, char dest, const char* title, const char* subtitle,
            const char (*list)[PROPLSIZE], int count, LINEMAKER linemaker, CENTRING centring,
            const char* ruler, int width) {
  auto put = [&](const char* text) { REPPRT(text, dest); };
  put(ruler);
  char number[LTOASIZE];
  LTOA(page, number);
  FLDDESC fields[2] = {{'D', SYSDATE, 0, 0}, {'A', number, 0, 0}};
  char line[LONGSIZE + 1];
  // Only the printer gets a page number. The date stands first in fields, so passing a count of 1
  // leaves the number out.
  if (dest == 'P')
    linemaker(width == 1 ? LPAGELINE : PAGELINE, line, fields, 2);
  else
    MAKELINE("@", line, fields, 1);  // the date alone, in either width
  put(line);
  put("");
  centred(centring, title != nullptr ? title : "", dest);
  put("");
  char name[PRPADLEN], street[PRPADLEN], city[PRPADLEN];
  auto centre = [&](const char* text) { centred(centring, text, dest); };
  // A count of -1 means all properties, and 0 or 1 a single one with its address. Larger counts
  // print names only, to keep the heading short.
  if (count == -1) {
    centre("ALL PROPERTIES");
  } else if (count == 1 || count == 0) {
    // The list's first entry is the current property, or the one property typed.
    GETPRPAD(&PROP, list != nullptr && list[0][0] != '\0' ? list[0] : PROPERTY, name, street, city);
    centre(name);
    centre(street);
    centre(city);
  } else {
    centre("MULTI-PROPERTY");
    // Never reads past PROPLMAX entries, even when count is larger.
    const int n = count > PROPLMAX ? PROPLMAX : count;
    for (int i = 0; i < n; ++i) {
      GETPRPAD(&PROP, list[i], name, street, city);
      centre(name);
    }
  }
  put("");
  // Printed as given, not centred, so the caller supplies any leading blanks.
  if (subtitle != nullptr && subtitle[0] != '\0') put(subtitle);
  put(ruler);
}

void DOMHEADN(int page, char dest, const char* title, const char* subtitle,
              const char (*list)[PROPLSIZE], int count) {
  DOMHEA(page, dest, title, subtitle, list, count, MAKELINE, CENTER, EQUALS, 2);
}

void DOMLHEAD(int page, char dest, const char* title, const char* subtitle,
              const char (*list)[PROPLSIZE], int count) {
  DOMHEA(page, dest, title, subtitle, list, count, MAKLONLI, LCENTER, LEQUALS, 1);
}

void DOMHEADN(REPOUT& o, const char* title, const char* subtitle, const char (*list)[PROPLSIZE],
              int count) {
  TABTITLE(title, subtitle);
  DOMHEADN(o.page(), o.dest(), title, subtitle, list, count);
}

void DOMLHEAD(REPOUT& o, const char* title, const char* subtitle, const char (*list)[PROPLSIZE],
              int count) {
  TABTITLE(title, subtitle);
  DOMLHEAD(o.page(), o.dest(), title, subtitle, list, count);
}

void REPHEAD(REPOUT& o, const char* title, const char* subtitle) {
  TABTITLE(title, subtitle);
  // Calls the overload that takes page and destination, not this one again.
  REPHEAD(title, subtitle, o.page(), o.dest());
}

void REPLHEAD(REPOUT& o, const char* title, const char* subtitle) {
  TABTITLE(title, subtitle);
  REPLHEAD(title, subtitle, o.page(), o.dest());
}
