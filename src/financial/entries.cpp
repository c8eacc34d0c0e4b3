/*
 * Turns chart walks and a report's closing entries into one stream with a single entry of
 * lookahead. Setup stores the bounds and the tail but does not rewind, so next(true) has to follow
 * it. From then on two slots alternate: next() makes the entry read ahead current and produce()
 * refills the other.
 */
#include "financial/entries.h"

#include <cstdio>
#include <cstring>

#include "console/fatal.h"
#include "data/records.h"
#include "data/state.h"
#include "engine/cfile.h"
#include "ledger/accounts.h"

namespace {
constexpr int DEFREADLEN = 50;
}

void ENTRYQ::setup(CFILE* ledger, std::initializer_list<int> sections,
                   std::function<bool(int, ENTRY&)> tail) {
  ledger_ = ledger;
  nsections_ = 0;
  for (int s : sections)
    if (nsections_ < 8) sections_[nsections_++] = s;
  all_ = false;
  tail_ = std::move(tail);
  char def[DEFREADLEN + 1] = {};
  int rc = CFIND(ledger, LEDDEF, "", LEDDEFNO, def, DEFREADLEN);
  if (rc != COK) DSPCERR("locating ledger definition", "", "", rc);
  for (int c = 0; c < 5; ++c) {
    std::snprintf(low_[c], FLDLEN, "%s", GETFIELD(def, LDEF_LOW(c), ledger->datalen));
    high_[c] = static_cast<unsigned char>(GETFIELD(def, LDEF_HIGH(c), ledger->datalen)[0]);
  }
}

void ENTRYQ::setup_all(CFILE* ledger, std::function<bool(int, ENTRY&)> tail) {
  ledger_ = ledger;
  // A single section, numbered 0, lets produce() use the same loop; closing entries then get
  // section 1.
  nsections_ = 1;
  all_ = true;
  tail_ = std::move(tail);
}

bool ENTRYQ::produce(ENTRY& e) {
  while (sec_ < nsections_) {
    bool ok;
    if (!inwalk_) {
      ok = walk_.first(ledger_, all_ ? "" : low_[sections_[sec_]]);
      inwalk_ = true;
    } else {
      ok = walk_.next();
    }
    if (ok && !all_ && static_cast<unsigned char>(walk_.number[0]) > high_[sections_[sec_]]) ok = false;
    if (ok) {
      e.section = sec_;
      e.role = ACCROLE(walk_.number, LEDDIGIT);
      e.kind = (e.role >= 'A' && e.role <= 'Z') ? FMTLINE : ACCLINE;
      // The walk's texts are terminated within their arrays: copied whole,
      // without a search for their ends.
      static_assert(sizeof e.number == sizeof walk_.number && sizeof e.name == sizeof walk_.name);
      std::memcpy(e.number, walk_.number, sizeof e.number);
      std::memcpy(e.name, walk_.name, sizeof e.name);
      return true;
    }
    // An empty section ends here too: without capital accounts, sections {0, 2, 3} go from 1999
    // straight on to 4010.
    ++sec_;
    inwalk_ = false;
  }
  if (tail_) {
    e = ENTRY{};
    e.section = nsections_;
    // Runs one step early: closing entry 0 is built while the last walked entry is only becoming
    // current, so a tail cannot count on totals which that entry's block has yet to add.
    if (tail_(tailn_++, e)) return true;
  }
  return false;
}

bool ENTRYQ::next(bool first) {
  if (first) {
    sec_ = 0;
    tailn_ = 0;
    inwalk_ = false;
    more_ = produce(entries_[1 - cur_]);
  }
  if (!more_) return false;
  // The entry read ahead becomes the current one; the next is read into
  // the other.
  cur_ = 1 - cur_;
  more_ = produce(entries_[1 - cur_]);
  return true;
}
