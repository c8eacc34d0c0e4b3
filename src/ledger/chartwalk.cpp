#include "ledger/chartwalk.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/convert.h"

#include "data/files.h"
#include "data/records.h"
#include "engine/cfile.h"
#include "console/found.h"
#include "ledger/kept.h"

namespace {
constexpr int WALKREADLEN = 128;

// The chart as walks read it: each entry's number and name, in key order.
struct Entry {
  std::string number, name;
};
struct Chart {
  KEPTWALK kept;  // whether the entries are the file's
  std::vector<Entry> entries;
} chart;

// The number and the name a step reads from the record in buf (len bytes
// of it): the name cut as the walk's field holds it.
void read_entry(const CFILE* f, char* buf, int len, char* number, size_t numsize, char* name, size_t namesize) {
  STRZCPY(number, f->keyp, numsize);
  STRZCPY(name, GETFIELD(buf, ACC_NAME, len), namesize);
}

// Reads the whole chart of f to hold it; false (nothing held) when it is
// not held or cannot be read whole from an unchanged file.
bool read_chart(CFILE* f) {
  chart.kept.reading();
  chart.entries.clear();
  char buf[WALKREADLEN + 1] = {};
  int rc = CFIRST(f, LEDACCT, buf, WALKREADLEN);
  if ((rc != COK && rc != CNOTFOUND) || !KEPTLOCK(f)) return false;
  chart.kept.started(f);
  char number[sizeof(CHARTWALK::number)], name[sizeof(CHARTWALK::name)];
  while (rc == COK) {
    if (f->cnum[LEDACCT] != 0 || chart.entries.size() >= static_cast<size_t>(CHARTKEEP)) return false;
    // A record without its last terminator ends where the read ends, as in
    // a walk's buffer.
    buf[f->datalen] = '\0';
    read_entry(f, buf, f->datalen, number, sizeof number, name, sizeof name);
    if (!chart.entries.empty() && std::strcmp(chart.entries.back().number.c_str(), number) >= 0) return false;
    chart.entries.push_back(Entry{number, name});
    rc = CNEXT(f, LEDACCT, buf, WALKREADLEN);
  }
  return rc == CNOTFOUND && chart.kept.done(f);
}

// The held chart of f, read now when f's chart was walked before (or held
// before, and changed since); nullptr when walks go through the file.
const Chart* chart_of(CFILE* f) { return chart.kept.begin(f, read_chart) ? &chart : nullptr; }

}  // namespace

void CHARTFORGET() { chart = Chart{}; }

long CHARTREADS() { return chart.kept.reads; }

// The entry the step landed on; buf holds its record when read is true,
// else it is read here.
bool CHARTWALK::take(int rc, const char* key, char* buf, bool read) {
  if (!LANDED(rc, "locating account", "Account", key)) return false;
  if (!read && !LANDED(CGETCUR(ledger, LEDACCT, buf, WALKREADLEN), "locating account", "Account", key))
    return false;
  read_entry(ledger, buf, ledger->datalen, number, sizeof number, name, sizeof name);
  at = HERE(ledger, LEDACCT, number);
  return true;
}

namespace {

// A held text into dest (size bytes), terminated: its length is known (the
// held texts were cut to fit and hold no zero byte), so no search for it.
void put_held(char* dest, size_t size, const std::string& text) {
  const size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(dest, text.data(), n);
  dest[n] = '\0';
}

}  // namespace

void CHARTWALK::take_held(int i) {
  held = i;
  const Entry& e = chart.entries[static_cast<size_t>(i)];
  put_held(number, sizeof number, e.number);
  put_held(name, sizeof name, e.name);
  at = WALKPOS{};  // the file's cursor is elsewhere
}

bool CHARTWALK::first(CFILE* f, const char* start) {
  ledger = f;
  held = -1;
  if (const Chart* c = chart_of(f)) {
    // The first entry not below start, as a find of (start, 0) lands.
    const auto it = std::lower_bound(c->entries.begin(), c->entries.end(), start,
                                     [](const Entry& e, const char* s) { return std::strcmp(e.number.c_str(), s) < 0; });
    if (it == c->entries.end()) return false;
    take_held(static_cast<int>(it - c->entries.begin()));
    return true;
  }
  char buf[WALKREADLEN + 1] = {};
  return take(CFOUND(f, LEDACCT, start, 0, nullptr, 0), start, buf, false);
}

bool CHARTWALK::next() {
  if (held >= 0) {
    if (chart.kept.whole(ledger)) {
      if (static_cast<size_t>(held) + 1 >= chart.entries.size()) return false;
      take_held(held + 1);
      return true;
    }
    held = -1;  // on through the file from the entry
  }
  if (!STILL(ledger, at) &&
      !LANDED(CFIND(ledger, LEDACCT, number, 0, nullptr, 0), "locating account", "Account", number))
    return false;
  // A step reads the record it lands on.
  char buf[WALKREADLEN + 1] = {};
  return take(CNEXT(ledger, LEDACCT, buf, WALKREADLEN), number, buf, true);
}
