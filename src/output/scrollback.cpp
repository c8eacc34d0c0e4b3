#include "output/scrollback.h"

#include <cstdio>
#include <deque>
#include <string>

#include "console/messages.h"
#include "console/screen.h"
#include "console/terminal.h"

namespace {

std::deque<std::string> kept;
long dropped = 0;       // lines of the run before the first kept one
size_t widest = 0;      // the widest line kept so far
bool seen = false;      // the view is on the screen
long top = 0;           // first kept line shown
long left = 0;          // first column shown, from 0

long lasttop() { return kept.size() > BACKROWS ? static_cast<long>(kept.size()) - BACKROWS : 0; }
long lastleft() { return widest > BACKCOLS ? static_cast<long>(widest) - BACKCOLS : 0; }

// Row r of the view: the columns of its line from left, a control byte as a
// blank (the line is shown where it is, whatever it holds), the rest of the
// row cleared.
void drawrow(int r) {
  EN_PSCR(0, r);
  const long i = top + r;
  if (i < static_cast<long>(kept.size())) {
    const std::string& line = kept[static_cast<size_t>(i)];
    for (size_t c = static_cast<size_t>(left); c < line.size() && c < static_cast<size_t>(left + BACKCOLS); ++c) {
      const auto b = static_cast<unsigned char>(line[c]);
      OUTCHAR(b < 0x20 || b == 0x7f ? ' ' : b);
    }
  }
  EN_CEL();
}

void draw(const char* question) {
  for (int r = 0; r < BACKROWS; ++r) drawrow(r);
  const long n = static_cast<long>(kept.size());
  const long last = top + BACKROWS < n ? top + BACKROWS : n;
  char where[96];
  int len = std::snprintf(where, sizeof where, "lines %ld-%ld of %ld", dropped + top + 1, dropped + last,
                          dropped + n);
  if (widest > BACKCOLS && len > 0 && len < static_cast<int>(sizeof where))
    std::snprintf(where + len, sizeof where - static_cast<size_t>(len), ", columns %ld-%ld of %zu", left + 1,
                  left + BACKCOLS, widest);
  CLRMSG1();
  DSPMESG(where);
  EN_PSCR(0, 24);
  EN_CEL();
  DSPQUES(question);
}

long clamp(long v, long hi) { return v < 0 ? 0 : (v > hi ? hi : v); }

}  // namespace

void BACKLINE(const char* line) {
  kept.emplace_back(line != nullptr ? line : "");
  if (kept.back().size() > widest) widest = kept.back().size();
  if (static_cast<long>(kept.size()) > BACKMAX) {
    kept.pop_front();
    ++dropped;
  }
}

void BACKDROP() {
  kept.clear();
  dropped = 0;
  widest = 0;
  seen = false;
  top = left = 0;
}

long BACKCOUNT() { return static_cast<long>(kept.size()); }

const char* BACKAT(long i) {
  return i >= 0 && i < static_cast<long>(kept.size()) ? kept[static_cast<size_t>(i)].c_str() : "";
}

bool BACKSEEN() { return seen; }
void BACKSEEN(bool s) { seen = s; }

bool BACKKEY(int code, const char* question) {
  if (kept.empty()) return false;
  if (!seen) {  // where the run left the screen
    top = lasttop();
    left = 0;
  }
  long t = top, l = left;
  switch (code) {
    case KEYUP: --t; break;
    case KEYDOWN: ++t; break;
    case KEYPGUP: t -= BACKROWS; break;
    case KEYPGDN: t += BACKROWS; break;
    case KEYHOME: t = 0; break;
    case KEYEND: t = lasttop(); break;
    case KEYLEFT: l -= BACKCOLS; break;
    case KEYRIGHT: l += BACKCOLS; break;
    default: return false;
  }
  t = clamp(t, lasttop());
  l = clamp(l, lastleft());
  if (seen && t == top && l == left) return true;  // at an end already: nothing to draw
  top = t;
  left = l;
  seen = true;
  draw(question);
  return true;
}
