// A property's name and address for report headings.
#pragma once

#include "engine/cfile.h"

// Size of each of GETPRPAD's three output buffers: a field of at most 79
// characters, or two of them joined by a blank for the city line.
constexpr int PRPADLEN = 160;

// Reads property code's record (type 1) from the open property file propf:
// name = field 2, street = field 3, cityline = field 5, a blank, field 6.
// A missing record (or a file that is not open) gives three empty texts.
// The file's type-1 cursor is put back on the record it stood on, so a caller
// walking the property file goes on where it was. Each output holds PRPADLEN
// bytes and is always terminated.
void GETPRPAD(CFILE* propf, const char* code, char* name, char* street, char* cityline);
