// The report program's start-up, main menu and shut-down.
//
// The working state comes from "chain.fle" (the entries "GROUP", "CURPROP"
// and "DATE" the package's programs hand to each other) and "system.fle"
// (terminal settings, "DRIVE", group records), both in the current
// directory, and goes back into "chain.fle" on every way out of a session at
// the keyboard ("DATE" as the chain held it, whatever date the run was on).
// A script run leaves "chain.fle" as it found it. A missing or unreadable
// file counts as one without entries.
#pragma once

void INITFLDS();   // DRIVE empty, every FLD entry on its own slot
void GETDATE();    // SYSDATE from the chain entry "DATE" (empty without one, kept for SAVECHAI), then clear the screen
int GETCHAIN();    // DRIVE, the current group (its property file opened) and property: 0
void SAVECHAI();   // writes "GROUP", "CURPROP" and the "DATE" GETDATE read back into "chain.fle"; notes a failure
void SAVEMSG();    // on stderr, the failure of the last SAVECHAI (nothing after a good one)
void CLOSEALL();   // closes PROP, SYSTEM, OWNFILE, then every other file still open
void SHUTDOWN();   // SAVECHAI (not in a script run), CLOSEALL: the tail of every way out (registered with SETTAIL)
[[noreturn]] void CLEANUP();  // ends the program through the tail, exit status 1

void MAINMENU();             // the six menu lines on rows 3-8
int SHOWMAIN(int previous);  // redraws what the previous choice disturbed (0: the first showing), shows the menu, reads a key
[[noreturn]] void MAINLOOP();  // the main menu until Return, which ends the program
