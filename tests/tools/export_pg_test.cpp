// zuldata export to PostgreSQL end to end: the demo installation
// (demo/demo.json) into a server the test starts itself (initdb and pg_ctl
// of Debian's postgresql package, a Unix socket in a temporary folder, as
// the user nobody when the test runs as root), once for all the cases: the
// program is one test of its own for ctest. The values asked for are those
// of export_common.h, row counts per table against `zuldata dump`.
#include <gtest/gtest.h>
#include <glob.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <libpq-fe.h>

#include "export_common.h"
#include "support/tempdir.h"

namespace {

using namespace xt;

// ---- PostgreSQL -------------------------------------------------------------------

// A server of our own on a Unix socket in a temporary folder, for all the
// cases of the suite.
class ExportPostgres : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    glob_t g{};
    if (glob("/usr/lib/postgresql/*/bin/pg_ctl", 0, nullptr, &g) == 0 && g.gl_pathc > 0) {
      bin_ = std::string(g.gl_pathv[g.gl_pathc - 1]);
      bin_.resize(bin_.size() - std::strlen("pg_ctl"));
    }
    globfree(&g);
    if (bin_.empty()) return;
    // Under /tmp, which the server's user can reach whatever TMPDIR says.
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string keep = tmpdir != nullptr ? tmpdir : "";
    setenv("TMPDIR", "/tmp", 1);
    dir_ = std::make_unique<zt::TempDir>("export-pg");
    if (tmpdir != nullptr)
      setenv("TMPDIR", keep.c_str(), 1);
    else
      unsetenv("TMPDIR");
    chmod(dir_->path().c_str(), 0755);
    data_ = dir_->file("data");
    mkdir(data_.c_str(), 0700);
    if (getuid() == 0) {  // the server refuses to run as root
      const passwd* pw = getpwnam("nobody");
      if (pw == nullptr) {
        why_ = "no user nobody to run the server as";
        return;
      }
      uid_ = pw->pw_uid;
      gid_ = pw->pw_gid;
      if (chown(data_.c_str(), uid_, gid_) != 0) {
        why_ = "cannot give the data folder to nobody";
        return;
      }
    }
    Outcome i = run({bin_ + "initdb", "-D", data_, "-U", "postgres", "-A", "trust", "-E", "UTF8", "--no-locale"},
                    dir_->path(), uid_, gid_);
    if (i.status != 0) {
      why_ = "initdb failed: " + i.err;
      return;
    }
    Outcome s = run({bin_ + "pg_ctl", "-D", data_, "-w", "-l", data_ + "/log", "-o",
                     "-c listen_addresses='' -k " + data_, "start"},
                    dir_->path(), uid_, gid_);
    if (s.status != 0) {
      why_ = "pg_ctl start failed: " + s.err + slurp(data_ + "/log");
      return;
    }
    up_ = true;
  }
  static void TearDownTestSuite() {
    if (up_) run({bin_ + "pg_ctl", "-D", data_, "-m", "fast", "-w", "stop"}, dir_->path(), uid_, gid_);
    up_ = false;
    dir_.reset();
  }
  void SetUp() override {
    if (bin_.empty())
      GTEST_SKIP() << "no PostgreSQL server binaries under /usr/lib/postgresql/*/bin "
                      "(Debian's postgresql package, installed by scripts/install-deps)";
    ASSERT_TRUE(up_) << why_;
  }
  static std::string conninfo(const std::string& db = "postgres") {
    return "host=" + data_ + " user=postgres dbname=" + db;
  }
  // The first column of the first row, or the error.
  static std::string one(const std::string& sql, const std::string& db = "postgres") {
    PGconn* c = PQconnectdb(conninfo(db).c_str());
    PGresult* r = PQexec(c, sql.c_str());
    std::string v;
    if (PQresultStatus(r) == PGRES_TUPLES_OK) {
      v = PQntuples(r) > 0 ? (PQgetisnull(r, 0, 0) ? "NULL" : PQgetvalue(r, 0, 0)) : "";
    } else if (PQresultStatus(r) == PGRES_COMMAND_OK) {
      v = "ok";
    } else {
      v = std::string("error: ") + PQresultErrorMessage(r);
    }
    PQclear(r);
    PQfinish(c);
    return v;
  }

  static inline std::string bin_, data_, why_;
  static inline std::unique_ptr<zt::TempDir> dir_;
  static inline uid_t uid_ = static_cast<uid_t>(-1);
  static inline gid_t gid_ = static_cast<gid_t>(-1);
  static inline bool up_ = false;
};

TEST_F(ExportPostgres, RowsPerTableAndValuesOfEachType) {
  Demo& demo = Demo::get();
  ASSERT_EQ(one("CREATE DATABASE rent"), "ok");
  Outcome o = zuldata({"export", demo.dir(), "--to", "postgres", "--out", conninfo("rent")}, demo.dir());
  ASSERT_EQ(o.status, 0) << o.err;
  for (const Kind& k : KINDS)
    EXPECT_EQ(one(std::string("SELECT count(*) FROM ") + k.table, "rent"), std::to_string(demo.count(k.table))) << k.table;
  const std::map<std::string, std::string> pg_form = {{"535", "535.00"}, {"-625", "-625.00"}, {"1605", "1605.00"}, {"900", "900.00"}};
  for (const Probe& p : PROBES) {
    std::string sql = p.sql;
    // PostgreSQL answers true as "t" and keeps numeric values as written.
    std::string want = p.want;
    if (sql.find(" IS NULL") != std::string::npos) want = "t";
    if (pg_form.count(want) != 0) want = pg_form.at(want);
    EXPECT_EQ(one(sql, "rent"), want) << sql;
  }
  EXPECT_EQ(one("SELECT pg_typeof(lease_expiration)::text || ' ' || pg_typeof(base_rent)::text || ' ' || "
                "pg_typeof(sq_ft)::text FROM tenants LIMIT 1", "rent"),
            "date numeric bigint");
}

// A statement the server refuses part of the way (a view where a table is to
// be replaced): the whole export is rolled back, the tables of the last one
// stay as they were, the server's message is told.
TEST_F(ExportPostgres, FailedExportLeavesThePreviousTables) {
  Demo& demo = Demo::get();
  ASSERT_EQ(one("CREATE DATABASE again"), "ok");
  ASSERT_EQ(zuldata({"export", demo.dir(), "--to", "postgres", "--out", conninfo("again")}, demo.dir()).status, 0);
  ASSERT_EQ(one("ALTER TABLE vendors RENAME TO vendors_kept", "again"), "ok");
  ASSERT_EQ(one("CREATE VIEW vendors AS SELECT * FROM vendors_kept", "again"), "ok");
  Outcome o = zuldata({"export", demo.dir(), "--to", "postgres", "--out", conninfo("again"), "--group", "B"}, demo.dir());
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("\"vendors\" is not a table"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("nothing was exported"), std::string::npos) << o.err;
  EXPECT_EQ(one("SELECT count(*) FROM tenants", "again"), std::to_string(demo.count("tenants")));
  EXPECT_EQ(one("SELECT count(*) FROM units WHERE group_id = 'A'", "again"), std::to_string(demo.count("units", 'A')));
}

// The primary keys and join indexes, the columns table and the README's
// join, as in SQLite.
TEST_F(ExportPostgres, KeysIndexesColumnsAndTheRentByPropertyJoin) {
  Demo& demo = Demo::get();
  ASSERT_EQ(one("CREATE DATABASE keys"), "ok");
  Outcome o = zuldata({"export", demo.dir(), "--to", "postgres", "--out", conninfo("keys")}, demo.dir());
  ASSERT_EQ(o.status, 0) << o.err;
  auto pkey = [&](const char* table) {
    return one(std::string("SELECT string_agg(a.attname, ',' ORDER BY array_position(i.indkey::int2[], a.attnum)) "
                           "FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid AND "
                           "a.attnum = ANY(i.indkey) WHERE i.indisprimary AND i.indrelid = '") + table + "'::regclass",
               "keys");
  };
  EXPECT_EQ(pkey("tenants"), "group_id,property_id,entry");
  EXPECT_EQ(pkey("transactions"), "group_id,number");
  EXPECT_EQ(pkey("account_totals"), "group_id,property_id,account");
  EXPECT_EQ(one("SELECT count(*) FROM pg_indexes WHERE tablename = 'tenant_checks' AND "
                "indexdef LIKE '%(group_id, property_id, tenant_entry)'", "keys"), "1");
  EXPECT_EQ(one("SELECT count(*) FROM pg_indexes WHERE tablename = 'account_totals' AND "
                "indexdef LIKE '%(group_id, account)'", "keys"), "1");
  EXPECT_EQ(one("SELECT caption FROM columns WHERE group_id = 'A' AND table_name = 'tenants' AND "
                "column_name = 'multi_1'", "keys"), "Water");
  EXPECT_EQ(one("SELECT caption FROM columns WHERE group_id = 'B' AND table_name = 'tenants' AND "
                "column_name = 'second_name'", "keys"), "Tenant Name");
  EXPECT_EQ(one(RENT_BY_PROPERTY, "keys"), "A|10|Elm Terrace|1605.00");
}

// A value with double quotes and a comma comes back whole.
TEST_F(ExportPostgres, ValueWithQuotesAndComma) {
  zt::TempDir inst{"export-pgquotes"};
  build_quoted(inst.path());
  ASSERT_EQ(one("CREATE DATABASE quotes"), "ok");
  Outcome o = zuldata({"export", inst.path(), "--to", "postgres", "--out", conninfo("quotes")}, inst.path());
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(one("SELECT maintenance FROM tenants WHERE name = 'Smith, John'", "quotes"), QUOTED);
}

TEST_F(ExportPostgres, RefusedConnectionToldWithTheServersMessage) {
  Demo& demo = Demo::get();
  Outcome o = zuldata({"export", demo.dir(), "--to", "postgres", "--out", conninfo("no_such_db")}, demo.dir());
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("zuldata: postgres: cannot connect: "), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("database \"no_such_db\" does not exist"), std::string::npos) << o.err;
  zt::TempDir nowhere{"export-nopg"};
  o = zuldata({"export", demo.dir(), "--to", "postgres", "--out", "host=" + nowhere.path() + " user=postgres"}, demo.dir());
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("No such file or directory"), std::string::npos) << o.err;
}

}  // namespace
