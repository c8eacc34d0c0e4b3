// Lettered menus: item k is shown as "<X>  text" with X = 'A' + k - 1 on
// row k + 2 and chosen with that letter; Return leaves the menu.
#pragma once

// The menu line of item k at column 22 of row k + 2.
void DSPMENU(const char* text, int k);
// menu[0] is the title, menu[1 ... n] the items, a null pointer ends the
// array. Shows title and items and returns the key from CHARENTE: Return,
// '?', blank, or a letter 'A' ... 'A' + n + 1 (the two letters after the
// last item are accepted too; callers treat them as a choice without item).
int GETMENCH(const char* const* menu);
