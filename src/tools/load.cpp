// zuldata load FILE: stores the records of dump lines read from standard
// input, in input order, as a save does (replacing a record of the same
// type, key and number).
#include <sys/stat.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "engine/cfile.h"
#include "tools/commands.h"
#include "tools/common.h"
#include "tools/recline.h"

namespace {

const char USAGE[] =
    "usage: zuldata load FILE < lines\n"
    "Reads lines in the form `zuldata dump` writes (type TAB key TAB number\n"
    "TAB data) from standard input and saves each record into the data file\n"
    "FILE, in input order; a record with the same type, key and number is\n"
    "replaced. FILE is created empty first when it does not exist; it is\n"
    "refused while another user has it open in shared mode.\n"
    "A malformed line stops the load: the records before it stay stored.\n"
    "Exit status: 0 done, 1 the engine could not store a record,\n"
    "2 bad arguments, a malformed line, or FILE cannot be opened or is in\n"
    "shared use.\n";

// Opens the file for writing, creating it when it does not exist. An
// existing file is first guarded against shared users; *shared is set
// when one has it open.
int open_or_create(CFILE* f, const std::string& name, SHAREGUARD* guard, bool* shared) {
  struct stat st;
  *shared = false;
  int rc;
  if (stat(name.c_str(), &st) == 0) {
    if (!guard->take(name)) {
      *shared = true;
      return CNOTFOUND;
    }
    rc = COPEN(f, name.c_str());
  } else {
    rc = CCREATE(f, name.c_str());
  }
  if (rc != COK) return rc;
  rc = CSETFILE(f, 3);
  if (rc != COK) CCLOSE(f);
  return rc;
}

}  // namespace

int cmd_load(int argc, char** argv) {
  std::string path, name, why;
  int status = EXIT_OK;
  if (!file_argument(argc, argv, USAGE, &path, &name, &status)) return status;
  SHAREGUARD guard;
  CFILE f{};
  bool open = false;
  auto ensure_open = [&]() {
    if (open) return true;
    bool shared;
    const int rc = open_or_create(&f, name, &guard, &shared);
    if (shared) {
      complain(path + " is open in shared mode by another user");
      return false;
    }
    if (rc != COK) {
      complain("cannot open " + path + ": " + result_text(rc));
      return false;
    }
    open = true;
    return true;
  };

  std::string line;
  long lineno = 0;
  while (std::getline(std::cin, line)) {
    lineno++;
    RECLINE rec;
    if (!parse_record(line, &rec, &why)) {
      complain("line " + std::to_string(lineno) + ": " + why);
      status = EXIT_INPUT;
      break;
    }
    if (!ensure_open()) {
      status = EXIT_INPUT;
      break;
    }
    const int rc = CSAVE(&f, rec.type, rec.key.c_str(), rec.number, rec.data.data(),
                         static_cast<int>(rec.data.size()));
    if (rc != COK) {
      complain("line " + std::to_string(lineno) + ": storing the record failed: " +
               result_text(rc));
      status = EXIT_FAIL;
      break;
    }
  }
  if (status == EXIT_OK && std::cin.bad()) {
    complain("reading standard input failed");
    status = EXIT_INPUT;
  }
  if (status == EXIT_OK && !ensure_open()) status = EXIT_INPUT;
  if (open) {
    const int rc = CCLOSE(&f);
    if (rc != COK) {
      complain("closing " + path + ": " + result_text(rc));
      if (status == EXIT_OK) status = EXIT_FAIL;
    }
  }
  return status;
}
