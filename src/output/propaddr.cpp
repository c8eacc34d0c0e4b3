#include "output/propaddr.h"

#include <cstring>

#include "data/convert.h"
#include "data/fields.h"
#include "data/records.h"

namespace {

constexpr int PRPREADLEN = 256;  // the part of a property record read for a heading

void copy(char* dest, const char* text) { STRZCPY(dest, text, PRPADLEN); }

}  // namespace

void GETPRPAD(CFILE* propf, const char* code, char* name, char* street, char* cityline) {
  name[0] = street[0] = cityline[0] = '\0';
  if (propf == nullptr) return;

  if (code == nullptr) code = "";
  // Where the caller's walk stands, if anywhere. A walk over the properties
  // stands on the property's own record (number 0): it is read there, and
  // the cursor stays.
  char rec[PRPREADLEN + 1];  // room for a terminator after a record cut short
  char curkey[CMAXKEY + 1] = "";
  int32_t curnum = 0;
  bool positioned = CGETCUR(propf, PROPREC, rec, PRPREADLEN) == COK && propf->keyp != nullptr;
  bool found = positioned && propf->number == 0 && std::strcmp(propf->keyp, code) == 0;
  if (found) {
    positioned = false;  // nothing to go back to
  } else {
    if (positioned) {
      STRZCPY(curkey, propf->keyp, sizeof curkey);
      curnum = propf->number;
    }
    found = CFIND(propf, PROPREC, code, 0, rec, PRPREADLEN) == COK;
  }
  if (found) {
    int len = propf->datalen;
    if (len < 0 || len > PRPREADLEN) len = 0;
    rec[len] = '\0';
    copy(name, GETFIELD(rec, PRP_NAME, len));
    copy(street, GETFIELD(rec, PRP_ADDR1, len));
    // "city zip", cut as snprintf cuts it.
    const size_t k = STRZCPY(cityline, GETFIELD(rec, PRP_CITYST, len), PRPADLEN);
    if (k + 1 < PRPADLEN) {
      cityline[k] = ' ';
      STRZCPY(cityline + k + 1, GETFIELD(rec, PRP_ZIP, len), PRPADLEN - k - 1);
    }
    // A heading of the property the walk stands on (every page of a report
    // by property) found the walk's own record: it stands there still.
    if (positioned && propf->number == curnum && propf->keyp != nullptr && std::strcmp(propf->keyp, curkey) == 0)
      positioned = false;
  }

  if (positioned) CFIND(propf, PROPREC, curkey, curnum, nullptr, 0);
}
