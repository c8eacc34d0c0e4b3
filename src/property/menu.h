// The property report menu "PROPERTY REPORTS": main-menu choice D.
#pragma once

// Shows the menu and runs the chosen entry until the user answers Return:
//   A Property List                   H Owner List
//   B User Defined Property List      I User Defined Owner List
//   C Unit List                       J Management Fees
//   D Vacant Units                    K Owner Labels
//   E Vacancy Loss                    L Owner Forms
//   F Future Vacancies                M Owner Profit Report 1099 Info
//   G User Defined Unit List
// A letter without an entry shows the menu again; an entry whose report is
// not available comes straight back to the menu.
void PREPORTS();
