// The financial reports: one entry routine per report module.
#pragma once

void TRIBAL();      // trial balance
void CHARTACT();    // chart of accounts
void BALSHEET();    // balance sheet with current earnings
void OPER(int type);
// Budget analyses: month, quarter and year to date, the year projection,
// between two dates, and current month and year to date on 132 columns.
void BUD1();
void BUD2();
void BUD3();
void BUD4();
void BUD5();
void BUD6();
// General ledger, 132 and 80 columns: 'A' month, 'B' quarter, 'C' year to date.
void GENLED1(int type);
void GENLED2(int type);
void CASHF1();    // cash flow statement
void QCASH();     // quick cash of the current property, on the message line
void QCONCASH();  // consolidated quick cash: every property of the group
void BUDSPRD();   // ledger budget figures, 132 columns
void HISSPRD();   // ledger history figures, this or last year, 132 columns
// Journal lists: 'A' cash receipts, 'B' cash disbursements, 'C' general journal.
void LISTJRNL(int type);  // operating statement: 'A' MTD/YTD, 'B' MTD/QTD, 'C' QTD/YTD, 'L' last year

// Reads the "EARN" setting into account (EARNLEN bytes): 0, or nonzero when missing.
constexpr int EARNLEN = 21;
int FINDEARN(char* account);
