// zuldata load FILE: stores the records of dump lines read from standard
// input, in input order, as a save does (replacing a record of the same
// type, key and number).
//
// All or nothing: the records go into a copy of the file (FILE.load beside
// it), written with write policy 0 and flushed once at the end, and the copy
// is renamed over FILE only when every line was stored and the copy checks
// as zuldata check does, holding every record it held before with those
// added. A load that fails, or is killed, leaves FILE as it was. Meanwhile
// the file lock byte of FILE is held, so no shared user starts on the file.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "engine/cfile.h"
#include "engine/durable.h"
#include "engine/platform.h"
#include "tools/zuldata/commands.h"
#include "tools/zuldata/common.h"
#include "tools/zuldata/recline.h"

namespace {

const char USAGE[] =
    "usage: zuldata load FILE < lines\n"
    "Reads lines in the form `zuldata dump` writes (type TAB key TAB number\n"
    "TAB data) from standard input and saves each record into the data file\n"
    "FILE, in input order; a record with the same type, key and number is\n"
    "replaced. FILE is created empty first when it does not exist; it is\n"
    "refused while another user has it open in shared mode.\n"
    "The load is all or nothing: it works on a copy (FILE.load) that takes\n"
    "FILE's place only when every line was stored and it is valid, as\n"
    "zuldata check finds it, holding every record loaded; so a malformed\n"
    "line, a failure or a kill leaves FILE as it was. Records the file\n"
    "cannot hold so that a search finds each (numbers of one key lying\n"
    "more than half the number range apart can be such) are refused, and\n"
    "so is a load into a file that has faults.\n"
    "Exit status: 0 done, 1 the engine could not store a record, or the\n"
    "file had faults or would have them after the load,\n"
    "2 bad arguments, a malformed line, or FILE cannot be opened or is in\n"
    "shared use.\n";

// Tells the faults of a check, each after `what`, and how many more
// there are beyond the first few.
void tell_faults(const std::string& what, const std::vector<CheckFault>& faults) {
  const size_t shown = 20;
  for (size_t i = 0; i < faults.size() && i < shown; ++i) complain(what + fault_text(faults[i]));
  if (faults.size() > shown) complain("and " + std::to_string(faults.size() - shown) + " more faults");
}

}  // namespace

int cmd_load(int argc, char** argv) {
  std::string path, name, why;
  int status = EXIT_OK;
  if (!file_argument(argc, argv, USAGE, &path, &name, &status)) return status;
  SHAREGUARD guard;
  struct stat st;
  const bool existed = plat::exists(name.c_str()) || stat(name.c_str(), &st) == 0;
  // An open plays back a write a dead user left half done, so the copy
  // starts from a whole file and no journal of the old one is left to be
  // played onto the new one. It needs the file lock, so it comes first.
  if (existed) {
    CFILE old{};
    int rc = COPEN(&old, name.c_str());
    if (rc == COK) rc = CCLOSE(&old);
    if (rc != COK) {
      complain("cannot open " + path + ": " + result_text(rc));
      return EXIT_INPUT;
    }
  }
  if (existed && !guard.take(name)) {
    complain(path + " is open in shared mode by another user");
    return EXIT_INPUT;
  }
  const std::string work = name + ".load";
  plat::remove(work.c_str());  // left by a load that was killed
  CFILE f{};
  bool open = false;
  // Records the copy holds: those of FILE, and each line's that was not
  // there before it. The copy is checked for as many at the end.
  long held = 0;
  // The copy is made at the first record (or at the end for empty input),
  // so a malformed first line creates nothing. FILE's records are counted
  // by a check of the copy, which refuses a file that has faults already.
  // 0 when open, else the exit status.
  auto ensure_open = [&]() {
    if (open) return EXIT_OK;
    int rc;
    if (existed) {
      if (!copy_file(name, work, &why)) {
        complain(why);
        return EXIT_INPUT;
      }
      const std::vector<CheckFault> faults = check_written(work, "a copy of it", -1, &held);
      if (!faults.empty()) {
        tell_faults(path + " is not valid: ", faults);
        return EXIT_FAIL;
      }
      rc = COPEN(&f, work.c_str());
    } else {
      rc = CCREATE(&f, work.c_str());
    }
    if (rc == COK) {
      f.nojournal = 1;  // the copy takes the file's place only when whole
      rc = CSETFILE(&f, 0);
      if (rc != COK) CCLOSE(&f);
    }
    if (rc != COK) {
      complain("cannot open " + path + ": " + result_text(rc));
      return EXIT_INPUT;
    }
    open = true;
    return EXIT_OK;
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
    status = ensure_open();
    if (status != EXIT_OK) break;
    // A record of the same type, key and number is replaced, any other added.
    int rc = CFIND(&f, rec.type, rec.key.c_str(), rec.number, nullptr, 0);
    if (rc == COK || rc == CNOTFOUND || rc > 0) {
      if (rc != COK) held++;
      rc = CSAVE(&f, rec.type, rec.key.c_str(), rec.number, rec.data.data(),
                 static_cast<int>(rec.data.size()));
    }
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
  if (status == EXIT_OK) status = ensure_open();
  if (open) {
    const int rc = CCLOSE(&f);
    if (rc != COK && status == EXIT_OK) {
      complain("closing " + path + ": " + result_text(rc));
      status = EXIT_FAIL;
    }
  }
  // The copy takes FILE's place only when it is valid and holds every
  // record: the engine stores some sets of numbers of one key where a
  // search cannot find each of them.
  if (status == EXIT_OK) {
    const std::vector<CheckFault> faults = check_written(work, "the loaded copy", held);
    if (!faults.empty()) {
      tell_faults("the loaded copy is not valid: ", faults);
      status = EXIT_FAIL;
    }
  }
  if (status == EXIT_OK && !sync_data(work.c_str())) {
    complain("writing " + path + " failed" + room_cause());
    status = EXIT_FAIL;
  }
  if (status == EXIT_OK && plat::rename(work.c_str(), name.c_str()) != 0) {
    complain("cannot put the loaded copy in place of " + path + ": " + std::strerror(errno));
    status = EXIT_FAIL;
  }
  if (status == EXIT_OK && !sync_folder(name.c_str())) {
    // The copy is in place: the load is done, only not yet sure to be on the disk.
    complain("loaded, but the folder of " + path + " could not be synced: " + std::strerror(errno));
    return EXIT_FAIL;
  }
  if (status != EXIT_OK) {
    plat::remove(work.c_str());
    complain(existed ? "nothing was loaded: " + path + " is unchanged" : "nothing was loaded");
  }
  return status;
}
