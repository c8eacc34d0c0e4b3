// Lettered menus: item k is shown as "<X>  text" with X = 'A' + k - 1 on
// row k + 2 and chosen with that letter; Return leaves the menu.
//
// Every menu is a table run by RUNMENU:
//
//   const MENUITEM ITEMS[] = {
//       {"Rent Roll", "Fee Roll", RENTROLL},   // caption, member caption, action
//       {"Ledger Card", nullptr, nullptr},     // same wording; not available yet
//   };
//   const MENUTAB MENU{"TENANT REPORTS", ITEMS, MENUCNT(ITEMS), "MEMBER REPORTS", condo};
//   RUNMENU(MENU);                             // until Return
//
// An item's action runs when its letter is typed, and the menu is shown again
// after it; a letter without an item or without an action, '?' and the space
// bar only show the menu again.
#pragma once

constexpr int MENUMAX = 18;  // items that fit between the title and the question line

struct MENUITEM {
  const char* text;              // the caption
  const char* member = nullptr;  // the caption in the member wording, where it differs
  void (*run)() = nullptr;       // what the letter runs; nullptr: back to the menu
};

struct MENUTAB {
  const char* title;
  const MENUITEM* items;
  int count;                       // items used, at most MENUMAX
  const char* member = nullptr;    // the title in the member wording, where it differs
  bool (*members)() = nullptr;     // true while the member wording holds (asked at every showing)
  // Optional: shows the menu and reads the key its own way (the main menu);
  // previous is the key chosen last, 0 at the first showing. Default MENUCHO.
  int (*show)(const MENUTAB& m, int previous) = nullptr;
};

// The number of items of a table, for MENUTAB::count.
template <int N>
constexpr int MENUCNT(const MENUITEM (&)[N]) {
  return N;
}

// The caption of item k (from 0) in the wording that holds now.
const char* MENUTEXT(const MENUTAB& m, int k);
// One showing through GETMENCH: the title, a clear work area, the captions;
// the key (Return, '?', blank or a letter, as GETMENCH).
int MENUCHO(const MENUTAB& m);
// Shows the menu and runs the chosen items until Return.
void RUNMENU(const MENUTAB& m);
// A choice asked under the screen's title as it stands: the work area
// cleared, the table's captions, then question until the letter of an item
// is typed (Return is no answer); that letter. The title is not shown.
int MENUASK(const MENUTAB& m, const char* question);

// The menu line of item k at column 22 of row k + 2.
void DSPMENU(const char* text, int k);
// menu[0] is the title, menu[1 ... n] the items, a null pointer ends the
// array. Shows title and items and returns the key from CHARENTE: Return,
// '?', blank, or a letter 'A' ... 'A' + n + 1 (the two letters after the
// last item are accepted too; callers treat them as a choice without item).
int GETMENCH(const char* const* menu);
