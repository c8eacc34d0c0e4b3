// The keys the program reacts to by name, as INCHAR returns them. A special
// key (a function or cursor key) comes as SPECIAL followed by its code.
#pragma once

constexpr int SPECIAL = 0;
constexpr int BACKSPACE = 8;
constexpr int RETURN = 13;
constexpr int ESCAPE = 27;
