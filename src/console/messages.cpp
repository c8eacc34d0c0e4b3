/*
 * Writes the screen's fixed rows and centres report lines in memory. The message rows are cleared
 * before new text goes out, so a short message leaves nothing of a longer one behind. CENTER and
 * LCENTER only fill the caller's buffer and send nothing to the screen.
 */
#include "console/messages.h"

#include <algorithm>
#include <cstring>

#include "console/screen.h"


namespace {

void clear_row(int row) {
  EN_PSCR(0, row);
  EN_CEL();
}

void blanks(int n) {
  for (int i = 0; i < n; ++i) OUTCHAR(' ');
}

// " text " in reverse video.
void reversed(const char* text) {
  EN_REV();
  OUTCHAR(' ');
  OUTSTR(text);
  OUTCHAR(' ');
  EN_NOR();
}

int length(const char* text) { return text != nullptr ? static_cast<int>(std::strlen(text)) : 0; }

int center_in(char* dest, const char* text, int size) {
  std::memset(dest, ' ', static_cast<size_t>(size));
  dest[size - 1] = '\0';
  int len = length(text);
  if (len > size) return 0;
  // Ten letters in a size of 80 give offset 35.
  int off = (size - len) / 2;
  // A text of exactly size characters loses its last one to the terminator.
  std::memcpy(dest + off, text, static_cast<size_t>(std::min(len, size - 1 - off)));
  return off;
}

}  // namespace

void CLRQUES() { clear_row(QUESROW); }
void DSPQUES(const char* text) {
  CLRQUES();
  OUTSTR(text);
}
void CLRMSG1() { clear_row(MSG1ROW); }
void DSPMESG1(const char* text) {
  CLRMSG1();
  OUTSTR(text);
}
void CLRMSG() { clear_row(MSGROW); }
void DSPMESG(const char* text) {
  CLRMSG();
  OUTSTR(text);
}
void DSPREVMS(const char* text) {
  CLRMSG();
  reversed(text);
}
void DSPPLWT() {
  CLRQUES();
  DSPMESG("Please wait...");
}

void CLEARFLD(int first, int last) {
  for (int row = first + 2; row <= last + 2; ++row) clear_row(row);
}
void CLRFLDS() { CLEARFLD(1, 17); }
void CLRSCREE() {
  // Blanks are used because EN_CEL would also wipe the group and property further right on this
  // row.
  EN_PSCR(31, 2);
  blanks(10);
}
void CLRZULSC() {
  CLRQUES();
  CLRMSG();
  CLRSCREE();
  CLRFLDS();
}

void DSPTITLE(const char* title) {
  // A 10-letter title gives p = 10: 9 blanks, 12 reversed cells, then 11 blanks, which overwrite
  // an earlier title without EN_CEL clearing the property-type name.
  int p = (30 - length(title)) / 2;
  EN_PSCR(25, 0);
  blanks(p - 1);
  reversed(title);
  blanks(p + 1);
}

void DSPRULE() {
  EN_PSCR(0, 1);
  for (int i = 0; i < 79; ++i) OUTCHAR(196);
  OUTCHAR(13);
  OUTCHAR(10);
}

void DISCOMP(const char* text) {
  EN_PSCR(60, 0);
  EN_CEL();
  // Ten letters start at column 69 and end at 78.
  int start = 79 - length(text);
  EN_PSCR(start > 0 ? start : 0, 0);
  OUTSTR(text);
}

void REVCENTE(const char* text) {
  EN_CEL();
  blanks((80 - length(text)) / 2 - 1);
  reversed(text);
}

int CENTER(char* dest, const char* text) { return center_in(dest, text, 80); }
int LCENTER(char* dest, const char* text) { return center_in(dest, text, 132); }
