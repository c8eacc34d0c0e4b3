/*
 * Builds the text keys under which business records are stored and sorted, plus one display form
 * of a name. Most builders rest on padcopy, which writes no terminator, so each caller either adds
 * its own or lets the next part of a compound key follow directly. Nothing is kept between calls:
 * results go only to the caller's buffer, which must have room for the full width and the
 * terminator.
 */
#include "data/keys.h"

#include <cstdio>
#include <cstring>

namespace {

// Copies at most width characters of text into dest and pads with blanks
// to width; no terminator.
void padcopy(char* dest, const char* text, int width) {
  // Stopping at width cuts a longer text and keeps the pad count below from going negative.
  const size_t n = strnlen(text, static_cast<size_t>(width));
  std::memcpy(dest, text, n);
  std::memset(dest + n, ' ', static_cast<size_t>(width) - n);
}

}  // namespace

void MAKRECKE(char* dest, int32_t number) {
  char digits[16];
  const int n = std::snprintf(digits, sizeof digits, "%ld", static_cast<long>(number));
  // Right-align the digits in 10 positions; a longer text keeps its last 10.
  const int keep = n < RECKLEN ? n : RECKLEN;
  // The zeros go in first and the digits overwrite the tail: 42 gives n = 2, so only positions 8
  // and 9 change. A minus sign counts as a digit here, which makes -42 "0000000-42".
  std::memset(dest, '0', RECKLEN);
  std::memcpy(dest + RECKLEN - keep, digits + n - keep, static_cast<size_t>(keep));
  dest[RECKLEN] = '\0';
}

void MAKPRPKE(char* dest, const char* id) {
  padcopy(dest, id, PRPKLEN);
  dest[PRPKLEN] = '\0';
}

void MAKVENKE(char* dest, const char* id) {
  padcopy(dest, id, VENKLEN);
  dest[VENKLEN] = '\0';
}

void MAKTENKE(char* dest, const char* name) {
  std::memset(dest, ' ', TENKLEN);
  const char* comma = std::strchr(name, ',');
  const size_t len = std::strlen(name);
  // A comma at index 8 or less ends the surname. For "Richardson, Mary" it is at index 10, so 9
  // characters are copied and the last of them is replaced by the initial below, giving
  // "RichardsM".
  if (comma == nullptr || comma - name > TENKLEN - 1) {
    std::memcpy(dest, name, len < TENKLEN ? len : TENKLEN);
  } else {
    std::memcpy(dest, name, static_cast<size_t>(comma - name));
  }
  if (comma != nullptr) {
    const size_t c = static_cast<size_t>(comma - name);
    // The initial is read two places after the comma, past one blank. "Lee," has length 4 and c =
    // 3, so the test fails and the position stays blank.
    if (len > c + 2) dest[TENKLEN - 1] = name[c + 2];
  }
  dest[TENKLEN] = '\0';
}

void MAKDATKE(char* dest, const char* date) {
  const size_t len = strnlen(date, DATKLEN);
  // Source position for each output position: the year first, then month and day, so "123187"
  // becomes "871231".
  static const int from[DATKLEN] = {4, 5, 0, 1, 2, 3};
  for (int i = 0; i < DATKLEN; i++) {
    const size_t k = static_cast<size_t>(from[i]);
    dest[i] = k < len ? date[k] : ' ';
  }
  dest[DATKLEN] = '\0';
}

void MAKENEWN(char* dest, const char* name, int size) {
  // Leaves dest untouched, and keeps size - 1 from wrapping around as an unsigned value.
  if (size <= 0) return;
  const size_t room = static_cast<size_t>(size) - 1;
  auto copy = [&](const char* text) {
    const size_t n = strnlen(text, room);
    std::memcpy(dest, text, n);
    dest[n] = '\0';
  };
  const char* comma = std::strchr(name, ',');
  if (comma == nullptr) return copy(name);
  const char* given = comma + 1;
  while (*given == ' ') given++;
  if (*given == '\0') return copy(name);
  size_t n = strnlen(given, room);
  std::memcpy(dest, given, n);
  if (n < room) dest[n++] = ' ';
  const size_t last = static_cast<size_t>(comma - name);
  // The surname gets only the room that is left. With size 6, "John" and the blank fill all 5
  // places, so m is 0 and the result is "John ".
  const size_t m = last < room - n ? last : room - n;
  std::memcpy(dest + n, name, m);
  dest[n + m] = '\0';
}

void MAKKEY2(char* key, const char* property, const char* account) {
  padcopy(key, property, PRPKLEN);
  // The account is not padded, so this key's length varies: "10" and "4000" give 14 characters.
  const size_t n = strnlen(account, ACCTLEN);
  std::memcpy(key + PRPKLEN, account, n);
  key[PRPKLEN + n] = '\0';
}

void MAKTRNKE(char* key, const char* property, const char* account, const char* date) {
  padcopy(key, property, PRPKLEN);
  // Here the account is padded, so the date starts at offset 20 in every key; MAKDATKE then writes
  // the terminator for the whole key.
  padcopy(key + PRPKLEN, account, ACCTLEN);
  MAKDATKE(key + PRPKLEN + ACCTLEN, date);
}
