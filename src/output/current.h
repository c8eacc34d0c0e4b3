// The current property of the run. It belongs to the program shell, which
// sets it at start-up and when the user picks another property; it lives
// here, defined once (current.cpp), because the report headings below the
// shell read it. Multi-property runs change it for each property and put it
// back afterwards.
#pragma once

constexpr int PROPLEN = 21;  // PROPERTY, terminator included

extern char PROPERTY[PROPLEN];  // id of the current property, "" when none
