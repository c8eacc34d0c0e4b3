// Terminal control: the control sequences read from the settings file and
// the operations that send them, and cursor addressing.
//
// No sequence is built in (except COLOR's): every text setting is a byte
// string of at most 9 bytes plus terminator, loaded by SETSCREE from the
// type-2 entries of "system.fle" ("clear", "cel", "leadin", ... see
// settings.cpp). Empty settings send nothing, so a program without a
// settings file still runs, writing plain text.
//
// Cursor addressing (EN_PSCR) sends CUR_LDN, then by TER_TYP:
//   1: byte column + OFFCOL, byte row + OFFROW
//   2: byte row + OFFROW, byte column + OFFCOL
//   3: row + 1 in decimal, byte CUR_INT, column + 1 in decimal, byte CUR_END
//   other: nothing more.
#pragma once

#include <cstdint>

struct CFILE;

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

void SCRRESET();                          // every setting empty / 0, cursor shadow 0 (tests)
void SETSCREE(CFILE* system);             // loads every setting from the open settings file
// One setting by its entry name ("clear", "tertype" ...): a text setting
// takes data (at most 9 bytes, up to its zero; nullptr for empty), a numeric
// one the low 16 bits of number. False, nothing changed, for another name.
bool SCRSET(const char* name, const char* data, int32_t number);
void EN_HCR();                            // sends CLR
void EN_CEL();                            // sends CEL
void EN_NOR();                            // sends NORMAL
void EN_REV();                            // sends REVRSE
void EN_BRT();                            // sends BRITE
void BEEP();                              // sends BELL
void EN_PSCR(int column, int row);        // cursor to (column, row); sets ZULCURX, ZULCURY
// The bytes EN_PSCR sends for (column, row), written into buffer (not
// terminated: scheme 1 and 2 may hold zero bytes); returns their number.
constexpr int CURADDRMAX = 24;            // room for any address
int CURADDR(char* buffer, int column, int row);
void EN_CRFOR();                          // cursor one column right of the shadow
void EN_CRBAK();                          // cursor one column left of the shadow
void POSITION(const char* text, int column, int row);  // EN_PSCR, then the text
void COLOR();                             // white on blue; NORMAL becomes that too
void ITOASCII(int n, char* buffer);       // n (0-99) in one or two digits + terminator; buffer >= 3
