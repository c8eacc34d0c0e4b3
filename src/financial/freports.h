// The financial menu "FINANCIAL STATEMENTS" and its submenus. Each entry
// runs one report and comes back to the menu; Return leaves it.
#pragma once

void FREPORTS();   // the financial menu, until Return
void OPSTATES();   // "OPERATING STATEMENTS": the four column variants
