/*
 * Bodies of the shared test helpers: whole files as byte vectors, a control block of zero bytes,
 * repeatable record data and the table of expected system entries.
 */
#include "engine/testutil.h"

#include <cstring>
#include <fstream>
#include <iterator>

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> read_all(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void write_all(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

CFILE fresh_block() {
  CFILE f;
  std::memset(&f, 0, sizeof f);
  return f;
}

// The step of 7 shares no factor with 26, so the letters repeat only after 26 bytes; seed 0 starts
// a, h, o, v, c.
std::string pattern(int n, int seed) {
  std::string s(static_cast<size_t>(n), ' ');
  for (int i = 0; i < n; ++i) s[static_cast<size_t>(i)] = static_cast<char>('a' + (i * 7 + seed * 13) % 26);
  return s;
}

// The explicit lengths keep the closing zero byte in the data; without them the string would end
// before it.
const SysEntry SYSTEM_ENTRIES[17] = {
    {1, "MASTER", 0, ""},
    {2, "clear", 0, std::string("\x1b[2J\0", 5)},
    {2, "cel", 0, std::string("\x1b[K\0", 4)},
    {2, "leadin", 0, std::string("\x1b[\0", 3)},
    {2, "bell", 0, std::string("\x07\0", 2)},
    {2, "normal", 0, std::string("\x1b[0m\0", 5)},
    {2, "brite", 0, std::string("\x1b[1m\0", 5)},
    {2, "reverse", 0, std::string("\x1b[7m\0", 5)},
    {2, "curfor", 0, std::string("\x1b[1C\0", 5)},
    {2, "curbak", 0, std::string("\x1b[1D\0", 5)},
    {2, "cursave", 0, std::string("\x1b[s\0", 4)},
    {2, "restore", 0, std::string("\x1b[u\0", 4)},
    {2, "tertype", 3, ""},
    {2, "curint", 59, ""},
    {2, "curend", 72, ""},
    {2, "offcol", 0, ""},
    {2, "offrow", 0, ""},
};
