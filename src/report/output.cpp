/*
 * Sends each report line to its destination and, while TABON is set, hands the same data to the
 * table functions. The page position is not stored but worked out as REPLINES less the mark taken
 * at the page top. start() prints the heading, so heading() has to be called before it.
 */
#include "report/output.h"

#include "output/destination.h"
#include "output/heading.h"
#include "report/table.h"

REPOUT::REPOUT(char dest, bool wide, bool contheads)
    : dest_(dest), wide_(wide), contheads_(contheads), mark_(REPLINES) {}

int REPOUT::lines() const { return static_cast<int>(REPLINES - mark_); }

void REPOUT::print(const char* text) {
  REPPRT(text, dest_);
  if (TABON) TABTEXT(text);
}

void REPOUT::value(const char* text, const char* caption) {
  REPPRT(text, dest_);
  if (TABON) TABVALUE(text, caption);
}

void REPOUT::line(const char* tmpl, FLDDESC* fields, int count) {
  PRTLINE(tmpl, fields, count, dest_);
  if (TABON) TABLINE(tmpl, fields, count, LINECOLS);
}

void REPOUT::wideline(const char* tmpl, FLDDESC* fields, int count) {
  char text[LONGSIZE];
  MAKLONLI(tmpl, text, fields, count);
  REPPRT(text, dest_);
  if (TABON) TABLINE(tmpl, fields, count, LONGCOLS);
}

void REPOUT::start() {
  page_ = 1;
  mark_ = REPLINES;
  pagehead();
}

bool REPOUT::need(int n) {
  if (TABON) TABPART();
  // With 53 lines written, n = 3 gives 56 and stays; with 54 it gives 57 and breaks.
  if (!breaks() || lines() + n <= PAGELINES) return false;
  newpage();
  return true;
}

void REPOUT::newpage() {
  bottom();
  ++page_;
  mark_ = REPLINES;
  pagehead();
}

void REPOUT::pagehead() {
  if (!heading_) return;
  if (TABON) TABHEAD(true);
  heading_(*this);
  if (TABON) TABHEAD(false);
}

void REPOUT::endpage() {
  bottom();
  mark_ = REPLINES;
}

void REPOUT::bottom() { wide_ ? DOLBOTTO(dest_) : DOBOTTOM(dest_); }

void REPOUT::end() { wide_ ? DOLEND(dest_) : DOEND(dest_); }
