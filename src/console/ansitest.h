// Test support: the terminal settings of a fresh settings file for an ANSI
// terminal, taken straight from the initialiser's table (no file needed), for
// unit tests and the screen-harness drivers.
#pragma once

#include "console/screen.h"
#include "data/ansi.h"

// Every setting emptied (SCRRESET), then each terminal entry of ANSISET set.
inline void SCRANSI() {
  SCRRESET();
  for (const ANSIENT& e : ANSISET)
    if (e.type == 2) SCRSET(e.key, e.data, e.number);
}
