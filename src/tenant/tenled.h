// The tenant ledger card (member ledger card in condominium groups): for
// each tenant of a name range, the checks received in a date range.
//
//   John Smith                                                   Unit #101
//                   Date          Check Number            Amount
//                   06/01/88      1001                   $650.00
//   -------...                                                    79 dashes
//
// The heading's subtitle names the dates: "Checks Received From 06/01/88 to
// 06/12/88". On the printer a page is broken before a card, and before the
// end, when the page holds more than 56 lines.
#pragma once

void TENLED();
