/*
 * Arranges the catalogue entries chosen for printing in columns and formats their titles, record
 * lines and totals. RTITLES and RRECLINES both take their columns from RLAYOUT, which keeps
 * captions above their values. RRECORD turns the record lines into finished text. ADDRTOT adds the
 * record in FLD to the running totals in the catalogue, and RTOTALS prints them after the last
 * record. Nothing here sets those totals back to zero.
 */
#include "generator/layout.h"

#include <cstring>

#include "data/convert.h"
#include "console/messages.h"
#include "data/fields.h"
#include "data/state.h"
#include "output/templates.h"

namespace {

constexpr int TOTHALF = 42;   // column of the second total of a line
constexpr int TOTEND = 37;    // a total's value ends before column half + 37

// Entries count from 1, so RFLDMAX - 1 is the last valid index; a negative n gives an empty run.
int clampn(int n) { return n < 0 ? 0 : n > RFLDMAX - 1 ? RFLDMAX - 1 : n; }

const char* caption(const RFLD& e) { return e.caption != nullptr ? e.caption : ""; }

// Returns FLD's own text, not a copy, so it changes when the next record is read into the slot.
const char* value(const RFLD& e) {
  return e.field < FLDMAX && FLD[e.field] != nullptr ? FLD[e.field] : "";
}

std::string blankline() { return std::string(LINECOLS, ' '); }

// Copies text into line from col on, never past the line's end.
void place(std::string& line, int col, const char* text) {
  for (int i = 0; text[i] != '\0' && col + i < static_cast<int>(line.size()); ++i)
    line[static_cast<std::size_t>(col + i)] = text[i];
}

}  // namespace

std::vector<RGROUP> RLAYOUT(RFLD* cat, int n) {
  n = clampn(n);
  std::vector<int> entries, widths;
  for (int k = 1; k <= n; ++k) {
    RFLD& e = cat[k];
    if (e.print != 'Y') continue;
    // Eight columns hold MM/DD/YY. The width is changed in the catalogue itself, so RRECLINES
    // formats the date with it too.
    if (e.type == 'D') e.width = 8;
    const int cap = static_cast<int>(std::strlen(caption(e)));
    entries.push_back(k);
    widths.push_back(e.width > cap ? e.width : cap);
  }
  std::vector<RGROUP> groups;
  std::size_t i = 0;
  while (i < entries.size()) {
    // The longest run from i that fits, at least one entry.
    std::size_t j = i + 1;
    // Each further column must leave room for two blanks per gap: widths 10 and 30 need 42
    // columns.
    int sum = widths[i];
    while (j < entries.size() &&
           sum + widths[j] + 2 * static_cast<int>(j - i) <= LINECOLS) {
      sum += widths[j];
      ++j;
    }
    const int count = static_cast<int>(j - i);
    // A single entry wider than the line is still placed, with no spare to share out.
    const int spare = LINECOLS - sum > 0 ? LINECOLS - sum : 0;
    const int q = spare / count, r = spare % count;
    RGROUP g;
    int start = 0;
    for (std::size_t m = i; m < j; ++m) {
      // The remainder goes before the last column. Three columns of width 10 with 11 to spare give
      // q = 3 and r = 2, so they start at 0, 13 and 28.
      if (m + 1 == j && count > 1) start += r;
      g.push_back({entries[m], start});
      start += widths[m] + q;
    }
    groups.push_back(g);
    i = j;
  }
  return groups;
}

std::vector<std::string> RTITLES(RFLD* cat, int n) {
  std::vector<std::string> lines;
  for (const RGROUP& g : RLAYOUT(cat, n)) {
    std::string line = blankline();
    for (const RCOL& c : g) place(line, c.start, caption(cat[c.entry]));
    lines.push_back(line);
  }
  lines.emplace_back(EQUALS);
  return lines;
}

std::vector<RLINE> RRECLINES(RFLD* cat, int n, bool propline, const char* propid) {
  std::vector<RLINE> lines;
  if (propline) lines.push_back({"Prop Id: @", {{'A', propid, 0, 0}}});
  for (const RGROUP& g : RLAYOUT(cat, n)) {
    RLINE l{std::string(LINECOLS, ' '), {}};
    for (const RCOL& c : g) {
      if (c.start >= LINECOLS) break;
      // Each '@' goes with the field pushed next, so both must be added in the same order.
      l.tmpl[static_cast<size_t>(c.start)] = '@';
      const RFLD& e = cat[c.entry];
      l.fields.push_back({static_cast<char>(e.type), value(e), e.width, e.decimals, e.caption});
    }
    lines.push_back(std::move(l));
  }
  lines.push_back({DASHES, {}});
  return lines;
}

std::vector<std::string> RRECORD(RFLD* cat, int n, bool propline, const char* propid) {
  std::vector<std::string> out;
  char text[LINESIZE];
  for (RLINE& l : RRECLINES(cat, n, propline, propid)) {
    MAKELINE(l.tmpl.c_str(), text, l.fields.data(), static_cast<int>(l.fields.size()));
    out.emplace_back(text);
  }
  return out;
}

void ADDRTOT(RFLD* cat, int n) {
  n = clampn(n);
  for (int k = 1; k <= n; ++k) {
    RFLD& e = cat[k];
    // Call once per record, as a second call would count the same values again.
    if (e.total == 'Y' && (e.type == '$' || e.type == 'N')) e.rtotal += ATOF(value(e));
  }
}

std::vector<std::string> RTOTALS(RFLD* cat, int n) {
  n = clampn(n);
  std::vector<std::string> lines;
  std::string line;
  int half = 0;
  for (int k = 1; k <= n; ++k) {
    const RFLD& e = cat[k];
    if (e.total != 'Y') continue;
    // True only for the first total, because the heading lines then fill the list.
    if (lines.empty() && half == 0) {
      lines.emplace_back(EQUALS);
      char centred[LINESIZE];
      CENTER(centred, "TOTALS");
      lines.emplace_back(centred);
    }
    if (half == 0) line = blankline();
    const int col = half * TOTHALF;
    std::string text = std::string("Total ") + caption(e) + ":";
    place(line, col, text.c_str());
    // The value in a field of its own, laid over the line without its blanks.
    char amount[FTOASIZE];
    FTOA(e.rtotal, amount, e.decimals >= 0 && e.decimals <= 9 ? e.decimals : 2);
    char field[LINESIZE];
    std::memset(field, ' ', LINECOLS);
    field[LINECOLS] = '\0';
    // Right-aligns the value: width 14 starts at 23 in the first half and at 65 in the second. A
    // width above 37 starts at the half's own column.
    int at = col + TOTEND - e.width;
    if (at < col) at = col;
    FLDDESC d = {static_cast<char>(e.type), amount, e.width, e.decimals};
    PUTFIELD(field, at, LINECOLS, d);
    // Only non-blank characters are copied, so the caption already in the line survives where the
    // value has blanks.
    for (int c = at; c < LINECOLS; ++c)
      if (field[c] != ' ') line[static_cast<std::size_t>(c)] = field[c];
    if (half == 1) {
      lines.push_back(line);
      line.clear();
    }
    half = 1 - half;
  }
  // Without any total there is no frame either.
  if (lines.empty()) return lines;
  // An odd number of totals leaves the last line half filled and not yet stored.
  if (half == 1) lines.push_back(line);
  lines.emplace_back(EQUALS);
  return lines;
}
