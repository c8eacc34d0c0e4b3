// A printer file, as the printer sink writes it, cut into its pages:
// lines end with CR LF (a bare LF does too), a form feed ends a page and the
// line end that follows it, several reports may follow one another. The
// bytes stay the PC character set's; drawing them is the caller's concern.
#pragma once

#include <cstddef>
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

// Cuts bytes into pages. A line wider than maxcols is wrapped onto the next
// lines; a page longer than maxlines continues on a page of its own; each is
// told in notes. An empty input, one with nothing but blanks and line ends,
// or one with zero bytes or more control bytes than printed text ever holds
// is a fault and gives no pages.
PRNREAD PRNPAGES(std::string_view bytes, size_t maxcols = PRNMAXCOL, size_t maxlines = PRNMAXLIN);
