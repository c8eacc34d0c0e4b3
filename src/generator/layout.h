// The list generator's lines: columns laid out from the catalogue, the
// column titles, one record's lines and the totals block. These build the
// text only; the list run (listgen.h) prints them.
//
// Column layout. The printed entries (print 'Y') are taken in entry order; a
// date entry's width becomes 8 (in the catalogue itself). Each column takes
// w = max(width, caption length). A group is the longest run of printed
// entries with sum(w) + 2 * (count - 1) <= 79 (at least one entry). The
// spare columns s = 79 - sum(w) are shared: q = s / count, r = s % count;
// column j starts at the sum of the preceding (w + q), and the column before
// the last also gets the r extra columns (the last column starts r later).
// Each group becomes one line; the next group goes on with the next entry.
//
// Every line is 79 columns, blank-padded, like the report templates' lines.
#pragma once

#include <string>
#include <vector>

#include "generator/catalog.h"
#include "output/templates.h"

struct RCOL {
  int entry;  // catalogue entry
  int start;  // first column
};
using RGROUP = std::vector<RCOL>;

// The groups of the printed entries among 1 ... n (n cut to 44).
std::vector<RGROUP> RLAYOUT(RFLD* cat, int n);

// The column titles (PRTRTITL): per group a line with each caption at its
// column start, then a line of 79 '='.
std::vector<std::string> RTITLES(RFLD* cat, int n);

// One record (PRTRREC), its values taken from FLD: first, when propline, the
// line "Prop Id: " and the id; then per group the values at their column
// starts (text up to the next column, numbers and money right-aligned in the
// entry's width from the start, dates MM/DD/YY, phones through their mask;
// MAKELINE's rules); then a line of 79 '-'.
std::vector<std::string> RRECORD(RFLD* cat, int n, bool propline, const char* propid);
// The same lines as templates with their values, for a report's output to
// fill (REPOUT::line); each value carries its entry's caption. A line
// without values (the rule) is its template as it is. The values point
// into FLD and the catalogue: they hold until the next record is read.
struct RLINE {
  std::string tmpl;
  std::vector<FLDDESC> fields;
};
std::vector<RLINE> RRECLINES(RFLD* cat, int n, bool propline, const char* propid);

// Adds the record in FLD to the running totals of every entry with total
// 'Y' and type 'N' or '$' (ADDRTOT).
void ADDRTOT(RFLD* cat, int n);

// The totals block (PRTRTOT): nothing when no entry is totalled; else a line
// of 79 '=', "TOTALS" centred, the totals two per line, a line of 79 '='.
// A total is "Total " + caption + ":" at the start of its half (column 0 or
// 42) and the running total (with the entry's decimals, formatted by its
// type and width) right-aligned to end at column 36 of the half; the value's
// leading blanks do not erase a caption that reaches into them.
std::vector<std::string> RTOTALS(RFLD* cat, int n);
