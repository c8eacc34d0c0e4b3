// The terminal's control sequences, as the settings file gives them, and
// cursor addressing under them.
//
// No sequence is built in (except COLOR's, screen.h): every text setting
// is a byte string of at most 9 bytes plus terminator, loaded by SETSCREE
// (screen.h) from the type-2 entries of "system.fle" ("clear", "cel",
// "leadin", ... see settings.cpp). Empty settings send nothing, so a
// program without a settings file still runs, writing plain text.
//
// Cursor addressing (CURADDR) is CUR_LDN, then by TER_TYP:
//   1: byte column + OFFCOL, byte row + OFFROW
//   2: byte row + OFFROW, byte column + OFFCOL
//   3: row + 1 in decimal, byte CUR_INT, column + 1 in decimal, byte CUR_END
//   other: nothing more.
//
// This unit only holds them: the screen shadow reads them to follow what is
// drawn, the screen's operations (screen.h) send them.
#pragma once

#include <cstdint>

constexpr int SETLEN = 10;  // size of a text setting, terminator included

extern char CLR[SETLEN];      // clear the screen, cursor home
extern char CEL[SETLEN];      // clear from the cursor to the end of the line
extern char CUR_LDN[SETLEN];  // lead-in of every cursor address
extern char BELL[SETLEN];     // sound the bell
extern char NORMAL[SETLEN];   // normal video
extern char BRITE[SETLEN];    // bright video
extern char REVRSE[SETLEN];   // reverse video
extern char CFOR[SETLEN];     // cursor right (loaded, never sent)
extern char CBAK[SETLEN];     // cursor left (loaded, never sent)
extern char SAVE[SETLEN];     // save cursor (loaded, never sent)
extern char RESTORE[SETLEN];  // restore cursor (loaded, never sent)
extern int16_t TER_TYP;       // cursor-addressing scheme 1, 2 or 3
extern int16_t CUR_INT;       // byte between row and column (scheme 3)
extern int16_t CUR_END;       // byte ending a cursor address (scheme 3)
extern int16_t OFFCOL;        // added to the column (schemes 1 and 2)
extern int16_t OFFROW;        // added to the row (schemes 1 and 2)

// The bytes that address (column, row), written into buffer (not
// terminated: scheme 1 and 2 may hold zero bytes); returns their number.
constexpr int CURADDRMAX = 24;            // room for any address
int CURADDR(char* buffer, int column, int row);
void ITOASCII(int n, char* buffer);       // n (0-99) in one or two digits + terminator; buffer >= 3
