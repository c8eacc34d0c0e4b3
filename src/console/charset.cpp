/*
 * Chooses the terminal's character set from a setting and locale strings, writes code page 437
 * cells in that set, and decodes UTF-8 one byte at a time. CSCHOOSE only returns its choice;
 * CSCELL goes by the shared TERMCS. U8FEED keeps its progress in the caller's U8DEC, which must
 * survive between calls.
 */
#include "console/charset.h"

#include <cctype>
#include <cstring>

#include "data/cp437.h"

int TERMCS = CSCP437;

namespace {

// Only a is folded, so b must be given in lower case; a need not end at n.
bool same(const char* a, const char* b, size_t n) {
  if (std::strlen(b) != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

bool utf8_name(const char* s, size_t n) { return same(s, "utf-8", n) || same(s, "utf8", n); }

// A locale name such as "en_US.UTF-8", "de_DE.utf8@euro", "C.UTF-8" or
// "UTF-8" alone.
bool says_utf8(const char* locale) {
  const char* dot = std::strchr(locale, '.');
  const char* set = dot != nullptr ? dot + 1 : locale;
  // The modifier is cut off: "de_DE.utf8@euro" leaves "utf8", length 4.
  const char* at = std::strchr(set, '@');
  return utf8_name(set, at != nullptr ? static_cast<size_t>(at - set) : std::strlen(set));
}

bool given(const char* s) { return s != nullptr && *s != '\0'; }

// The locales that name no character set: the portable ones.
bool portable(const char* locale) {
  return std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0;
}

}  // namespace

int CSCHOOSE(const char* setting, const char* lcall, const char* lcctype, const char* lang) {
  if (given(setting)) {
    const size_t n = std::strlen(setting);
    if (same(setting, "cp437", n)) return CSCP437;
    if (utf8_name(setting, n)) return CSUTF8;
    if (same(setting, "ascii", n)) return CSASCII;
    return CSBAD;
  }
  // The first non-empty value decides alone: lcall "C" gives CSASCII even when lang is
  // "en_US.UTF-8".
  for (const char* v : {lcall, lcctype, lang}) {
    if (!given(v)) continue;
    if (says_utf8(v)) return CSUTF8;
    return portable(v) ? CSASCII : CSCP437;
  }
  return CSASCII;
}

char CSASCIICH(unsigned char ch) {
  if (ch < 0x80) return static_cast<char>(ch);
  switch (ch) {
    case 0xC4: return '-';
    case 0xCD: return '=';
    case 0xB3:
    case 0xBA: return '|';
    default: break;
  }
  // 0xB4-0xDA less the four above: the corners, tees and crossings.
  return ch >= 0xB3 && ch <= 0xDA ? '+' : '?';
}

void CSCELL(std::string& out, unsigned char ch) {
  if (TERMCS == CSCP437 || ch < 0x80) {
    out += static_cast<char>(ch);
    return;
  }
  if (TERMCS == CSASCII) {
    out += CSASCIICH(ch);
    return;
  }
  char u[4];
  out.append(u, static_cast<size_t>(UTF8PUT(CP437UNI(ch), u)));
}

int U8FEED(U8DEC& d, unsigned char b) {
  if (d.need == 0) {
    d = U8DEC{};
    if (b < 0x80) return b;
    if (b >= 0xC2 && b <= 0xDF) {
      d.need = 1;
      d.cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      d.need = 2;
      d.cp = b & 0x0F;
      if (b == 0xE0) d.lo = 0xA0;  // below: overlong
      if (b == 0xED) d.hi = 0x9F;  // above: surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      d.need = 3;
      d.cp = b & 0x07;
      if (b == 0xF0) d.lo = 0x90;  // below: overlong
      if (b == 0xF4) d.hi = 0x8F;  // above: past U+10FFFF
    } else {
      return U8BAD;
    }
    return U8MORE;
  }
  if (b < d.lo || b > d.hi) {
    // A stray continuation byte is used up with the bad sequence. Any other byte may begin a new
    // character, so U8AGAIN asks for it again: E2 then 41 gives U8AGAIN, and 41 fed again gives
    // 'A'.
    const bool continuation = b >= 0x80 && b <= 0xBF;
    d = U8DEC{};
    return continuation ? U8BAD : U8AGAIN;
  }
  d.cp = (d.cp << 6) | (b & 0x3F);
  // The narrowed ranges bind only the byte right after the lead.
  d.lo = 0x80;
  d.hi = 0xBF;
  if (--d.need > 0) return U8MORE;
  // Saved first, as the reset clears it. E2 94 80 builds 0x2, 0x94, then 0x2500.
  const char32_t cp = d.cp;
  d = U8DEC{};
  return static_cast<int>(cp);
}
