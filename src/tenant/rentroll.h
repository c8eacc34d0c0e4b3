// The rent roll (fee roll in condominium groups): for every tenant of a
// property, in name or unit order, the posted balance or advance payment,
// this month's rent, other fees and multiple items, late fees and the total
// due.
//
// One tenant's entry (amounts as money in 10 columns from column 35):
//
//   Unit 101     John Smith              Phone 555-0123
//   (empty)
//                            Past Due:    $120.00   balance > 0 (Adv Pmt: when < 0)
//                                Rent:    $650.00   unless the month's charges are
//                          Other Fees:     $25.00     posted (field 41 'Y') and the
//                   Water        Fees:     $12.50     current month is asked; items
//                            Late Fee:     $35.00   current month, late fees due > 0
//                                      ----------   when any amount line was printed
//                           Total Due:    $842.50
//   -------...                                      79 dashes
//
// The item caption ends at column 27. On the printer a page is broken before
// an entry when the page's lines + 14 exceed 56.
#pragma once

void RENTROLL();
