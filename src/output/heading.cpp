/*
 * Writes page headings and footings as a run of REPPRT calls, so their lines count in REPLINES and
 * follow the destination given. Each exported routine picks one of two width tables and passes it
 * to a shared body, which takes its rule and line builders from there. A heading reads the
 * property named by PROPERTY afresh, so that must be current at the call.
 */
#include "output/heading.h"

#include <cstring>

#include "data/convert.h"
#include "console/messages.h"
#include "data/files.h"
#include "data/state.h"
#include "data/dates.h"
#include "output/destination.h"
#include "output/printer.h"
#include "output/propaddr.h"
#include "output/templates.h"

namespace {

// What differs between the two widths.
struct Width {
  const char* rule;
  const char* pageline;
  int (*center)(char* dest, const char* text);
  void (*makeline)(const char* tmpl, char* out, FLDDESC* fields, int count);
};

const Width narrow{EQUALS, PAGELINE, CENTER, MAKELINE};
const Width wide{LEQUALS, LPAGELINE, LCENTER, MAKLONLI};

void centred(const Width& w, const char* text, char dest) {
  char line[LONGSIZE];  // CENTER fills 80 bytes, LCENTER 132
  w.center(line, text);
  REPPRT(line, dest);
}

void heading(const Width& w, const char* title, const char* subtitle, int page, char dest) {
  char name[PRPADLEN], street[PRPADLEN], city[PRPADLEN];
  GETPRPAD(&PROP, PROPERTY, name, street, city);

  REPPRT(w.rule, dest);
  char number[LTOASIZE];
  LTOA(page, number);
  FLDDESC fields[2] = {{'D', SYSDATE, 0, 0}, {'A', number, 0, 0}};
  char line[LONGSIZE];
  // Only the printer's page line has a second @ for the number. Elsewhere a count of 1 leaves it
  // out, and MAKELINE is called directly, so a wide heading also gets an 80-column date line.
  if (dest == 'P')
    w.makeline(w.pageline, line, fields, 2);
  else
    MAKELINE("@", line, fields, 1);
  REPPRT(line, dest);
  REPPRT("", dest);
  centred(w, title != nullptr ? title : "", dest);
  REPPRT("", dest);
  // An unknown property gives three empty texts, still written as lines, so the heading keeps its
  // height.
  centred(w, name, dest);
  centred(w, street, dest);
  centred(w, city, dest);
  REPPRT("", dest);
  if (subtitle != nullptr && subtitle[0] != '\0') REPPRT(subtitle, dest);
  REPPRT(w.rule, dest);
}

void bottom(const Width& w, char dest) {
  if (dest != 'P') return;
  REPPRT(w.rule, dest);
  centred(w, CONTMSG, dest);
  REPPRT(w.rule, dest);
  // FF goes to LPRINT, not REPPRT, so a footing adds three to REPLINES, not four.
  FF();
}

void end(const Width& w, char dest) {
  REPPRT(w.rule, dest);
  centred(w, ENDMSG, dest);
  REPPRT(w.rule, dest);
}

}  // namespace

void REPHEAD(const char* title, const char* subtitle, int page, char dest) {
  heading(narrow, title, subtitle, page, dest);
}
void REPLHEAD(const char* title, const char* subtitle, int page, char dest) {
  heading(wide, title, subtitle, page, dest);
}
void DOBOTTOM(char dest) { bottom(narrow, dest); }
void DOLBOTTO(char dest) { bottom(wide, dest); }
void DOEND(char dest) { end(narrow, dest); }
void DOLEND(char dest) { end(wide, dest); }
