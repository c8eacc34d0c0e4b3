// One step of a walk over a keyed file (a find of the first entry, a next,
// or the find that puts a walk back on the entry it stood on).
//
// Only the answers that mean "no such entry" end a walk: not found / end of
// the type (-1), and the near matches of a find (the entry the walk stood on
// is gone, or the walk ran off its range). Any other answer is a damaged or
// unusable file: printing on would give a short report with wrong totals
// that still ends in "END OF REPORT", so it is fatal (DSPCERR ends the
// program).
#pragma once

// true on an entry (0); false at the end of the walk; fatal otherwise, with
// "Error in <what>. <keyname> = <key>. Error = <rc>".
bool LANDED(int rc, const char* what, const char* keyname, const char* key);
