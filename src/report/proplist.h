// The properties a report covers: the current one, a list the user types,
// or every property of the current group; the walk over them and sums of
// an amount over them.
#pragma once

#include <cstdint>
#include <functional>

constexpr int PROPLMAX = 50;   // entries of PROPLIST
constexpr int PROPLSIZE = 12;  // bytes per entry: a code and its terminator

// The list built by GETPROPL and its count: 1 the current property alone
// (also PROPLIST[0]), 2-50 listed properties, -1 every property of the group.
extern char PROPLIST[PROPLMAX][PROPLSIZE];
extern int16_t PROPCOUN;

// Asks "Do you want a multiple property report (Y/N)? ", then "Do you want
// all properties (Y/N)? ", then up to 50 properties; fills list and returns
// its count (1, 2-50) or -1 for all. No answer at all gives the current property.
int GETPROPL(char (*list)[PROPLSIZE]);
// GETPROPL into PROPLIST, its count into PROPCOUN: the question every
// multi-property report asks.
void ASKPROPL();
// The current property alone: PROPCOUN 1 and PROPLIST[0] the current
// property (a run over a whole file that is headed by the current property).
void SETNO();

// Calls each(code) for every covered property in order (the property file
// in key order for -1, else the list; for a count of 0 or 1 with an empty
// first entry, the current property), PROPERTY set to the code and put back
// afterwards. Stops when each answers nonzero; returns that answer or 0.
int PROPWALK(const std::function<int(const char* code)>& each);
// The sum of amount(code) over the covered properties (PROPERTY unchanged).
// Over all properties, a sum after the first from the same open, unchanged
// property file (its lock held) steps through the codes held from the file
// (read once, on the second sum), so amount must not count on the property
// file's cursor standing on the property; it may use the file. After the
// sum the cursor stands as after a walk through the file.
double PROPSUM(const std::function<double(const char* code)>& amount);

// Empties the list, count 0, and drops the held codes (tests).
void PROPLRESET();
// Times the codes were read to be held since PROPLRESET (tests).
long PROPREADS();
