// Services of the program shell that the report layers call: asking for a
// property of the current group, making sure a group is current, and
// choosing the current property. The shell sits above every report family,
// so it registers its routines here at start-up instead of being called
// upward; while a hook is null the service answers "nothing chosen".
#pragma once

#include "console/menu.h"

struct CFILE;

// GETPROP: asks with prompt for a property of f's file into result (11
// bytes); nonzero when one was entered, 0 on Return.
extern int (*PROPASK)(CFILE* f, const char* prompt, char* result);
// SETGRP: 1 when a group is current (asking for one if needed), else 0.
extern int (*GROUPASK)();
// GETCURPR on the property file: the user picks the current property.
extern void (*CURPRASK)();

// The report menus' "Set Current Property": a group must be current first
// (GROUPASK), then the user picks the property (CURPRASK).
void SETPROP();
inline constexpr MENUITEM SETPROPI{"Set Current Property", nullptr, SETPROP};
