// Mailing labels: six lines per record, from five record fields L1 ... L5
// (FLD slots) chosen by the caller.
//
//   tenant style (file "tenant", fields 2, 3, 4, 5, 1):
//     L1 / L2, and "    Unit " L5 when L5 is not empty and does not start
//     with '*' / L3 " " L4 / three empty lines
//   vendor style (file "vendor", fields 2, 3, 4, 5; L5 not read):
//     L1 / L2 / L3 " " L4 / three empty lines
//   other style (e.g. "owner", fields 1, 2, 3, 4, 5):
//     L1 / L2 / L3 " " when L3 holds a non-blank character, else no line /
//     L4 " " L5 / two empty lines, and a third when the L3 line was left out
#pragma once

#include <string>
#include <vector>

enum LABSTYLE { LABOTHER = 0, LABTENANT = 1, LABVENDOR = 2 };

// The style of a file base name: "tenant", "vendor", anything else other.
LABSTYLE LABSTYLEOF(const char* base);

// The six lines of the label of the record in FLD. captions (when given)
// gets what each line that holds fields is ("Name", "Address", "Address 2",
// "City"); the lines after those are empty.
std::vector<std::string> PRTLABR(const int fields[5], LABSTYLE style,
                                 std::vector<std::string>* captions = nullptr);
