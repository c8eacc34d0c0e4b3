// The terminal: one key at a time from it, bytes out to it.
//
// This unit is the only place with terminal system calls. CONSTART puts the
// terminal into raw mode once (no echo, no line editing; Ctrl-S and Ctrl-Q
// arrive as keys, and so does Ctrl-\, whose quit signal is switched off)
// and makes sure it is restored on every way out: normal exit, the
// fatal-error tail, SIGQUIT sent from outside and the crash signals (SIGSEGV,
// SIGBUS, SIGFPE, SIGABRT), which restore the terminal and end the process
// by the signal.
//
// SIGTERM, SIGHUP and SIGINT (from outside, or the terminal's interrupt key
// Ctrl-C) only ask the program to stop: the next wait for a key (or a
// look for one) ends it the way a lost terminal does (CONLOST), so the program's
// own tail runs. A second such signal before that restores the terminal and
// ends the process by the signal at once.
//
// The suspend key Ctrl-Z (or SIGTSTP) stops the program with the cursor below
// the screen and the terminal restored; when it is continued, raw mode comes
// back and the screen is drawn again.
//
// The screen: the program's screen is the top left CONCOLS x CONROWS of
// the terminal. The terminal knows nothing of what is on it: the screen
// above (screen.h) gives it bytes to write (CONSEND) and registers how the
// screen is drawn again (CONDRAWER), which the terminal asks for on Ctrl-L,
// which is no key, after a resize of the terminal (SIGWINCH), on resume and
// by CONREDRAW. A terminal smaller than the screen shows only one line
// saying the size needed: output is then not written, keys are left unread
// (a look for a key sees none), and the screen comes back when the terminal
// is large enough. The queue is the one place where bytes reach the
// terminal.
//
// Keys: printable bytes and control codes as they come, Return as 13 (LF too),
// Backspace as 8 (DEL 127 too), a lone Escape as 27 (told from the start of a
// sequence by a 50 ms wait). Cursor, editing and function keys, in their CSI
// and SS3 forms with or without modifiers, arrive as 0 followed by the PC scan
// code below; unknown sequences are swallowed whole. On a UTF-8 terminal
// (charset.h, chosen by CONSTART) a character typed outside ASCII is one key,
// its PC byte (0x80-0xFF); one the PC set has no byte for, a malformed
// sequence and one cut short (its rest not there within 100 ms) are
// refused (CONREFUSED: the layer above rings the bell). Elsewhere bytes
// 0x80-0xFF are keys as they come.
//
// Output is queued and written in one piece before every key is read, when
// a look for a key is made, by CONFLUSH and at exit.
//
// With a key source set (CONKEYS, as a script run does) none of the terminal
// is used: CONSTART needs no terminal and leaves the modes alone, nothing is
// drawn, the keys come from the source and a look sees no key waiting; a
// stop signal still ends the program through its tail.
#pragma once

#include <cstddef>
#include <string>

// Second codes of the special keys (after a 0).
enum : int {
  KEYF1 = 59, KEYF2, KEYF3, KEYF4, KEYF5, KEYF6, KEYF7, KEYF8, KEYF9, KEYF10,
  KEYHOME = 71, KEYUP = 72, KEYPGUP = 73, KEYLEFT = 75, KEYRIGHT = 77,
  KEYEND = 79, KEYDOWN = 80, KEYPGDN = 81, KEYINS = 82, KEYDEL = 83,
  KEYF11 = 133, KEYF12 = 134,
};

// The program's screen, at the terminal's top left.
constexpr int CONCOLS = 80;
constexpr int CONROWS = 25;

// A key typed as UTF-8 that is refused: no key.
constexpr int CONREFUSED = -1;

// Waits for one key and returns it (without echo), or CONREFUSED.
int CONKEY();
// Nonzero when a key is waiting, CONREFUSED when a key read ahead was
// refused; never blocks. A waiting byte may be read ahead and kept for
// CONKEY; a Ctrl-L is done (the screen redrawn) and not counted as a key.
int CONLOOK();
// Keys from next instead of the terminal (nullptr: the terminal again);
// next answers -1 when it has none, which ends the run as a lost terminal.
void CONKEYS(int (*next)());

// Queues bytes for the terminal (dropped while it is too small).
void CONSEND(const char* bytes, size_t n);
void CONFLUSH();              // writes the queued output now
// The terminal is wider than the screen: a line written past its last
// column would go on to the right instead of starting the next row.
bool CONWIDE();

// How the screen above draws on the terminal; each appends to out what is
// sent. Registered once by that layer (CONDRAWER); unset, nothing is drawn.
struct CONDRAW {
  // The whole screen again, on a blank or garbled terminal; false, nothing
  // appended, when there is nothing to draw with.
  bool (*screen)(std::string& out);
  // text alone at the top left of a cleared screen.
  void (*alone)(std::string& out, const char* text);
  // The cursor's address at (column, row); false when there is none.
  bool (*address)(std::string& out, int column, int row);
};
void CONDRAWER(const CONDRAW& draw);

// Start-up: standard input must be a terminal and ZULREP_CHARSET, when set,
// cp437, utf-8 or ascii, otherwise a message naming the program goes to stderr and
// the process ends with status 1, nothing drawn. Chooses the character set.
// Enters raw mode and installs the restoring exit handler and signal handlers.
void CONSTART(const char* program);
// Writes queued output and leaves raw mode; safe to call more than once.
void CONSTOP();
bool CONRAW();  // true while CONSTART's raw mode is on (not yet restored)
// Draws the screen again (with the one line of the size needed instead on
// a small terminal).
void CONREDRAW();
// What CONKEY and CONLOOK do when the terminal is gone (end of input, read
// error) or a stop signal has come. The default restores the terminal and
// ends with status 1. If the function returns, CONKEY answers 13 (Return),
// which leaves every prompt, and CONLOOK 1.
void CONLOST(void (*fn)());

// For tests: read keys from infd and write output to outfd, without raw
// mode; and/or collect output in *sink instead of writing it (nullptr: off).
void CONATTACH(int infd, int outfd);
void CONCAPTURE(std::string* sink);
