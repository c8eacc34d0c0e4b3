// Values written straight onto the screen rather than into a report line:
// money figures at a position, and the long form of a date at the cursor.
#pragma once

// The money value formatted as in a report (PUTDOLLA in 29 columns), its
// leading blanks dropped, written at (column, row): POSDOLLA in normal video;
// POSDOLL with attribute 'R' in reverse video with a blank on each side.
void POSDOLLA(const char* text, int decimals, int column, int row);
void POSDOLL(const char* text, int decimals, int column, int row, char attribute);

void PRTDATE(const char* date);  // the long form at the cursor; nothing unless a valid date
void DISDATE(const char* date);  // cursor to (0, 0), then PRTDATE (the screen header's date)
