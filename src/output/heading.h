// Report headings, page footings and the end-of-report footing, in the two
// report widths: 80 columns (79 printable) and 132 columns (131 printable).
//
// Heading (REPHEAD; REPLHEAD the same at 132 columns):
//
//   ========...            the rule
//   MM/DD/YY ... page N    printer: SYSDATE at column 0, "page" at column 69
//                          (121), the page number at 74 (126); screen and
//                          continuous paper: the date alone, at 80 columns
//   (empty)
//   title                  centred; blank when it does not fit
//   (empty)
//   name                   the current property (PROPERTY in PROP), centred
//   street
//   city line
//   (empty)
//   subtitle               only when not empty, written unchanged
//   ========...
//
// 11 lines with a subtitle, 10 without.
#pragma once

#include "data/state.h"  // the rules EQUALS, DASHES (79) and LEQUALS, LDASHES (131)

constexpr const char* PAGELINE =
    "@                                                                    page @";
constexpr const char* LPAGELINE =
    "@                                                                                    "
    "                                    page @";
constexpr const char* CONTMSG = "REPORT CONTINUED ON NEXT PAGE";
constexpr const char* ENDMSG = "END OF REPORT";

void REPHEAD(const char* title, const char* subtitle, int page, char dest);
void REPLHEAD(const char* title, const char* subtitle, int page, char dest);
// Page footing, printer only ('P'): the rule, CONTMSG centred, the rule, FF.
// Nothing for other destinations.
void DOBOTTOM(char dest);
void DOLBOTTO(char dest);
// End footing, every destination: the rule, ENDMSG centred, the rule.
void DOEND(char dest);
void DOLEND(char dest);
