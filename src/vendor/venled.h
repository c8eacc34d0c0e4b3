// The vendor ledger card: for every vendor of a range of ids, its name and
// year-to-date payments, then the checks paid to it within a period, in
// date order. One report over the group's whole vendor file.
//
//   Brown Electric                                 Y-T-D Payments:        $980.50
//                   Date          Check Number            Amount   Cleared (Y/N)
//                   07/01/88      1060                   $500.00        N
//   -------...                                                        79 dashes
//
// The heading's subtitle names the period ("Checks Disbursed From 07/01/88
// to 12/15/88"). On the printer a page is broken before a vendor when the
// page holds more than 56 lines; a vendor's block is never split.
#pragma once

void VENLED();
