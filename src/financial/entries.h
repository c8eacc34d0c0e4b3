// The entries a statement prints, in order: the chart walked section by
// section (a section runs from the first account not below the ledger
// definition's low field of a class while the account's leading character
// is not above the first character of its high field), then the report's
// own closing entries. One entry is read ahead, so a block knows whether
// it is the last of the walk.
#pragma once

#include <functional>

#include "data/fields.h"
#include "ledger/chartwalk.h"

struct CFILE;

struct ENTRY {
  int kind = 0;          // ACCLINE, FMTLINE, or a report's own closing kind
  int section = 0;       // index into the report's section list
  int role = 0;          // ACCROLE of the number: the format letter, '0', or 0
  char number[100] = {};
  char name[FLDLEN] = {};
};

enum : int { NOENTRY = 0, ACCLINE = 1, FMTLINE = 2, CLOSING = 10 };

// Classes by index: 0 assets, 1 liabilities, 2 capital, 3 income, 4 expenses.
class ENTRYQ {
 public:
  // sections: class indexes walked in order; tail(n, e) gives the n-th
  // closing entry after the walks (false when there are no more).
  void setup(CFILE* ledger, std::initializer_list<int> sections,
             std::function<bool(int n, ENTRY& e)> tail = nullptr);
  // Also walk every chart entry in key order, as one section.
  void setup_all(CFILE* ledger, std::function<bool(int n, ENTRY& e)> tail = nullptr);
  bool next(bool first);          // the frame's next(): to the first / next entry
  const ENTRY& cur() const { return entries_[cur_]; }
  // True when the current entry is the last one of the walks (the next one,
  // if any, is a closing entry).
  bool last_of_walks() const { return !more_ || entries_[1 - cur_].kind >= CLOSING; }

 private:
  bool produce(ENTRY& e);
  CFILE* ledger_ = nullptr;
  int sections_[8] = {};
  int nsections_ = 0;
  bool all_ = false;
  std::function<bool(int, ENTRY&)> tail_;
  int sec_ = 0, tailn_ = 0;
  bool inwalk_ = false;
  CHARTWALK walk_;
  char low_[5][FLDLEN] = {};
  unsigned char high_[5] = {};
  ENTRY entries_[2];  // the current entry and the one read ahead, by turns
  int cur_ = 0;       // which is the current one
  bool more_ = false;
};
