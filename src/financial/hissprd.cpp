// Ledger history figures: every posting account's twelve stored monthly
// amounts of this year or, on request, of the previous year, on 132
// columns. Only income and expense accounts get a total: the monthly
// figures of the balance accounts are balances.
#include "financial/figures.h"
#include "financial/hissprd.h"

void HISSPRD() {
  static const FIGKIND kind{"ACCOUNT HISTORY FIGURES", "A C C O U N T   H I S T O R Y", 17, 45, 'N', false};
  FIGLIST(kind);
}
