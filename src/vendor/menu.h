// The vendor report menu "VENDOR REPORTS": main-menu choice C.
#pragma once

// Shows the menu and runs the chosen entry until the user answers Return:
//   A List of Vendors                D 1099
//   B User Defined List of Vendors   E Labels
//   C Ledger Card                    F Forms
// A letter without an entry shows the menu again; an entry whose report is
// not available comes straight back to the menu.
void VREPORTS();
