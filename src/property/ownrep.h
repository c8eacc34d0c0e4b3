// The owner profit report (1099 information): a profit the user types,
// split among the owners of each covered property by their percentage of
// interest, with each owner's address and tax identification.
//
//   OWNER                    PROFIT          %                     OWNERS PROFIT
//   ADDRESS                                              SS#
//   =======...
//   John Smith               $10,000.00    33           %               $3,300.00
//   5 Lake Road                                          321-54-9876
//   -------...
//
// Owners come in key order; those of property "100" are never listed under
// "10". On the printer a page is broken before an owner when 8 more lines
// would take the page past 56. No end footing is written.
#pragma once

void OWNREP();
