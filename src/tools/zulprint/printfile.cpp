#include "tools/zulprint/printfile.h"

#include <algorithm>
#include <cstdio>

size_t PRNPAGE::width() const {
  size_t w = 0;
  for (const std::string& l : lines) w = std::max(w, l.size());
  return w;
}

namespace {

constexpr char FORMFEED = 12;

// A line longer than this is handed out in wrapped pieces as it comes
// instead of whole at its end, so that a file without line ends is read
// in bounded memory too.
constexpr size_t LINEHOLD = 1 << 16;

bool control(unsigned char c) { return c < 0x20 && c != '\r' && c != '\n' && c != '\t' && c != FORMFEED; }

}  // namespace

struct PRNCUT::State {
  PAGEFN page;
  size_t maxcols, maxlines;
  std::string fault;
  std::string head;          // the first bytes, until they are judged
  bool judged = false;
  size_t offset = 0;         // bytes taken so far
  size_t controls = 0;       // control bytes among them
  int afterff = 0;           // 1 after a form feed, 2 after form feed and CR: a line end there is its own
  PRNPAGE cur;               // the page being filled
  size_t pages = 0;          // pages handed out
  size_t printed = 0;        // pages of this sheet already handed out
  std::string line;          // the line being read (its columns not yet handed out)
  size_t linelen = 0;        // columns of the line being read, wrapped pieces included
  bool wrapping = false;     // pieces of the line were handed out already
  bool ink = false;          // something but blanks was printed
  std::vector<std::string> notes;
  size_t hold = std::string::npos;  // note waiting for the end of its line

  template <typename... A>
  std::string where(const char* fmt, A... a) {
    char what[128];
    std::snprintf(what, sizeof what, fmt, a...);
    char at[64];
    std::snprintf(at, sizeof at, "page %zu, line %zu: ", pages + 1, cur.lines.size() + 1);
    return std::string(at) + what;
  }
  void add(std::string l) {
    if (cur.lines.size() == maxlines) {
      if (printed == 0) notes.push_back(where("page of more than %zu lines, continued on a new page", maxlines));
      out();
      ++printed;
    }
    ink = ink || l.find_first_not_of(' ') != std::string::npos;
    cur.lines.push_back(std::move(l));
  }
  void out() {
    page(cur);
    ++pages;
    cur = PRNPAGE{};
  }
  void put(char c) {
    if (c == '\t') {
      do line += ' ', ++linelen;
      while (linelen % 8 != 0);
    } else {
      line += c;
      ++linelen;
    }
    if (line.size() > LINEHOLD) {
      if (!wrapping) {
        notes.push_back(where("%zu characters, wrapped at %zu columns", size_t{0}, maxcols));
        hold = notes.size() - 1;
        wrapping = true;
      }
      const size_t keep = line.size() % maxcols == 0 ? maxcols : line.size() % maxcols;
      for (size_t i = 0; i + keep < line.size(); i += maxcols) add(line.substr(i, maxcols));
      line.erase(0, line.size() - keep);
    }
  }
  void endline() {
    std::string rest = std::move(line);
    line.clear();
    if (wrapping) {
      char what[128];
      std::snprintf(what, sizeof what, "%zu characters, wrapped at %zu columns", linelen, maxcols);
      std::string& n = notes[hold];
      n = n.substr(0, n.find(": ") + 2) + what;
      hold = std::string::npos;
    } else if (rest.size() > maxcols) {
      notes.push_back(where("%zu characters, wrapped at %zu columns", rest.size(), maxcols));
    }
    wrapping = false;
    linelen = 0;
    do {
      const size_t n = std::min(rest.size(), maxcols);
      add(rest.substr(0, n));
      rest.erase(0, n);
    } while (!rest.empty());
  }
  void endpage() {
    if (!line.empty() || wrapping) endline();
    out();
    printed = 0;
  }
  // The bytes after the first judgement: cut into lines and pages.
  bool cut(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size(); ++i, ++offset) {
      const char c = bytes[i];
      const unsigned char u = static_cast<unsigned char>(c);
      if (u == 0) {
        char why[96];
        std::snprintf(why, sizeof why, "not a printer file (a zero byte at offset %zu)", offset);
        fault = why;
        return false;
      }
      if (control(u)) ++controls;
      // The sink writes the form feed as a line of its own: the CR LF after it ends nothing.
      if (afterff > 0) {
        if (c == '\r' && afterff == 1) {
          afterff = 2;
          continue;
        }
        afterff = 0;
        if (c == '\n') continue;
      }
      if (c == '\n') {
        endline();
      } else if (c == '\r') {
        // A carriage return before the line feed, or a bare one that would
        // overprint the line: nothing to draw.
      } else if (c == FORMFEED) {
        endpage();
        afterff = 1;
      } else {
        put(c);
      }
    }
    return true;
  }
  // Reports print text; the odd control byte of a form letter is drawn as
  // its PC glyph, but a file that is mostly control bytes is something else.
  bool judge(std::string_view bytes) {
    if (bytes.empty()) {
      fault = "empty file, nothing to print";
      return false;
    }
    size_t n = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
      const unsigned char u = static_cast<unsigned char>(bytes[i]);
      if (u == 0) {
        char why[96];
        std::snprintf(why, sizeof why, "not a printer file (a zero byte at offset %zu)", i);
        fault = why;
        return false;
      }
      n += control(u) ? 1 : 0;
    }
    if (n * 16 > bytes.size()) {
      fault = "not a printer file (mostly control bytes)";
      return false;
    }
    judged = true;
    return true;
  }
};

PRNCUT::PRNCUT(PAGEFN page, size_t maxcols, size_t maxlines) : st_(new State) {
  st_->page = std::move(page);
  st_->maxcols = maxcols < 1 ? 1 : maxcols;
  st_->maxlines = maxlines < 1 ? 1 : maxlines;
}

PRNCUT::~PRNCUT() { delete st_; }

bool PRNCUT::feed(std::string_view bytes) {
  State& s = *st_;
  if (!s.fault.empty()) return false;
  if (!s.judged) {
    const size_t take = std::min(bytes.size(), PRNHEAD - s.head.size());
    s.head.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    if (s.head.size() < PRNHEAD) return true;
    if (!s.judge(s.head) || !s.cut(s.head)) return false;
    s.head = std::string();
  }
  return s.cut(bytes);
}

bool PRNCUT::finish() {
  State& s = *st_;
  if (!s.fault.empty()) return false;
  if (!s.judged) {
    if (!s.judge(s.head) || !s.cut(s.head)) return false;
    s.head = std::string();
  }
  if (s.controls * 16 > s.offset) {
    s.fault = "not a printer file (mostly control bytes)";
    return false;
  }
  if (!s.line.empty() || s.wrapping) s.endline();
  // The end of the last report is its form feed; what follows it is not a page.
  if (!s.cur.lines.empty()) s.out();
  if (!s.ink) {
    s.fault = "nothing to print";
    return false;
  }
  return true;
}

const std::string& PRNCUT::fault() const { return st_->fault; }

std::vector<std::string> PRNCUT::take_notes() {
  State& s = *st_;
  const size_t n = std::min(s.hold, s.notes.size());
  std::vector<std::string> out(s.notes.begin(), s.notes.begin() + static_cast<long>(n));
  s.notes.erase(s.notes.begin(), s.notes.begin() + static_cast<long>(n));
  if (s.hold != std::string::npos) s.hold -= n;
  return out;
}

PRNREAD PRNPAGES(std::string_view bytes, size_t maxcols, size_t maxlines) {
  PRNREAD out;
  PRNCUT cut([&](const PRNPAGE& p) { out.pages.push_back(p); }, maxcols, maxlines);
  if (!cut.feed(bytes) || !cut.finish()) {
    out.pages.clear();
    out.fault = cut.fault();
    return out;
  }
  out.notes = cut.take_notes();
  return out;
}
