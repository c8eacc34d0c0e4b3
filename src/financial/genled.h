// General ledger, 132 and 80 columns.
#pragma once

// type: 'A' month, 'B' quarter, 'C' year to date.
void GENLED1(int type);  // 132 columns
void GENLED2(int type);  // 80 columns
