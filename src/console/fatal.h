// The one fatal-error path and the one way out of the program.
//
// Every way out (the fatal error, the shell's CLEANUP, Return at the main
// menu, a lost terminal) goes through ZULEND: it runs the tail the shell
// registered at start-up (write the chain entries back, close the files)
// once, puts the cursor on a new line below the screen (row 24, CR LF),
// restores the terminal, runs the function registered to tell on
// stderr what the tail could not do, and ends the process with status 1
// (a script run that used its whole script and ended through neither the
// fatal error nor a lost terminal: 0, script.h).
#pragma once

// The maker's name in the fatal-error message. Owned by the program shell,
// which may set it at start-up; defined here because DSPCERR needs it.
extern const char* COMPANY;

void SETTAIL(void (*tail)());  // what ZULEND does before it ends the process
void SETAFTER(void (*after)());  // what ZULEND does once the terminal is restored (stderr)
[[noreturn]] void ZULEND();    // runs the tail once, restores the terminal, exit status 1

// Fatal data-access error: bell, on row 23 in reverse video
// "Error in <what>[. <keyname> = <keyvalue>]. Error = <code>" (cut to 79
// columns), on row 22 the
// call-the-maker line, waits for a key, clears both rows, then ZULEND.
[[noreturn]] void DSPCERR(const char* what, const char* keyname, const char* keyvalue, int code);
