// The run of a tenant (member) report, written once for all of them.
//
//   options()        the report's title and questions (TENTITLE, TENOPEN,
//                    ranges, dates, flags); false abandons the report
//   GETPROPL         the properties: PROPLIST and PROPCOUN
//   destination loop (REPRUN): for every destination
//     one property   property(), then the report (REPBODY) for PROPLIST[0]:
//                    PROPERTY itself, or the one property typed into the
//                    list, which is current for the run and then put back
//     several        for each property in turn (PROPWALK): PROPERTY set to
//                    it, the screen cleared or "Please wait..." again for
//                    every property after the first, property(), the
//                    report; after each property a key press stops the walk
//                    (a stop inside one property's report ends only that
//                    report); PROPERTY is put back afterwards
//   Return           the screen redrawn, close(), back to the menu
#pragma once

#include <functional>

#include "data/state.h"
#include "report/run.h"

struct TENREPRT {
  // title, subtitle, threshold, heading, next, block, finish, close; options
  // holds the report's own questions (the property list is asked after them).
  REPFRAME frame;
  std::function<void()> property;  // optional; at the start of each property
};

void TENRUN(const TENREPRT& report);

// Clears the work area and shows the title: member when the current group is
// a condominium group (PROPTYPE 1), else tenant.
void TENTITLE(const char* tenant, const char* member);

// Opens the current group's tenant file into TENFILE: 0; when it cannot be
// opened, the files-missing message and a key press, and -1.
int TENOPEN();
// Closes TENFILE (nothing when it is not open).
void TENCLOSE();

// The word of the current group: member when PROPTYPE is 1, else tenant.
inline const char* TENWORD(const char* tenant, const char* member) {
  return PROPTYPE == 1 ? member : tenant;
}
