// zulrep's command line:
//
//   zulrep [--date MMDDYY] [--script FILE|- | --record FILE] [--tables PATH]
//                              run (--date=MMDDYY, --script=FILE, --record=FILE,
//                              --tables=PATH too); with a script, unattended
//                              (console/script.h); recorded, the session
//                              written as a script; with tables, each printed
//                              report also as a table (report/table.h)
//   zulrep --help | --version  show the usage or the version, nothing else
//
// GETARGS reads it and says what to do; every fault names the argument
// that is wrong (the first one), and the usage then goes to stderr.
#pragma once

#include <string>

#include "data/dates.h"

struct ZULARGS {
  enum What { RUN, HELP, VERSION, BAD } what = RUN;
  char date[DATESIZE] = {};  // the date of --date, checked as dates are; "" without one
  std::string script;        // the file of --script ("-": standard input); "" without one
  std::string record;        // the file of --record; "" without one
  std::string tables;        // the path of --tables (.csv, .xlsx or .json); "" without one
  std::string error;         // at BAD: the message, without the program name
};

ZULARGS GETARGS(int argc, char** argv);

// The --help text: the options, the keys and the environment settings.
extern const char ZULUSAGE[];
