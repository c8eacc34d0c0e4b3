#include "data/convert.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <cstdio>
#include <cstring>

namespace {

bool isspace3(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isdigit0(char c) { return c >= '0' && c <= '9'; }

// Leading blanks, tabs and line feeds, then an optional sign. Returns the
// first character after them and sets neg.
const char* skipsign(const char* p, bool& neg) {
  neg = false;
  while (isspace3(*p)) ++p;
  if (*p == '+' || *p == '-') {
    neg = (*p == '-');
    ++p;
  }
  return p;
}

// Digits accumulated modulo 2^32, the way a fixed-width integer wraps; at
// most limit digits (limit < 0: any number).
uint32_t digits(const char* p, int limit, bool neg) {
  uint32_t v = 0;
  for (int k = 0; isdigit0(*p) && (limit < 0 || k < limit); ++k, ++p)
    v = v * 10u + static_cast<uint32_t>(*p - '0');
  return neg ? 0u - v : v;
}

}  // namespace

int16_t ATOIN(const char* text, int n) {
  if (text == nullptr || n <= 0) return 0;
  bool neg;
  const char* p = skipsign(text, neg);
  return static_cast<int16_t>(digits(p, n, neg));
}

int32_t ATOL(const char* text) {
  if (text == nullptr) return 0;
  bool neg;
  const char* p = skipsign(text, neg);
  return static_cast<int32_t>(digits(p, -1, neg));
}

int16_t ATOI(const char* text) { return static_cast<int16_t>(ATOL(text)); }

// The digits form one integer of at most 9 significant digits, of which at
// most 4 lie after the point. Integer digits beyond the ninth still count as
// places (the value keeps its size, only its precision is limited); decimals
// beyond the limits are dropped, not rounded. Leading zeros are not
// significant.
double ATOF(const char* text) {
  if (text == nullptr) return 0.0;
  bool neg;
  const char* p = skipsign(text, neg);
  static const double kPow10[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
  // Most amounts have at most 9 digits, at most 4 of them decimals: every
  // digit counts then, and the value is their integer over the decimals'
  // power of ten, as the general loop below works it out.
  {
    const char* q = p;
    uint64_t whole = 0;
    int n = 0, nf = 0;
    for (; isdigit0(*q) && n <= 9; ++q, ++n) whole = whole * 10 + static_cast<uint64_t>(*q - '0');
    if (n <= 9 && *q == '.')
      for (++q; isdigit0(*q) && nf <= 4 && n + nf <= 9; ++q, ++nf)
        whole = whole * 10 + static_cast<uint64_t>(*q - '0');
    if (!isdigit0(*q) && nf <= 4 && n + nf <= 9) {
      const double v = static_cast<double>(whole) / kPow10[nf];
      return neg ? -v : v;
    }
  }
  int64_t acc = 0;
  int sig = 0, frac = 0, scale = 0;
  for (; isdigit0(*p); ++p) {
    if (acc == 0 && *p == '0') continue;
    if (sig < 9) {
      acc = acc * 10 + (*p - '0');
      ++sig;
    } else {
      ++scale;
    }
  }
  if (*p == '.') {
    for (++p; isdigit0(*p); ++p) {
      if (scale > 0 || frac >= 4 || sig >= 9) continue;
      acc = acc * 10 + (*p - '0');
      ++frac;
      if (acc != 0) ++sig;
    }
  }
  double v = static_cast<double>(acc);
  for (int k = 0; k < scale; ++k) v *= 10.0;
  v /= kPow10[frac];
  return neg ? -v : v;
}

// to_chars writes what printf's "%d" writes, without its format parsing;
// the sizes hold every value (ITOASIZE 7: "-32768", LTOASIZE 12).
void ITOA(int16_t value, char* dest) { *std::to_chars(dest, dest + ITOASIZE - 1, value).ptr = '\0'; }

void LTOA(int32_t value, char* dest) { *std::to_chars(dest, dest + LTOASIZE - 1, value).ptr = '\0'; }

namespace {

// value in fixed point with d (0 to 3) decimals into out, as printf's
// "%.*f" writes it but a rounded-away negative as plain zero; false (out
// untouched) when |value| is 2^53 or more or not finite. Below 2^53 a
// double is m * 2^-s with m < 2^53, so value * 10^d is m * 10^d (below 2^63)
// shifted right by s: the bits shifted out say exactly whether it lies
// below, above or on the half, which rounds to even as printf does.
bool fixed_small(double value, int d, char* out) {
  static constexpr uint64_t POW10[4] = {1, 10, 100, 1000};
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  if (biased > 1075) return false;  // 2^53 or more, infinite or NaN
  uint64_t m = bits & ((uint64_t{1} << 52) - 1);
  int shift = 1074;  // subnormal: m * 2^-1074
  if (biased != 0) {
    m |= uint64_t{1} << 52;
    shift = 1075 - biased;
  }
  const uint64_t n = m * POW10[d];
  uint64_t q = 0;  // value * 10^d rounded
  if (shift == 0) {
    q = n;
  } else if (shift < 64) {
    q = n >> shift;
    const uint64_t rest = n & ((uint64_t{1} << shift) - 1), half = uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (q & 1) != 0)) ++q;
  }  // else n < 2^63 <= the half: zero
  const bool negative = (bits >> 63) != 0 && q != 0;
  char digits[24];  // q < 2^63: 19 digits, the point and the sign
  char* const end = digits + sizeof digits;
  char* p = end;
  for (int k = 0; k < d; ++k, q /= 10) *--p = static_cast<char>('0' + q % 10);
  if (d > 0) *--p = '.';
  do {
    *--p = static_cast<char>('0' + q % 10);
    q /= 10;
  } while (q != 0);
  if (negative) *--p = '-';
  std::memcpy(out, p, static_cast<std::size_t>(end - p));
  out[end - p] = '\0';
  return true;
}

}  // namespace

void FTOA(double value, char* dest, int d, std::size_t size) {
  if (dest == nullptr || size == 0) return;
  if (d < 0) d = 0;
  if (d > 9) d = 9;
  char buf[400];  // room for any double in fixed point with 9 decimals
  if (d > 3 || !fixed_small(value, d, buf)) {
    // to_chars writes what printf's "%.*f" writes in the C locale, several
    // times as fast; infinities and NaNs keep printf's spelling.
    const std::to_chars_result r = std::isfinite(value)
                                       ? std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::fixed, d)
                                       : std::to_chars_result{buf, std::errc::value_too_large};
    if (r.ec == std::errc{})
      *r.ptr = '\0';
    else
      std::snprintf(buf, sizeof buf, "%.*f", d, value);
    // A value that rounds to zero is zero: no "-0.00" from a tiny negative
    // remainder of a sum.
    if (buf[0] == '-' && std::strspn(buf + 1, "0.") == std::strlen(buf + 1))
      std::memmove(buf, buf + 1, std::strlen(buf));
    if (buf[0] == '\0') std::strcpy(buf, "0");
  }
  STRZCPY(dest, buf, size);
}

const char* DECIN(const char* text) {
  return text == nullptr ? nullptr : std::strchr(text, '.');
}

char* DECIN(char* text) { return text == nullptr ? nullptr : std::strchr(text, '.'); }

void CLEAR(char* dest, int count, char byte) {
  if (dest != nullptr && count > 0) std::memset(dest, byte, static_cast<std::size_t>(count));
}

int STRN0CPY(char* dest, const char* text, int n) {
  if (dest == nullptr || text == nullptr || n <= 0) return 0;
  const size_t k = strnlen(text, static_cast<size_t>(n));
  std::memmove(dest, text, k);
  return static_cast<int>(k);
}

std::size_t STRZCPY(char* dest, const char* text, std::size_t size) {
  if (dest == nullptr || size == 0) return 0;
  const std::size_t k = text == nullptr ? 0 : strnlen(text, size - 1);
  std::memmove(dest, text, k);
  dest[k] = '\0';
  return k;
}

void PSTRNCPY(char* dest, const char* text, int n) { STRN0CPY(dest, text, n); }

int CHRINDEX(const char* text, char c, int start) {
  if (text == nullptr) return -1;
  if (start < 0) start = 0;
  // Walk up to start first so a start beyond the end never reads past it.
  int k = 0;
  while (k < start && text[k] != '\0') ++k;
  if (k < start) return -1;
  for (; text[k] != '\0'; ++k)
    if (text[k] == c) return k;
  return -1;
}

namespace {

// ATONUM of the usual text, an optional '-' and at least one digit up to a
// '.' or the end, when all of it fits the width: written left to right at
// once. False (nothing written) for any other text, or when the number would
// not fit whole, where the general way decides what is dropped.
bool atonum_plain(char* dest, const char* text, int width, int decimals, char flag) {
  const bool neg = text[0] == '-';
  const char* digits = text + (neg ? 1 : 0);
  int nd = 0;
  while (isdigit0(digits[nd])) ++nd;
  if (nd == 0 || (digits[nd] != '\0' && digits[nd] != '.')) return false;
  const int commas = (nd - 1) / 3;
  const int total = (neg ? 1 : 0) + (flag == '$' ? 1 : 0) + nd + commas + (decimals > 0 ? decimals + 1 : 0);
  if (total > width) return false;
  char* p = dest;
  std::memset(p, ' ', static_cast<std::size_t>(width - total));
  p += width - total;
  if (neg) *p++ = '-';
  if (flag == '$') *p++ = '$';
  // The first group of one to three digits, then a ',' before each three.
  int k = nd - 3 * commas;
  std::memcpy(p, digits, static_cast<std::size_t>(k));
  p += k;
  for (; k < nd; k += 3) {
    *p++ = ',';
    std::memcpy(p, digits + k, 3);
    p += 3;
  }
  if (decimals > 0) {
    *p++ = '.';
    const char* src = digits[nd] == '.' ? digits + nd + 1 : digits + nd;
    for (int d = 0; d < decimals; ++d) *p++ = *src != '\0' ? *src++ : '0';
  }
  return true;
}

}  // namespace

void ATONUM(char* dest, const char* text, int width, int decimals, char flag) {
  if (dest == nullptr || width <= 0) return;
  if (text == nullptr) text = "";
  if (decimals < 0) decimals = 0;
  if (atonum_plain(dest, text, width, decimals, flag)) return;
  auto put = [&](int pos, char c) {
    if (pos >= 0 && pos < width) dest[pos] = c;
  };
  std::memset(dest, ' ', static_cast<std::size_t>(width));

  const char* dot = DECIN(text);
  int intlen = dot ? static_cast<int>(dot - text) : static_cast<int>(std::strlen(text));
  int last;  // rightmost column of the integer part
  if (decimals > 0) {
    int point = width - decimals - 1;
    put(point, '.');
    const char* src = dot ? dot + 1 : "";
    for (int k = 0; k < decimals; ++k) {
      char c = '0';
      if (*src != '\0') c = *src++;
      put(point + 1 + k, c);
    }
    last = point - 1;
  } else {
    last = width - 1;
  }

  // Integer part from right to left; a ',' after every three characters.
  int pos = last, counter = 5, left = -1;
  int i = intlen - 1;
  while (i >= 0 && pos >= 0) {
    if (counter % 4 == 0 && text[i] != '-') {
      dest[pos] = ',';
    } else {
      dest[pos] = text[i];
      --i;
    }
    left = pos;
    --pos;
    ++counter;
  }
  if (left >= 0 && dest[left] == ',') dest[left] = ' ';

  if (flag == '$') {
    // The number starts at its first non-blank column (the '.' when the text
    // has no integer part).
    int start = 0;
    while (start < width && dest[start] == ' ') ++start;
    if (start > 0 && start < width) {
      if (dest[start] == '-') {
        dest[start - 1] = '-';
        dest[start] = '$';
      } else {
        dest[start - 1] = '$';
      }
    }
  }
}
