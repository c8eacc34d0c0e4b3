// Small helpers of `zuldata synth`: amounts and numbers as text, the
// calendar of the system date's year, made-up phone numbers, people and
// streets, and the order of entries in a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/zuldata/recline.h"
#include "tools/synth/rng.h"

namespace synth {

// Amounts with two decimals, "-" before a negative one ("-12.50").
std::string money(int64_t cents);
std::string num(long long n);
// Two digits, "07".
std::string two(int n);
std::string mmddyy(int month, int day, int yy);

// The system date and the days of its year up to it.
struct Calendar {
  int month = 1, day = 1, yy = 88, year = 1988;
  int doy = 0;  // days from January 1 to the date, 0 for January 1
  std::vector<std::string> dates;  // MMDDYY of every day index up to the date
  explicit Calendar(const std::string& d);  // d: MMDDYY
  // Month (1 ... 12) and day of the day index i (0 = January 1).
  void split(int i, int* m, int* d) const;
  // MMDDYY of the day index i (0 ... doy).
  const std::string& of(int i) const { return dates[static_cast<size_t>(i)]; }
};

// A phone number of the area code; a "Surname, Given" name; "123 Oak St".
std::string phone(RNG& r, const char* area);
std::string person(RNG& r);
std::string street(RNG& r);

// Entries in the file's order: type, key, number.
bool entry_less(const RECLINE& a, const RECLINE& b);

}  // namespace synth
