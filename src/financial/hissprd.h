// Ledger history figures, this or last year, 132 columns.
#pragma once

void HISSPRD();
