#include "console/sequences.h"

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

// The longest address: the whole lead-in, two numbers of two digits and
// their two end bytes.
static_assert(CURADDRMAX >= SETLEN + 2 + 1 + 2 + 1, "room for any address");

int CURADDR(char* buffer, int column, int row) {
  int n = 0;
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
