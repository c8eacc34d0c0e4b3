/*
 * Holds the run-wide settings that describe the current property, group and ledger, together with
 * fixed texts and ruler lines.
 */
#include "data/state.h"

char PROPERTY[PROPLEN];
// -1 stands for no type; TYPENAME returns an empty text for it.
int16_t PROPTYPE = -1;
char CURGROUP = 'n';
int16_t LEDDIGIT = 0;
int16_t FISCAL = 1;

const char VERSION[] = "Version 2.4";
const char PRPTYPEC[] = "RCMB";
// TYPENAME indexes this by type number, so the order is fixed and its upper bound of 3 must follow
// the size.
const char* const PRPTYPES[4] = {"Residential", "Condominium", "Mini-Storage", "Commercial"};

// 79 and 131 characters, then the terminator.
const char EQUALS[80] =
    "============================================================"
    "===================";
const char DASHES[80] =
    "------------------------------------------------------------"
    "-------------------";
const char LEQUALS[132] =
    "============================================================"
    "============================================================"
    "===========";
const char LDASHES[132] =
    "------------------------------------------------------------"
    "------------------------------------------------------------"
    "-----------";

const char* TYPENAME(int type) { return type >= 0 && type <= 3 ? PRPTYPES[type] : ""; }

// Repeats the initial values above, so a change to one must be made in both places. Clearing the
// first byte is enough to make PROPERTY an empty string.
void STATERESET() {
  PROPERTY[0] = '\0';
  PROPTYPE = -1;
  CURGROUP = 'n';
  LEDDIGIT = 0;
  FISCAL = 1;
}
