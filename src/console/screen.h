// The screen: what the program writes on it and the keys it reads, the
// operations that send the control sequences of the settings
// (sequences.h), and cursor addressing.
//
// Every byte OUTCHAR sends also goes into the screen shadow (shadow.h),
// which keeps the 80x25 screen as drawn, following the settings' control
// sequences; the terminal (terminal.h) is given the bytes and, for a redraw
// (Ctrl-L, a resize, a resume), draws the screen again from the shadow
// (SHPAINT), which this unit registers with it. Bytes go out in this order:
// OUTCHAR -> shadow -> terminal's queue. On a terminal that speaks UTF-8 or
// ASCII (charset.h, chosen by CONSTART) a byte 0x80-0xFF the shadow drew as
// a cell (SHFEED answers true) is sent, and written by a redraw, as the
// UTF-8 of its PC character or its ASCII stand-in; the bytes of control
// sequences, the shadow and the capture of the tests (which gets what the
// terminal would) hold PC bytes and stay as they are. On a terminal wider
// than the screen a cell after column 79 starts the next row on a line end
// of its own, where the terminal would go on to the right. The shadow
// (SHGET, SHCOL, SHROW) is also what a program reading its own screen looks
// at.
//
// INCHAR hands out the keys of the terminal (terminal.h tells how they come)
// and rings the bell (BEEP) for a key it refuses.
//
// While a session is recorded (script.h) every key INCHAR hands out, and
// every byte OUTCHAR sends, is also given to the recorder, which is told
// whether CON_STS saw the key first. With a script loaded (script.h) OUTCHAR
// keeps the screen in the shadow only and the keys come from the script.
#pragma once

#include <cstdint>

#include "console/sequences.h"

struct CFILE;

// Cursor position shadow: column 0-79, row 0-24. OUTCHAR adds 1 to ZULCURX
// for every byte; EN_PSCR sets both.
extern int16_t ZULCURX;
extern int16_t ZULCURY;

int INCHAR();                 // waits for one key and returns it, without echo
void OUTCHAR(int c);          // queues the byte for the terminal; ZULCURX + 1
void OUTSTR(const char* text);  // OUTCHAR for each byte up to the terminator
// Nonzero when a key is waiting; never blocks. A waiting byte may be read
// ahead and kept for INCHAR; a Ctrl-L is done (the screen redrawn) and not
// counted as a key.
int CON_STS();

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
void EN_PSCR(int column, int row);        // cursor to (column, row) by CURADDR; sets ZULCURX, ZULCURY
void EN_CRFOR();                          // cursor one column right of the shadow
void EN_CRBAK();                          // cursor one column left of the shadow
void POSITION(const char* text, int column, int row);  // EN_PSCR, then the text
void COLOR();                             // white on blue; NORMAL becomes that too
