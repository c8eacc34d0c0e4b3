// Form letters: a text file written by the user (the form) merged with the
// current record's fields.
//
// A form is read byte by byte, one line at a time; a line ends after its
// line feed (the line feed and a carriage return before it belong to the
// line and are printed), a Ctrl-Z (26) or the end of the file ends the form.
// A line may be of any length and hold any bytes. Everything but the markers
// is copied unchanged. A marker starts with '@' or '~':
//
//   "@@", "~@"     a single '@'
//   "@D", "~D"     today's date SYSDATE as MM/DD/YY
//   '@' or '~', a field number k (1 ... n) and zero or more operations
//                  the value of catalogue entry k: FLD[field of entry k]
//
// An operation is '+', '-', '*' or '/' followed by 'N' and a number written
// with digits and '.' (at least one of them), or by a field number m
// (1 ... n). The operations apply left to right, value := value op operand,
// both read as numbers, and the result is written back with entry k's
// decimals (also when the operand is a field); a division by zero gives 0.
// A character that does not start a valid operation ends the marker and is
// printed as text. The final value is formatted by entry k's type, width and
// decimals into a 49-column area and stripped of leading and trailing blanks.
//
// After an '@' marker the line goes on after the marker's text. After a '~'
// marker it goes on at the marker's own position plus the printed value's
// length (the value overlays as many form characters, keeping the text after
// it in its column), but always at least past the marker's text and never
// past the line's end: the line feed is always printed.
//
// A marker number outside 1 ... n (0 too), and an '@' or '~' followed by
// anything else, print as they stand.
//
// Use (the delinquency letter, the 1099 forms, FORMGEN):
//   std::FILE* form = GETFORM();     asks for the form, nullptr on Return
//   ... the catalogue built, extra entries set, the record in FLD ...
//   PRTFREC(RFLDS, n, dest, form);   the whole form for this record
//   std::fclose(form);
#pragma once

#include <cstdio>
#include <string>

#include "generator/catalog.h"

constexpr int FORMAREA = 49;    // columns a value is formatted in
constexpr int FORMNAMEMAX = 40; // room for a form name answer
constexpr int FORMNAMELEN = 20; // characters asked for, the first time and after a refusal

// 1 for '+', '-', '*', '/', else 0.
int MATHCHAR(int c);
// value := value op operand, both read as numbers, written back into value
// (size bytes) with decimals places.
void DOMATH(char* value, std::size_t size, const char* operand, int op, int decimals);

// One form line merged with the record in FLD.
std::string FMERGE(const std::string& line, RFLD* cat, int n);

// Reads the next line of the form into line (its line feed kept); 1 when it
// ended with a line feed and more may follow, 0 when it was the last one.
int GETLINE(std::FILE* form, std::string& line);

// Asks "Enter name of form to merge with: " (20 characters) and opens the
// file for reading, unchanged bytes; while it is no plain file that can be
// opened (a directory, a device or a pipe is refused), shows
// "Form not found. Please re-enter or <Return> to quit" and asks again in a
// field of the same 20 characters. nullptr for an empty answer.
std::FILE* GETFORM();

// The file destination 'F' of the form run: the open output file, or nullptr.
extern std::FILE* FORMOUT;

// Writes text to the destination: 'S' the console (a lone line feed as
// CR LF, other control bytes - 0-31 and 127 - as blanks, so a form cannot
// steer the terminal; the PC characters from 128 up as they are), 'P' and
// 'C' the printer and 'F' FORMOUT, both byte for byte.
void FREPPRT(const std::string& text, char dest);

// The whole form, from its start, merged with the record in FLD and written
// to dest.
void PRTFREC(RFLD* cat, int n, char dest, std::FILE* form);
