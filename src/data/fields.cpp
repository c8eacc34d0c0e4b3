#include "data/fields.h"

#include <bit>
#include <cstdint>
#include <cstring>

char FLDVAL[FLDMAX][FLDLEN];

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

void STRPUT(char* dest, const char* text) { std::memcpy(dest, text, std::strlen(text)); }

namespace {

// The high bit of each byte of w that is zero, exactly (no borrow runs
// from one byte into the next).
constexpr uint64_t zero_bytes(uint64_t w) {
  constexpr uint64_t LOW7 = 0x7f7f7f7f7f7f7f7full;
  return ~(((w & LOW7) + LOW7) | w | LOW7);
}

// Bit i set where data[from + i] is a zero byte, for i < n <= 64.
uint64_t terminators(const char* data, size_t from, size_t n) {
  uint64_t mask = 0;
  size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // A word's zero bytes' high bits gathered into its eight bits by one
    // multiplication: the product's top byte holds byte j's bit at bit j.
    for (; i + 8 <= n; i += 8) {
      uint64_t w;
      std::memcpy(&w, data + from + i, sizeof w);
      mask |= ((zero_bytes(w) >> 7) * 0x0102040810204080ull >> 56) << i;
    }
  }
  for (; i < n; ++i)
    if (data[from + i] == '\0') mask |= uint64_t{1} << i;
  return mask;
}

// Copies field bytes data[at .. at + n - 1] (n characters; data[at + n] is
// its terminator when at + n < limit) to d, cut to FLDLEN - 1 characters,
// terminated. A field shorter than 16 bytes whose 16 bytes lie inside the
// data is copied as those 16 bytes, its terminator with them: up to 15
// bytes after the copy's terminator change too.
void put_field(char* d, const char* data, size_t at, size_t n, size_t limit) {
  if (at + 32 <= limit) {
    std::memcpy(d, data + at, 32);
    if (n < 32) return;
  }
  const size_t c = n < FLDLEN - 1 ? n : FLDLEN - 1;
  std::memcpy(d, data + at, c);
  d[c] = '\0';
}

}  // namespace

void PUTNDATA(const char* data, int first, int count, int len) {
  if (data == nullptr) return;
  char sink[FLDLEN];  // the copy of a field that has no slot
  auto slot = [&](int k) {
    const int i = first + k;
    return i >= 0 && i < FLDMAX && FLD[i] != nullptr ? FLD[i] : sink;
  };
  size_t pos = 0;
  if (len < 0) {
    for (int k = 0; k < count; k++) {
      const int i = first + k;
      const size_t n = std::strlen(data + pos);
      if (i >= 0 && i < FLDMAX && FLD[i] != nullptr) {
        const size_t c = n < FLDLEN - 1 ? n : FLDLEN - 1;
        std::memcpy(FLD[i], data + pos, c);
        FLD[i][c] = '\0';
      }
      pos += n + 1;  // the terminator
    }
    return;
  }
  // The terminators of 64 bytes at a time are found as the bits of a word,
  // then each field is copied: where a field starts does not wait for the
  // copy of the one before, nor for a search from its own start.
  const size_t limit = static_cast<size_t>(len);
  int k = 0;
  for (size_t base = 0; base < limit && k < count; base += 64) {
    for (uint64_t mask = terminators(data, base, limit - base < 64 ? limit - base : 64); mask != 0 && k < count;
         mask &= mask - 1) {
      const size_t end = base + static_cast<size_t>(std::countr_zero(mask));
      put_field(slot(k++), data, pos, end - pos, limit);
      pos = end + 1;
    }
  }
  // A last field without its terminator ends at the data's end; the fields
  // after it are empty.
  if (k < count && pos < limit) put_field(slot(k++), data, pos, limit - pos, limit);
  for (; k < count; ++k) *slot(k) = '\0';
}

void PUTDATA(const char* data, int count, int len) { PUTNDATA(data, 1, count, len); }

int CRTNDATA(char* buf, int first, int count, int size) {
  long total = 0;
  for (int k = 0; k < count; k++) {
    const int slot = first + k;
    const char* text = (slot >= 0 && slot < FLDMAX && FLD[slot] != nullptr) ? FLD[slot] : "";
    const size_t n = strnlen(text, FLDLEN - 1);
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
    for (; i + 8 <= end && k < count; i += 8) {
      uint64_t w;
      std::memcpy(&w, data + i, sizeof w);
      uint64_t zeros = zero_bytes(w);
      for (; zeros != 0 && k < count; zeros &= zeros - 1)
        off[++k] = static_cast<int16_t>(i + std::countr_zero(zeros) / 8 + 1);
    }
  }
  for (; i < end && k < count; ++i)
    if (data[i] == '\0') off[++k] = static_cast<int16_t>(i + 1);
  while (k < count) off[++k] = -1;
}
