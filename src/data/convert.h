// Text and number conversions used everywhere: bounded copies, character
// search, text to integer and floating point, number to text, and the
// right-aligned number formatter with thousands separators.
//
// Numbers travel through the program as text (record fields are text), so
// these routines are the one place where text and numbers meet. None of them
// needs the terminal.
#pragma once

#include <cstddef>
#include <cstdint>

// Sizes of the destination buffers the number-to-text routines fill.
constexpr int ITOASIZE = 7;     // "-32768" and terminator
constexpr int LTOASIZE = 12;    // "-2147483648" and terminator
constexpr int FTOASIZE = 32;    // default room for FTOA: any |value| < 1e20 with 9 decimals

int16_t ATOIN(const char* text, int n);   // blanks/tabs/LF, optional sign, at most n digits
int32_t ATOL(const char* text);           // the same with any number of digits (wraps at 32 bits)
int16_t ATOI(const char* text);           // low 16 bits of ATOL
double ATOF(const char* text);            // at most 4 decimals and 9 significant digits count
void ITOA(int16_t value, char* dest);     // "%d"; dest holds ITOASIZE bytes
void LTOA(int32_t value, char* dest);     // "%ld"; dest holds LTOASIZE bytes
// Fixed point with d (0-9) decimals, rounded by the standard conversion;
// "" becomes "0". dest holds size bytes; a text that does not fit is cut.
void FTOA(double value, char* dest, int d, std::size_t size = FTOASIZE);
const char* DECIN(const char* text);      // the first '.', or nullptr
char* DECIN(char* text);                  // the same for a writable text
void CLEAR(char* dest, int count, char byte);       // count bytes of byte, no terminator
int STRN0CPY(char* dest, const char* text, int n);  // up to n chars, no terminator; count copied
// The text cut to size - 1 characters and terminated, as snprintf's "%s"
// writes it (nothing for size 0); the count copied.
std::size_t STRZCPY(char* dest, const char* text, std::size_t size);
void PSTRNCPY(char* dest, const char* text, int n); // the same without a result
int CHRINDEX(const char* text, char c, int start);  // index of c at or after start, or -1

// Right-aligned number in exactly width columns of dest (no terminator):
// decimals places after a '.', copied from the text's own decimals and cut
// (never rounded), the integer part with a ',' after every three digits,
// digits that do not fit on the left dropped. With flag '$' a dollar sign
// floats left of the number (a '-' moves left of it) when a blank is free.
void ATONUM(char* dest, const char* text, int width, int decimals, char flag);
