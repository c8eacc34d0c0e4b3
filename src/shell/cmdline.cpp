/*
 * Turns the argument list into one ZULARGS in a single pass from left to right, and holds the
 * --help text. Each option is recognised by is_named and its value fetched by value_of, which may
 * move the loop's index on. Four flags remember what was already given, so that a repeated option,
 * or a script together with a recording, is refused. The first fault ends the pass through bad(),
 * which gives back a fresh result holding only the message. Files named here are not opened; only
 * the form of the values is checked.
 */
#include "shell/cmdline.h"

#include <cstring>

#include "output/scrollback.h"
#include "sheet/sheet.h"

// The number 10000 is typed out in the text below, so a change of BACKMAX stops the build until
// both agree.
static_assert(BACKMAX == 10000, "the help names the lines a report keeps for reading back");
// A const at namespace scope is private to its file unless declared extern first; the declaration
// in cmdline.h, included above, is what makes this one visible to others.
const char ZULUSAGE[] =
    "usage: zulrep [--date MMDDYY] [--script FILE|- | --record FILE] [--tables PATH]\n"
    "       zulrep --help | --version\n"
    "Shows the report menus of the current group and property. Run it in the\n"
    "directory that holds system.fle and chain.fle: sysinit makes fresh ones,\n"
    "zuldata build DIR FILE a whole installation.\n"
    "  --date MMDDYY  run on this date instead of the one in chain.fle (for\n"
    "                 this run only: chain.fle keeps its date)\n"
    "  --script FILE  run unattended: each line of FILE (- standard input) is\n"
    "                 PROMPT|ANSWER, the prompt as the screen shows it and the\n"
    "                 keys to type there (<Return>, <Esc> ... name keys); nothing\n"
    "                 is shown, and a prompt the script does not expect ends the\n"
    "                 run, as does a failure (status 0 only when the script ran\n"
    "                 to its end); chain.fle is left as it was\n"
    "  --record FILE  a session at the keyboard as usual, written to FILE as a\n"
    "                 script: --script FILE plays it back\n"
    "  --tables PATH  each report run to the printer or continuous paper also\n"
    "                 writes its figures as a table into PATH: .csv, .xlsx or\n"
    "                 .json by its extension; each run replaces PATH\n"
    "  --help         show this text\n"
    "  --version      show the version\n"
    "Keys: Ctrl-L draws the screen again, Ctrl-Z suspends, Ctrl-C ends the\n"
    "program as Return at the main menu does. After a report on the screen\n"
    "(and while one is paused) PgUp/PgDn, Up/Down, Home/End and Left/Right\n"
    "read it back (its last 10000 lines are kept).\n"
    "Environment:\n"
    "  ZULREP_PRINTER  where printer output goes: a file to append to, or\n"
    "                  |command to pipe it to (default: the file PRN here)\n"
    "  ZULREP_TABLES   the path of --tables when it is not given\n"
    "  ZULREP_CHARSET  the terminal's character set: cp437, utf-8 or ascii\n"
    "                  (default: utf-8 when LC_ALL, LC_CTYPE or LANG names UTF-8,\n"
    "                  ascii when it is C or POSIX or none is set, else cp437)\n"
    "  ZUL_BCBNUM      nodes the file cache holds (default: all a file can have)\n"
    "  ZUL_SYNC        off: write without syncing to the disk (faster; a power\n"
    "                  cut may then lose changes and leave files half-written)\n"
    "  ZULREP_LOCK_WAIT  seconds a --script run waits for a file another user\n"
    "                  is writing before it gives up (default: 60)\n";

namespace {

// The whole argument has to match, so "--help=x" is not taken for --help and ends up as an unknown
// argument.
bool is_alone(const char* arg) {
  return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "--version") == 0;
}

// True when arg is the option name, alone or as name=VALUE.
bool is_named(const char* arg, const char* name) {
  // The character after the name decides: "--dates" begins with "--date" but goes on with 's', so
  // it is no match. arg[n] is read only when the first n characters agree, so never beyond the end
  // of arg.
  const size_t n = std::strlen(name);
  return std::strncmp(arg, name, n) == 0 && (arg[n] == '\0' || arg[n] == '=');
}

// Only chooses between "unexpected" and "unknown" in a message; a new option has to be added here
// as well as in GETARGS.
bool is_option(const char* arg) {
  return is_alone(arg) || is_named(arg, "--date") || is_named(arg, "--script") || is_named(arg, "--record") ||
         is_named(arg, "--tables");
}

// The value of the option argv[*i]: what follows its '=', else the next
// argument (*i moves on to it); nullptr when there is none.
const char* value_of(int argc, char** argv, int* i) {
  // The first '=' splits, so "--script=a=b" gives "a=b". "--script=" gives an empty string and not
  // nullptr, which is why callers that need a file or path test for both.
  const char* eq = std::strchr(argv[*i], '=');
  if (eq != nullptr) return eq + 1;
  // Moving *i on keeps the caller's loop from reading the value as an argument of its own. The
  // value is taken as it stands, even when it starts with a dash, as "-" for standard input does.
  if (*i + 1 < argc) return argv[++*i];
  return nullptr;
}

// Starts from a new ZULARGS, so options accepted before the fault do not reach the caller.
ZULARGS bad(const std::string& why) {
  ZULARGS a;
  a.what = ZULARGS::BAD;
  a.error = why;
  return a;
}

std::string quoted(const char* s) { return std::string("\"") + s + "\""; }

}  // namespace

// Without arguments the loop does not run and the defaults stand: RUN, with every text empty.
ZULARGS GETARGS(int argc, char** argv) {
  ZULARGS a;
  bool dated = false;
  bool scripted = false;
  bool tabled = false;
  bool recorded = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    // --help and --version stand alone: whatever comes with them is wrong.
    const bool isdate = is_named(arg, "--date");
    // The names are tested before the check below because it needs them: in "--script a --record
    // b" the flag scripted is already set when --record comes, so that argument is refused before
    // its value is read.
    const bool isscript = is_named(arg, "--script");
    const bool istables = is_named(arg, "--tables");
    const bool isrecord = is_named(arg, "--record");
    // A session is played from a script or recorded into one, not both.
    if (a.what != ZULARGS::RUN || (is_alone(arg) && i > 1) ||
        (dated && isdate) || (scripted && (isscript || isrecord)) || (recorded && (isscript || isrecord)) ||
        (tabled && istables))
      return bad(std::string(is_option(arg) ? "unexpected" : "unknown") + " argument " + quoted(arg));
    // Only the first argument gets here as --help or --version. The loop still goes on, so in
    // "--help --date 063088" the --date is then refused, as what is no longer RUN.
    if (std::strcmp(arg, "--help") == 0) {
      a.what = ZULARGS::HELP;
    } else if (std::strcmp(arg, "--version") == 0) {
      a.what = ZULARGS::VERSION;
    } else if (isdate) {
      const char* date = value_of(argc, argv, &i);
      if (date == nullptr) return bad("--date needs a date MMDDYY");
      // Has to come before the copy, which takes DATESIZE bytes whatever the length of the
      // argument.
      if (!GOODATE(date)) return bad("--date " + quoted(date) + " is not a date MMDDYY");
      std::memcpy(a.date, date, DATESIZE);
      dated = true;
    } else if (isscript) {
      const char* file = value_of(argc, argv, &i);
      // An empty name is refused like a missing one, because an empty a.script means that no
      // script was given.
      if (file == nullptr || *file == '\0') return bad("--script needs a file (- for standard input)");
      a.script = file;
      scripted = true;
    } else if (isrecord) {
      const char* file = value_of(argc, argv, &i);
      if (file == nullptr || *file == '\0') return bad("--record needs a file");
      a.record = file;
      recorded = true;
    } else if (istables) {
      const char* path = value_of(argc, argv, &i);
      if (path == nullptr || *path == '\0') return bad("--tables needs a path ending in .csv, .xlsx or .json");
      // Checked while the arguments are read, so a path for which SHEETOPEN would have no writer
      // is told before any report runs.
      if (SHEETFORMOF(path) == SHEETFORM::NONE)
        return bad("--tables " + quoted(path) + " does not end in .csv, .xlsx or .json");
      a.tables = path;
      tabled = true;
    } else {
      // Takes plain words as well as near misses such as "--dates", which is_named turned down.
      return bad("unknown argument " + quoted(arg));
    }
  }
  // Here what is RUN, HELP or VERSION and error is empty; BAD leaves only through the returns
  // above.
  return a;
}
