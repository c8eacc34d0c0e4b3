// Program-level locks on the chain file and on the current group. The report
// program opens every file exclusively, so these take and release nothing and
// always answer 0 (granted); callers still treat a nonzero answer as a lock
// held by another station.
#pragma once

int LOCKCHAI();  // take the chain-file lock: 0
int UNLOCKCH();  // release the chain-file lock: 0
int LOCKPROP();  // take the current group's lock: 0
int UNLOCKPR();  // release the current group's lock: 0
