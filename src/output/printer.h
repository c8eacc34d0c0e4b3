// The printer "PRN": where printer and continuous-paper reports go.
//
// On this host the sink is named by the environment variable ZULREP_PRINTER:
//
//   unset or empty   the file "PRN" in the current directory
//   "|command"       a pipe to `/bin/sh -c command`, started when a report run
//                    opens the printer and waited for when it closes it, so
//                    "|lp" prints on a real printer
//   anything else    the path of a file
//
// A file sink is always appended to and created when missing: no earlier
// report is ever lost. The command's standard output goes to /dev/null (it
// would garble the screen); its standard error goes to the program's own in
// a script run, and at the keyboard into a scratch file whose last line
// PRNCLOSE shows on the message line. It inherits no other descriptor of
// the program. While a pipe is open SIGPIPE is ignored, so a command that
// ends early only makes the rest of the run's output go nowhere. The host's
// calls are in process.h.
//
// Printer bytes are raw: each line is ended by carriage return and line
// feed, a page by a form feed (12) and its own line end.
#pragma once

#include <cstddef>

// The open sink's descriptor between PRNOPEN and PRNCLOSE, -1 otherwise.
extern int PRINTFD;

constexpr const char* PRNVAR = "ZULREP_PRINTER";  // the variable naming the sink
constexpr const char* PRNDEFLT = "PRN";           // the file used when it is unset

// Every failure below is told through DSPFAIL (console/fatal.h): on the
// message line, and in a script run on standard error, ending the run.
//
// Opens the sink into PRINTFD. 0 on success; -1 when it cannot be opened,
// after "Cannot open printer <name>: <reason>".
int PRNOPEN();
// Writes what is still buffered and closes the sink; for a pipe waits for the
// command. 0 on success; -1 when output was lost ("Printer output lost on
// <name>: <reason>", a full disk among them) or the command failed
// ("Printer command failed, <name>: exit status N", or at the keyboard with
// the last line of the command's standard error in place of the name). A
// command that did its work but wrote on its standard error has that line
// shown on the message line. Nothing to do when closed.
int PRNCLOSE();

void LPRINT(const char* line);  // the line's bytes and CR LF to the sink (lost when closed)
void FF();                      // a form feed: LPRINT of the byte 12
void LWRITE(const char* bytes, std::size_t n);  // bytes as they are, no line end added
