// Shared by the zuldata export tests (export_test.cpp, export_pg_test.cpp):
// running a program, the demo installation with its record counts per kind
// as `zuldata dump` lists them, and the values of the demo both databases
// are asked for.
#pragma once
#include <gtest/gtest.h>

#include <fcntl.h>
#include <glob.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>


#include "support/tempdir.h"

namespace xt {

inline const std::string DEMO = DEMO_JSON;

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Outcome {
  int status = -1;
  std::string out, err;
};

// Runs the program with the arguments in dir, stdout and stderr into files
// of that dir, stdin from the file input (empty: /dev/null); as the user uid
// (and group gid) when they are not -1.
inline Outcome run(const std::vector<std::string>& argv, const std::string& dir, uid_t uid = static_cast<uid_t>(-1),
            gid_t gid = static_cast<gid_t>(-1), const std::string& input = "") {
  const std::string out = dir + "/.out", err = dir + "/.err";
  pid_t pid = fork();
  if (pid == 0) {
    int fo = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int fe = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int fi = open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
    if (fo < 0 || fe < 0 || fi < 0 || chdir(dir.c_str()) != 0) _exit(126);
    dup2(fi, 0);
    dup2(fo, 1);
    dup2(fe, 2);
    if (uid != static_cast<uid_t>(-1) && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
      _exit(125);
    alarm(120);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  Outcome o;
  o.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  o.out = slurp(out);
  o.err = slurp(err);
  unlink(out.c_str());
  unlink(err.c_str());
  return o;
}

inline Outcome zuldata(const std::vector<std::string>& args, const std::string& dir) {
  std::vector<std::string> argv{ZULDATA_BIN};
  argv.insert(argv.end(), args.begin(), args.end());
  return run(argv, dir);
}

// The tables and where their records are: file base name and record types.
struct Kind {
  const char* table;
  const char* base;  // "system" for system.fle
  std::vector<int> types;
};
inline const std::vector<Kind> KINDS = {
    {"groups", "system", {4}},           {"system_settings", "system", {3}},
    {"properties", "proprty", {1}},      {"units", "unit", {1}},
    {"tenants", "tenant", {1}},          {"owners", "owner", {1}},
    {"vendors", "vendor", {1}},          {"tenant_checks", "tchecks", {1}},
    {"vendor_checks", "vchecks", {1}},   {"ledger_definitions", "ledger", {10}},
    {"accounts", "ledger", {1}},         {"account_totals", "ledger", {2}},
    {"transactions", "trans", {1}},      {"settings", "ledger", {11, 12}},
};

// The demo installation, written once, and the record counts per kind of
// its files as `zuldata dump` lists them.
class Demo {
 public:
  static Demo& get() {
    static Demo d;
    return d;
  }
  const std::string& dir() const { return tmp_.path(); }
  long count(const char* table, char group = 0) const {
    auto it = counts_.find(std::string(table) + (group != 0 ? std::string(1, group) : ""));
    return it == counts_.end() ? -1 : it->second;
  }

 private:
  Demo() {
    Outcome b = zuldata({"build", dir(), DEMO}, dir());
    EXPECT_EQ(b.status, 0) << b.err;
    for (const Kind& k : KINDS) {
      long all = 0;
      for (char g : std::string(std::string(k.base) == "system" ? "-" : "AB")) {
        const std::string file = std::string(k.base) == "system" ? dir() + "/system.fle"
                                                                 : dir() + "/data/" + k.base + g + ".fle";
        Outcome d = zuldata({"dump", file}, dir());
        EXPECT_EQ(d.status, 0) << file << d.err;
        long n = 0;
        for (size_t at = 0; at < d.out.size();) {
          const size_t tab = d.out.find('\t', at);
          const int type = std::atoi(d.out.substr(at, tab - at).c_str());
          for (int t : k.types) n += t == type;
          at = d.out.find('\n', at);
          at = at == std::string::npos ? d.out.size() : at + 1;
        }
        if (g != '-') counts_[std::string(k.table) + g] = n;
        all += n;
      }
      counts_[k.table] = all;
    }
  }
  zt::TempDir tmp_{"export-demo"};
  std::map<std::string, long> counts_;
};

// The demo built into dir with a value that holds double quotes and a comma:
// the maintenance note of tenant "Smith, John" of group A becomes QUOTED.
inline const std::string QUOTED = "Furnace \"86\", gas";
inline void build_quoted(const std::string& dir) {
  ASSERT_EQ(zuldata({"build", dir, DEMO}, dir).status, 0);
  const std::string file = dir + "/data/tenantA.fle";
  Outcome d = zuldata({"dump", file}, dir);
  ASSERT_EQ(d.status, 0) << d.err;
  const size_t at = d.out.find("Smith, John");
  ASSERT_NE(at, std::string::npos);
  const size_t from = d.out.rfind('\n', at) + 1;
  std::string line = d.out.substr(from, d.out.find('\n', at) + 1 - from);
  const size_t note = line.find("Furnace 1986");
  ASSERT_NE(note, std::string::npos);
  line.replace(note, 12, "Furnace \"86\", gas");
  std::ofstream(dir + "/edit.txt", std::ios::binary) << line;
  ASSERT_EQ(run({ZULDATA_BIN, "load", file}, dir, static_cast<uid_t>(-1), static_cast<gid_t>(-1), dir + "/edit.txt").status, 0);
}

// The README's join: the rent of each property (its first row, group A's
// property 10: 535 + 550 + 520).
inline const std::string RENT_BY_PROPERTY =
    "SELECT p.group_id || '|' || p.id || '|' || p.name || '|' || sum(t.base_rent) FROM properties p "
    "JOIN tenants t ON t.group_id = p.group_id AND t.property_id = p.id "
    "GROUP BY p.group_id, p.id, p.name ORDER BY p.group_id, p.id";

// Queries both databases answer the same way: the values of the demo.
struct Probe {
  std::string sql, want;
};
inline const std::vector<Probe> PROBES = {
    {"SELECT base_rent FROM tenants WHERE name = 'Smith, John'", "535"},
    {"SELECT entry FROM tenants WHERE name = 'Smith, John'", "1"},
    {"SELECT property_id FROM tenants WHERE name = 'Smith, John'", "10"},
    {"SELECT sq_ft FROM tenants WHERE name = 'Smith, John'", "850"},
    {"SELECT lease_expiration FROM tenants WHERE name = 'Smith, John'", "1988-01-01"},
    {"SELECT balance FROM tenants WHERE name = 'Brown, Linda'", "-625"},
    {"SELECT delinquent_since IS NULL FROM tenants WHERE name = 'Smith, John'", "1"},
    {"SELECT date FROM transactions WHERE group_id = 'A' AND number = 1", "1988-01-05"},
    {"SELECT amount FROM transactions WHERE group_id = 'A' AND number = 1", "1605"},
    {"SELECT property_id || '/' || account FROM transactions WHERE group_id = 'A' AND number = 1", "10/4010"},
    {"SELECT property_id FROM transactions WHERE group_id = 'B' AND number = 1", "400"},
    {"SELECT amount FROM transactions WHERE group_id = 'B' AND number = 1", "900"},
    {"SELECT count(*) FROM tenant_checks WHERE group_id = 'A' AND property_id = '10' AND tenant_entry = 1", "12"},
    {"SELECT value FROM settings WHERE group_id = 'A' AND name = 'CASH'", "1010"},
    {"SELECT value FROM system_settings WHERE name = 'DRIVE'", "data"},
};

}  // namespace xt
