// Unattended runs: the keys come from a script instead of the keyboard.
//
// A script is a text file of lines
//
//   PROMPT|ANSWER
//
// PROMPT is the text the screen shows when the program waits for a key: the
// row the cursor stands on, from column 0 up to the cursor. ANSWER is what
// is typed there. The line splits at its first '|'; blanks at either end of
// the prompt and of the answer do not count. The script is UTF-8: the
// prompt is compared with the screen's characters in UTF-8, and a character
// of the answer types its byte of the PC character set (a byte that is no
// UTF-8 is typed as it is). These names in angle brackets (any case) type one
// key: <Return> (or <Enter>), <Esc>, <Backspace>, <Tab>, <Space>, <lt> (a
// '<'), <F1> ... <F12>, <Up>, <Down>, <Left>, <Right>, <Home>, <End>,
// <PgUp>, <PgDn>, <Ins>, <Del>; any other '<' is a fault of the script.
// Empty lines and lines beginning with '#' are skipped; a CR before the
// line end is dropped.
//
// While a script runs, the console shows nothing and needs no terminal:
// the key reader (terminal.h) takes the answers' keys one by one, and the
// screen writer keeps the screen in the shadow only, where the prompts are
// read. The run ends, with a message on standard error naming the script
// line and the prompt seen, when
//   - the prompt the program waits at is not the script line's,
//   - a key of an answer changed nothing on the screen (the field refused
//     it: no byte but the bell was written before the next key was asked),
//   - the script has no line left while the program waits for a key,
//   - the program ends before every line was used;
// the key reader then answers Return until the program's tail (ZULEND)
// ends it with status 1. A failure the program tells (DSPFAIL, fatal.h)
// goes to standard error the same way, with the script line whose keys
// led to it (SCRIPTFAIL). Only a script used to its end by a program that
// ended through its normal tail, with no failure told, gives status 0
// (SCRIPTEXIT).
#pragma once

#include <string>

// Reads and checks the script at path ("-": standard input) and turns the
// script mode on. False, with why set (the place and the fault), when it
// cannot be read or a line is not of the form above.
bool SCRIPTLOAD(const std::string& path, std::string* why);
bool SCRIPTON();  // a script is loaded
// Script mode off, nothing loaded (tests).
void SCRIPTRESET();

// The key reader's source in script mode: the next key of the script, after
// the prompt check; -1 when the run is to end (the fault is told).
int SCRIPTKEY();
// Tells a failure of the run on standard error, "zulrep: script FILE line
// N: text" with N the line whose keys were typed last ("at the start" before
// any), and makes the run's status 1. The caller decides whether the run
// goes on (DSPFAIL ends it).
void SCRIPTFAIL(const std::string& text);
// Every byte the screen writer is given, so a refused key can be told.
void SCRIPTOUT(int c);
// The exit status of a program ending now: 1 outside script mode; in it 0
// when normal (the program's own end, not a fatal error or a stop) and
// every line of the script was used, else 1 (lines left unused are told).
int SCRIPTEXIT(bool normal);

// Recording (zulrep --record FILE): a session at the keyboard written as a
// script that plays it back. Each key INCHAR hands out is written to the
// file with the prompt the screen showed for it, in the form above (named
// keys by name). A line holds the keys typed at one question: it ends after
// Return or Escape, when the cursor's row changes or the question is no
// longer before the line's start, or when the cursor is back at the line's
// start without the key before shown there (the question asked again). A
// key that changed nothing on the screen
// (refused) is left out, as playing it back would stop the run; so is a key
// typed while a report printed (a script cannot type it: a comment says
// so). Lines are written as they end, the last one when the program exits.
//
// Opens (empties) the file and writes a comment line; false with why set
// when it cannot be written.
bool RECORDSTART(const std::string& path, std::string* why);
bool RECORDON();  // a session is being recorded
// Each key INCHAR hands out; ahead: a look for a key (CON_STS) saw it first.
void RECORDKEY(int c, bool ahead);
// Writes the last line and closes the file (also at exit).
void RECORDSTOP();
