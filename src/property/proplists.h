// The report generator's entries of the property menu: the property, unit
// and owner lists, owner labels and forms, and the future vacancies.
#pragma once

void PROPS();    // Property List: every field (REPGEN mode 'A'); stops without the ledger
void PROPSU();   // User Defined Property List (mode 'S')
void UNITS();    // Unit List
void UNITSU();   // User Defined Unit List
void OWNER();    // Owner List
void OWNERU();   // User Defined Owner List
void OWNLAB();   // Owner Labels: name, address 1, address 2, city and state, zip
void OWNFORM();  // Owner Forms
// Future Vacancies: the period (Return: today), then the unit list of unit
// number, description, when available and status for the units that become
// available in it, subtitled "Units to be available from MM/DD/YY to
// MM/DD/YY".
void FUTURUN();
