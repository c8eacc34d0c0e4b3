// zuldata: looks into, checks, loads and builds the package's data files.
#include <cstdio>
#include <cstring>
#include <string>

#include "data/state.h"
#include "tools/zuldata/commands.h"
#include "tools/zuldata/common.h"

namespace {

// Kept by hand apart from the table in main: a new command needs a line here and a row there.
const char USAGE[] =
    "usage: zuldata COMMAND ARGS\n"
    "  dump FILE          print every record of a data file as text lines\n"
    "  load FILE          store records given as such lines on standard input\n"
    "  check FILE         check the structure of a data file\n"
    "  repair FILE        rebuild a damaged data file from what can be read\n"
    "  build DIR [DESC]   write an installation's files from a JSON description\n"
    "  synth DIR [OPTS]   write a large made-up installation\n"
    "  export DIR --to F  write an installation's records as tables (csv, xlsx,\n"
    "                     sqlite, postgres)\n"
    "`zuldata COMMAND --help` describes a command; `zuldata --version` shows\n"
    "the version.\n"
    "Environment:\n"
    "  ZUL_SYNC  off: write without syncing to the disk (faster; a power cut\n"
    "            may then lose what was reported done)\n";

}  // namespace

// Settles help and version first, then looks the first argument up in a table and returns the
// chosen command's result as the exit status.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(USAGE, stderr);
    return EXIT_INPUT;
  }
  const char* cmd = argv[1];
  // Help that was asked for goes to standard output with success, whatever follows it; usage shown
  // after a mistake goes to standard error with EXIT_INPUT.
  if (is_help(cmd)) {
    std::fputs(USAGE, stdout);
    return EXIT_OK;
  }
  if (std::strcmp(cmd, "--version") == 0) {
    if (argc > 2) {
      complain(std::string("unexpected argument \"") + argv[2] + "\"");
      std::fputs(USAGE, stderr);
      return EXIT_INPUT;
    }
    std::printf("zuldata %s\n", VERSION);
    return EXIT_OK;
  }
  struct {
    const char* name;
    int (*run)(int, char**);
  } const table[] = {
      {"dump", cmd_dump}, {"load", cmd_load}, {"check", cmd_check}, {"repair", cmd_repair}, {"build", cmd_build}, {"synth", cmd_synth},
      {"export", cmd_export}};
  for (const auto& c : table) {
    // The program and command names are cut off, so a command finds its first own argument at
    // argv[0]: "zuldata repair F" calls cmd_repair with argc 1 and argv[0] "F". With no arguments
    // argc is 0.
    if (std::strcmp(cmd, c.name) == 0) return c.run(argc - 2, argv + 2);
  }
  // Reached only when no row matched; names must match exactly, case included.
  complain(std::string("unknown command \"") + cmd + "\"");
  std::fputs(USAGE, stderr);
  return EXIT_INPUT;
}
