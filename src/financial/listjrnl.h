// Journal lists.
#pragma once

// type: 'A' cash receipts, 'B' cash disbursements, 'C' general journal.
void LISTJRNL(int type);
