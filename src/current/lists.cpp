// The paged "?" lists of the properties of the current group and of the
// groups of the system. A page shows at most 12 entries in rows 8-19; the
// engine's cursor in PROP or SYSTEM is where the next page starts.
#include <cstring>

#include "console/fatal.h"
#include "console/messages.h"
#include "console/screen.h"
#include "data/fields.h"
#include "data/files.h"
#include "data/state.h"
#include "output/destination.h"
#include "output/templates.h"
#include "current/current.h"
#include "console/found.h"

namespace {

constexpr int PAGE = 12;
constexpr int PRPDATA = 500;  // bytes of a property record read for its line
constexpr int GRPDATA = 50;

void heading(const char* title, const char* captions, const char* rule) {
  EN_PSCR(0, 4);
  REVCENTE(title);
  EN_PSCR(0, 6);
  PRINT(captions);
  PRINT(rule);
}

// Shows one page of type `type` of f: the first page, or the one starting
// at the entry where the previous page stopped. 1 when entries remain.
int show_page(CFILE* f, int type, int size, int more, void (*head)(),
              void (*rec)(const char*, int), const char* what) {
  CLRZULSC();
  head();
  char data[PRPDATA + 1];
  std::memset(data, 0, sizeof data);
  int rc = more ? CGETCUR(f, type, data, size) : CFIRST(f, type, data, size);
  for (int shown = 0; rc == COK && shown < PAGE; ++shown) {
    rec(data, f->datalen > 0 ? f->datalen : 0);
    std::memset(data, 0, sizeof data);
    rc = CNEXT(f, type, data, size);
  }
  // The end of the entries, or a file that is not open, ends the list.
  if (rc != COK && rc != CNOTFOUND && rc != CNOTOPEN) DSPCERR(what, "", "", rc);
  return rc == COK ? 1 : 0;
}

}  // namespace

void PRPHEAD() {
  heading("List of Properties",
          "Property ID                 Name                          Address",
          "-----------       ---------------------------   ---------------------------");
}

void PRPREC(const char* data, int len) {
  FLDDESC f[] = {{'A', GETFIELD(data, 1, len), 0, 0},
                 {'A', GETFIELD(data, 2, len), 0, 0},
                 {'A', GETFIELD(data, 3, len), 0, 0}};
  char line[LINESIZE];
  MAKELINE("@                 @                             @", line, f);
  PRINT(line);
}

void GRPHEAD() {
  heading("List of Groups",
          "    Group                Type                       Description",
          "    -----           ---------------      -------------------------------");
}

void GRPREC(const char* data, int len) {
  const char* type = GETFIELD(data, 2, len);
  FLDDESC f[] = {{'A', GETFIELD(data, 1, len), 0, 0},
                 {'A', PRPTYPES[TRANSTYP(static_cast<unsigned char>(type[0]))], 0, 0},
                 {'A', GETFIELD(data, 3, len), 0, 0}};
  char line[LINESIZE];
  MAKELINE("    @               @                    @", line, f);
  PRINT(line);
}

int SHOWPRPS(int more) {
  return show_page(&PROP, 1, PRPDATA, more, PRPHEAD, PRPREC, "reading property list");
}

int SHOWGRPS(int more) {
  return show_page(&SYSTEM, 4, GRPDATA, more, GRPHEAD, GRPREC, "reading group list");
}
