/*
 * Sets up the report generator for the lists, labels and forms of properties, units and owners.
 * Each entry runs the INIT routine for its fields before it hands the file and its choices to
 * REPGEN, LABGEN, FORMGEN or LISTGEN. Only the property list tests what its setup returns, and
 * stops when that is not 0.
 */
#include "property/proplists.h"

#include <string>

#include "console/messages.h"
#include "data/files.h"
#include "generator/catalog.h"
#include "generator/dialog.h"
#include "generator/labgen.h"
#include "generator/listgen.h"
#include "output/dateentry.h"
#include "data/dates.h"
#include "output/templates.h"

namespace {

void props(int mode) {
  if (INITPRPR() != 0) return;
  REPGEN(&PROP, "proprty", PROPRFLDS, "PROPERTY FILE", "P R O P E R T I E S", mode);
}

void units(int mode) {
  INITUNRS();
  REPGEN(&UNITFILE, "unit", UNITRFLDS, "UNIT FILE", "U N I T S", mode);
}

void owners(int mode) {
  INITORS();
  REPGEN(&OWNFILE, "owner", OWNRFLDS, "OWNER FILE", "O W N E R S", mode);
}

// "121588" comes out as "12/15/88"; d holds those 8 characters and the terminator.
std::string slashed(const char* date) {
  char d[9];
  PUTDATE(d, date);
  return std::string(d, 8);
}

}  // namespace

void PROPS() { props('A'); }
void PROPSU() { props('S'); }
void UNITS() { units('A'); }
void UNITSU() { units('S'); }
void OWNER() { owners('A'); }
void OWNERU() { owners('S'); }

void OWNLAB() {
  static const int fields[5] = {1, 2, 3, 4, 5};
  INITORS();
  LABGEN(&OWNFILE, "owner", 8, "OWNER LABELS", fields);
}

void OWNFORM() {
  INITORS();
  // Every field of the catalogue can be merged, also the tax id, which the
  // selection list (8 entries) does not offer.
  FORMGEN(&OWNFILE, "owner", 8, OWNRFLDS);
}

void FUTURUN() {
  RDSPLIST("FUTURE UNITS");
  char from[DATESIZE], to[DATESIZE];
  GETBEGDA(from);
  GETENDDA(to);
  char subtitle[LINESIZE];
  CENTER(subtitle, ("Units to be available from " + slashed(from) + " to " + slashed(to)).c_str());
  INITUNRS();
  INITRS();
  // Prints unit number, description, date available and status. Field 4, the date, is also the one
  // selected on, and RANGESET gives it the period entered.
  for (int k : {1, 3, 4, 5}) RFLDS[k].print = 'Y';
  RFLDS[4].select = 'Y';
  RANGESET(4, from, to);
  LISTGEN(&UNITFILE, "unit", 7, "FUTURE UNITS", "F U T U R E   U N I T S", subtitle);
}
