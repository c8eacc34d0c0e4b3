// The terminal's character set: what the bytes between the program and the
// terminal are.
//
// The program works in PC bytes throughout (data/cp437.h): the screen
// shadow, the data files and the printer output hold them. A terminal that
// speaks UTF-8 is sent each byte 0x80-0xFF of a screen cell as the UTF-8 of
// the PC character it stands for, and its keys typed as UTF-8 are taken back
// as one PC byte each; the control sequences of the settings and every byte
// below 0x80 pass unchanged. Only the screen writer (screen.cpp) and the
// key reader (terminal.cpp) use this unit.
//
// The choice is made once, at start-up (CONSTART), from the environment:
// ZULREP_CHARSET=cp437, utf-8 (also utf8) or ascii, in any case, decides;
// unset or empty, the locale does: the first of LC_ALL, LC_CTYPE and LANG
// that is set and not empty says UTF-8 when its character set (after the
// '.', before any '@') is UTF-8 or utf8, or when it is that name alone. A
// locale that names no character set at all (C, POSIX, or none set, as
// under cron or in a container) gets ASCII: the terminal may well speak
// UTF-8 and would show PC bytes as nothing or junk, so the PC line and box
// characters are drawn with '-', '|', '+' and '=' and every other byte
// 0x80-0xFF as '?'. Any other locale means PC bytes.
#pragma once

#include <string>

enum : int { CSCP437 = 0, CSUTF8 = 1, CSASCII = 2, CSBAD = -1 };

// The terminal's character set: CSCP437 (the default: PC bytes go out and
// come in unchanged), CSUTF8 or CSASCII (cells drawn in ASCII, keys as they
// come).
extern int TERMCS;

// The choice for these environment values (nullptr: unset): CSCP437,
// CSUTF8 or CSASCII, CSBAD when setting (ZULREP_CHARSET) names no
// character set.
int CSCHOOSE(const char* setting, const char* lcall, const char* lcctype, const char* lang);

// Appends the byte of a screen cell as the terminal is to get it: itself
// under PC bytes and below 0x80, else the UTF-8 of its PC character, or its
// ASCII stand-in (CSASCIICH).
void CSCELL(std::string& out, unsigned char ch);
// The ASCII stand-in of a byte: itself below 0x80; of the PC line and box
// characters '-' (single horizontal), '=' (double horizontal), '|' (either
// vertical) and '+' (corners, tees and crossings); '?' for any other.
char CSASCIICH(unsigned char ch);

// Decodes one UTF-8 character a byte at a time, as keys arrive. Start with
// a fresh U8DEC for each character (it is fresh again after every answer
// but U8MORE); U8FEED takes the next byte and answers
//   the code point (>= 0)  the character is whole (a byte below 0x80 first
//                          is one at once),
//   U8MORE                 more bytes are needed,
//   U8BAD                  the character is malformed, this byte is used up,
//   U8AGAIN                the character is malformed before this byte,
//                          which is no continuation byte and is to be read
//                          again as the start of what follows.
// Malformed: a byte 0x80-0xBF or 0xC0, 0xC1, 0xF5-0xFF first, a byte that is
// no continuation (0x80-0xBF) where one is due, and the forms no encoder
// writes: overlong ones, surrogates (U+D800-U+DFFF), above U+10FFFF (a
// continuation byte that only these would take is used up, U8BAD).
struct U8DEC {
  int need = 0;        // continuation bytes still to come
  char32_t cp = 0;     // the bits gathered so far
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the next continuation byte
};
enum : int { U8MORE = -1, U8BAD = -2, U8AGAIN = -3 };
int U8FEED(U8DEC& dec, unsigned char byte);
