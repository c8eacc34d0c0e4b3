// The current group and property: looking them up, choosing them (main-menu
// choices E and F, with paged "?" lists), and the checks reports make before
// they run. The state itself is in data/state.h; the status line in
// current/status.h.
//
// A group is a letter with a type-4 record in "system.fle" (fields: id,
// property-type letter, description) and its own data files; PROP is the
// current group's property file whenever a group is current.
#pragma once

#include "console/menu.h"

struct CFILE;

// Group record lookup and the property type.
int TRANSTYP(int letter);          // R 0, C 1, M 2, any other letter 3
void SETTYPE(int letter);          // PROPTYPE = TRANSTYP(letter)
// Group record of id found: CURGROUP = its letter, PROPTYPE from the record;
// not found: CURGROUP 'n', PROPTYPE -1. Opens nothing.
void SETGROUP(const char* id);
int GRPEXIST(const char* id);      // 1 when "system.fle" holds the group record of id
int PRPEXIST(CFILE* f, const char* id);  // 1 when the property file of f holds the id
// The building square footage of property id in PROP; 0 without its record.
// An engine failure goes to DSPCERR.
double PRPSQFT(const char* id);
// The record of property id in PROP into buf (size bytes; at most size - 1
// bytes are read, and a zero byte follows them): the bytes delivered, 0 with
// the whole buffer cleared when id has no record or PROP is not open. An engine
// failure goes to DSPCERR with what, and keyname = id when keyname is not "".
int PRPREAD(const char* id, char* buf, int size, const char* what, const char* keyname);

// Closes PROP and opens the current group's property file into it (mode 3);
// the engine's result.
int OPENPROP();
// Reads LEDDIGIT and FISCAL from the current group's ledger definition: 0;
// no group, no ledger file or no definition: -1 (the last two with a
// message and a key press).
int SETDIGIT();

// The "?" lists: one page of at most 12 entries (more 0: the first page,
// 1: the next one); 1 when more entries remain.
int SHOWPRPS(int more);
int SHOWGRPS(int more);
void PRPHEAD();                    // heading of the property list
void PRPREC(const char* data, int len);  // one property line (id, name, address)
void GRPHEAD();                    // heading of the group list
void GRPREC(const char* data, int len);  // one group line (id, type name, description)

// Asks for a property to become current (the "?" list on request): 1 when
// PROPERTY changed, 0 when left unchanged.
int SETCURPR();
// Main-menu choice E: title, SETCURPR, the property on the status line.
void GETCURPR();
// Main-menu choice F: asks for a group to become current, opens its files
// and shows the new state; an unknown letter is asked again.
void SETCURGR();
// Makes sure a group is current, asking for one if not: 1 when one is, 0
// when the user declined or its files are missing.
int SETGRP();
// The report menus' "Set Current Property": a group must be current first
// (SETGRP), then GETCURPR. SETPROPI is its menu entry.
void SETPROP();
inline constexpr MENUITEM SETPROPI{"Set Current Property", nullptr, SETPROP};

// Asks with prompt for an existing property id of f's file into result
// (11 bytes): 1 when an answer was given (an id, or Escape), 0 on Return.
int GETPROP(CFILE* f, const char* prompt, char* result);
