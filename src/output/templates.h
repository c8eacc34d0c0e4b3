// Line templates and the value formatters behind them.
//
// A template is the text of one report line in which every '@' marks where
// the next value goes. The values come from an array of field descriptors,
// taken left to right, one per '@'. An 80-column line has 79 usable columns
// (MAKELINE), a 132-column line 131 (MAKLONLI); every other character of the
// template is copied as it is. By type, a value is written at its '@':
//
//   'A' text, left-aligned in the blanks that follow the '@' up to the next
//       non-blank character (or the line's last column), so the column just
//       before the next field stays blank; a '@' directly followed by a
//       non-blank keeps width 0 and stays visible
//   'N' number, right-aligned in width columns from the '@', with decimals
//       places and a ',' after every three digits (ATONUM)
//   '$' money, the same with a floating '$'
//   'D' date MMDDYY, as the 8 characters MM/DD/YY
//   'P' phone number digits, through the mask chosen by their count
//
// Nothing is ever written past the line's last usable column.
#pragma once

#include <cstddef>
#include <cstdint>

struct FLDDESC {
  char type;          // 'A', 'N', '$', 'D' or 'P'; any other type leaves its '@'
  const char* value;  // the value as text; nullptr counts as empty
  int16_t width;      // 'N' and '$': columns from the '@' to the right
  int16_t decimals;   // 'N' and '$': decimals shown
  // What the value is, where the line says nothing of it (no caption before
  // it, no column heading above it): names its column when the report is
  // also written as a table. Printing never reads it.
  const char* caption = nullptr;
};

constexpr int LINECOLS = 79;    // usable columns of an 80-column line
constexpr int LONGCOLS = 131;   // usable columns of a 132-column line
constexpr int LINESIZE = LINECOLS + 1;  // MAKELINE's output buffer
constexpr int LONGSIZE = LONGCOLS + 1;  // MAKLONLI's output buffer

// Fill a template into out (LINESIZE / LONGSIZE bytes, terminated) from the
// first count descriptors. Stops at a date that would not fit before the line
// end, and when the descriptors run out; cuts a number's width to the line
// end, in the descriptor itself.
void MAKELINE(const char* tmpl, char* out, FLDDESC* fields, int count);
void MAKLONLI(const char* tmpl, char* out, FLDDESC* fields, int count);
template <std::size_t N>
void MAKELINE(const char* tmpl, char* out, FLDDESC (&fields)[N]) {
  MAKELINE(tmpl, out, fields, static_cast<int>(N));
}
template <std::size_t N>
void MAKLONLI(const char* tmpl, char* out, FLDDESC (&fields)[N]) {
  MAKLONLI(tmpl, out, fields, static_cast<int>(N));
}

// An amount as money text with two decimals (FTOA) into text (MONEYLEN
// bytes); an amount that rounds to zero is "0.00", never "-0.00", so sums of
// amounts that cancel out print as zero. The text goes to a '$' field.
constexpr int MONEYLEN = 32;
void MONEY(double amount, char* text);

// Write one value at column col of line, whose usable columns are 0..cols-1.
void PUTFIELD(char* line, int col, int cols, const FLDDESC& field);

void PUTALPHA(char* dest, const char* text, int width);  // width chars, blank-padded, no terminator
void PUTNUMBE(char* dest, const char* text, int width, int decimals);  // ATONUM, no '$'; "" is "0"
void PUTDOLLA(char* dest, const char* text, int width, int decimals);  // ATONUM with '$'; "" is "0"
void PUTDATE(char* dest, const char* date);  // MM/DD/YY, or 8 blanks unless 6 characters
// Digits through the mask for their count (<8 "ddd-dddd", <11 "(ddd) ddd-dddd",
// else "(ddd) ddd-dddd ext.d..."); at most room characters, no terminator.
// Returns the number of characters written.
int PUTPHONE(char* dest, const char* digits, int room);
// Lay text over mask: a blank takes the next character, '*' is a blank, any
// other character is copied; text left over goes at the end, the mask left
// over is copied. A mask starting with '\' puts its rest after the text.
// dest holds size bytes and is always terminated.
void MAKEPAT(const char* text, const char* mask, char* dest, std::size_t size);
