#include "generator/labgen.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/fatal.h"
#include "console/keys.h"
#include "data/convert.h"
#include "console/entry.h"
#include "console/messages.h"
#include "console/terminal.h"
#include "generator/catalog.h"
#include "generator/form.h"
#include "generator/labels.h"
#include "generator/runs.h"
#include "generator/select.h"
#include "output/destination.h"
#include "report/run.h"

namespace {

constexpr int OUTNAMEMAX = 20;  // characters of the output file's name

// The frame both runs share: no heading, no page breaks, no end footing.
void plainframe(REPFRAME& f, GENRUN& run) {
  f.policy = run.policy(false);
  f.stopcheck = false;
  f.stopwalk = true;
  f.threshold = NOENDBREAK;
  f.endfooting = false;
  f.endfeed = false;
  f.heading = [](REPOUT&) {};
  f.next = [&run](bool first) { return run.next(first); };
  f.close = [&run] { run.close(); };
}

// The common questions of both runs, after the file is open.
void questions(REPFRAME& f, GENRUN& run) {
  XINITRS(run.n, 'A');
  run.selection();
  if (run.properties(true)) run.unitorder();
  f.policy = run.policy(false);
}

std::string FORMNAME;  // the output file of the F destination

// Closes the output file; a write that failed is told.
void closeout() {
  if (FORMOUT == nullptr) return;
  const bool failed = std::ferror(FORMOUT) != 0;
  const bool closed = std::fclose(FORMOUT) == 0;
  FORMOUT = nullptr;
  if (failed || !closed) DSPFAIL(("Error writing file " + FORMNAME).c_str(), true);
}

// "Enter file to print to: " until a name without '.' (a name with one is
// refused with a message saying what a name may hold); the file created.
// false (nothing open) for an empty answer or a file that cannot be made.
bool openout() {
  static_assert(OUTNAMEMAX == 20, "the refusal names the field's width");
  char name[OUTNAMEMAX + 1];
  for (bool refused = false;; refused = true) {
    name[0] = '\0';
    MENTER("Enter file to print to: ", "", name, OUTNAMEMAX);
    if (std::strchr(name, '.') == nullptr) {
      if (refused) CLRMSG();
      break;
    }
    DSPREVMS("A file name holds up to 20 characters and no '.'. Please re-enter");
  }
  if (name[0] == '\0') return false;
  FORMOUT = std::fopen(name, "wb");
  if (FORMOUT == nullptr) {
    DSPFAIL(("Cannot create file " + std::string(name) + ": " + std::strerror(errno)).c_str(), true);
    return false;
  }
  FORMNAME = name;
  return true;
}

}  // namespace

void LABGEN(CFILE* file, const char* base, int n, const char* screen, const int fields[5]) {
  GENRUN run(file, base, n, screen);
  REPFRAME f;
  plainframe(f, run);
  int list[5];
  for (int i = 0; i < 5; ++i) list[i] = fields[i];
  const LABSTYLE style = LABSTYLEOF(base);
  f.options = [&] {
    if (!run.open()) return false;
    questions(f, run);
    return true;
  };
  f.block = [&](REPOUT& o) {
    if (SELREC(RFLDS, run.n) == 0) return;
    std::vector<std::string> captions;
    const std::vector<std::string> lines = PRTLABR(list, style, &captions);
    for (size_t i = 0; i < lines.size(); ++i)
      if (i < captions.size())
        o.value(lines[i].c_str(), captions[i].c_str());
      else
        o.print(lines[i].c_str());
  };
  REPRUN(f);
}

void FORMGEN(CFILE* file, const char* base, int n, int mergen) {
  std::FILE* form = GETFORM();
  if (form == nullptr) {
    // Shown until a key is pressed: the menu clears the message rows.
    DSPFAIL("Unable to continue.");
    ENTRET();
    return;
  }
  GENRUN run(file, base, n, "FORM GENERATOR");
  REPFRAME f;
  plainframe(f, run);
  f.options = [&] {
    if (!run.open()) return false;
    questions(f, run);
    return true;
  };
  f.destq = [] {
    closeout();
    for (;;) {
      const int dest = CONPRT(CONPRTFQ, "SPCF");
      if (dest != 'F' || openout()) return dest;
    }
  };
  f.block = [&](REPOUT& o) {
    if (SELREC(RFLDS, run.n) == 0) return;
    PRTFREC(RFLDS, mergen > 0 ? mergen : run.n, o.dest() == 'F' ? 'F' : o.dest(), form);
  };
  f.finish = [](REPOUT& o) {
    if (o.dest() == 'S')
      for (int i = 0; i < 4; ++i) PRINT("");
  };
  f.close = [&] {
    closeout();
    run.close();
    std::fclose(form);
  };
  REPRUN(f);
}
