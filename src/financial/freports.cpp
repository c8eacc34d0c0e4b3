/*
 * Defines the financial menu tree as constant tables and runs it. An item's action takes no
 * arguments: it is either a report function or a small lambda that supplies a report's type letter
 * or opens a submenu. Submenus run inside the action of their parent item, so leaving one returns
 * to the menu above. Choosing "Budgeting" and then "Year-to-Date", for example, goes from FREPORTS
 * through BUDMENU to BUD3.
 */
#include "financial/freports.h"

#include "console/menu.h"
#include "financial/balsheet.h"
#include "financial/budget.h"
#include "financial/budsprd.h"
#include "financial/cashf.h"
#include "financial/chartact.h"
#include "financial/genled.h"
#include "financial/hissprd.h"
#include "financial/listjrnl.h"
#include "financial/oper.h"
#include "financial/qcash.h"
#include "financial/tribal.h"
#include "current/current.h"

namespace {

// The letter sets where the period starts, and GENLED1 prints the 132-column layout; GL2ITEMS
// passes the same letters to GENLED2 for 80 columns.
const MENUITEM GL1ITEMS[] = {{"Month-to-Date", nullptr, [] { GENLED1('A'); }},
                             {"Quarter-to-Date", nullptr, [] { GENLED1('B'); }},
                             {"Year-to-Date", nullptr, [] { GENLED1('C'); }}};
const MENUTAB GL1MENU{"GENERAL LEDGER", GL1ITEMS, MENUCNT(GL1ITEMS)};
const MENUITEM GL2ITEMS[] = {{"Month-to-Date", nullptr, [] { GENLED2('A'); }},
                             {"Quarter-to-Date", nullptr, [] { GENLED2('B'); }},
                             {"Year-to-Date", nullptr, [] { GENLED2('C'); }}};
const MENUTAB GL2MENU{"GENERAL LEDGER", GL2ITEMS, MENUCNT(GL2ITEMS)};

const MENUITEM BUDITEMS[] = {
    {"Month-to-Date", nullptr, BUD1},   {"Quarter-to-Date", nullptr, BUD2},
    {"Year-to-Date", nullptr, BUD3},    {"Year Projection", nullptr, BUD4},
    {"Variable Dates", nullptr, BUD5},  {"Current & YTD - 132 col", nullptr, BUD6},
};
const MENUTAB BUDMENU{"BUDGET ANALYSIS", BUDITEMS, MENUCNT(BUDITEMS)};

// LISTJRNL uses the letter as an index, type - 'A', so 'B' picks the second journal; a letter
// outside 'A' to 'C' returns without a list.
const MENUITEM JRNITEMS[] = {{"Cash Receipts", nullptr, [] { LISTJRNL('A'); }},
                             {"Cash Disbursements", nullptr, [] { LISTJRNL('B'); }},
                             {"General Journal", nullptr, [] { LISTJRNL('C'); }}};
const MENUTAB JRNMENU{"LIST JOURNALS", JRNITEMS, MENUCNT(JRNITEMS)};

const MENUITEM OPITEMS[] = {
    {"Month-to-Date    Year-to-Date", nullptr, [] { OPER('A'); }},
    {"Month-to-Date    Quarter-to-Date", nullptr, [] { OPER('B'); }},
    {"Quarter-to-Date  Year-to-Date", nullptr, [] { OPER('C'); }},
    {"Last Year", nullptr, [] { OPER('L'); }},
};
const MENUTAB OPMENU{"OPERATING STATEMENTS", OPITEMS, MENUCNT(OPITEMS)};

// The submenu tables stand above this one because its lambdas name them. OPSTATES can be defined
// further down, as the header declares it.
const MENUITEM FINITEMS[] = {
    {"Operating Statement", nullptr, OPSTATES},
    {"Balance Sheet", nullptr, BALSHEET},
    {"Cash Flow Statements", nullptr, CASHF1},
    {"General Ledger - 132 col", nullptr, [] { RUNMENU(GL1MENU); }},
    {"General Ledger - 80 col", nullptr, [] { RUNMENU(GL2MENU); }},
    {"Trial Balance", nullptr, TRIBAL},
    {"Budgeting", nullptr, [] { RUNMENU(BUDMENU); }},
    {"Chart of Accounts", nullptr, CHARTACT},
    {"Ledger Budget Figures", nullptr, BUDSPRD},
    {"Ledger History Figures", nullptr, HISSPRD},
    {"Quick Cash", nullptr, QCASH},
    {"Consolidated Quick Cash", nullptr, QCONCASH},
    {"List Journals", nullptr, [] { RUNMENU(JRNMENU); }},
    SETPROPI,
};
const MENUTAB FINMENU{"FINANCIAL STATEMENTS", FINITEMS, MENUCNT(FINITEMS)};

}  // namespace

// Public as well as an item of FINMENU, so the operating statements can be opened without passing
// through the financial menu.
void OPSTATES() { RUNMENU(OPMENU); }

void FREPORTS() { RUNMENU(FINMENU); }
