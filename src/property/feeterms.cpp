#include "property/feeterms.h"

#include <cstring>

#include "data/convert.h"

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// Three digits and then no further digit.
bool group(const char* p) { return digit(p[0]) && digit(p[1]) && digit(p[2]) && !digit(p[3]); }

}  // namespace

double GETPERCE(const char* terms) {
  if (terms == nullptr) return 0.0;
  const char* mark = std::strchr(terms, '%');
  if (mark == nullptr) return 0.0;
  const char* p = mark;
  while (p > terms && (p[-1] == ' ' || p[-1] == '\t')) --p;
  while (p > terms && (digit(p[-1]) || p[-1] == '.')) --p;
  // p is on the number's first character, or on the '%' or a blank before
  // it when no number stands there (ATOF then reads 0).
  return ATOF(p);
}

double GETDOLLA(const char* terms) {
  if (terms == nullptr) return 0.0;
  const char* p = std::strchr(terms, '$');
  if (p == nullptr) return 0.0;
  ++p;
  // The number after the '$' without its thousands separators: a ',' is
  // dropped when a digit stands before it and a group of exactly three
  // digits after it; the number ends at the first character that cannot
  // belong to it ("$75, monthly" is 75).
  char number[32];
  std::size_t n = 0;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '-' || *p == '+') number[n++] = *p++;
  bool point = false;
  for (; n + 1 < sizeof number; ++p) {
    if (digit(*p)) {
      number[n++] = *p;
    } else if (*p == ',' && !point && n > 0 && digit(p[-1]) && group(p + 1)) {
      continue;
    } else if (*p == '.' && !point) {
      point = true;
      number[n++] = *p;
    } else {
      break;
    }
  }
  number[n] = '\0';
  return ATOF(number);
}
