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
// report is ever lost. The command's standard output and error go to
// /dev/null (they would garble the screen); it inherits no other descriptor
// of the program. While a pipe is open SIGPIPE is ignored, so a command that
// ends early only makes the rest of the run's output go nowhere.
//
// Printer bytes are raw: each line is ended by carriage return and line
// feed, a page by a form feed (12) and its own line end.
#pragma once

#include <cstddef>

// The open sink's descriptor between PRNOPEN and PRNCLOSE, -1 otherwise.
extern int PRINTFD;

constexpr const char* PRNVAR = "ZULREP_PRINTER";  // the variable naming the sink
constexpr const char* PRNDEFLT = "PRN";           // the file used when it is unset

// Opens the sink into PRINTFD. 0 on success; -1 when it cannot be opened,
// after "Cannot open printer <name>: <reason>" on the message line.
int PRNOPEN();
// Writes what is still buffered and closes the sink; for a pipe waits for the
// command. 0 on success; -1 when output was lost or the command failed,
// after a message saying so on the message line. Nothing to do when closed.
int PRNCLOSE();

void LPRINT(const char* line);  // the line's bytes and CR LF to the sink (lost when closed)
void FF();                      // a form feed: LPRINT of the byte 12
void LWRITE(const char* bytes, std::size_t n);  // bytes as they are, no line end added
