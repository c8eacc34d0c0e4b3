// zuldata export DIR --to FORMAT [--out PATH] [--group G]: every record kind
// of an installation as tables (data/tables.h), in the format's sink
// (export.h).
//
// First each file goes through the structure check, which reads it whole
// without writing anything: a file it finds faults in is damaged, told by
// name and why, and nothing of it is exported (status 1 at the end); the
// rest is. A file the check passes is read once more, by the writing walk;
// one that still cannot be walked to its end (a read failing meanwhile)
// fails the export as a whole, so no table holds part of a file. A file the
// installation does not have (a group that keeps no vendors) is told as a
// note and its tables are empty, so every table exists after every export. Then the tables are written
// one by one, each from the files of every group in turn. A value that is
// not of its column's type is left empty and told per column at the end
// (status 1). A failure of the destination ends the export with nothing of
// it in place (the sink's abandon).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "current/current.h"
#include "data/captions.h"
#include "data/cp437.h"
#include "data/fields.h"
#include "data/files.h"
#include "engine/cfile.h"
#include "engine/check.h"
#include "tools/zuldata/commands.h"
#include "tools/zuldata/common.h"
#include "tools/zuldata/recline.h"
#include "tools/export/export.h"

namespace {

// The formats, one row each: the name --to takes, the default --out (none
// for a format whose --out is a connection string), the sink, and its lines
// of the usage.
struct XFORMAT {
  const char* name;
  const char* out;
  std::unique_ptr<EXPORTSINK> (*sink)(const std::string& out);
  const char* help;
};

const XFORMAT FORMATS[] = {
    {"csv", "export", CSVSINK,
     "a folder of RFC 4180 files, TABLE.csv with a header row\n"
     "            (--out the folder, default ./export)\n"},
    {"xlsx", "export.xlsx", XLSXSINK, "one workbook, a sheet per table (--out default ./export.xlsx)\n"},
    {"sqlite", "export.db", SQLITESINK,
     "one database file; the tables are replaced in one\n"
     "            transaction (--out default ./export.db)\n"},
    {"postgres", nullptr, PGSINK,
     "a PostgreSQL database; --out is the connection string (libpq\n"
     "            form, e.g. \"host=/run/postgresql dbname=rent\"; default: the\n"
     "            PG* environment settings); the tables are created or replaced\n"
     "            in one transaction and the rows sent with COPY, so a failed\n"
     "            export leaves the previous tables in place\n"},
};

// "csv, xlsx, sqlite or postgres"; with only set, the formats whose --out
// is a connection string.
std::string format_names(bool only_connections = false) {
  std::vector<std::string> names;
  for (const XFORMAT& f : FORMATS)
    if (!only_connections || f.out == nullptr) names.emplace_back(f.name);
  std::string list;
  for (size_t i = 0; i < names.size(); ++i)
    list += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
  return list;
}

std::string usage() {
  std::string u =
      "usage: zuldata export DIR --to FORMAT [--out PATH] [--group G]\n"
      "Writes every record kind of the installation in DIR (system.fle, and the\n"
      "business files of each group in its data directory) as tables: one table\n"
      "per record kind, one row per record, a column per field, with the group\n"
      "and, where the key holds one, the property as columns of their own.\n"
      "Dates come as ISO dates, money and counts as numbers, empty fields as\n"
      "empty cells (NULL in the databases); text in UTF-8. The table columns\n"
      "gives each column's caption on the screens and its kind.\n"
      "FORMAT:\n";
  for (const XFORMAT& f : FORMATS) {
    char name[16];
    std::snprintf(name, sizeof name, "  %-10s", f.name);
    u += name;
    u += f.help;
  }
  return u +
         "--group G   only the files of group G (and its row of the groups table)\n"
         "A progress display is shown while standard error is a terminal.\n"
         "Every table is written, empty where the installation has no file for it\n"
         "(told on standard error).\n"
         "Exit status: 0 everything was exported, 1 a file was damaged (nothing of\n"
         "it exported, the rest was), a value was not of its type (left empty), or\n"
         "the destination failed (nothing written), 2 bad arguments or DIR is no\n"
         "installation.\n";
}

struct ARGS {
  std::string dir, out;
  const XFORMAT* format = nullptr;
  bool have_out = false;
  char group = 0;
};

bool parse(int argc, char** argv, ARGS* a, int* status) {
  auto bad = [&](const std::string& why) {
    complain(why);
    std::fputs(usage().c_str(), stderr);
    *status = EXIT_INPUT;
    return false;
  };
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (is_help(argv[i])) {
      std::fputs(usage().c_str(), stdout);
      *status = EXIT_OK;
      return false;
    }
    auto value = [&](std::string* v) {
      if (i + 1 >= argc) return false;
      *v = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--to") {
      if (!value(&v)) return bad("--to needs a format: " + format_names());
      if (a->format != nullptr) return bad("--to given twice");
      for (const XFORMAT& f : FORMATS)
        if (v == f.name) a->format = &f;
      if (a->format == nullptr) return bad("unknown format \"" + v + "\" (" + format_names() + ")");
    } else if (arg == "--out") {
      if (!value(&v)) return bad("--out needs a path (for " + format_names(true) + " a connection string)");
      if (a->have_out) return bad("--out given twice");
      a->out = v;
      a->have_out = true;
    } else if (arg == "--group") {
      if (!value(&v)) return bad("--group needs a group letter");
      if (v.size() == 1 && v[0] >= 'a' && v[0] <= 'z') v[0] = static_cast<char>(v[0] - 'a' + 'A');
      if (v.size() != 1 || v[0] < 'A' || v[0] > 'Z') return bad("--group \"" + v + "\" is not a group letter A-Z");
      if (a->group != 0) return bad("--group given twice");
      a->group = v[0];
    } else if (arg.size() > 1 && arg[0] == '-') {
      return bad("unknown option \"" + arg + "\"");
    } else if (a->dir.empty()) {
      a->dir = arg;
    } else {
      return bad("unexpected argument \"" + arg + "\"");
    }
  }
  if (a->dir.empty()) return bad("no installation folder given");
  if (a->format == nullptr) return bad("no format given (--to " + format_names() + ")");
  if (!a->have_out && a->format->out != nullptr) a->out = a->format->out;
  if (a->format->out != nullptr && a->out.empty()) return bad("--out needs a path");
  return true;
}

std::string absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char buf[PATH_MAX];
  if (getcwd(buf, sizeof buf) == nullptr) return path;
  return std::string(buf) + "/" + path;
}

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// One data file of the installation: where it is and what its group is.
struct XFILE {
  std::string dir;   // absolute folder
  std::string name;  // file name in it
  std::string shown; // as told: relative to the installation
  char group = 0;    // 0 for system.fle
  bool damaged = false;
  bool missing = false;  // the installation has no such file: its tables stay empty
  long records = 0;  // records the check counted (for the progress)
};

// A record as a walk reaches it.
struct XREC {
  std::string key;
  int32_t number = 0;
  const char* data = nullptr;
  int len = 0;
};

// Walks every record of the type in key order; visit returns false to stop.
// False with why set when the file cannot be walked to its end.
template <typename F>
bool walk(CFILE* f, int type, std::vector<char>& buf, F visit, std::string* why) {
  int rc = CFIRST(f, type, buf.data(), static_cast<int>(buf.size()));
  for (; rc == COK; rc = CNEXT(f, type, buf.data(), static_cast<int>(buf.size()))) {
    if (f->total != f->datalen) {
      *why = "a record of type " + std::to_string(type) + " cannot be read whole";
      return false;
    }
    XREC r;
    r.key = f->keyp != nullptr ? f->keyp : "";
    r.number = f->number;
    r.data = buf.data();
    r.len = f->datalen < 0 ? 0 : f->datalen;
    if (!visit(r)) return true;
  }
  if (rc != CNOTFOUND) {
    *why = "reading records of type " + std::to_string(type) + ": " + result_text(rc);
    return false;
  }
  return true;
}

bool enter(const std::string& dir, std::string* why) {
  if (chdir(dir.c_str()) == 0) return true;
  *why = dir + ": " + std::strerror(errno);
  return false;
}

// Checks the file's structure without writing anything (and counts its
// records, for the progress); false with why set when it is damaged or
// cannot be read. A file that does not exist passes, marked missing.
bool inspect(XFILE* x, std::string* why) {
  if (!enter(x->dir, why)) return false;
  struct stat st;
  if (stat(x->name.c_str(), &st) != 0) {
    if (errno == ENOENT) {
      x->missing = true;
      return true;
    }
    *why = std::string("cannot be read: ") + std::strerror(errno);
    return false;
  }
  std::vector<CheckFault> faults;
  const int rc = CHKFILE(x->name.c_str(), faults, &x->records);
  if (rc != 0) {
    *why = rc == CHKINUSE ? "in use by another program" : "cannot be read: " + result_text(rc);
    return false;
  }
  if (!faults.empty()) {
    *why = "damaged: " + (faults[0].node >= 0 ? "node " + std::to_string(faults[0].node) + ": " : "") +
           faults[0].message + (faults.size() > 1 ? " (and " + std::to_string(faults.size() - 1) + " more)" : "");
    return false;
  }
  return true;
}

// Values left empty because they were not of their column's type.
struct BADVALUES {
  long count = 0;
  std::string first;  // the first such stored value and where
};

class EXPORTER {
 public:
  EXPORTER(EXPORTSINK* sink, long total) : sink_(sink), total_(total) {}

  // Writes the table's rows from the file (only the record keyed by the
  // letter only, when it is not 0); false with why set when the sink or the
  // file fails.
  bool rows(const TABLEDEF& t, const XFILE& x, char only, std::string* why) {
    if (!enter(x.dir, why)) return false;
    CFILE f{};
    int rc = COPEN(&f, x.name.c_str());
    if (rc != COK) {
      *why = x.shown + ": cannot be opened: " + result_text(rc);
      return false;
    }
    std::vector<std::pair<int32_t, std::string>> owners;  // transaction number -> property
    bool ok = true;
    std::string fwhy;
    const bool trans = std::string(t.name) == "transactions";
    if (trans) {
      ok = walk(&f, TRNINDEX, buf_, [&](const XREC& r) {
        owners.emplace_back(r.number, rtrim(r.key.substr(0, 10)));
        step(t);
        return true;
      }, &fwhy);
      std::stable_sort(owners.begin(), owners.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    for (int type : t.types) {
      if (type == 0 || !ok) continue;
      ok = walk(&f, type, buf_, [&](const XREC& r) {
        if (only != 0 && r.key != std::string(1, only)) return true;
        std::string prop;
        if (trans) {
          auto it = std::lower_bound(owners.begin(), owners.end(), r.number,
                                     [](const auto& a, int32_t n) { return a.first < n; });
          if (it != owners.end() && it->first == r.number) prop = it->second;
        } else {
          prop = rtrim(r.key.substr(0, 10));
        }
        if (!emit(t, x, r, prop, why)) {
          sinkfail_ = true;
          return false;
        }
        return true;
      }, &fwhy);
      if (sinkfail_) ok = false;
    }
    CCLOSE(&f);
    if (!ok && !sinkfail_) *why = x.shown + ": " + fwhy;
    return ok;
  }

  const std::map<std::string, BADVALUES>& bad() const { return bad_; }
  // Takes the progress display off its line, before anything more is told.
  void done() { bar_.clear(); }

 private:
  bool emit(const TABLEDEF& t, const XFILE& x, const XREC& r, const std::string& prop, std::string* why) {
    // The record's fields, field 1 first; missing ones are empty.
    fields_.assign(1, std::string());
    const int want = t.layout != nullptr ? t.layout->count : 0;
    for (int at = 0; static_cast<int>(fields_.size()) <= want;) {
      if (at >= r.len) {
        fields_.emplace_back();
        continue;
      }
      const void* z = std::memchr(r.data + at, 0, static_cast<size_t>(r.len - at));
      const int end = z != nullptr ? static_cast<int>(static_cast<const char*>(z) - r.data) : r.len;
      fields_.emplace_back(r.data + at, static_cast<size_t>(end - at));
      at = end + 1;
    }
    const int n = TCOLCOUNT(t);
    values_.resize(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) {
      XVALUE& v = values_[static_cast<size_t>(c)];
      v.null = false;
      v.text.clear();
      std::string stored;
      const TCOLTYPE type = TCOLTYPEOF(t, c);
      if (c < t.nkeys) {
        switch (t.keys[c].from) {
          case TKGROUP: stored = std::string(1, x.group); break;
          case TKPROPERTY: stored = prop; break;
          case TKENTRY: stored = std::to_string(r.number); break;
          case TKTENANT: stored = r.key.size() >= 29 ? r.key.substr(19, 10) : ""; break;
          case TKVENDOR: stored = rtrim(r.key.substr(0, 5)); break;
          case TKACCOUNT: stored = r.key.size() > 10 ? r.key.substr(10) : ""; break;
          case TKNAME: stored = r.key; break;
          case TKVALUE: stored.assign(r.data, strnlen(r.data, static_cast<size_t>(r.len))); break;
        }
      } else {
        stored = fields_[static_cast<size_t>(TCOLFIELD(t, c))];
      }
      bool badval = false;
      if (!TVALUE(type, stored, &v.text, &badval)) {
        v.null = true;
        if (badval) {
          BADVALUES& b = bad_[std::string(t.name) + "." + TCOLNAME(t, c)];
          if (b.count++ == 0)
            b.first = "\"" + escape_bytes(stored) + "\" in " + x.shown + ", key \"" + escape_bytes(r.key) +
                      "\" " + std::to_string(r.number);
        }
      } else if (type == TCOLTEXT) {
        v.text = CP437TEXT(v.text);
      }
    }
    step(t);
    return sink_->row(values_, why);
  }

  // One more record walked, of the total the checks counted (which also
  // holds index records no table reads).
  void step(const TABLEDEF& t) {
    ++done_;
    if ((done_ & 1023) == 0) bar_.show(total_ > 0 ? static_cast<double>(done_) / static_cast<double>(total_) : 1, t.name);
  }

  EXPORTSINK* sink_;
  long total_;
  long done_ = 0;
  bool sinkfail_ = false;
  std::vector<char> buf_ = std::vector<char>(CMAXDATA + 66);
  std::vector<std::string> fields_;
  std::vector<XVALUE> values_;
  std::map<std::string, BADVALUES> bad_;
  PROGRESSBAR bar_;
};

// Reads DRIVE and the group letters (with each group's type letter) from
// system.fle in the current folder.
bool read_system(std::string* drive, std::vector<char>* groups, std::map<char, char>* types, std::string* why) {
  CFILE f{};
  int rc = COPEN(&f, "system.fle");
  if (rc != COK) {
    *why = "system.fle: " + result_text(rc);
    return false;
  }
  char buf[64] = {};
  rc = CFIND(&f, SYSSET, "DRIVE", 0, buf, sizeof buf - 1);
  if (rc == COK) drive->assign(buf, strnlen(buf, sizeof buf - 1));
  std::vector<char> data(CMAXDATA + 66);
  std::string wwhy;
  bool ok = walk(&f, SYSGROUP, data, [&](const XREC& r) {
    if (r.key.size() == 1 && r.key[0] >= 'A' && r.key[0] <= 'Z') {
      groups->push_back(r.key[0]);
      (*types)[r.key[0]] = GETFIELD(r.data, GRP_TYPE, r.len)[0];
    }
    return true;
  }, &wwhy);
  CCLOSE(&f);
  if (!ok) *why = "system.fle: " + wwhy;
  return ok;
}

// The table that tells the columns: for every column of every table (of
// each exported group), the caption the screens and reports give its field
// (the group's own captions of the multiple items, rent or fees and the
// second party's word by the group's type; none for a column of the key or
// a field no screen names) and its kind.
const TKEYDEF COLUMNSCOLS[] = {{TKGROUP, "group_id", TCOLTEXT},
                               {TKNAME, "table_name", TCOLTEXT},
                               {TKNAME, "column_name", TCOLTEXT},
                               {TKNAME, "caption", TCOLTEXT},
                               {TKNAME, "kind", TCOLTEXT}};
const TABLEDEF COLUMNSTABLE{"columns", nullptr, {0, 0}, COLUMNSCOLS, 5, nullptr, nullptr, nullptr,
                            {"table_name column_name"}};

const char* kind_name(TCOLTYPE t) {
  switch (t) {
    case TCOLINT: return "integer";
    case TCOLMONEY: return "money";
    case TCOLDATE: return "date";
    default: return "text";
  }
}

// The group's captions of its multiple items, from its ledger file in the
// folder data; empty when it has none (or no ledger).
std::vector<std::string> multi_captions(const std::string& data, char group) {
  std::vector<std::string> caps(5);
  std::string why;
  if (!enter(data, &why)) return caps;
  char name[NAMELEN];
  MAKENAME(name, "ledger", group);
  CFILE f{};
  if (COPEN(&f, name) != COK) return caps;
  for (int i = 0; i < 5; ++i) {
    char key[8], cap[MULTIREAD + 1];
    if (READMULT(&f, i + 1, cap, sizeof cap, key) == COK) caps[static_cast<size_t>(i)] = CP437TEXT(cap);
  }
  CCLOSE(&f);
  return caps;
}

bool write_columns(EXPORTSINK* sink, const std::vector<char>& groups, const std::map<char, char>& types,
                   const std::string& data, std::string* why) {
  if (!sink->begin_table(COLUMNSTABLE, why)) return false;
  std::map<char, std::vector<std::string>> multis;
  for (char g : groups) multis[g] = multi_captions(data, g);
  std::vector<XVALUE> v(5);
  auto text = [](XVALUE& x, const std::string& s) {
    x.null = s.empty();
    x.text = s;
  };
  for (int t = 0; t < TABLECNT; ++t) {
    const TABLEDEF& td = TABLES[t];
    const bool sys = std::string(td.file) == "system";
    for (size_t g = 0; g < (sys ? 1 : groups.size()); ++g) {
      const char group = sys ? 0 : groups[g];
      const auto type = types.find(group);
      const int proptype = type == types.end() ? -1 : TRANSTYP(type->second);
      for (int c = 0; c < TCOLCOUNT(td); ++c) {
        const int field = TCOLFIELD(td, c);  // 0: a column of the key
        const int first = td.layout == &TENLAYOUT ? TEN_MULTI(1) : td.layout == &PRPLAYOUT ? PRP_MULTI(1) : -9;
        std::string caption;
        if (field >= first && field < first + 5)
          caption = multis[group][static_cast<size_t>(field - first)];
        else if (field != 0)
          caption = FIELDCAP(*td.layout, field, proptype);
        text(v[0], sys ? "" : std::string(1, group));
        text(v[1], td.name);
        text(v[2], TCOLNAME(td, c));
        text(v[3], caption);
        text(v[4], kind_name(TCOLTYPEOF(td, c)));
        if (!sink->row(v, why)) return false;
      }
    }
  }
  return sink->end_table(why);
}

}  // namespace

int cmd_export(int argc, char** argv) {
  ARGS a;
  int status = EXIT_OK;
  if (!parse(argc, argv, &a, &status)) return status;
  // The walks go in key order and read each node once: a small cache serves
  // them as well as the whole-file default, with about 32 MB less memory.
  BCBNUM = 256;
  if (a.format->out != nullptr) a.out = absolute(a.out);
  const std::string home = absolute(a.dir);
  std::string why;
  if (!enter(home, &why)) {
    complain(why);
    return EXIT_INPUT;
  }
  std::string drive;
  std::vector<char> groups;
  std::map<char, char> types;
  if (!read_system(&drive, &groups, &types, &why)) {
    complain(a.dir + " holds no installation: " + why);
    return EXIT_INPUT;
  }
  std::sort(groups.begin(), groups.end());
  if (a.group != 0) {
    if (std::find(groups.begin(), groups.end(), a.group) == groups.end()) {
      complain(std::string("system.fle of ") + a.dir + " has no group " + a.group);
      return EXIT_INPUT;
    }
    groups.assign(1, a.group);
  }
  const std::string data = drive.empty() ? home : drive[0] == '/' ? drive : home + "/" + drive;
  const std::string shown_data = drive.empty() ? "" : drive + "/";

  // Every file once, in the order the tables need them.
  std::vector<XFILE> files;
  std::map<std::string, size_t> index;
  std::vector<std::vector<size_t>> of_table(static_cast<size_t>(TABLECNT));
  for (int t = 0; t < TABLECNT; ++t) {
    const bool sys = std::string(TABLES[t].file) == "system";
    for (size_t g = 0; g < (sys ? 1 : groups.size()); ++g) {
      XFILE x;
      x.group = sys ? 0 : groups[g];
      x.dir = sys ? home : data;
      x.name = sys ? "system.fle" : std::string(TABLES[t].file) + groups[g] + ".fle";
      x.shown = sys ? x.name : shown_data + x.name;
      auto [it, fresh] = index.emplace(x.shown, files.size());
      if (fresh) files.push_back(x);
      of_table[static_cast<size_t>(t)].push_back(it->second);
    }
  }
  long total = 0;
  for (XFILE& x : files) {
    if (!inspect(&x, &why)) {
      x.damaged = true;
      complain(x.shown + ": " + why + "; nothing exported from it");
      status = EXIT_FAIL;
    } else if (x.missing) {
      complain("note: " + x.shown + " does not exist; its tables are empty");
    }
    total += x.records;
  }

  std::unique_ptr<EXPORTSINK> sink = a.format->sink(a.out);
  EXPORTER ex(sink.get(), total);
  bool ok = sink->open(&why);
  for (int t = 0; ok && t < TABLECNT; ++t) {
    const TABLEDEF& td = TABLES[t];
    ok = sink->begin_table(td, &why);
    for (size_t i : of_table[static_cast<size_t>(t)]) {
      if (!ok) break;
      const XFILE& x = files[i];
      if (x.damaged || x.missing) continue;
      ok = ex.rows(td, x, std::string(td.name) == "groups" ? a.group : 0, &why);
    }
    if (ok) ok = sink->end_table(&why);
  }
  if (ok) ok = write_columns(sink.get(), groups, types, data, &why);
  if (ok) ok = sink->close(&why);
  ex.done();
  if (!ok) {
    sink->abandon();
    complain(why);
    complain("nothing was exported");
    return EXIT_FAIL;
  }
  for (const auto& [column, b] : ex.bad()) {
    complain(column + ": " + std::to_string(b.count) + (b.count == 1 ? " value is" : " values are") +
             " not of the column's type and left empty (first " + b.first + ")");
    status = EXIT_FAIL;
  }
  return status;
}
