// Test driver for the report frame: runs REPRUN on the real terminal over a
// fixed list of blocks, so the screen harness can answer the destination
// prompt and press keys during the run. The terminal settings are those of a
// fresh settings file for an ANSI terminal (SCRANSI); no data file is
// open, so the heading's property lines are empty.
//
//   reportdrv WIDTH THRESHOLD N1 N2 ...
//
// WIDTH 80 or 132; block k prints "Block k line j" for j = 1 ... Nk. The
// heading's title is "T E S T   R E P O R T". Leaving the report writes
// "closed" to the file closed.txt, shows the status line's property and "DONE" on row 12, and ends with status 0.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/ansitest.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "data/state.h"
#include "data/dates.h"
#include "output/destination.h"
#include "report/run.h"

int main(int argc, char** argv) {
  CONSTART("reportdrv");
  SCRANSI();
  EN_HCR();
  std::strcpy(SYSDATE, "010588");
  std::strcpy(PROPERTY, "P1");

  std::vector<int> blocks;
  for (int i = 3; i < argc; ++i) blocks.push_back(std::atoi(argv[i]));
  std::size_t at = 0;

  REPFRAME f;
  f.wide = argc > 1 && std::strcmp(argv[1], "132") == 0;
  f.threshold = argc > 2 ? std::atoi(argv[2]) : 56;
  f.title = "T E S T   R E P O R T";
  f.next = [&](bool first) {
    at = first ? 0 : at + 1;
    return at < blocks.size();
  };
  f.policy = PROPPOL::FILEPASS;
  f.block = [&](REPOUT& o) {
    for (int j = 1; j <= blocks[at]; ++j) {
      std::string line = "Block " + std::to_string(at + 1) + " line " + std::to_string(j);
      o.print(line.c_str());
    }
  };
  f.close = [] {
    if (std::FILE* fp = std::fopen("closed.txt", "w")) {
      std::fputs("closed", fp);
      std::fclose(fp);
    }
  };
  REPRUN(f);
  POSITION("DONE", 0, 12);
  CONSTOP();
  return 0;
}
