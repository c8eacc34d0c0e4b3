#include "output/templates.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "data/convert.h"

namespace {

constexpr int DATEWIDTH = 8;  // MM/DD/YY

const char* orempty(const char* s) { return s ? s : ""; }

// How many blanks line[from ...] starts with, up to column end; eight
// columns at a time where the byte order allows (a wide line's fields are
// measured by the blanks after their '@').
int blanks(const char* line, int from, int end) {
  int i = from;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t BLANKS = 0x2020202020202020ull;
    for (; i + 8 <= end; i += 8) {
      uint64_t w;
      std::memcpy(&w, line + i, sizeof w);
      if (w != BLANKS) return i + std::countr_zero(w ^ BLANKS) / 8 - from;
    }
  }
  while (i < end && line[i] == ' ') ++i;
  return i > from ? i - from : 0;
}

// The one filler behind MAKELINE and MAKLONLI: cols usable columns.
void fill(const char* tmpl, char* out, FLDDESC* fields, int count, int cols) {
  tmpl = orempty(tmpl);
  std::memset(out, ' ', static_cast<std::size_t>(cols));
  int len = STRN0CPY(out, tmpl, cols);
  out[cols] = '\0';

  // Each '@' is looked for from the one before (a scan from column 0 for
  // every field made a wide line's filling quadratic in its fields).
  int k = 0;
  for (const char* at = static_cast<const char*>(std::memchr(tmpl, '@', static_cast<std::size_t>(len)));
       at != nullptr;
       at = static_cast<const char*>(std::memchr(at + 1, '@', static_cast<std::size_t>(tmpl + len - at - 1)))) {
    const int col = static_cast<int>(at - tmpl);
    if (fields == nullptr || k >= count) return;
    FLDDESC& f = fields[k++];
    if (f.type == 'D' && col > cols - DATEWIDTH) return;
    if ((f.type == 'N' || f.type == '$') && f.width > cols - col)
      f.width = static_cast<int16_t>(cols - col);
    PUTFIELD(out, col, cols, f);
  }
}

}  // namespace

void MAKELINE(const char* tmpl, char* out, FLDDESC* fields, int count) {
  fill(tmpl, out, fields, count, LINECOLS);
}

void MAKLONLI(const char* tmpl, char* out, FLDDESC* fields, int count) {
  fill(tmpl, out, fields, count, LONGCOLS);
}

void PUTFIELD(char* line, int col, int cols, const FLDDESC& f) {
  if (line == nullptr || col < 0 || col >= cols) return;
  int room = cols - col;
  int width = f.width < room ? f.width : room;
  switch (f.type) {
    case 'A': {
      // The text over the '@' and the blanks after it, up to the next
      // non-blank or the last column; the last column itself stays blank.
      // Those columns are blank already, so only the text is written (a
      // blank over the '@' for an empty text), and the blanks are counted
      // only as far as the text reaches.
      const char* text = orempty(f.value);
      const int len = static_cast<int>(strnlen(text, static_cast<std::size_t>(cols - col - 1)));
      const int n = blanks(line, col + 1, col + 1 + len);
      if (n > 0)
        std::memmove(line + col, text, static_cast<std::size_t>(n));
      else if (col + 1 < cols && line[col + 1] == ' ')
        line[col] = ' ';
      break;
    }
    case 'N':
      PUTNUMBE(line + col, f.value, width, f.decimals);
      break;
    case '$':
      PUTDOLLA(line + col, f.value, width, f.decimals);
      break;
    case 'D':
      if (room >= DATEWIDTH) PUTDATE(line + col, f.value);
      break;
    case 'P':
      PUTPHONE(line + col, f.value, room);
      break;
    default:
      break;
  }
}

void PUTALPHA(char* dest, const char* text, int width) {
  if (dest == nullptr || width <= 0) return;
  text = orempty(text);
  const std::size_t n = strnlen(text, static_cast<std::size_t>(width));
  std::memmove(dest, text, n);
  std::memset(dest + n, ' ', static_cast<std::size_t>(width) - n);
}

void PUTNUMBE(char* dest, const char* text, int width, int decimals) {
  ATONUM(dest, (text && *text) ? text : "0", width, decimals, 'N');
}

void PUTDOLLA(char* dest, const char* text, int width, int decimals) {
  ATONUM(dest, (text && *text) ? text : "0", width, decimals, '$');
}

void PUTDATE(char* dest, const char* date) {
  if (dest == nullptr) return;
  date = orempty(date);
  if (strnlen(date, 7) != 6) {
    CLEAR(dest, DATEWIDTH, ' ');
    return;
  }
  const char form[DATEWIDTH] = {date[0], date[1], '/', date[2], date[3], '/', date[4], date[5]};
  std::memcpy(dest, form, DATEWIDTH);
}

int PUTPHONE(char* dest, const char* digits, int room) {
  if (dest == nullptr || room <= 0) return 0;
  digits = orempty(digits);
  std::size_t n = std::strlen(digits);
  // Ten digits must not reach the third mask, or a bare "ext." would follow them. With eleven, the
  // ten blanks are used up and the last digit is appended after "ext.".
  const char* mask = n < 8 ? "   -" : n < 11 ? "(   )*   -" : "(   )*   -    *ext.";
  char buf[128];
  MAKEPAT(digits, mask, buf, sizeof buf);
  return STRN0CPY(dest, buf, room);
}

void MAKEPAT(const char* text, const char* mask, char* dest, std::size_t size) {
  if (dest == nullptr || size == 0) return;
  text = orempty(text);
  mask = orempty(mask);
  std::size_t o = 0;
  auto put = [&](char c) {
    // Characters that do not fit are dropped while the loops run on, so o stops at size - 1 and
    // the terminator always has room.
    if (o + 1 < size) dest[o++] = c;
  };
  if (*mask == '\\') {
    while (*text) put(*text++);
    for (const char* m = mask + 1; *m; ++m) put(*m);
  } else {
    const char* m = mask;
    while (*text) {
      if (*m == '\0') {
        while (*text) put(*text++);
        break;
      }
      // Only a blank uses up text; other mask characters move the mask alone. "12" over "(   )*x"
      // gives "(12", and the rest of the mask then adds " ) x".
      if (*m == ' ')
        put(*text++);
      else
        put(*m == '*' ? ' ' : *m);
      ++m;
    }
    for (; *m; ++m) put(*m == '*' ? ' ' : *m);
  }
  dest[o] = '\0';
}

// Callers may pass MONEY a buffer of FTOASIZE, so the two sizes have to stay equal.
static_assert(MONEYLEN == FTOASIZE, "money texts are FTOA texts");

void MONEY(double amount, char* text) { FTOA(amount, text, 2, MONEYLEN); }
