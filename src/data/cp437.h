// The PC character set (code page 437): what each byte of the screen, the
// data files and the printer output stands for, as Unicode. The program
// itself works in these bytes throughout; only what draws them for a person
// (a UTF-8 terminal, a PDF page) turns them into Unicode here.
#pragma once

#include <string>
#include <string_view>

// The character byte b is drawn as on a PC: 0x20-0x7E themselves, the
// control bytes 0x01-0x1F and 0x7F as their PC glyphs (smiley, arrows, ...),
// 0x80-0xFF the accented letters, line and box characters, Greek and maths
// signs; 0x00 as a blank.
char32_t CP437UNI(unsigned char b);

// The byte 0x80-0xFF that stands for the Unicode character cp, or -1 when
// the PC character set has none above 0x7F for it.
int UNICP437(char32_t cp);

// Writes the UTF-8 form of cp (at most 4 bytes, no terminator) into out;
// the number of bytes written (0 for a value above U+10FFFF).
int UTF8PUT(char32_t cp, char out[4]);

// Bytes of the PC character set as UTF-8 text: 0x20-0x7E as they are,
// every other byte as CP437UNI draws it.
std::string CP437TEXT(std::string_view bytes);
