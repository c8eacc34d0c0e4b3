// zulrep: the report program. Started in the directory that holds
// "system.fle" and "chain.fle"; always ends with exit status 1 once it has
// started (0 for --help and --version, 2 for a bad argument).
#include <cstdio>
#include <cstring>

#include "console/fatal.h"
#include "console/messages.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "data/files.h"
#include "data/state.h"
#include "report/shellsvc.h"
#include "output/onscreen.h"
#include "report/run.h"
#include "shell/current.h"
#include "shell/locks.h"
#include "shell/status.h"
#include "shell/zulrep.h"

namespace {

const char USAGE[] =
    "usage: zulrep [--help | --version]\n"
    "Shows the report menus of the current group and property. Run it in the\n"
    "directory that holds system.fle and chain.fle.\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

bool is_option(const char* arg) {
  return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "--version") == 0;
}

}  // namespace

int main(int argc, char** argv) {
  // At most one argument, --help or --version; otherwise the first one that
  // is wrong is named: an unknown one, or the one after a good option.
  if (argc > 1) {
    const char* bad = nullptr;
    const char* what = "unknown";
    if (!is_option(argv[1])) {
      bad = argv[1];
    } else if (argc > 2) {
      bad = argv[2];
      if (is_option(bad)) what = "unexpected";
    }
    if (bad != nullptr) {
      std::fprintf(stderr, "zulrep: %s argument \"%s\"\n", what, bad);
      std::fputs(USAGE, stderr);
      return 2;
    }
    if (std::strcmp(argv[1], "--help") == 0) {
      std::fputs(USAGE, stdout);
    } else {
      std::printf("%s\n", VERSION);
    }
    return 0;
  }

  CONSTART("zulrep");
  // The services the lower layers reach through hooks.
  HEADDATE = DISDATE;
  HEADSTAT = DSPSTAT;
  PROPSTAT = DSPPROP;
  PROPASK = GETPROP;
  GROUPASK = SETGRP;
  CURPRASK = GETCURPR;
  SETTAIL(SHUTDOWN);
  SETAFTER(SAVEMSG);  // a failed write-back is told once the terminal is restored

  // The results of these opens are ignored: a missing file reads as one
  // without entries.
  COPENSET(&OWNFILE, "chain.fle", 3);
  UNLOCKCH();
  COPENSET(&SYSTEM, "system.fle", 3);
  SETSCREE(&SYSTEM);
  INITFLDS();
  GETDATE();
  GETCHAIN();
  // The chain file is opened again at shut-down; until then its block
  // serves the owner reports.
  CCLOSE(&OWNFILE);
  if (SETDIGIT() != 0) CLEANUP();
  MAINLOOP();
}
