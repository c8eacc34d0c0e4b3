// Record data as text fields, and the shared field buffers.
//
// A business record's data is a run of text fields, each ended by a zero
// byte, packed back to back and numbered from 1. Numbers, dates and money
// are stored as text. `FLD` holds 60 pointers, entry i pointing at the
// 80-byte slot i of `FLDVAL`; slot 0 is never used by the packing
// operations, so at most 59 fields of at most 79 characters are unpacked.
#pragma once

#include <cstdint>

constexpr int FLDMAX = 60;  // entries of FLD / slots of FLDVAL
constexpr int FLDLEN = 80;  // bytes per slot, terminator included

extern char* FLD[FLDMAX];
extern char FLDVAL[FLDMAX][FLDLEN];

// Points every FLD entry at its own slot and empties every slot.
void FLDRESET();

// Copies the characters of text, without its terminator, to dest.
void STRPUT(char* dest, const char* text);

// Unpacks fields 1 ... count of data, in order, into FLD[first] ...
// FLD[first + count - 1]; each copy is cut to 79 characters. Entries past
// FLD[59] are not touched. Each entry must point at FLDLEN bytes: the bytes
// after a copy's terminator may change. When len is given (>= 0) no byte at or beyond
// data[len] is read and fields missing there come out empty; with len -1
// the data must hold count terminators.
void PUTNDATA(const char* data, int first, int count, int len = -1);
// PUTNDATA(data, 1, count, len).
void PUTDATA(const char* data, int count, int len = -1);

// Packs FLD[first] ... FLD[first + count - 1] into buf, each followed by a
// zero byte; returns the total length, terminators included. When size is
// given (>= 0) and the fields do not fit in size bytes, nothing beyond
// buf[size - 1] is written and the result is -1 (which the engine refuses
// as a length, so a record that did not fit is never stored cut short).
int CRTNDATA(char* buf, int first, int count, int size = -1);
// CRTNDATA(buf, 1, count, size).
int CRTDATA(char* buf, int count, int size = -1);

// Points at field n (1-based) of data, skipping n - 1 fields; field 1 is
// data itself. When len is given (>= 0) and field n does not start inside
// data[0 .. len - 1], the result is an empty text.
const char* GETFIELD(const char* data, int n, int len = -1);

// Where fields 1 ... count of data (len bytes) start, in one pass: off[k]
// is the offset of field k, -1 when it does not start inside data[0 .. len
// - 1] (GETFIELD(data, k, len) is then the empty text); off[0] is not set.
void field_offsets(const char* data, int len, int16_t* off, int count);
