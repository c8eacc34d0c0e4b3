// The console: one key at a time from the terminal, bytes out to it.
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
// CON_STS) ends it the way a lost terminal does (CONLOST), so the program's
// own tail runs. A second such signal before that restores the terminal and
// ends the process by the signal at once.
//
// The suspend key Ctrl-Z (or SIGTSTP) stops the program with the cursor below
// the screen and the terminal restored; when it is continued, raw mode comes
// back and the screen is drawn again.
//
// The screen: every byte OUTCHAR sends also goes into the screen shadow
// (shadow.h), which keeps the 80x25 screen as drawn, following the settings'
// control sequences. The screen is drawn again from it (CONREDRAW) on Ctrl-L,
// which is no key, after a resize of the terminal (SIGWINCH) and on resume.
// A terminal smaller than 80x25 shows only one line saying the size needed:
// output is then kept in the shadow and not written, keys are left unread
// (CON_STS answers 0), and the screen comes back when the terminal is large
// enough. Bytes go out in this order: OUTCHAR -> shadow -> queue -> terminal;
// a redraw queues the shadow's bytes (SHPAINT) directly. The queue is the
// one place where bytes reach the terminal. On a terminal that speaks UTF-8
// or ASCII (charset.h, chosen by CONSTART) a byte 0x80-0xFF the shadow drew
// as a cell (SHFEED answers true) is queued, and written by a redraw, as
// the UTF-8 of its PC character or its ASCII stand-in; the bytes of control sequences, the shadow and the
// capture of the tests (which gets what the terminal would) hold PC bytes
// and stay as they are. The shadow (SHGET, SHCOL, SHROW) is also what a
// program reading its own screen looks at.
//
// Keys: printable bytes and control codes as they come, Return as 13 (LF too),
// Backspace as 8 (DEL 127 too), a lone Escape as 27 (told from the start of a
// sequence by a 50 ms wait). Cursor, editing and function keys, in their CSI
// and SS3 forms with or without modifiers, arrive as 0 followed by the PC scan
// code below; unknown sequences are swallowed whole. On a UTF-8 terminal a
// character typed outside ASCII is one key, its PC byte (0x80-0xFF); one the
// PC set has no byte for, a malformed sequence and one cut short (its rest
// not there within 100 ms) are no key: the bell rings and the next key is
// read. Elsewhere bytes 0x80-0xFF are keys as they come.
//
// Output is queued and written in one piece before every key is read, when
// CON_STS looks for a key, by CONFLUSH and at exit.
//
// While a session is recorded (script.h) every key INCHAR hands out, and
// every byte OUTCHAR sends, is also given to the recorder, which is told
// whether CON_STS saw the key first.
//
// With a script loaded (script.h) none of the terminal is used: CONSTART
// needs no terminal and leaves the modes alone, OUTCHAR keeps the screen in
// the shadow only, INCHAR takes its keys from the script and CON_STS sees
// no key waiting; a stop signal still ends the program through its tail.
#pragma once

#include <cstdint>
#include <string>

// Second codes of the special keys (after a 0).
enum : int {
  KEYF1 = 59, KEYF2, KEYF3, KEYF4, KEYF5, KEYF6, KEYF7, KEYF8, KEYF9, KEYF10,
  KEYHOME = 71, KEYUP = 72, KEYPGUP = 73, KEYLEFT = 75, KEYRIGHT = 77,
  KEYEND = 79, KEYDOWN = 80, KEYPGDN = 81, KEYINS = 82, KEYDEL = 83,
  KEYF11 = 133, KEYF12 = 134,
};

// Cursor position shadow: column 0-79, row 0-24. OUTCHAR adds 1 to ZULCURX
// for every byte; EN_PSCR sets both.
extern int16_t ZULCURX;
extern int16_t ZULCURY;

int INCHAR();                 // waits for one key and returns it, without echo
void OUTCHAR(int c);          // queues the byte for the terminal; ZULCURX + 1
void OUTSTR(const char* text);  // OUTCHAR for each byte up to the terminator
// Nonzero when a key is waiting; never blocks. A waiting byte may be read
// ahead and kept for INCHAR; a Ctrl-L is done (the screen redrawn) and not
// counted as a key.
int CON_STS();
void CONFLUSH();              // writes the queued output now

// Start-up: standard input must be a terminal and ZULREP_CHARSET, when set,
// cp437, utf-8 or ascii, otherwise a message naming the program goes to stderr and
// the process ends with status 1, nothing drawn. Chooses the character set.
// Enters raw mode and installs the restoring exit handler and signal handlers.
void CONSTART(const char* program);
// Writes queued output and leaves raw mode; safe to call more than once.
void CONSTOP();
bool CONRAW();  // true while CONSTART's raw mode is on (not yet restored)
// Draws the screen again from the shadow (with the one line of the size
// needed instead on a small terminal); nothing when the settings cannot
// address the cursor. The cursor shadow ZULCURX/ZULCURY does not move.
void CONREDRAW();
// What INCHAR and CON_STS do when the terminal is gone (end of input, read
// error) or a stop signal has come. The default restores the terminal and
// ends with status 1. If the function returns, INCHAR answers 13 (Return),
// which leaves every prompt, and CON_STS 1.
void CONLOST(void (*fn)());

// For tests: read keys from infd and write output to outfd, without raw
// mode; and/or collect output in *sink instead of writing it (nullptr: off).
void CONATTACH(int infd, int outfd);
void CONCAPTURE(std::string* sink);
