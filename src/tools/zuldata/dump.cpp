// zuldata dump FILE: every record of every type, in key order, as lines.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/cfile.h"
#include "engine/check.h"
#include "engine/salvage.h"
#include "tools/zuldata/commands.h"
#include "tools/zuldata/common.h"
#include "tools/zuldata/recline.h"

namespace {

const char USAGE[] =
    "usage: zuldata dump FILE\n"
    "Writes every record of the data file FILE to standard output, record\n"
    "types 1 to 20, each type in key order, one line per record:\n"
    "  type TAB key TAB number TAB data\n"
    "Key and data bytes 0x20-0x7E stand for themselves except backslash\n"
    "(written \\\\); every other byte is written \\x and two hex digits.\n"
    "A damaged leaf chain is told, and every record the tree still reaches\n"
    "is listed all the same, whole, wherever its segments lie.\n"
    "Exit status: 0 every record the file holds was written, 1 a record\n"
    "could not be read or reached, or output failed,\n"
    "2 bad arguments or the file cannot be opened.\n";

// Key and number of the record a walk last reached.
struct Place {
  std::string key;
  int32_t number = 0;
};

// How far number lies past the place's number, as the engine orders the
// numbers of one key: their difference, which wraps.
uint32_t past(int32_t number, const Place& p) {
  return static_cast<uint32_t>(number) - static_cast<uint32_t>(p.number);
}

// True when (key, number) comes after the place by the engine's order: the
// key bytes, then the difference of the numbers as a signed value.
bool after(const std::string& key, int32_t number, const Place& p) {
  const int c = key.compare(p.key);  // unsigned bytes: std::string compares chars as unsigned
  return c > 0 || (c == 0 && static_cast<int32_t>(past(number, p)) > 0);
}

// The records of a damaged file as the tree holds them: every record whose
// segments all lie in the leaves the tree reaches, in the tree's order
// (types 1 to 20, each in key order), put together from the file's bytes
// wherever its segments lie, so that a broken leaf chain inside a record
// neither cuts it nor drops it. What cannot be put together is told.
long dump_tree(const std::string& path, const std::string& name, int& status) {
  SalvReport rep;
  if (SALVAGE(name.c_str(), rep) != 0) {
    complain(path + ": cannot be read again");
    status = EXIT_FAIL;
    return 0;
  }
  long listed = 0;
  for (const SalvRecord& r : rep.records) {
    if (r.source != 0) continue;  // found only along the chain or by a scan: not in the tree
    RECLINE rec;
    rec.type = r.type;
    rec.key = r.key;
    rec.number = r.number;
    rec.data = r.data;
    const std::string line = format_record(rec);
    std::fwrite(line.data(), 1, line.size(), stdout);
    ++listed;
  }
  for (const std::string& l : rep.lost) {
    complain(path + ": not listed: " + l);
    status = EXIT_FAIL;
  }
  return listed;
}

}  // namespace

// Each record type is walked along the leaf chain (CFIRST, CNEXT), and
// wherever the walk crosses into another leaf, ends or fails, the next
// record is searched from the root as well: the tree decides what follows,
// and a chain that disagrees is told. So a cut, looping or detoured chain
// never hides a record the tree still reaches, and never makes the walk go
// round. Any such break, a record that cannot be read, and a count of
// records below what the tree holds end with status 1.
//
// A file that check finds faults in is walked the same way, for what the
// walk tells, but its records are listed from the tree itself (dump_tree):
// the engine reads a record's later segments along the leaf chain, and a
// broken link there would cut the record short or lose it.
int cmd_dump(int argc, char** argv) {
  std::string path, name;
  int status = EXIT_OK;
  if (!file_argument(argc, argv, USAGE, &path, &name, &status)) return status;
  CFILE f{};
  int rc = COPEN(&f, name.c_str());
  if (rc != COK) {
    complain("cannot open " + path + ": " + result_text(rc));
    return EXIT_INPUT;
  }
  long held = 0;
  std::vector<CheckFault> faults;
  const bool checked = CHKFILE(name.c_str(), faults, &held) == COK;
  const bool damaged = checked && !faults.empty();
  if (damaged) {
    complain(path + ": damaged (" + std::to_string(faults.size()) +
             (faults.size() == 1 ? " fault: " : " faults, the first: ") +
             (faults[0].node < 0 ? std::string("header") : "node " + std::to_string(faults[0].node)) + ": " +
             faults[0].message + "); the records are listed as the tree holds them");
    status = EXIT_FAIL;
  }
  std::vector<char> buf(CMAXDATA + 66);
  const int size = static_cast<int>(buf.size());
  long reached = 0;
  for (int type = 1; type <= CMAXTYPE; type++) {
    int16_t leaf = -1;
    bool have = false;
    Place last;
    // How far the walk has gone round the numbers of last's key since its
    // first record: the numbers' order wraps, so a walk that reaches 2^32
    // has come back to where the key began.
    uint64_t round = 0;
    const auto goes_round = [&](const std::string& key, int32_t number) {
      return key == last.key && round + past(number, last) >= (uint64_t{1} << 32);
    };
    const std::string tname = path + ": type " + std::to_string(type);
    // The record after `last` by a search from the root: its result, or
    // CNOTFOUND when the tree holds no later record of the type. A search
    // that finds the key's numbers gone round looks on from the next key.
    auto tree_next = [&]() {
      for (const bool next_key : {false, true}) {
        const std::string probe = next_key ? last.key + '\x01' : last.key;
        if (probe.size() > CMAXKEY) return static_cast<int>(CNOTFOUND);
        const int32_t number = next_key ? 0 : static_cast<int32_t>(static_cast<uint32_t>(last.number) + 1);
        int r = CFIND(&f, type, probe.c_str(), number, buf.data(), size);
        if (r < 0 && r != CSEQERR) return static_cast<int>(CNOTFOUND);
        const std::string key = f.keyp != nullptr ? f.keyp : "";
        if (!after(key, f.number, last)) return static_cast<int>(CNOTFOUND);
        if (!goes_round(key, f.number)) return r > 0 ? static_cast<int>(COK) : r;
      }
      return static_cast<int>(CNOTFOUND);
    };
    auto told = [&](const std::string& what) {
      complain(tname + ": " + what);
      status = EXIT_FAIL;
    };
    rc = CFIRST(&f, type, buf.data(), size);
    for (;;) {
      const bool got = rc == COK || rc == CSEQERR;
      if (have && (!got || f.lnode[type] != leaf)) {
        // Left the leaf: the tree says which record comes next.
        const std::string at = "\"" + escape_bytes(last.key) + "\" " + std::to_string(last.number);
        if (!got && rc != CNOTFOUND)
          told("the walk after " + at + " fails: " + result_text(rc));
        std::string ckey = got && f.keyp != nullptr ? f.keyp : "";
        const int32_t cnum = f.number;
        const int t = tree_next();
        if (t == CNOTFOUND) {
          if (got) told("the leaf chain goes on after " + at + " past the records of the tree");
          break;
        }
        if (!got || ckey != f.keyp || cnum != f.number)
          told("the leaf chain breaks after " + at + "; the walk goes on from the tree");
        rc = t;
      } else if (!got) {
        if (rc != CNOTFOUND) told("reading the first record: " + result_text(rc));
        break;
      }
      leaf = f.lnode[type];
      RECLINE rec;
      rec.type = type;
      rec.key = f.keyp != nullptr ? f.keyp : "";
      rec.number = f.number;
      if (have && (!after(rec.key, rec.number, last) || goes_round(rec.key, rec.number))) {
        told("the walk steps back at \"" + escape_bytes(rec.key) + "\" " +
             std::to_string(rec.number) + " (damaged leaf)");
        break;
      }
      round = have && rec.key == last.key ? round + past(rec.number, last) : 0;
      have = true;
      last.key = rec.key;
      last.number = rec.number;
      ++reached;
      if (damaged) {
        // Listed from the tree below.
      } else if (rc == CSEQERR || f.total != f.datalen) {
        complain(path + ": record " + std::to_string(type) + " \"" + escape_bytes(rec.key) + "\" " +
                 std::to_string(rec.number) + " skipped: " +
                 (rc == CSEQERR ? result_text(rc) : std::string("data cannot be read whole")));
        status = EXIT_FAIL;
      } else {
        rec.data.assign(buf.data(), static_cast<size_t>(f.datalen < 0 ? 0 : f.datalen));
        const std::string line = format_record(rec);
        std::fwrite(line.data(), 1, line.size(), stdout);
      }
      rc = CNEXT(&f, type, buf.data(), size);
    }
  }
  if (damaged) reached = dump_tree(path, name, status);
  if (checked && held > reached) {
    complain(path + ": " + std::to_string(held - reached) + " of the " + std::to_string(held) +
             " records the tree holds were not reached (damaged file; zuldata repair rescues what can be read)");
    status = EXIT_FAIL;
  }
  rc = CCLOSE(&f);
  if (rc != COK) {
    complain("closing " + path + ": " + result_text(rc));
    status = EXIT_FAIL;
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    complain("writing standard output failed");
    status = EXIT_FAIL;
  }
  return status;
}
