/*
 * Asks for two dates and runs the list generator over the tenant file with the columns and the
 * date selection already chosen. The same two dates make the subtitle and the range on entry, so
 * the heading states the period that is selected.
 */
#include "tenant/datelist.h"

#include <cstdio>

#include "console/messages.h"
#include "data/files.h"
#include "generator/catalog.h"
#include "generator/listgen.h"
#include "output/dateentry.h"
#include "data/dates.h"
#include "output/templates.h"
#include "tenant/tenrun.h"

void DATELIST(const char* screen, const char* caption, const char* lead, int entry) {
  TENTITLE(screen, screen);
  char from[DATESIZE], to[DATESIZE];
  GETBEGDA(from);
  GETENDDA(to);
  char a[9], b[9], text[LINESIZE * 2], subtitle[LINESIZE];
  PUTDATE(a, from);
  PUTDATE(b, to);
  a[8] = b[8] = '\0';
  std::snprintf(text, sizeof text, "%s%s to %s", lead, a, b);
  CENTER(subtitle, text);
  INITTENR();
  INITRS();
  RFLDS[1].print = 'Y';
  RFLDS[2].print = 'Y';
  RFLDS[entry].print = 'Y';
  RFLDS[entry].select = 'Y';
  RANGESET(entry, from, to);
  LISTGEN(&TENFILE, "tenant", 39, screen, caption, subtitle);
}
