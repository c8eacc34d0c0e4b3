// Ledger budget figures: every posting account's twelve monthly budgets
// and their sum, on 132 columns.
#include "financial/figures.h"
#include "financial/budsprd.h"

void BUDSPRD() {
  static const FIGKIND kind{"ACCOUNT BUDGET FIGURES", "A C C O U N T   B U D G E T S", 4, 0, '$', true};
  FIGLIST(kind);
}
