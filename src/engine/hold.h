// Holding a data file against shared users while a tool replaces or writes
// it in exclusive mode (which takes no locks): a descriptor of its own holds
// the file lock byte, so a shared open or operation waits until the hold is
// released.
#pragma once

constexpr int HOLDNONE = -1;  // the file cannot be opened: the caller's own open tells why
constexpr int HOLDBUSY = -2;  // another user has the file open in shared mode

// A handle (>= 0) for release_file, HOLDNONE or HOLDBUSY. Another user holds
// the file when it holds the file lock byte or one of the user slot bytes.
int hold_file(const char* name);
// Ends a hold; a negative handle is ignored.
void release_file(int handle);
