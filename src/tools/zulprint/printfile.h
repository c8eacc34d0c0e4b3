// A printer file, as the printer sink writes it, cut into its pages:
// lines end with CR LF (a bare LF does too), a form feed ends a page and the
// line end that follows it, several reports may follow one another. The
// bytes stay the PC character set's; drawing them is the caller's concern.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct PRNPAGE {
  std::vector<std::string> lines;  // without line ends; tabs expanded
  size_t width() const;            // the widest line, in columns
};

struct PRNREAD {
  std::vector<PRNPAGE> pages;
  std::vector<std::string> notes;  // what was changed to fit (wrapped lines, long pages)
  std::string fault;               // not empty: not a printer file, nothing to print
};

constexpr size_t PRNMAXCOL = 132;   // widest line printed; longer ones wrap
constexpr size_t PRNMAXLIN = 66;    // lines of a sheet; a longer page goes on

// Bytes at the start of a file that decide whether it is a printer file at
// all: no page is handed out before they are in (or the file ends).
constexpr size_t PRNHEAD = 4096;

// Cuts a printer file into pages as its bytes come, in memory of about a
// page whatever the file's size: feed() takes the next bytes and hands each
// finished page to the callback, finish() ends the last one. A line wider
// than maxcols is wrapped onto the next lines; a page longer than maxlines
// continues on a page of its own; each is told in a note. An empty input,
// one with nothing but blanks and line ends, or one with zero bytes or more
// control bytes than printed text ever holds is a fault: the first
// PRNHEAD bytes tell most such files before any page is handed out; a zero
// byte further on, or a file that never prints anything, is found where it
// is, and the pages handed out until then are to be thrown away.
class PRNCUT {
 public:
  using PAGEFN = std::function<void(const PRNPAGE&)>;
  explicit PRNCUT(PAGEFN page, size_t maxcols = PRNMAXCOL, size_t maxlines = PRNMAXLIN);
  ~PRNCUT();
  PRNCUT(const PRNCUT&) = delete;
  PRNCUT& operator=(const PRNCUT&) = delete;
  // False once the input is found to be no printer file (fault()).
  bool feed(std::string_view bytes);
  bool finish();
  const std::string& fault() const;
  // The notes told since the last call, in the order of the pages (a note
  // of a line still being read waits for its end).
  std::vector<std::string> take_notes();

 private:
  struct State;
  State* st_;
};

// The whole of a printer file in memory, cut by PRNCUT.
PRNREAD PRNPAGES(std::string_view bytes, size_t maxcols = PRNMAXCOL, size_t maxlines = PRNMAXLIN);
