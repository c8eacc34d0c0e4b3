// The financial reports: one entry routine per report module.
#pragma once

void TRIBAL();      // trial balance
void CHARTACT();    // chart of accounts
void BALSHEET();    // balance sheet with current earnings
void OPER(int type);  // operating statement: 'A' MTD/YTD, 'B' MTD/QTD, 'C' QTD/YTD, 'L' last year

// Reads the "EARN" setting into account (EARNLEN bytes): 0, or nonzero when missing.
constexpr int EARNLEN = 21;
int FINDEARN(char* account);
