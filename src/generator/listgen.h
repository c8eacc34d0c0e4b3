// The list generator: any file of the catalogue printed as a columnar list,
// for one property, several properties in one listing, or a batch of
// separate listings.
//
// REPGEN(file, base, n, screen, caption, mode): the interactive list run.
//   1. the file opened (ROPENFIL; missing: told, back to the menu), the
//      screen title, unit order 'N', XINITRS(n, mode)
//   2. mode 'A' (all captioned fields): "Do you want to select on one or
//      more fields? (Y/N): ", on Y the field list and GETFSEL; mode 'S'
//      (user-defined): the field list and GETFPRT. n becomes the highest
//      entry shown
//   3. "proprty" and "vendor": one pass over the whole file, headed by the
//      current property (SETNO). Other files: GETPROPL; with more than one
//      property "Do you want to run the reports in a batch (Y/N)? ";
//      "tenant": "Do you want the report in unit order (Y/N):? "
//   4. the destination loop of the one report run (report/run.h)
//
// One listing: the heading (REPHEAD with caption and subtitle; DOMHEADN over
// the listed properties when several run in one listing) and the column
// titles; every record of the walk that passes SELREC prints its lines
// (with "Prop Id: " first in a listing over several properties) and adds to
// the totals; a page is broken before a record when lines + the record's
// lines > 60; at the end the totals block (layout.h) and END OF REPORT. In a
// batch every property gets a listing of its own with its own totals; a key
// pressed during one ends only that listing.
//
// LISTGEN(file, base, n, screen, caption, subtitle): the same without steps
// 1's XINITRS and 2: the caller presets the choices, e.g. the units that
// become available in a period:
//
//   INITRS();                        every choice 'N'
//   INITUNRS();                      the catalogue
//   RFLDS[1].print = RFLDS[3].print = RFLDS[4].print = RFLDS[5].print = 'Y';
//   RFLDS[4].select = 'Y';
//   RANGESET(4, "010189", "033189");
//   LISTGEN(&UNITFILE, "unit", 7, "FUTURE UNITS", "F U T U R E   U N I T S", subtitle);
#pragma once

struct CFILE;

void REPGEN(CFILE* file, const char* base, int n, const char* screen, const char* caption,
            int mode);
void LISTGEN(CFILE* file, const char* base, int n, const char* screen, const char* caption,
             const char* subtitle);
