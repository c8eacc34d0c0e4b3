// Ledger budget figures, 132 columns.
#pragma once

void BUDSPRD();
