#include "financial/freports.h"

#include "console/menu.h"
#include "financial/reports.h"
#include "report/shellsvc.h"

namespace {

constexpr int RETURN = 13;

// A menu: title and entries for GETMENCH, and what each letter runs.
struct MENUDEF {
  const char* const* texts;  // title, entries, nullptr
  void (*const* actions)(int letter);
  int count;
};

// Shows the menu until Return; a letter with an action runs it.
void runmenu(const MENUDEF& m) {
  for (;;) {
    const int k = GETMENCH(m.texts);
    if (k == RETURN) return;
    if (k < 'A' || k >= 'A' + m.count) continue;
    if (auto act = m.actions[k - 'A']) act(k);
  }
}

const char* const GLTEXT[] = {"GENERAL LEDGER", "Month-to-Date", "Quarter-to-Date", "Year-to-Date",
                              nullptr};
void (*const GL1ACT[])(int) = {GENLED1, GENLED1, GENLED1};
const MENUDEF GL1MENU{GLTEXT, GL1ACT, 3};
void (*const GL2ACT[])(int) = {GENLED2, GENLED2, GENLED2};
const MENUDEF GL2MENU{GLTEXT, GL2ACT, 3};

const char* const BUDTEXT[] = {"BUDGET ANALYSIS", "Month-to-Date",  "Quarter-to-Date",
                               "Year-to-Date",    "Year Projection", "Variable Dates",
                               "Current & YTD - 132 col", nullptr};
void (*const BUDACT[])(int) = {[](int) { BUD1(); }, [](int) { BUD2(); }, [](int) { BUD3(); },
                               [](int) { BUD4(); }, [](int) { BUD5(); }, [](int) { BUD6(); }};
const MENUDEF BUDMENU{BUDTEXT, BUDACT, 6};

const char* const JRNTEXT[] = {"LIST JOURNALS", "Cash Receipts", "Cash Disbursements",
                               "General Journal", nullptr};
void (*const JRNACT[])(int) = {LISTJRNL, LISTJRNL, LISTJRNL};
const MENUDEF JRNMENU{JRNTEXT, JRNACT, 3};

const char* const OPTEXT[] = {"OPERATING STATEMENTS",
                              "Month-to-Date    Year-to-Date",
                              "Month-to-Date    Quarter-to-Date",
                              "Quarter-to-Date  Year-to-Date",
                              "Last Year",
                              nullptr};
void (*const OPACT[])(int) = {
    [](int) { OPER('A'); }, [](int) { OPER('B'); }, [](int) { OPER('C'); },
    [](int) { OPER('L'); }};
const MENUDEF OPMENU{OPTEXT, OPACT, 4};

void setcurrent(int) {
  if (GROUPASK != nullptr && GROUPASK() != 0 && CURPRASK != nullptr) CURPRASK();
}

const char* const FINTEXT[] = {"FINANCIAL STATEMENTS",
                               "Operating Statement",
                               "Balance Sheet",
                               "Cash Flow Statements",
                               "General Ledger - 132 col",
                               "General Ledger - 80 col",
                               "Trial Balance",
                               "Budgeting",
                               "Chart of Accounts",
                               "Ledger Budget Figures",
                               "Ledger History Figures",
                               "Quick Cash",
                               "Consolidated Quick Cash",
                               "List Journals",
                               "Set Current Property",
                               nullptr};
void (*const FINACT[])(int) = {
    [](int) { OPSTATES(); },     // A
    [](int) { BALSHEET(); },     // B
    [](int) { CASHF1(); },       // C
    [](int) { runmenu(GL1MENU); },  // D general ledger, 132 columns
    [](int) { runmenu(GL2MENU); },  // E general ledger, 80 columns
    [](int) { TRIBAL(); },       // F
    [](int) { runmenu(BUDMENU); },  // G
    [](int) { CHARTACT(); },     // H
    [](int) { BUDSPRD(); },      // I
    [](int) { HISSPRD(); },      // J
    [](int) { QCASH(); },        // K
    [](int) { QCONCASH(); },     // L
    [](int) { runmenu(JRNMENU); },  // M
    setcurrent,                  // N
};
const MENUDEF FINMENU{FINTEXT, FINACT, 14};

}  // namespace

void OPSTATES() { runmenu(OPMENU); }

void FREPORTS() { runmenu(FINMENU); }
