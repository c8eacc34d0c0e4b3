// What the list, label and form runs of the generator share: the file, the
// screen title, the property questions, the property policy of the one
// report run and the record walk.
#pragma once

#include "generator/walk.h"
#include "report/run.h"

struct GENRUN {
  CFILE* file = nullptr;
  const char* base = "";
  int n = 0;                // catalogue entries of the run
  const char* screen = "";  // screen title
  RWALK walk;
  bool covered = false;     // one pass over every covered property

  GENRUN() = default;
  GENRUN(CFILE* f, const char* b, int count, const char* title)
      : file(f), base(b), n(count), screen(title) {}

  // ROPENFIL (false when the file cannot be opened), the screen title, unit
  // order 'N'.
  bool open();
  // "Do you want to select on one or more fields? (Y/N): ": on Y the field
  // list (n becomes its highest entry) and GETFSEL.
  void selection();
  // By property (true): GETPROPL. Else SETNO (one pass over the whole file).
  bool properties(bool byproperty);
  // "tenant" only: "Do you want the report in unit order (Y/N):? ".
  void unitorder();
  // The policy for the one report run: the whole file (FILEPASS), one
  // report per property (EACH: a batch, or one property), or one report
  // over every covered property (SUMMED, walked here).
  PROPPOL policy(bool batch);
  bool next(bool first);    // the record walk of the run
  void close();             // RCLOSEFI
};
