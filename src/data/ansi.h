// The terminal settings of a fresh "system.fle": the entries that drive an
// ANSI terminal, in the order the initialiser adds them. Text settings keep
// their control sequence with its terminating zero as the record's data;
// numeric settings keep their value in the entry's number and have no data.
#pragma once

#include <cstdint>

struct ANSIENT {
  int type;            // record type
  const char* key;     // setting name
  int32_t number;      // numeric value, 0 for text settings
  const char* data;    // data bytes (terminator included), nullptr for none
  int len;             // number of data bytes
};

inline constexpr ANSIENT ANSISET[] = {
    {1, "MASTER", 0, nullptr, 0},
    {2, "clear", 0, "\x1b[2J", 5},
    {2, "cel", 0, "\x1b[K", 4},
    {2, "leadin", 0, "\x1b[", 3},
    {2, "bell", 0, "\x07", 2},
    {2, "normal", 0, "\x1b[0m", 5},
    {2, "brite", 0, "\x1b[1m", 5},
    {2, "reverse", 0, "\x1b[7m", 5},
    {2, "curfor", 0, "\x1b[1C", 5},
    {2, "curbak", 0, "\x1b[1D", 5},
    {2, "cursave", 0, "\x1b[s", 4},
    {2, "restore", 0, "\x1b[u", 4},
    {2, "tertype", 3, nullptr, 0},
    {2, "curint", 59, nullptr, 0},
    {2, "curend", 72, nullptr, 0},
    {2, "offcol", 0, nullptr, 0},
    {2, "offrow", 0, nullptr, 0},
};
