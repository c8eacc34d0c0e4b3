// The screen shadow: the 80x25 screen as the program has drawn it.
//
// Every byte the console sends to the terminal (OUTCHAR) is read here too,
// and the shadow does with it what the terminal does, following the control
// sequences of the settings (sequences.h) as the settings file defines them:
//
//   CLR          every cell blank, cursor home
//   CEL          blanks from the cursor to the end of its row
//   CUR_LDN ...  cursor address by TER_TYP: 1 and 2 two bytes (column and
//                row, less OFFCOL and OFFROW), 3 decimal row + 1, CUR_INT,
//                decimal column + 1, CUR_END; other types address nothing
//   NORMAL       plain cells from here on; BRITE and REVRSE add bright and
//                reverse video
//   BELL         nothing on the screen
//
// A setting is taken as soon as its last byte comes; an empty setting never
// matches. Any other escape sequence (ESC [ parameters final, or ESC and one
// byte, as the colour switch sends them) changes no cell. Of the other bytes,
// CR goes to column 0, LF one row down (the rows move up at the bottom), BS
// one column left, TAB to the next multiple of 8, other control bytes do
// nothing; every other byte, 128-255 included, is one cell in the current
// video, and the cursor moves right, to the next row after column 79.
//
// SHPAINT writes the bytes that draw the shadow again on a blank or garbled
// terminal, with the same settings: it is what a redraw sends. The shadow
// never sends anything itself and makes no system calls.
#pragma once

#include <cstdint>
#include <string>

constexpr int SHCOLS = 80;
constexpr int SHROWS = 25;

// Video of a cell: bits that combine.
enum : uint8_t { SHBRITE = 1, SHREVRSE = 2 };

struct SHCELL {
  unsigned char ch;  // the byte shown, ' ' for a blank
  uint8_t video;     // SHBRITE | SHREVRSE, 0 for normal
};

void SHRESET();            // every cell blank, cursor home, normal video, nothing pending
// One byte as it goes to the terminal. True when it was drawn as a cell at
// once; a byte that may begin a control sequence is held, and drawn later
// if it turns out to be none (false here). Where bytes are translated for
// the terminal's character set, a byte SHFEED drew is a cell's, any other
// belongs to a control sequence and goes out unchanged.
bool SHFEED(int byte);
SHCELL SHGET(int column, int row);  // a blank for a place off the screen
int SHCOL();               // cursor column 0-79 (80 after writing column 79)
int SHROW();               // cursor row 0-24
uint8_t SHVIDEO();         // the video the next cell takes

// How a cell's byte is written out; nullptr appends it unchanged.
using SHCELLOUT = void (*)(std::string& out, unsigned char ch);

// Appends to out the bytes that draw the whole shadow: normal video, the
// clear, each row that holds anything from its start (every row whole when
// CLR is empty), then the current video and the cursor where the shadow has
// it; each cell's byte through cell. False, nothing appended, when the
// settings cannot address the cursor.
bool SHPAINT(std::string& out, SHCELLOUT cell = nullptr);
// Appends the cursor address of (column, row) under the settings; false
// when they have none.
bool SHADDR(std::string& out, int column, int row);
