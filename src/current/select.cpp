// Choosing the current property and group, and the checks reports call.
#include <cstdio>
#include <cstring>

#include "console/entry.h"
#include "console/fatal.h"
#include "console/messages.h"
#include "data/files.h"
#include "data/state.h"
#include "current/current.h"
#include "current/locks.h"
#include "current/status.h"

namespace {

constexpr int IDMAX = 10;   // a property id as typed
constexpr int HELP = -1;    // ENTER's answer to a '?'

const char PRPASK[] = "Enter Property to be Current or <Return> for no change: ";
const char PRPAGAIN[] = "Enter Property to be Current or <Return> for no change (? for list): ";
const char GRPASK[] = "Enter Group ID to be Current or <Return> for no change: ";
const char GRPAGAIN[] = "Enter Group ID to be Current or <Return> for no change (? for list): ";

// Asks with prompt, help allowed; each '?' shows the next page of the list
// (the first page the first time). While entries remain it asks again with
// prompt and the "more" message; after the last page it asks with plain
// and without help, so a '?' typed then is an ordinary character.
int ask_paged(const char* prompt, const char* plain, char* answer, int maximum,
              int (*show)(int), const char* moremsg) {
  int r = MENTERQ(prompt, "", answer, maximum);
  int more = 0;
  while (r == HELP) {
    if (show(more)) {
      more = 1;
      DSPREVMS(moremsg);
      r = MENTERQ(prompt, "", answer, maximum);
    } else {
      r = MENTER(plain, "", answer, maximum);
    }
  }
  return r;
}

void upper(char* text) {
  for (; *text != '\0'; ++text)
    if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
}

void copy_id(char* dest, int size, const char* id) {
  const size_t n = strnlen(id, static_cast<size_t>(size - 1));
  std::memcpy(dest, id, n);
  dest[n] = '\0';
}

}  // namespace

int SETCURPR() {
  char id[IDMAX + 1] = {};
  DSPREVMS("Press ? for List of Properties");
  ask_paged(PRPASK, PRPASK, id, IDMAX, SHOWPRPS, "Press ? for more Properties");
  CLRMSG();
  if (id[0] == '\0') return 0;  // Return or Escape: no change
  while (!PRPEXIST(&PROP, id)) {
    DSPNOPRO(id);
    ask_paged(PRPAGAIN, PRPASK, id, IDMAX, SHOWPRPS, "Press ? for more Properties");
    if (id[0] == '\0') return 0;
    CLRMSG();
  }
  copy_id(PROPERTY, PROPLEN, id);
  return 1;
}

void GETCURPR() {
  DSPTITLE("SET CURRENT PROPERTY");
  SETCURPR();
  DSPPROP(PROPERTY);
  CLRZULSC();
}

void SETCURGR() {
  char g[2] = {};
  DSPTITLE("SET CURRENT GROUP");
  DSPREVMS("Press ? for List of Groups");
  ask_paged(GRPASK, GRPASK, g, 1, SHOWGRPS, "Press ? for more Groups");
  if (g[0] == '\0') return;
  CLRMSG();
  upper(g);
  while (!GRPEXIST(g)) {
    DSPNOGRO(g);
    ask_paged(GRPAGAIN, GRPASK, g, 1, SHOWGRPS, "Press ? for more Groups");
    if (g[0] == '\0') return;
    upper(g);
    CLRMSG();
  }
  if (CURGROUP != 'n') UNLOCKPR();
  SETGROUP(g);
  if (OPENPROP() != COK) {
    DSPNOFIL();
    CURGROUP = 'n';
    PROPTYPE = 0;
  } else {
    SETDIGIT();
    if (LOCKPROP() != 0) {
      char msg[48];
      std::snprintf(msg, sizeof msg, "Group %c is locked. Access denied", g[0]);
      DSPFAIL(msg);
      ENTRET();
      CURGROUP = 'n';
      PROPTYPE = 0;
    }
  }
  PROPERTY[0] = '\0';
  DSPGROUP();
  DSPPROP(PROPERTY);
  DSPTYPE();
}

int SETGRP() {
  if (CURGROUP != 'n') return 1;
  char g[2] = {};
  for (;;) {
    DSPREVMS("Must have current group to continue.");
    MENTER("Enter group to be current or <Return> to end: ", "", g, 1);
    upper(g);
    const bool known = g[0] != '\0' && GRPEXIST(g);
    CLRMSG();
    if (g[0] == '\0' || known) break;
  }
  if (g[0] == '\0') return 0;
  SETGROUP(g);
  DSPGROUP();
  DSPTYPE();
  if (OPENPROP() != COK) {
    DSPNOFIL();
    CURGROUP = 'n';
    PROPERTY[0] = '\0';
    PROPTYPE = 0;
    return 0;
  }
  SETDIGIT();
  return 1;
}

void SETPROP() {
  if (SETGRP() != 0) GETCURPR();
}

int GETPROP(CFILE* f, const char* prompt, char* result) {
  int answered = 0;
  for (;;) {
    const int r = MENTER(prompt, "", result, IDMAX);
    if (r == 0) break;  // Return on the empty field
    if (r == -10) {     // Escape: counts as an answer, asked again
      answered = 1;
      continue;
    }
    if (!PRPEXIST(f, result)) {
      DSPNOPRO(result);
      continue;
    }
    answered = 1;
    break;
  }
  CLRMSG();
  return answered;
}
