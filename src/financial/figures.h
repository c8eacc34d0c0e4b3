// The 132-column listings of stored monthly figures: for every posting
// account of the chart, the twelve figures of one row of its account total
// record for the property, January to December, and their sum.
#pragma once

struct FIGKIND {
  const char* screentitle;
  const char* title;
  int first;             // total-record field of January; December is first + 11
  // The previous year's January field: the listing first asks "Report for
  // last year (Y/N)? " and with 'Y' lists from this field, under the
  // subtitle "Last Year". 0: not asked, no subtitle.
  int lastfirst;
  char item;             // '$' money or 'N' number, for the twelve months
  bool balancesums;      // the total also for asset, liability and capital accounts
};

// Runs the listing, one per covered property. The total column is the sum
// of the stored figures as read (a money item without decimals); an
// account without a total record prints a line of zeros.
void FIGLIST(const FIGKIND& kind);
