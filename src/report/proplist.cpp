#include "report/proplist.h"

#include <cstdio>
#include <cstring>

#include "console/entry.h"
#include "console/messages.h"
#include "data/convert.h"
#include "data/files.h"
#include "data/records.h"
#include "data/state.h"
#include "engine/cfile.h"
#include "current/current.h"
#include "console/found.h"

char PROPLIST[PROPLMAX][PROPLSIZE];
int16_t PROPCOUN = 0;

void ASKPROPL() { PROPCOUN = static_cast<int16_t>(GETPROPL(PROPLIST)); }

void SETNO() {
  PROPCOUN = 1;
  std::snprintf(PROPLIST[0], PROPLSIZE, "%.*s", PROPLSIZE - 1, PROPERTY);
}

void PROPLRESET() {
  std::memset(PROPLIST, 0, sizeof PROPLIST);
  PROPCOUN = 0;
}

namespace {

// At most PROPLSIZE - 1 bytes of the code, then its terminator.
void put_code(char* slot, const char* code) {
  std::snprintf(slot, PROPLSIZE, "%.*s", PROPLSIZE - 1, code);
}

// Visits the covered properties: the property file in key order for -1,
// else the list (one entry for count 1). The file walk finds its place
// again after each visit where the visitor moved it, so the visitor may
// use the property file; a summed report visits every property for every
// account, and most visitors do not.
int visit(const std::function<int(const char*)>& each) {
  if (PROPCOUN == -1) {
    char code[CMAXKEY + 1];
    bool on = LANDED(CFIRST(&PROP, PROPREC, nullptr, 0), "reading property file", "", "");
    while (on) {
      STRZCPY(code, PROP.keyp, sizeof code);
      const WALKPOS at = HERE(&PROP, PROPREC, code);
      if (int r = each(code)) return r;
      if (!STILL(&PROP, at) &&
          !LANDED(CFIND(&PROP, PROPREC, code, 0, nullptr, 0), "reading property file", "Property", code))
        break;
      on = LANDED(CNEXT(&PROP, PROPREC, nullptr, 0), "reading property file", "Property", code);
    }
    return 0;
  }
  const int n = PROPCOUN < 1 ? 1 : (PROPCOUN > PROPLMAX ? PROPLMAX : PROPCOUN);
  for (int i = 0; i < n; ++i) {
    char code[PROPLSIZE];
    put_code(code, n == 1 && PROPLIST[0][0] == '\0' ? PROPERTY : PROPLIST[i]);
    if (int r = each(code)) return r;
  }
  return 0;
}

}  // namespace

int GETPROPL(char (*list)[PROPLSIZE]) {
  if (YESNO("Do you want a multiple property report (Y/N)? ") == 'N') {
    put_code(list[0], PROPERTY);
    return 1;
  }
  if (YESNO("Do you want all properties (Y/N)? ") == 'Y') return -1;
  DSPMESG("Enter properties for report until done, then enter <Return>");
  int n = 0;
  while (n < PROPLMAX) {
    char answer[PROPLSIZE] = {};
    if (GETPROP(&PROP, "Enter Property for report or <Return> if done: ", answer) == 0 ||
        answer[0] == '\0')
      break;
    put_code(list[n++], answer);
  }
  CLRMSG();
  if (n == 0) {
    put_code(list[0], PROPERTY);
    return 1;
  }
  return n;
}

int PROPWALK(const std::function<int(const char* code)>& each) {
  char saved[PROPLEN];
  STRZCPY(saved, PROPERTY, sizeof saved);
  int r = visit([&](const char* code) {
    STRZCPY(PROPERTY, code, PROPLEN);
    return each(code);
  });
  STRZCPY(PROPERTY, saved, PROPLEN);
  return r;
}

double PROPSUM(const std::function<double(const char* code)>& amount) {
  double sum = 0;
  visit([&](const char* code) {
    sum += amount(code);
    return 0;
  });
  return sum;
}
