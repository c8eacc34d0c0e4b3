// The page heading of the financial reports that cover several properties:
// it names the current property with its address, "ALL PROPERTIES", or
// "MULTI-PROPERTY" and the name of every listed property.
//
//   ========...             the rule
//   MM/DD/YY ... page N     printer: the date and the page number; else the date alone
//   (empty)
//   title                   centred
//   (empty)
//   properties              count 1: name, street, city line of PROPERTY, centred;
//                           -1: "ALL PROPERTIES"; else "MULTI-PROPERTY" and each name
//   (empty) subtitle        the subtitle unchanged, or one empty line without one
//   ========...
//
// One property gives 11 lines with a subtitle and 10 without, like REPHEAD.
#pragma once

#include "report/output.h"
#include "report/proplist.h"
#include "output/templates.h"

using LINEMAKER = void (*)(const char* tmpl, char* out, FLDDESC* fields, int count);
using CENTRING = int (*)(char* dest, const char* text);

// width 2: 80 columns, 1: 132 columns.
void DOMHEA(int page, char dest, const char* title, const char* subtitle,
            const char (*list)[PROPLSIZE], int count, LINEMAKER linemaker, CENTRING centring,
            const char* ruler, int width);
void DOMHEADN(int page, char dest, const char* title, const char* subtitle,
              const char (*list)[PROPLSIZE], int count);  // 80 columns
void DOMLHEAD(int page, char dest, const char* title, const char* subtitle,
              const char (*list)[PROPLSIZE], int count);  // 132 columns

// The same on a report's output, at its page and destination.
void DOMHEADN(REPOUT& o, const char* title, const char* subtitle, const char (*list)[PROPLSIZE],
              int count);
void DOMLHEAD(REPOUT& o, const char* title, const char* subtitle, const char (*list)[PROPLSIZE],
              int count);
// REPHEAD / REPLHEAD (output/heading.h) on a report's output.
void REPHEAD(REPOUT& o, const char* title, const char* subtitle);
void REPLHEAD(REPOUT& o, const char* title, const char* subtitle);
