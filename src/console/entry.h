// Prompts and field entry on the question line and elsewhere.
//
// Special keys (0 and a second code) are dropped by every operation here.
//
// Templates (ENTER): a text laid over the field. A blank marks an input
// position (shown as '_'), '*' is a literal shown as a blank, any other
// character is a literal shown as it is. The cursor skips literals; the
// result holds the typed characters only, so "  /  /" gives six digits.
// Input positions past the template's end are plain input positions.
//
// Results of ENTER and ENTERF: the number of characters stored (0 for an
// empty answer), -1 when help is allowed and '?' is typed into the empty
// field, -10 when Escape is typed into the empty field (result emptied).
// Once something has been typed, Escape is ignored and '?' is an ordinary
// character (ENTER) or ignored (ENTERF).
#pragma once

// Writes the prompt at (column, row) and waits for one key: Return, '?' and
// the space bar as they are, any other key upper-cased when it lies in
// low ... high. Echoes the key (not Return) and returns it.
int CHARIN(const char* prompt, int column, int row, int low, int high);
int CHARENTE(const char* prompt, int low, int high);  // CHARIN at the start of row 21
int YESNO(const char* prompt);        // row 21; only Y or N (either case) ends it: 'Y' / 'N'
void ENTRET();                        // "Press <Return> to continue: ", any key, row cleared

// Template entry at (column, row): prompt, template, up to maximum characters
// into result (room for maximum + 1 bytes).
int ENTER(const char* prompt, const char* templ, char* result, int maximum, int column, int row,
          int help);
int MENTER(const char* prompt, const char* templ, char* result, int maximum);   // row 21, no help
int MENTERQ(const char* prompt, const char* templ, char* result, int maximum);  // row 21, '?' helps

// Calculator entry of a number of width columns with decimals places, the
// prompt at column 0 of row. The integer part grows from the right with
// thousands separators; '.' switches to the decimals. result holds an
// optional leading '-', the integer digits, optionally '.' and the decimals
// (room for width + 1 bytes).
int ENTERF(const char* prompt, char* result, int width, int decimals, int row, int help);
int FENTER(const char* prompt, char* result, int width, int decimals);  // row 21, no help
