// The rent roll (fee roll in condominium groups): for every tenant of a
// property, in name or unit order, the posted balance or advance payment,
// this month's rent, other fees and multiple items, late fees and the total
// due.
//
// One tenant's entry (amounts as money in 10 columns from column 35):
//
//   Unit 101      John Smith              Phone 555-0123
//
//                            Past Due:    $120.00   balance > 0 (Adv Pmt: < 0)
//                                Rent:    $650.00   field 41 'N' or not this month
//                          Other Fees:     $25.00   the same, when above 0
//                          Water Fees:     $12.50   the same, each item that applies
//                            Late Fee:     $35.00   this month, late fees due > 0
//                                      ----------   after any amount line
//                           Total Due:    $842.50
//   -------...                                      79 dashes
//
// The item caption ends at column 27. On the printer a page is broken before
// an entry when the page's lines + 14 exceed 56.
#pragma once

void RENTROLL();
