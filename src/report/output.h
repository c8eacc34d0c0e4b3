// The output of one report to one destination. Every line of the report goes
// through it; it keeps the page number and the lines written on the page
// itself, so no heading or block counts or returns its own lines.
//
//   REPOUT o('P');              dest 'S' screen, 'P' printer, 'C' continuous
//   o.print("text");            one line as it is (REPPRT), up to 131 columns
//   o.line("@  @", f);          an 80-column template filled (PRTLINE)
//   o.wideline("@  @", f);      a 132-column template filled (MAKLONLI)
//   o.need(5);                  page check before a block of 5 lines
//   o.endpage();                a forced page break (format line 'P')
//
// Lines are counted from the first line of the page's heading: a heading of
// 11 lines and 3 block lines make lines() 14. Anything printed with the
// plain REPPRT/PRTLINE/REPHEAD/DOMHEADN of the lower layers counts too.
//
// Pages are broken only where breaks() holds: on the printer ('P'), and on
// continuous paper ('C') when contheads is set. There need(n) breaks when
// lines() + n > PAGELINES: the page footing (DOBOTTOM, or DOLBOTTO when
// wide), page + 1 and the heading. A block is never split by the output
// itself: the report asks need() before it, and the run does so before every
// block (see report/run.h).
#pragma once

#include <cstddef>
#include <functional>

#include "output/templates.h"

constexpr int PAGELINES = 56;  // lines of a printed page below which a block may start

class REPOUT {
 public:
  using HEADING = std::function<void(REPOUT&)>;

  explicit REPOUT(char dest, bool wide = false, bool contheads = false);

  char dest() const { return dest_; }
  bool wide() const { return wide_; }
  int page() const { return page_; }
  int lines() const;             // lines on the current page so far
  bool printer() const { return dest_ == 'P' || dest_ == 'C'; }
  bool breaks() const { return dest_ == 'P' || (contheads_ && dest_ == 'C'); }

  // The heading printed at the top of page 1 (start) and of every new page.
  void heading(HEADING h) { heading_ = std::move(h); }

  void print(const char* text);
  // A line printed as it is that is one value of its record (a label's
  // name, address): a table takes it as a text value named caption.
  void value(const char* text, const char* caption);
  void line(const char* tmpl, FLDDESC* fields, int count);
  void wideline(const char* tmpl, FLDDESC* fields, int count);
  template <std::size_t N>
  void line(const char* tmpl, FLDDESC (&fields)[N]) {
    line(tmpl, fields, static_cast<int>(N));
  }
  template <std::size_t N>
  void wideline(const char* tmpl, FLDDESC (&fields)[N]) {
    wideline(tmpl, fields, static_cast<int>(N));
  }

  void start();          // page 1: the count starts, the heading
  bool need(int n);      // breaks the page first when the block would not fit; true when it did
  void newpage();        // the footing (printer only), the next page and its heading
  // A forced break: the footing (printer only) and the count starts again at
  // 0 on the same page number, without a heading.
  void endpage();
  void bottom();         // the page footing alone: DOBOTTOM / DOLBOTTO ('P' only)
  void end();            // the end footing: DOEND / DOLEND (every destination)

 private:
  void pagehead();  // the heading, if any

  char dest_;
  bool wide_;
  bool contheads_;
  int page_ = 1;
  long mark_;  // REPLINES at the top of the page
  HEADING heading_;
};
