// The status line and the messages about the current property and group.
//
// Row 2 shows the current group at column 46 ("Group " and the letter in
// reverse video, 9 columns in all) and the current property ending at
// column 78 ("Property " and the id in reverse video); the type name of the
// current group ends at column 78 of row 0. Used by the shell and by the
// report layers when they redraw the screen.
#pragma once

void CLRPROP();                 // clear row 2 from column 58
void DSPPROP(const char* id);   // CLRPROP; unless id is empty, "Property " + reverse " id " ending at column 78
void CLRGROUP();                // 9 blanks at column 46 of row 2
void DSPGROUP();                // CLRGROUP; unless CURGROUP is 'n', "Group " + reverse " X " at column 46
void DSPTYPE();                 // the type name of PROPTYPE at the right end of row 0; nothing when no type
void DSPSTAT();                 // DSPTYPE, then DSPGROUP: the status pieces of the screen header
// The screen header, rows 0 and 1: the title (DSPTITLE), the date at (0, 0)
// (DISDATE), the status pieces (DSPSTAT), the rule (DSPRULE).
void DSPHEAD(const char* date, const char* title);

void DSPNOPRO(const char* id);  // message line: the property is not in the current group
void DSPNOGRO(const char* id);  // message line: the group is not in the system
void DSPNOFIL();                // bell, "Files not found on data drive. ..." in reverse video, ENTRET
