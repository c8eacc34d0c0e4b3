// zulrep: the report program. Started in the directory that holds
// "system.fle" and "chain.fle"; always ends with exit status 1 once it has
// started (0 for --help and --version, 2 for a bad argument).
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "console/fatal.h"
#include "console/lockwait.h"
#include "console/messages.h"
#include "console/screen.h"
#include "console/script.h"
#include "console/terminal.h"
#include "data/files.h"
#include "data/state.h"
#include "shell/cmdline.h"
#include "current/current.h"
#include "current/locks.h"
#include "current/status.h"
#include "report/table.h"
#include "shell/zulrep.h"

namespace {

// Without its two files the program would find no settings and no group,
// and the write-back would fail: it is refused before anything is drawn or
// written, saying how to make them.
bool files_present() {
  std::error_code ec;
  const bool sys = std::filesystem::exists("system.fle", ec);
  const bool chn = std::filesystem::exists("chain.fle", ec);
  if (sys && chn) return true;
  std::fprintf(stderr,
               "zulrep: this directory has %s\n"
               "  sysinit makes fresh ones here; zuldata build DIR FILE writes a whole\n"
               "  installation, with its groups, into DIR\n",
               !sys && !chn ? "no system.fle and no chain.fle" : !sys ? "no system.fle" : "no chain.fle");
  return false;
}

bool nogroup = false;  // the start found no current group

// Told once the terminal is restored: a failed write-back, no current group.
void after() {
  SAVEMSG();
  if (nogroup)
    std::fputs("zulrep: no current group: chain.fle names no group that system.fle holds\n"
               "  zuldata build DIR FILE writes an installation with its groups\n",
               stderr);
}

}  // namespace

int main(int argc, char** argv) {
  const ZULARGS args = GETARGS(argc, argv);
  switch (args.what) {
    case ZULARGS::BAD:
      std::fprintf(stderr, "zulrep: %s\n", args.error.c_str());
      std::fputs(ZULUSAGE, stderr);
      return 2;
    case ZULARGS::HELP:
      std::fputs(ZULUSAGE, stdout);
      return 0;
    case ZULARGS::VERSION:
      std::printf("zulrep %s\n", VERSION);
      return 0;
    case ZULARGS::RUN:
      break;
  }
  if (!files_present()) return 1;
  if (!args.script.empty()) {
    std::string why;
    if (!SCRIPTLOAD(args.script, &why)) {
      std::fprintf(stderr, "zulrep: %s\n", why.c_str());
      return 2;
    }
  }
  if (!args.record.empty()) {
    std::string why;
    if (!RECORDSTART(args.record, &why)) {
      std::fprintf(stderr, "zulrep: %s\n", why.c_str());
      return 2;
    }
  }

  CONSTART("zulrep");
  SETTAIL(SHUTDOWN);
  SETAFTER(after);
  CWAITING = LOCKWAIT;  // a wait for a file another program writes is told

  // The results of these opens are ignored: an unreadable file reads as one
  // without entries.
  COPENSET(&OWNFILE, "chain.fle", 3);
  UNLOCKCH();
  COPENSET(&SYSTEM, "system.fle", 3);
  SETSCREE(&SYSTEM);
  INITFLDS();
  GETDATE();
  if (args.date[0] != '\0') std::memcpy(SYSDATE, args.date, DATESIZE);
  TABPATH = args.tables;
  GETCHAIN();
  nogroup = CURGROUP == 'n';
  // The chain file is opened again at shut-down; until then its block
  // serves the owner reports.
  CCLOSE(&OWNFILE);
  if (SETDIGIT() != 0) CLEANUP();
  MAINLOOP();
}
