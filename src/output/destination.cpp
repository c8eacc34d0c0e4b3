#include "output/destination.h"

#include "console/keys.h"
#include "console/messages.h"
#include "console/terminal.h"
#include "output/printer.h"

namespace {

int upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

void line_end() {
  OUTCHAR(13);
  OUTCHAR(10);
  ZULCURX = 0;
}

}  // namespace

int CONPRT() {
  DSPQUES(CONPRTQ);
  for (;;) {
    int c = INCHAR();
    if (c == 0) {  // a special key: drop its second code too
      INCHAR();
      continue;
    }
    if (c == RETURN) return RETURN;
    c = upper(c);
    if (c == 'S' || c == 'P' || c == 'C') {
      OUTCHAR(c);
      return c;
    }
  }
}

void PRINT(const char* line) {
  OUTSTR(line);
  line_end();
}

long REPLINES = 0;

void REPPRT(const char* line, char dest) {
  ++REPLINES;
  if (dest == 'S')
    PRINT(line);
  else if (dest == 'P' || dest == 'C')
    LPRINT(line);
}

void PRTLINE(const char* tmpl, FLDDESC* fields, int count, char dest) {
  char line[LINESIZE];
  MAKELINE(tmpl, line, fields, count);
  REPPRT(line, dest);
}

void MAKEPRIN(const char* tmpl, FLDDESC* fields, int count, char dest) {
  PRTLINE(tmpl, fields, count, dest);
}

int REPSTOP() {
  if (!CON_STS()) return 0;
  int c = INCHAR();
  if (c == 0) {
    INCHAR();
    return 1;
  }
  c = upper(c);
  if (c != 'S') return c;
  line_end();
  OUTSTR(PAUSEQ);
  for (;;) {
    c = INCHAR();
    if (c == 0) {
      INCHAR();
    } else if (c == RETURN) {
      return 1;
    } else if (c == ' ') {
      line_end();
      return 0;
    }
  }
}
