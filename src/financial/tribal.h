// Trial balance: every posting account's current amount in a debit or a
// credit column, with column totals and their difference.
#pragma once

void TRIBAL();
