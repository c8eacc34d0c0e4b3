#include "report/proplist.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/entry.h"
#include "console/messages.h"
#include "data/convert.h"
#include "data/files.h"
#include "data/records.h"
#include "data/state.h"
#include "engine/cfile.h"
#include "current/current.h"
#include "console/found.h"
#include "ledger/kept.h"

char PROPLIST[PROPLMAX][PROPLSIZE];
int16_t PROPCOUN = 0;

void ASKPROPL() { PROPCOUN = static_cast<int16_t>(GETPROPL(PROPLIST)); }

void SETNO() {
  PROPCOUN = 1;
  std::snprintf(PROPLIST[0], PROPLSIZE, "%.*s", PROPLSIZE - 1, PROPERTY);
}

namespace {

// At most PROPLSIZE - 1 bytes of the code, then its terminator.
void put_code(char* slot, const char* code) {
  std::snprintf(slot, PROPLSIZE, "%.*s", PROPLSIZE - 1, code);
}

constexpr size_t PROPKEEP = 4096;  // properties of a file held at most

// The codes of the property file as a walk over all properties passes
// them, held for the sums that walk it again and again.
struct Held {
  KEPTWALK kept;  // whether the codes are the file's
  std::vector<std::string> codes;
} props;

// Reads every code of f to hold them; false (nothing held) when they are
// not held: an entry numbered other than 0, more than PROPKEEP of them,
// none at all, or not read whole from an unchanged file.
bool read_props(CFILE* f) {
  props.kept.reading();
  props.codes.clear();
  int rc = CFIRST(f, PROPREC, nullptr, 0);
  if ((rc != COK && rc != CNOTFOUND) || !KEPTLOCK(f)) return false;
  props.kept.started(f);
  while (rc == COK) {
    if (f->cnum[PROPREC] != 0 || f->keyp == nullptr || props.codes.size() >= PROPKEEP) return false;
    char code[CMAXKEY + 1];
    STRZCPY(code, f->keyp, sizeof code);
    props.codes.emplace_back(code);
    rc = CNEXT(f, PROPREC, nullptr, 0);
  }
  return rc == CNOTFOUND && !props.codes.empty() && props.kept.done(f);
}

// Visits the covered properties: the property file in key order for -1,
// else the list (one entry for count 1). The file walk finds its place
// again after each visit where the visitor moved it, so the visitor may
// use the property file; a summed report visits every property for every
// account, and most visitors do not. With holdable, a walk over all
// properties of an unchanged file steps through the held codes (the
// cursor is not on the property during the visit); once the file changes
// (or its lock is let go) it goes on through the file from the property it
// stands on. Either way the walk's end leaves the cursor as a walk through
// the file leaves it.
int visit(const std::function<int(const char*)>& each, bool holdable) {
  if (PROPCOUN == -1) {
    char code[CMAXKEY + 1];
    bool held = holdable && props.kept.begin(&PROP, read_props);
    const long reads = props.kept.reads;  // a read during a visit is another list
    size_t i = 0;
    bool on = held || LANDED(CFIRST(&PROP, PROPREC, nullptr, 0), "reading property file", "", "");
    while (on) {
      WALKPOS at;
      if (held) {
        STRZCPY(code, props.codes[i].c_str(), sizeof code);
      } else {
        STRZCPY(code, PROP.keyp, sizeof code);
        at = HERE(&PROP, PROPREC, code);
      }
      if (int r = each(code)) return r;
      if (held && props.kept.reads == reads && props.kept.whole(&PROP) && ++i < props.codes.size()) continue;
      held = false;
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

void PROPLRESET() {
  std::memset(PROPLIST, 0, sizeof PROPLIST);
  PROPCOUN = 0;
  props = Held{};
}

long PROPREADS() { return props.kept.reads; }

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
  int r = visit(
      [&](const char* code) {
        STRZCPY(PROPERTY, code, PROPLEN);
        return each(code);
      },
      false);
  STRZCPY(PROPERTY, saved, PROPLEN);
  return r;
}

double PROPSUM(const std::function<double(const char* code)>& amount) {
  double sum = 0;
  visit(
      [&](const char* code) {
        sum += amount(code);
        return 0;
      },
      true);
  return sum;
}
