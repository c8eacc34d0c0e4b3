#include "console/shadow.h"

#include <cstring>

#include "console/sequences.h"

namespace {

constexpr unsigned char ESC = 27;

SHCELL cells[SHROWS][SHCOLS];
// Runs from 0 to SHCOLS: 80 means column 79 was just written and the next cell will wrap.
int col = 0;
int row = 0;
uint8_t video = 0;

// Bytes that may still become one control sequence.
constexpr int PENDMAX = 40;
unsigned char pend[PENDMAX];
// When SHFEED returns, pend is empty or holds an undecided start of fewer than PENDMAX bytes, so
// the next byte fits.
int plen = 0;

enum Action { NONE, CLEAR, ERASE, NORMALV, BRITEV, REVERSEV, ADDRESS };
enum Verdict { WAIT, DONE, FAIL };

void blank_row(int r) {
  for (SHCELL& c : cells[r]) c = SHCELL{' ', 0};
}

void line_feed() {
  if (row < SHROWS - 1) {
    ++row;
    return;
  }
  std::memmove(cells[0], cells[1], sizeof cells[0] * (SHROWS - 1));
  blank_row(SHROWS - 1);
}

// A byte that is no part of a control sequence; true when it became a cell.
bool plain(unsigned char b) {
  switch (b) {
    case '\r': col = 0; return false;
    case '\n': line_feed(); return false;
    case '\b':
      // From 80 the cursor first counts as 79, so a backspace there ends on 78.
      if (col > SHCOLS - 1) col = SHCOLS - 1;
      if (col > 0) --col;
      return false;
    case '\t':
      if (col < SHCOLS) col = col / 8 * 8 + 8 < SHCOLS ? col / 8 * 8 + 8 : SHCOLS - 1;
      return false;
    default: break;
  }
  if (b < 0x20 || b == 0x7f) return false;
  if (col >= SHCOLS) {  // the cell after column 79 starts the next row
    col = 0;
    line_feed();
  }
  cells[row][col] = SHCELL{b, video};
  ++col;
  return true;
}

// How pend (plen >= 1 bytes) compares with one fixed setting (SETLEN
// bytes): its bytes as far as pend's, stopping at the first that differs
// or at the setting's end.
Verdict fixed(const char* seq) {
  for (int i = 0; i < plen; ++i)
    if (i >= SETLEN || seq[i] == '\0' || pend[i] != static_cast<unsigned char>(seq[i])) return FAIL;
  return plen == SETLEN || seq[plen] == '\0' ? DONE : WAIT;
}

// How pend compares with a cursor address; at DONE, *c and *r hold it.
Verdict address(int* c, int* r) {
  if (TER_TYP < 1 || TER_TYP > 3) return FAIL;
  int n = 0;  // the lead-in's length, its bytes compared with pend's in the same pass
  for (; n < SETLEN && CUR_LDN[n] != '\0'; ++n)
    if (n < plen && pend[n] != static_cast<unsigned char>(CUR_LDN[n])) return FAIL;
  if (n == 0) return FAIL;
  const unsigned char* p = pend + n;
  const int left = plen - n;
  if (left <= 0) return WAIT;
  if (TER_TYP != 3) {
    if (left < 2) return WAIT;
    if (left > 2) return FAIL;
    const int first = p[0], second = p[1];
    *c = (TER_TYP == 1 ? first : second) - OFFCOL;
    *r = (TER_TYP == 1 ? second : first) - OFFROW;
    return DONE;
  }
  // Row + 1 in decimal, CUR_INT, column + 1 in decimal, CUR_END.
  int num[2] = {0, 0};
  int i = 0;
  for (int part = 0; part < 2; ++part) {
    int digits = 0;
    while (i < left && p[i] >= '0' && p[i] <= '9' && digits < 3) {
      num[part] = num[part] * 10 + (p[i] - '0');
      ++i;
      ++digits;
    }
    if (i == left) return WAIT;
    const int end = part == 0 ? (CUR_INT & 0xff) : (CUR_END & 0xff);
    if (digits == 0 || p[i] != end) return FAIL;
    ++i;
  }
  if (i != left) return FAIL;
  *r = num[0] - 1;
  *c = num[1] - 1;
  return DONE;
}

// Any other escape sequence, as a terminal reads it: ESC [ parameters
// intermediates final, ESC intermediates final, or ESC and one byte.
Verdict other_escape() {
  if (pend[0] != ESC) return FAIL;
  if (plen == 1) return WAIT;
  int i = 1;
  const bool csi = pend[1] == '[';
  if (csi) {
    // In ESC [ = 3 h the = and 3 are parameters and h is the final byte, so the verdict is DONE at
    // h.
    for (i = 2; i < plen && pend[i] >= 0x30 && pend[i] <= 0x3f; ++i) {
    }
  }
  for (; i < plen && pend[i] >= 0x20 && pend[i] <= 0x2f; ++i) {
  }
  if (i == plen) return WAIT;
  const unsigned char f = pend[i];
  const bool final = csi ? (f >= 0x40 && f <= 0x7e) : (f >= 0x30 && f <= 0x7e);
  if (!final || i != plen - 1) return FAIL;
  return DONE;
}

int clamp(int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); }

void apply(Action a, int c, int r) {
  switch (a) {
    case CLEAR:
      for (int i = 0; i < SHROWS; ++i) blank_row(i);
      col = row = 0;
      break;
    case ERASE:
      for (int i = col < SHCOLS ? col : SHCOLS - 1; i < SHCOLS; ++i) cells[row][i] = SHCELL{' ', 0};
      break;
    case NORMALV: video = 0; break;
    case BRITEV: video |= SHBRITE; break;
    case REVERSEV: video |= SHREVRSE; break;
    case ADDRESS:
      // An address may lie off the screen, as a decimal row of 0 gives -1; clamping keeps row and
      // col valid as indexes into cells.
      col = clamp(c, SHCOLS - 1);
      row = clamp(r, SHROWS - 1);
      break;
    case NONE: break;
  }
}

// Decides what pend is, as far as it can yet.
Verdict settle() {
  struct Fixed {
    const char* seq;
    Action action;
  };
  const Fixed settings[] = {{CLR, CLEAR},        {CEL, ERASE},         {NORMAL, NORMALV},
                            {BRITE, BRITEV},     {REVRSE, REVERSEV},   {BELL, NONE}};
  bool waiting = false;
  for (const Fixed& f : settings) {
    const Verdict v = fixed(f.seq);
    if (v == DONE) {
      apply(f.action, 0, 0);
      return DONE;
    }
    waiting = waiting || v == WAIT;
  }
  int c = 0, r = 0;
  const Verdict v = address(&c, &r);
  if (v == DONE) {
    apply(ADDRESS, c, r);
    return DONE;
  }
  // A possible longer match has to come before other_escape: if CLR were ESC [ H ESC [ J, its
  // first three bytes would otherwise be consumed alone and the clear missed.
  if (waiting || v == WAIT) return WAIT;
  return other_escape();
}

}  // namespace

void SHRESET() {
  for (int i = 0; i < SHROWS; ++i) blank_row(i);
  col = row = 0;
  video = 0;
  plen = 0;
}

namespace {

// Whether b may begin a control sequence: an escape, or the first byte of a
// setting or of the cursor address. Any other byte met with nothing pending
// stands for itself, without being compared with every sequence.
bool may_begin(unsigned char b) {
  if (b == ESC) return true;
  for (const char* seq : {CLR, CEL, NORMAL, BRITE, REVRSE, BELL, CUR_LDN})
    if (seq[0] != '\0' && static_cast<unsigned char>(seq[0]) == b) return true;
  return false;
}

}  // namespace

bool SHFEED(int byte) {
  const auto b = static_cast<unsigned char>(byte);
  if (plen == 0 && !may_begin(b)) return plain(b);
  pend[plen++] = b;
  bool drawn = false;
  while (plen > 0) {
    const Verdict v = plen < PENDMAX ? settle() : FAIL;
    if (v == WAIT) return false;
    if (v == DONE) {
      plen = 0;
      return false;
    }
    // Not a sequence after all: the first byte stands for itself, the rest
    // is read again.
    drawn = plain(pend[0]) && plen == 1;  // the byte just fed, drawn at once
    --plen;
    std::memmove(pend, pend + 1, static_cast<size_t>(plen));
  }
  return drawn;
}

SHCELL SHGET(int column, int r) {
  if (column < 0 || column >= SHCOLS || r < 0 || r >= SHROWS) return SHCELL{' ', 0};
  return cells[r][column];
}

int SHCOL() { return col; }
int SHROW() { return row; }
uint8_t SHVIDEO() { return video; }

bool SHADDR(std::string& out, int column, int r) {
  if (CUR_LDN[0] == '\0' || TER_TYP < 1 || TER_TYP > 3) return false;
  char buf[CURADDRMAX];
  const int n = CURADDR(buf, column, r);
  out.append(buf, static_cast<size_t>(n));
  return true;
}

namespace {

void add_video(std::string& out, uint8_t v) {
  // NORMAL goes first because BRITE and REVRSE only add: dropping one of two bits means starting
  // again from plain.
  out += NORMAL;
  if (v & SHBRITE) out += BRITE;
  if (v & SHREVRSE) out += REVRSE;
}

}  // namespace

bool SHPAINT(std::string& out, SHCELLOUT cell) {
  std::string s;
  if (!SHADDR(s, 0, 0)) return false;
  s.clear();
  const bool cleared = CLR[0] != '\0';
  s += NORMAL;
  s += CLR;
  for (int r = 0; r < SHROWS; ++r) {
    int last = SHCOLS - 1;
    // After a clear, trailing normal blanks need no bytes; a reverse blank still counts as
    // content.
    if (cleared) {
      while (last >= 0 && cells[r][last].ch == ' ' && cells[r][last].video == 0) --last;
      if (last < 0) continue;
    }
    SHADDR(s, 0, r);
    // Each row starts in normal video, thanks to the NORMAL at the top or the one that closes an
    // earlier row.
    uint8_t v = 0;
    for (int c = 0; c <= last; ++c) {
      if (cells[r][c].video != v) {
        v = cells[r][c].video;
        add_video(s, v);
      }
      if (cell != nullptr)
        cell(s, cells[r][c].ch);
      else
        s += static_cast<char>(cells[r][c].ch);
    }
    if (v != 0) s += NORMAL;
  }
  if (video != 0) add_video(s, video);
  // Column 80 is no place on the screen, so the cursor is sent to 79 instead.
  SHADDR(s, col < SHCOLS ? col : SHCOLS - 1, row);
  out += s;
  return true;
}
