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

// A failure told to the person running the program: what was asked for was
// not done, and nothing else will do it (the printer cannot be opened, its
// command failed, printer output was lost, a file cannot be opened or
// written, a wait for a lock gave up, a report cannot go on without a file).
// Every such message goes through here instead of DSPMESG or DSPREVMS; the
// caller then carries on as after any message (ENTRET, back to its menu).
// Refused input that is asked for again ("Invalid Date") is no failure.
//
//   At the keyboard: the text on the message line, row 23 (as DSPMESG, or
//   as DSPREVMS when reversed), cut to the row; DSPFAIL returns.
//   In a script run (script.h) nobody reads the screen: the text is shown
//   the same way and also goes, whole, to standard error with the script
//   line whose keys led to it (SCRIPTFAIL); the run then ends at once
//   through ZULEND with status 1, so DSPFAIL does not return. Called while
//   the tail itself runs it only tells, and returns: the tail finishes, and
//   the status is still 1.
void DSPFAIL(const char* text, bool reversed = false);

// Fatal data-access error: bell, on row 23 in reverse video
// "Error in <what>[. <keyname> = <keyvalue>]. Error = <code>" (cut to 79
// columns), on row 22 the
// call-the-maker line, waits for a key, clears both rows, then ZULEND. In a
// script run the error line is told as DSPFAIL tells it and the run ends
// without waiting.
[[noreturn]] void DSPCERR(const char* what, const char* keyname, const char* keyvalue, int code);
