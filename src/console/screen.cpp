/*
 * Holds the terminal's control sequences and sends them on request. Cursor moves go through
 * EN_PSCR, which builds the address with CURADDR and records the position in the shadow ZULCURX
 * and ZULCURY. EN_CRFOR and EN_CRBAK step from that shadow, so they depend on it being up to date.
 */
#include "console/screen.h"

#include <cstring>

#include "console/terminal.h"

char CLR[SETLEN];
char CEL[SETLEN];
char CUR_LDN[SETLEN];
char BELL[SETLEN];
char NORMAL[SETLEN];
char BRITE[SETLEN];
char REVRSE[SETLEN];
char CFOR[SETLEN];
char CBAK[SETLEN];
char SAVE[SETLEN];
char RESTORE[SETLEN];
int16_t TER_TYP = 0;
int16_t CUR_INT = 0;
int16_t CUR_END = 0;
int16_t OFFCOL = 0;
int16_t OFFROW = 0;

void SCRRESET() {
  for (char* s : {CLR, CEL, CUR_LDN, BELL, NORMAL, BRITE, REVRSE, CFOR, CBAK, SAVE, RESTORE})
    std::memset(s, 0, SETLEN);
  TER_TYP = CUR_INT = CUR_END = OFFCOL = OFFROW = 0;
  ZULCURX = ZULCURY = 0;
}

void EN_HCR() { OUTSTR(CLR); }
void EN_CEL() { OUTSTR(CEL); }
void EN_NOR() { OUTSTR(NORMAL); }
void EN_REV() { OUTSTR(REVRSE); }
void EN_BRT() { OUTSTR(BRITE); }
void BEEP() { OUTSTR(BELL); }

// Rows and columns + 1 never leave 1-99 on this screen; anything outside
// 0-99 is held at the nearest end so that the text stays two digits.
void ITOASCII(int n, char* buffer) {
  if (n < 0) n = 0;
  if (n > 99) n = 99;
  int i = 0;
  if (n > 9) buffer[i++] = static_cast<char>('0' + n / 10);
  buffer[i++] = static_cast<char>('0' + n % 10);
  buffer[i] = '\0';
}

int CURADDR(char* buffer, int column, int row) {
  int n = 0;
  // The bound also stops at a lead-in without terminator. The longest address is 10 + 2 + 1 + 2 +
  // 1 = 16 bytes, within CURADDRMAX.
  for (int i = 0; i < SETLEN && CUR_LDN[i] != '\0'; ++i) buffer[n++] = CUR_LDN[i];
  char num[3];
  switch (TER_TYP) {
    case 1:
      buffer[n++] = static_cast<char>((column + OFFCOL) & 0xff);
      buffer[n++] = static_cast<char>((row + OFFROW) & 0xff);
      break;
    case 2:
      buffer[n++] = static_cast<char>((row + OFFROW) & 0xff);
      buffer[n++] = static_cast<char>((column + OFFCOL) & 0xff);
      break;
    case 3:
      // Column 5, row 2 gives "3", CUR_INT, "6", CUR_END.
      ITOASCII(row + 1, num);
      for (int i = 0; num[i] != '\0'; ++i) buffer[n++] = num[i];
      buffer[n++] = static_cast<char>(CUR_INT & 0xff);
      ITOASCII(column + 1, num);
      for (int i = 0; num[i] != '\0'; ++i) buffer[n++] = num[i];
      buffer[n++] = static_cast<char>(CUR_END & 0xff);
      break;
    default:
      break;
  }
  return n;
}

void EN_PSCR(int column, int row) {
  char buf[CURADDRMAX];
  const int n = CURADDR(buf, column, row);
  // Sent by count, not as a string, because schemes 1 and 2 can produce a zero byte. The cast
  // keeps bytes above 127 from turning negative.
  for (int i = 0; i < n; ++i) OUTCHAR(static_cast<unsigned char>(buf[i]));
  // Set after the sending, since output moves the shadow too and the address bytes must not count
  // as text.
  ZULCURX = static_cast<int16_t>(column);
  ZULCURY = static_cast<int16_t>(row);
}

void EN_CRFOR() { EN_PSCR(ZULCURX + 1, ZULCURY); }
void EN_CRBAK() { EN_PSCR(ZULCURX - 1, ZULCURY); }

void POSITION(const char* text, int column, int row) {
  EN_PSCR(column, row);
  OUTSTR(text);
}

void COLOR() {
  static const char bluenormal[] = "\x1b[37;44m";
  // The copy into NORMAL below takes 9 bytes, terminator included, and must fit the setting.
  static_assert(sizeof bluenormal <= SETLEN);
  OUTSTR("\x1b[=3h");
  OUTSTR(bluenormal);
  std::memcpy(NORMAL, bluenormal, sizeof bluenormal);
}
