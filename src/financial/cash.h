// The common cash account of the cash flow, quick cash and cash journal
// reports: the ledger setting "CASH".
#pragma once

constexpr int CASHLEN = 15;  // read length of the setting

// Reads the setting into account (CASHLEN + 1 bytes): 0. Without the
// setting "Cannot find common cash account." on the message line, a key
// press (ENTRET), and 1. An engine failure is fatal.
int FINDCASH(char* account);
