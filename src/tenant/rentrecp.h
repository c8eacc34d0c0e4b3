// The rent recap (fee recap in condominium groups): for every tenant of each
// property in unit order, this month's charges, the checks received since
// the first of the month and the balance due, with the property's totals.
//
//   UNIT #     NAME                         CURRENT RENT     RECEIVED   BALANCE DUE
//   =====...
//   101        Smith, John                       $650.00       $650.00     $1,200.00
//
//   charges   monthly charges + late fees due
//   received  the tenant's checks dated from the 1st of SYSDATE's month to
//             SYSDATE, both included
//   balance   late fees due + Current Balance when the month is posted
//             (field 41 starts with 'Y'), else charges + Current Balance
// A tenant with no base rent, balance or other fees is left out. On the
// printer a page is broken before a tenant when the page holds more than 56
// lines, and before the totals when it holds more than 55.
#pragma once

void RENTRECP();
