/*
 * Formats a money figure or a date into a local buffer and writes it at the cursor, which all but
 * PRTDATE place first.
 */
#include "output/onscreen.h"

#include "console/screen.h"
#include "data/dates.h"
#include "output/templates.h"

namespace {
constexpr int MONEYCOLS = 29;
}

void POSDOLLA(const char* text, int decimals, int column, int row) {
  POSDOLL(text, decimals, column, row, 'N');
}

void POSDOLL(const char* text, int decimals, int column, int row, char attribute) {
  char buf[MONEYCOLS + 1];
  PUTDOLLA(buf, text, MONEYCOLS, decimals);
  // Also ends the blank-skipping loop when all 29 columns are blank.
  buf[MONEYCOLS] = '\0';
  const char* shown = buf;
  while (*shown == ' ') ++shown;
  EN_PSCR(column, row);
  if (attribute == 'R') {
    EN_REV();
    // In reverse video the figure itself starts at column + 1.
    OUTCHAR(' ');
    OUTSTR(shown);
    OUTCHAR(' ');
    EN_NOR();
  } else {
    OUTSTR(shown);
  }
}

void PRTDATE(const char* date) {
  char text[LONGDATESIZE];
  LONGDATE(text, date);
  OUTSTR(text);
}

void DISDATE(const char* date) {
  EN_PSCR(0, 0);
  PRTDATE(date);
}
