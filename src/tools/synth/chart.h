// The chart of accounts of a made-up group: headings, sections of posting
// accounts each closed by a subtotal, class totals and net income.
#pragma once

#include <string>
#include <vector>

#include "tools/synth/rng.h"

namespace synth {

struct Account {
  std::string number, name;
  int cls = 0;           // 0 assets ... 4 expenses
  bool posting = false;  // a digit at the last position
};

// Lead digits of each class, matching the ledger definition the group writes.
inline const char LEADLO[] = {'1', '2', '3', '4', '5'};
inline const char LEADHI[] = {'1', '2', '3', '4', '9'};

// n entries (n >= 21): per class a heading "d00H", sections of posting
// accounts "dss0" ... each closed by a subtotal "dssS", and the class total
// "d99T"; expenses end with their total "998T" and net income "999N".
std::vector<Account> make_chart(int n, RNG& r);

}  // namespace synth
