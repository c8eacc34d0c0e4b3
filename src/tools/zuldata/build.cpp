// zuldata build DIR [DESCRIPTION]: writes an installation's data files
// from a JSON description. Everything is checked first; the files are then
// written into a temporary directory inside DIR and moved into place only
// when all of them were written, so a failure leaves DIR as it was.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "tools/zuldata/commands.h"
#include "tools/zuldata/common.h"
#include "tools/zuldata/describe.h"
#include "tools/zuldata/install.h"

namespace {

const char USAGE[] =
    "usage: zuldata build DIR [DESCRIPTION]\n"
    "Reads a JSON description of an installation (from the file DESCRIPTION,\n"
    "or standard input) and writes into DIR: system.fle, chain.fle and, in the\n"
    "data directory (\"drive\", relative to DIR), every business file of each\n"
    "group. Files of the same names are replaced. A bad description is\n"
    "reported with its place (a JSON pointer) and nothing is written.\n"
    "The format is described in BUILD_FORMAT.md.\n"
    "Exit status: 0 done, 1 writing failed, 2 bad arguments or description.\n";

std::string errtext() { return std::strerror(errno); }

// Writes one file of the plan in the current directory, each entry at once
// as it is added (write policy 3).
bool write_file(const PLANFILE& pf, std::string* why) {
  DATAWRITER w;
  if (!w.create(pf.name, 3, why)) return false;
  for (const RECLINE& r : pf.records)
    if (!w.add(r, why)) return false;
  return w.close(why);
}

}  // namespace

int cmd_build(int argc, char** argv) {
  if (argc >= 1 && is_help(argv[0])) {
    std::fputs(USAGE, stdout);
    return EXIT_OK;
  }
  if (argc < 1 || argc > 2) {
    std::fputs(USAGE, stderr);
    return EXIT_INPUT;
  }
  const std::string dir = argv[0];
  std::string text;
  if (argc == 2) {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
      complain(std::string(argv[1]) + ": " + errtext());
      return EXIT_INPUT;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
      complain(std::string(argv[1]) + ": read failed");
      return EXIT_INPUT;
    }
  } else {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  PLAN plan;
  std::string why;
  if (!describe(text, &plan, &why)) {
    complain(why);
    return EXIT_INPUT;
  }

  STAGING stage;
  if (!stage.begin(dir, &why)) {
    complain(why);
    return EXIT_FAIL;
  }
  bool ok = true;
  for (const PLANFILE& pf : plan.files) {
    if (!write_file(pf, &why)) {
      ok = false;
      break;
    }
  }
  if (!stage.leave(&why)) {
    complain(why);
    return EXIT_FAIL;
  }
  const std::string datadir = plan.drive.empty() ? dir : dir + "/" + plan.drive;
  if (ok && !plan.drive.empty()) ok = make_dirs(datadir, &why);
  if (!ok) {
    complain(why);
    return EXIT_FAIL;
  }
  for (const PLANFILE& pf : plan.files) {
    if (!stage.place(pf.name, pf.business ? datadir : dir, &why)) {
      complain(why);
      return EXIT_FAIL;
    }
  }
  return EXIT_OK;
}
