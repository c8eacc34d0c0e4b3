#include "data/fields.h"

#include <bit>
#include <cstdint>
#include <cstring>

char FLDVAL[FLDMAX][FLDLEN];

// Six tens fill the 60 entries; with a larger FLDMAX the added pointers would stay null until
// FLDRESET runs.
#define ZUL_SLOT1(i) FLDVAL[i]
#define ZUL_SLOT10(i)                                                                \
  ZUL_SLOT1(i), ZUL_SLOT1(i + 1), ZUL_SLOT1(i + 2), ZUL_SLOT1(i + 3), ZUL_SLOT1(i + 4), \
      ZUL_SLOT1(i + 5), ZUL_SLOT1(i + 6), ZUL_SLOT1(i + 7), ZUL_SLOT1(i + 8), ZUL_SLOT1(i + 9)
// Constant-initialised, so the pointers are valid before any code runs.
char* FLD[FLDMAX] = {ZUL_SLOT10(0),  ZUL_SLOT10(10), ZUL_SLOT10(20),
                     ZUL_SLOT10(30), ZUL_SLOT10(40), ZUL_SLOT10(50)};
#undef ZUL_SLOT10
#undef ZUL_SLOT1

void FLDRESET() {
  for (int i = 0; i < FLDMAX; i++) FLD[i] = FLDVAL[i];
  std::memset(FLDVAL, 0, sizeof FLDVAL);
}

// The caller provides strlen(text) bytes at dest, and the two must not overlap.
void STRPUT(char* dest, const char* text) { std::memcpy(dest, text, std::strlen(text)); }

namespace {

// The high bit of each byte of w that is zero, and maybe of bytes after the
// first zero one: the lowest bit set marks the first zero byte exactly.
constexpr uint64_t zeros_of(uint64_t w) { return (w - 0x0101010101010101ull) & ~w & 0x8080808080808080ull; }

// Copies the field at s (at most room bytes, ended by its terminator or by
// the room) to d, cut to FLDLEN - 1 characters and terminated; returns the
// field's length. Eight bytes at a time while both the field and the slot
// have them: a word is stored whole, so up to seven bytes after the copy's
// terminator change too (they held a longer earlier value's tail before).
// Bytes s[0 .. n - 1] (n <= room, n < FLDLEN) are copied already.
size_t copy_field(const char* s, size_t room, char* d, size_t n = 0) {
  if constexpr (std::endian::native == std::endian::little) {
    while (n + 8 <= room && n + 8 <= FLDLEN) {
      uint64_t w;
      std::memcpy(&w, s + n, 8);
      std::memcpy(d + n, &w, 8);
      const uint64_t z = zeros_of(w);
      if (z != 0) {
        n += static_cast<size_t>(std::countr_zero(z)) >> 3;
        d[n] = '\0';
        return n;
      }
      n += 8;
    }
  }
  for (; n < room && s[n] != '\0'; ++n)
    if (n < FLDLEN - 1) d[n] = s[n];
  d[n < FLDLEN - 1 ? n : FLDLEN - 1] = '\0';
  return n;
}

}  // namespace

void PUTNDATA(const char* data, int first, int count, int len) {
  if (data == nullptr) return;
  char sink[FLDLEN];  // the copy of a field that has no slot
  size_t pos = 0;
  if (len < 0) {
    for (int k = 0; k < count; k++) {
      const int slot = first + k;
      const size_t n = std::strlen(data + pos);
      if (slot >= 0 && slot < FLDMAX && FLD[slot] != nullptr) {
        const size_t c = n < FLDLEN - 1 ? n : FLDLEN - 1;
        std::memcpy(FLD[slot], data + pos, c);
        FLD[slot][c] = '\0';
      }
      pos += n + 1;  // the terminator
    }
    return;
  }
  const size_t limit = static_cast<size_t>(len);
  for (int k = 0; k < count; k++) {
    const int slot = first + k;
    char* d = slot >= 0 && slot < FLDMAX && FLD[slot] != nullptr ? FLD[slot] : sink;
    if constexpr (std::endian::native == std::endian::little) {
      // Most fields are shorter than a word: their terminator is in the
      // first eight bytes, which lie inside the data.
      if (pos + 8 <= limit) {
        uint64_t w;
        std::memcpy(&w, data + pos, 8);
        std::memcpy(d, &w, 8);
        const uint64_t z = zeros_of(w);
        if (z != 0) {
          const size_t n = static_cast<size_t>(std::countr_zero(z)) >> 3;
          d[n] = '\0';
          pos += n + 1;
          continue;
        }
        pos += copy_field(data + pos, limit - pos, d, 8);
        if (pos < limit) pos++;  // the terminator
        continue;
      }
    }
    pos += copy_field(data + pos, limit - pos, d);
    if (pos < limit) pos++;  // the terminator
  }
}

void PUTDATA(const char* data, int count, int len) { PUTNDATA(data, 1, count, len); }

int CRTNDATA(char* buf, int first, int count, int size) {
  long total = 0;
  for (int k = 0; k < count; k++) {
    const int slot = first + k;
    // An unusable entry packs as an empty field, so the fields after it keep their numbers.
    const char* text = (slot >= 0 && slot < FLDMAX && FLD[slot] != nullptr) ? FLD[slot] : "";
    const size_t n = strnlen(text, FLDLEN - 1);
    // The 1 is the terminator. For "abc" and "def" with size 7, the second field needs 4 + 3 + 1 =
    // 8 and is refused; the first is already in buf.
    if (size >= 0 && total + static_cast<long>(n) + 1 > size) return -1;
    std::memcpy(buf + total, text, n);
    buf[total + static_cast<long>(n)] = '\0';
    total += static_cast<long>(n) + 1;
  }
  return static_cast<int>(total);
}

int CRTDATA(char* buf, int count, int size) { return CRTNDATA(buf, 1, count, size); }

const char* GETFIELD(const char* data, int n, int len) {
  size_t pos = 0;
  if (len < 0) {
    for (int k = 1; k < n; k++) pos += std::strlen(data + pos) + 1;
    return data + pos;
  }
  const size_t limit = static_cast<size_t>(len);
  for (int k = 1; k < n && pos < limit; k++) {
    const void* end = std::memchr(data + pos, '\0', limit - pos);
    pos = end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - data) + 1 : limit + 1;
  }
  return pos < limit ? data + pos : "";
}

void field_offsets(const char* data, int len, int16_t* off, int count) {
  if (count < 1) return;
  int k = 1;
  off[1] = static_cast<int16_t>(len > 0 ? 0 : -1);
  // A terminator at i (i + 1 < len) starts the next field at i + 1. Eight
  // bytes at a time where the byte order allows: each zero byte of a word
  // marked exactly by its high bit (no borrow between bytes), then taken
  // from the lowest address up.
  const int end = len - 1;  // terminators before end count
  int i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t LOW7 = 0x7f7f7f7f7f7f7f7full;
    for (; i + 8 <= end && k < count; i += 8) {
      uint64_t w;
      std::memcpy(&w, data + i, sizeof w);
      uint64_t zeros = ~(((w & LOW7) + LOW7) | w | LOW7);
      for (; zeros != 0 && k < count; zeros &= zeros - 1)
        off[++k] = static_cast<int16_t>(i + std::countr_zero(zeros) / 8 + 1);
    }
  }
  for (; i < end && k < count; ++i)
    if (data[i] == '\0') off[++k] = static_cast<int16_t>(i + 1);
  while (k < count) off[++k] = -1;
}
