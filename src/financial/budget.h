// Budget analyses: month, quarter and year to date, the year projection,
// between two dates, and current month and year to date on 132 columns.
#pragma once

void BUD1();
void BUD2();
void BUD3();
void BUD4();
void BUD5();
void BUD6();
