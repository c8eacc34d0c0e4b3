// Waiting for a file another program is writing (engine: CWAITING).
//
// At the keyboard the wait is told on the message line, reversed,
//   "<file> is being written by another user. Please wait..."
// ("is in use by another user" while the other only reads it), and cleared
// when the file is free; the program goes on by itself. A script run
// (script.h) shows nothing and waits too, but at most LOCKWAITMS: then the
// message goes the way of every failure (DSPFAIL: standard error with the
// script line, status 1).
#pragma once

// Longest wait of a script run, in milliseconds: 60 000, or the seconds of
// ZULREP_LOCK_WAIT from the environment when that is a number.
extern long LOCKWAITMS;

// The engine's CWAITING: fname the file waited for, holder 'W' writing or
// 'R' reading, waited the milliseconds so far (-1: the wait is over).
// False gives the wait up.
bool LOCKWAIT(const char* fname, char holder, long waited);

// The message for a wait on fname (its name without folders).
void LOCKTEXT(const char* fname, char holder, char* out, int size);
