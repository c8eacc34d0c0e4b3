// The run's working state: the current group, property and ledger settings,
// and the fixed texts every layer shares. The program shell sets the
// selections at start-up and changes them only through its property and
// group selection; the layers below read them.
#pragma once

#include <cstdint>

constexpr int PROPLEN = 21;  // PROPERTY, terminator included
constexpr int PROPIDMAX = 10;  // a property id as typed

extern char PROPERTY[PROPLEN];  // id of the current property, "" when none
extern int16_t PROPTYPE;        // 0 Residential, 1 Condominium, 2 Mini-Storage, 3 Commercial, -1 no group
extern char CURGROUP;           // letter of the current group; 'n' means none
extern int16_t LEDDIGIT;        // characters of an account number in the current group
extern int16_t FISCAL;          // first month (1-12) of the current group's fiscal year

extern const char VERSION[];    // "Version 2.4"
extern const char PRPTYPEC[];   // "RCMB": the property-type letters in type order
extern const char* const PRPTYPES[4];  // the type names, indexed by PROPTYPE 0-3

// Rules of 79 (80-column lines) and 131 (132-column lines) characters.
extern const char EQUALS[80];
extern const char DASHES[80];
extern const char LEQUALS[132];
extern const char LDASHES[132];

// The name of a property type: PRPTYPES[type], "" outside 0-3.
const char* TYPENAME(int type);

// No group, no property, LEDDIGIT 0, FISCAL 1 (the state before start-up);
// for tests.
void STATERESET();
