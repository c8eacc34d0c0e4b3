/*
 * Tests the record in FLD against the catalogue's ranges, entry by entry, and stops at the first
 * failure. With no entry selected on, the record passes.
 */
#include "generator/select.h"

#include <cstring>

#include "data/convert.h"
#include "data/fields.h"
#include "data/dates.h"

const char RANGELAST[RANGELEN + 1] = {
    127, 127, 127, 127, 127, 127, 127, 127, 127, 127,
    127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 0};

namespace {

bool textpass(const char* v, const char* begin, const char* end) {
  if (std::strcmp(v, begin) < 0) return false;
  // Needed because strcmp orders bytes as unsigned: a value starting with byte 233 sorts after 127
  // and would fail the comparison below.
  if (std::strcmp(end, RANGELAST) == 0) return true;
  return std::strncmp(v, end, std::strlen(end)) <= 0;
}

bool datepass(const char* v, const char* begin, const char* end) {
  return v[0] != '\0' && DATECOMP(v, begin) >= 0 && DATECOMP(v, end) <= 0;
}

bool numberpass(const char* v, const char* begin, const char* end) {
  const double x = ATOF(v);
  return ATOF(begin) <= x && x <= ATOF(end);
}

}  // namespace

int SELREC(RFLD* cat, int n) {
  if (n > RFLDMAX - 1) n = RFLDMAX - 1;
  for (int k = 1; k <= n; ++k) {
    const RFLD& e = cat[k];
    if (e.select != 'Y') continue;
    // A field number out of range or a null slot counts as empty text, which a date range then
    // rejects.
    const char* v = e.field < FLDMAX && FLD[e.field] != nullptr ? FLD[e.field] : "";
    bool pass = true;
    switch (e.type) {
      case 'A': pass = textpass(v, e.begin, e.end); break;
      case 'D': pass = datepass(v, e.begin, e.end); break;
      case 'N':
      case '$': pass = numberpass(v, e.begin, e.end); break;
      default: break;
    }
    if (!pass) return 0;
  }
  return 1;
}
