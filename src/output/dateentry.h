// Asking the user for a date on the question line. A date is typed as six
// digits into the template "  /  /" (the slashes are shown, not stored) and
// refused with a message until it is a real date.
#pragma once

// Asks with prompt until the answer is empty or a valid date; date holds
// DATESIZE bytes. Returns 6 for a date, 0 for an empty answer or Escape
// (date then empty).
int INDATE(const char* prompt, char* date);
// Beginning / ending date of a period, Return meaning today (SYSDATE).
// Returns 1 when a date was typed, 0 when SYSDATE was taken.
int GETBEGDA(char* date);
int GETENDDA(char* date);
