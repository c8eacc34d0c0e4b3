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

// Why bytes cannot be a printer file, or "".
std::string refuse(std::string_view bytes) {
  if (bytes.empty()) return "empty file, nothing to print";
  size_t controls = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == 0) {
      char why[96];
      std::snprintf(why, sizeof why, "not a printer file (a zero byte at offset %zu)", i);
      return why;
    }
    if (c < 0x20 && c != '\r' && c != '\n' && c != '\t' && c != FORMFEED) ++controls;
  }
  // Reports print text; the odd control byte of a form letter is drawn as
  // its PC glyph, but a file that is mostly control bytes is something else.
  if (controls * 16 > bytes.size()) return "not a printer file (mostly control bytes)";
  return "";
}

class Cutter {
 public:
  Cutter(PRNREAD& out, size_t maxcols, size_t maxlines)
      : out_(out), maxcols_(maxcols), maxlines_(maxlines) {}

  void put(char c) {
    if (c == '\t') {
      do line_ += ' ';
      while (line_.size() % 8 != 0);
    } else {
      line_ += c;
    }
  }
  void endline() {
    std::string rest = std::move(line_);
    line_.clear();
    if (rest.size() > maxcols_) note("%zu characters, wrapped at %zu columns", rest.size(), maxcols_);
    do {
      const size_t n = std::min(rest.size(), maxcols_);
      add(rest.substr(0, n));
      rest.erase(0, n);
    } while (!rest.empty());
  }
  void endpage() {
    if (!line_.empty()) endline();
    out_.pages.push_back(std::move(page_));
    page_ = PRNPAGE{};
    printed_ = 0;
  }
  void finish() {
    if (!line_.empty()) endline();
    // The end of the last report is its form feed; what follows it is not a page.
    if (!page_.lines.empty()) endpage();
  }

 private:
  void add(std::string l) {
    if (page_.lines.size() == maxlines_) {
      if (printed_ == 0)
        note("page of more than %zu lines, continued on a new page", maxlines_);
      out_.pages.push_back(std::move(page_));
      page_ = PRNPAGE{};
      ++printed_;
    }
    page_.lines.push_back(std::move(l));
  }
  template <typename... A>
  void note(const char* fmt, A... a) {
    char what[128];
    std::snprintf(what, sizeof what, fmt, a...);
    char where[64];
    std::snprintf(where, sizeof where, "page %zu, line %zu: ", out_.pages.size() + 1,
                  page_.lines.size() + 1);
    out_.notes.push_back(std::string(where) + what);
  }

  PRNREAD& out_;
  size_t maxcols_, maxlines_;
  PRNPAGE page_;
  std::string line_;
  size_t printed_ = 0;  // pages of this sheet already given out
};

}  // namespace

PRNREAD PRNPAGES(std::string_view bytes, size_t maxcols, size_t maxlines) {
  PRNREAD out;
  out.fault = refuse(bytes);
  if (!out.fault.empty()) return out;
  Cutter cut(out, maxcols < 1 ? 1 : maxcols, maxlines < 1 ? 1 : maxlines);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\n') {
      cut.endline();
    } else if (c == '\r') {
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;  // CR LF: the LF ends it
      // A bare carriage return would overprint the line: nothing to draw.
    } else if (c == FORMFEED) {
      cut.endpage();
      // The sink writes the form feed as a line of its own.
      if (i + 1 < bytes.size() && bytes[i + 1] == '\r') ++i;
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      cut.put(c);
    }
  }
  cut.finish();
  bool ink = false;
  for (const PRNPAGE& p : out.pages)
    for (const std::string& l : p.lines) ink = ink || l.find_first_not_of(' ') != std::string::npos;
  if (!ink) {
    out.pages.clear();
    out.fault = "nothing to print";
  }
  return out;
}
