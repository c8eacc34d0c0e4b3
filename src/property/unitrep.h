// The frame the vacant-unit and the vacancy-loss reports share: the group's
// unit file, the properties asked with GETPROPL, and one complete report
// per covered property (own page numbers, own end footing), the screen
// cleared (or "Please wait...") before each.
//
// A property's report is the heading and the report's column line, then
// one check per unit of the property in key order (units of property "100"
// are never those of "10"): the stop check, the page check (more than 56
// lines on the page breaks it on the printer, and on continuous paper
// repeats the heading without footing or form feed), then the unit's line
// when it qualifies. A missing unit file gives every property an empty
// report.
#pragma once

#include <functional>

#include "report/output.h"

struct UNITREP {
  const char* screentitle = "";
  const char* title = "";
  const char* subtitle = "";             // "" for none
  const char* columns = "";              // the column line below the heading
  std::function<bool()> options;         // optional; the report's own questions
  std::function<void()> property;        // optional; at the start of each property
  std::function<void(REPOUT& o)> unit;   // the unit in FLD: its line when it qualifies
  std::function<void(REPOUT& o)> finish; // optional; before the end footing
};

void UNITRUN(const UNITREP& report);
