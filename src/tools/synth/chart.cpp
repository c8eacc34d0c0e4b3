/*
 * Splits the requested number of entries over five classes by percentage, then fills each class
 * with numbered sections until its budget is used up. A section costs its posting accounts plus
 * one subtotal; the heading and closing lines are taken off the budget beforehand. The generator
 * decides only section sizes, while names come from fixed tables in turn.
 */
#include "tools/synth/chart.h"

#include <algorithm>

#include "tools/synth/util.h"
#include "tools/synth/words.h"

namespace synth {

std::vector<Account> make_chart(int n, RNG& r) {
  static const int share[] = {15, 10, 5, 15, 55};
  int budget[5], given = 0;
  for (int c = 0; c < 4; c++) {
    budget[c] = std::max(4, n * share[c] / 100);
    given += budget[c];
  }
  // The last class absorbs the rounding. At n = 21 the others take 4 each and 5 remain, just
  // enough for one account.
  budget[4] = n - given;
  std::vector<Account> chart;
  for (int c = 0; c < 5; c++) {
    char lead = LEADLO[c];
    chart.push_back({std::string(1, lead) + "00H", HEADS[c], c, false});
    int left = budget[c] - (c == 4 ? 3 : 2);
    int section = 0, nsec = 0;
    // Sections of at least kmin accounts, so that the class's numbers suffice.
    const int room = c == 4 ? 5 * 98 - 1 : 98;
    // With n = 3000, assets have 448 entries to place and kmin is 4, so at most 90 sections are
    // needed.
    const int kmin = std::min(10, std::max(1, (left + room - 1) / room - 1));
    while (left > 0) {
      if (++section > (lead == LEADHI[c] && c == 4 ? 97 : 98)) {
        ++lead;
        section = 1;
      }
      // The section's kind: the class's sections in turn, numbered on a repeat.
      const auto& kinds = SECTIONS[static_cast<size_t>(c)];
      const Section& kind = kinds[static_cast<size_t>(nsec) % kinds.size()];
      const std::string again =
          static_cast<size_t>(nsec) >= kinds.size() ? " " + num(nsec / static_cast<int>(kinds.size()) + 1) : "";
      nsec++;
      const int names = static_cast<int>(kind.accounts.size());
      int k = std::min(left - 1, std::max(kmin, std::min(r.range(3, 9), names)));
      // A remainder of 1 could not hold an account and its subtotal, so this section takes it.
      if (left - (k + 1) < 2) k = left - 1;
      if (k < 1) k = 1;
      if (k > 10) k = 10;
      const std::string prefix = std::string(1, lead) + two(section);
      const std::string secname = kind.name + again;
      for (int a = 0; a < k; a++) {
        std::string name = kind.accounts[static_cast<size_t>(a % names)];
        if (a >= names) name += " " + num(a / names + 1);
        chart.push_back({prefix + static_cast<char>('0' + a), name + again, c, true});
      }
      chart.push_back({prefix + "S", "Total " + secname, c, false});
      left -= k + 1;
    }
    if (c == 4) {
      chart.push_back({"998T", "TOTAL EXPENSES", c, false});
      chart.push_back({"999N", "NET INCOME", c, false});
    } else {
      chart.push_back({std::string(1, LEADLO[c]) + "99T", std::string("TOTAL ") + HEADS[c], c, false});
    }
  }
  return chart;
}

}  // namespace synth
