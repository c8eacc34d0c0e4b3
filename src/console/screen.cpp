#include "console/screen.h"

#include <cstring>
#include <string>

#include "console/charset.h"
#include "console/script.h"
#include "console/shadow.h"
#include "console/terminal.h"

int16_t ZULCURX = 0;
int16_t ZULCURY = 0;

static_assert(SHCOLS == CONCOLS && SHROWS == CONROWS, "the shadow is the terminal's screen");

namespace {

// How the terminal draws this screen: from the shadow, each cell in the
// terminal's character set; a line alone on a cleared screen; the cursor's
// address. Registered with the terminal before any code runs.
bool paint_screen(std::string& out) { return SHPAINT(out, CSCELL); }

void paint_alone(std::string& out, const char* text) {
  std::string home;
  if (SHADDR(home, 0, 0))
    out += std::string(NORMAL) + CLR + home;
  else
    out += "\r\n";
  out += text;
}

[[maybe_unused]] const bool registered = [] {
  CONDRAWER(CONDRAW{paint_screen, paint_alone, SHADDR});
  return true;
}();

void send(const std::string& bytes) { CONSEND(bytes.data(), bytes.size()); }

void send(char b) { CONSEND(&b, 1); }

// The bytes that make the terminal do with byte b what the shadow did:
// col is the shadow's cursor column before b. On a terminal wider than the
// screen a cell after column 79 starts the next row on a line end of its
// own, where the terminal would go on to the right, and a backspace or a
// tab the shadow ends elsewhere than such a terminal would is sent as the
// cursor's place. A cell's byte goes out in the terminal's character set;
// the bytes of a control sequence go out as they are.
void terminal_bytes(unsigned char b, bool cell, int col) {
  const bool wide = CONWIDE();
  if (cell) {
    if (wide && col >= SHCOLS) send(std::string("\r\n"));
    if (TERMCS != CSCP437 && b >= 0x80) {
      std::string bytes;
      CSCELL(bytes, b);
      send(bytes);
      return;
    }
  } else if (wide && (b == '\b' || b == '\t')) {
    const bool past = col >= SHCOLS;                        // the shadow stays at its edge
    const bool capped = b == '\t' && SHCOL() % 8 != 0;      // stopped at column 79
    if (b == '\t' && past) return;
    if (past || capped) {
      std::string to;
      if (SHADDR(to, SHCOL(), SHROW())) send(to);
      return;
    }
  }
  send(static_cast<char>(b));
}

bool ahead = false;  // CON_STS answered that a key waits: the next key is the one it saw

}  // namespace

void OUTCHAR(int c) {
  const auto b = static_cast<unsigned char>(c & 0xff);
  const int col = SHCOL();
  const bool cell = SHFEED(b);
  if (RECORDON()) SCRIPTOUT(b);  // a key that changed nothing is left out of the recording
  if (SCRIPTON())
    SCRIPTOUT(b);  // shown nowhere: the shadow has it
  else
    terminal_bytes(b, cell, col);
  ZULCURX = static_cast<int16_t>(ZULCURX + 1);
}

void OUTSTR(const char* text) {
  if (text == nullptr) return;
  for (; *text != '\0'; ++text) OUTCHAR(static_cast<unsigned char>(*text));
}

int INCHAR() {
  int c;
  while ((c = CONKEY()) == CONREFUSED) BEEP();
  if (RECORDON()) RECORDKEY(c, ahead);
  ahead = false;
  return c;
}

int CON_STS() {
  int r;
  while ((r = CONLOOK()) == CONREFUSED) BEEP();
  ahead = r != 0;
  return r;
}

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
