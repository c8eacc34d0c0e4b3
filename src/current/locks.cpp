/*
 * Answers each lock and release request with 0, keeping no state.
 */
#include "current/locks.h"

int LOCKCHAI() { return 0; }
int UNLOCKCH() { return 0; }
int LOCKPROP() { return 0; }
int UNLOCKPR() { return 0; }
