// Test driver for the console: runs one prompt, entry or screen operation on
// the real terminal and shows its result, so the screen harness can type at
// it. The terminal settings are those of a fresh settings file for an ANSI
// terminal (SCRANSI).
//
//   promptdrv OP ARGS...      the result is shown on row 12 as "R=<n> [<text>]"
//
//   keys                      shows the code of every key on row 10 until 'q'
//   charin LOW HIGH           CHARIN("Pick: ", 5, 10, LOW, HIGH), LOW and HIGH characters
//   charente LOW HIGH | yesno | entret
//   enter TEMPLATE MAX COL ROW HELP | menter TEMPLATE MAX | menterq TEMPLATE MAX
//   enterf WIDTH DEC ROW HELP | fenter WIDTH DEC
//   menu N                    GETMENCH on "TEST MENU" with items "Item 1" ... "Item N"
//   screen                    draws the fixed rows, then ENTRET
//   fatal [WHAT KEY VALUE CODE]  DSPCERR with a tail that writes tail.txt
//   wait                      ENTRET with that tail, ended by a key or a signal
//   busy | polls              shows BUSY, then loops without reading keys (busy)
//                             or calling CON_STS (polls), with that tail
//   abort                     draws, then aborts
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/ansitest.h"
#include "console/entry.h"
#include "console/fatal.h"
#include "console/menu.h"
#include "console/messages.h"
#include "console/screen.h"
#include "console/terminal.h"

namespace {

void show(int n, const char* text = nullptr) {
  char line[200];
  if (text != nullptr)
    std::snprintf(line, sizeof line, "R=%d [%s]", n, text);
  else
    std::snprintf(line, sizeof line, "R=%d", n);
  // Row 12 keeps the cursor where the operation left it as far as possible:
  // the result is written and the cursor is not moved back.
  POSITION(line, 0, 12);
}

int arg(char** argv, int argc, int i, int dflt = 0) { return i < argc ? std::atoi(argv[i]) : dflt; }

const char* sarg(char** argv, int argc, int i) { return i < argc ? argv[i] : ""; }

void date_at_home(const char* date) { POSITION(date, 0, 0); }
void status_stub() {
  DISCOMP("Residential");
  POSITION("Group ", 46, 2);
}

void write_tail() {
  if (FILE* f = std::fopen("tail.txt", "w")) {
    std::fputs("tail ran\n", f);
    std::fclose(f);
  }
}

}  // namespace

int main(int argc, char** argv) {
  CONSTART("promptdrv");
  SCRANSI();
  EN_HCR();
  std::string op = argc > 1 ? argv[1] : "";
  char buf[256] = {};

  if (op == "keys") {
    std::string codes;
    POSITION("Keys, q ends:", 0, 9);
    for (;;) {
      int c = INCHAR();
      if (c == 'q') break;
      codes += std::to_string(c) + " ";
      POSITION(("K:" + codes).c_str(), 0, 10);
    }
    show(0);
  } else if (op == "charin") {
    show(CHARIN("Pick: ", 5, 10, sarg(argv, argc, 2)[0], sarg(argv, argc, 3)[0]));
  } else if (op == "charente") {
    show(CHARENTE("Choose: ", sarg(argv, argc, 2)[0], sarg(argv, argc, 3)[0]));
  } else if (op == "yesno") {
    show(YESNO("Are you sure? "));
  } else if (op == "entret") {
    ENTRET();
    show(0);
  } else if (op == "enter") {
    int n = ENTER("Field: ", sarg(argv, argc, 2), buf, arg(argv, argc, 3), arg(argv, argc, 4),
                  arg(argv, argc, 5), arg(argv, argc, 6));
    show(n, buf);
  } else if (op == "menter" || op == "menterq") {
    auto fn = op == "menter" ? MENTER : MENTERQ;
    int n = fn("Date: ", sarg(argv, argc, 2), buf, arg(argv, argc, 3));
    show(n, buf);
  } else if (op == "enterf") {
    int n = ENTERF("Amount: ", buf, arg(argv, argc, 2), arg(argv, argc, 3), arg(argv, argc, 4),
                   arg(argv, argc, 5));
    show(n, buf);
  } else if (op == "fenter") {
    int n = FENTER("Amount: ", buf, arg(argv, argc, 2), arg(argv, argc, 3));
    show(n, buf);
  } else if (op == "menu") {
    int items = arg(argv, argc, 2, 3);
    static char names[20][16];
    std::vector<const char*> menu{"TEST MENU"};
    for (int k = 1; k <= items && k < 20; ++k) {
      std::snprintf(names[k], sizeof names[k], "Item %d", k);
      menu.push_back(names[k]);
    }
    menu.push_back(nullptr);
    show(GETMENCH(menu.data()));
  } else if (op == "screen") {
    // The console's pieces of the screen header, with stand-ins for the date
    // and the status line of the layers above.
    EN_PSCR(0, 0);
    DSPTITLE("REPORTS");
    date_at_home("010587");
    status_stub();
    DSPRULE();
    CLRSCREE();
    EN_PSCR(0, 6);
    REVCENTE("List of Properties");
    DSPMENU("Financial Reports", 1);
    DSPMENU("Tenant Reports", 2);
    DSPMESG1("second message");
    DSPREVMS("reverse message");
    ENTRET();
    show(0);
  } else if (op == "fatal") {
    SETTAIL(write_tail);
    if (argc > 5)
      DSPCERR(argv[2], argv[3], argv[4], std::atoi(argv[5]));
    DSPCERR("locating account", "Account", "1234", -30);
  } else if (op == "wait") {
    SETTAIL(write_tail);
    ENTRET();
    show(0);
  } else if (op == "busy" || op == "polls") {
    SETTAIL(write_tail);
    POSITION("BUSY", 0, 5);
    CONFLUSH();
    for (;;) {
      if (op == "polls" && CON_STS()) INCHAR();
      usleep(10000);
    }
  } else if (op == "abort") {
    POSITION("ABORTING", 0, 5);
    CONFLUSH();
    std::abort();
  } else {
    POSITION("unknown operation", 0, 12);
  }
  return 0;
}
