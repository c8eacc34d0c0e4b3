// Text and number conversions used everywhere: bounded copies, character
// search, text to integer and floating point, and back.
#pragma once

#include <cstdint>

int16_t ATOIN(const char* text, int n);   // blanks/tabs/LF, optional sign, at most n digits
int32_t ATOL(const char* text);           // the same with any number of digits
int16_t ATOI(const char* text);           // low 16 bits of ATOL
double ATOF(const char* text);            // at most 4 decimals and 9 digits in all count
void ITOA(int16_t value, char* dest);     // "%d"
void LTOA(int32_t value, char* dest);     // "%ld"
void FTOA(double value, char* dest, int d);  // fixed point with d (0-9) decimals; "" becomes "0"
const char* DECIN(const char* text);      // the first '.', or nullptr
void CLEAR(char* dest, int count, char byte);
int STRN0CPY(char* dest, const char* text, int n);  // up to n chars, no terminator; count copied
void PSTRNCPY(char* dest, const char* text, int n);
int CHRINDEX(const char* text, char c, int start);  // index of c at or after start, or -1
