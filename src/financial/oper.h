// Operating statement.
#pragma once

// type: 'A' MTD/YTD, 'B' MTD/QTD, 'C' QTD/YTD, 'L' last year.
void OPER(int type);
