// The database formats of zuldata export: SQLite and PostgreSQL. Table and
// column names come only from the catalogue (data/tables.h), quoted; values
// go as bound parameters (SQLite) or COPY rows (PostgreSQL), never as SQL.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <libpq-fe.h>
#include <sqlite3.h>

#include "engine/cfile.h"
#include "engine/durable.h"
#include "tools/export/export.h"

namespace {

// Loads tables into a SQLite file or a PostgreSQL database, each export inside one transaction
// that open begins and close commits. For every table begin_table drops and creates it and
// prepares the way in for rows, an INSERT statement or a COPY stream; end_table finishes that and
// then builds the indexes. Both sinks share the SQL builders here, which differ only in the column
// type names. An export that fails before the commit is undone by abandon, which the destructors
// also call and which does nothing once the connection is closed.
std::string quoted(const char* name) { return std::string("\"") + name + "\""; }

// The SQLite names matter through their affinity: a NUMERIC or DATE column keeps a text that is
// not a number, such as "2024-03-07", as text.
const char* sqltype(TCOLTYPE t, bool sqlite) {
  switch (t) {
    case TCOLINT: return sqlite ? "INTEGER" : "bigint";
    case TCOLMONEY: return sqlite ? "NUMERIC" : "numeric";
    case TCOLDATE: return sqlite ? "DATE" : "date";
    default: return sqlite ? "TEXT" : "text";
  }
}

// The names of a blank-separated list, quoted and separated by commas.
std::string namelist(const std::string& list) {
  std::string s;
  for (size_t at = 0; at < list.size();) {
    // Takes one name per turn: "a b" gives "a" from 0 to 1, then "b" from 2 to the end, and so the
    // list "a", "b" in double quotes. Repeated blanks give an empty stretch, which is skipped.
    size_t end = list.find(' ', at);
    if (end == std::string::npos) end = list.size();
    if (end > at) s += (s.empty() ? "" : ", ") + quoted(list.substr(at, end - at).c_str());
    at = end + 1;
  }
  return s;
}

// Columns are named in catalogue order, and the values of a row are matched to them by position,
// so a row must follow the same order.
std::string columns(const TABLEDEF& t) {
  std::string s;
  for (int c = 0; c < TCOLCOUNT(t); ++c) s += (c > 0 ? ", " : "") + quoted(TCOLNAME(t, c));
  return s;
}

// ---- SQLite -----------------------------------------------------------------------

class SQLITE final : public EXPORTSINK {
 public:
  explicit SQLITE(std::string path) : path_(std::move(path)) {}
  ~SQLITE() override { abandon(); }

  bool open(std::string* why) override {
    // SQLite usually hands back a connection even when opening fails, which lets fail read its
    // message; abandon closes it later.
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
      return fail(why);
    // SQLite syncs its own journal and the database at the commit (FULL);
    // ZUL_SYNC=off asks it not to.
    if (!DURABLE && !exec("PRAGMA synchronous=OFF", why)) return false;
    // IMMEDIATE takes the write lock now, so another writer is met here and not halfway through
    // the tables. The synchronous setting comes before it because SQLite does not let it change
    // inside a transaction.
    return exec("BEGIN IMMEDIATE", why);
  }

  bool begin_table(const TABLEDEF& t, std::string* why) override {
    table_ = &t;
    if (!exec(DROPSQL(t), why) || !exec(CREATESQL(t, true), why)) return false;
    std::string sql = "INSERT INTO " + quoted(t.name) + " (" + columns(t) + ") VALUES (";
    // One placeholder per column: three columns give (?, ?, ?).
    for (int c = 0; c < TCOLCOUNT(t); ++c) sql += c > 0 ? ", ?" : "?";
    sql += ")";
    // Prepared after the CREATE, since SQLite looks up the table and its columns while preparing.
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &ins_, nullptr) != SQLITE_OK) return fail(why);
    return true;
  }

  bool row(const std::vector<XVALUE>& values, std::string* why) override {
    // A statement that has been stepped must be reset before it takes new values. The result can
    // be ignored: it only repeats an error of the last step, which was already reported there.
    sqlite3_reset(ins_);
    for (size_t c = 0; c < values.size(); ++c) {
      // SQLite numbers parameters from 1, the values count from 0.
      const int at = static_cast<int>(c) + 1;
      const XVALUE& v = values[c];
      int rc;
      if (v.null) {
        rc = sqlite3_bind_null(ins_, at);
      } else {
        switch (TCOLTYPEOF(*table_, static_cast<int>(c))) {
          case TCOLINT: rc = sqlite3_bind_int64(ins_, at, std::strtoll(v.text.c_str(), nullptr, 10)); break;
          // Bound as a double; the NUMERIC column stores a whole amount as an integer, so
          // "1200.00" is kept as 1200.
          case TCOLMONEY: rc = sqlite3_bind_double(ins_, at, std::strtod(v.text.c_str(), nullptr)); break;
          default:
            // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller may reuse its row
            // buffer for the next record.
            rc = sqlite3_bind_text(ins_, at, v.text.data(), static_cast<int>(v.text.size()), SQLITE_TRANSIENT);
            break;
        }
      }
      if (rc != SQLITE_OK) return fail(why);
    }
    if (sqlite3_step(ins_) != SQLITE_DONE) return fail(why);
    return true;
  }

  bool end_table(std::string* why) override {
    // Finalized here because sqlite3_close refuses a connection that still has open statements,
    // and because the next table prepares its own INSERT.
    sqlite3_finalize(ins_);
    ins_ = nullptr;
    for (const std::string& sql : INDEXSQL(*table_))
      if (!exec(sql, why)) return false;
    return true;
  }

  bool close(std::string* why) override {
    // When the commit fails the connection stays open, and abandon can still roll back.
    if (!exec("COMMIT", why)) return false;
    const int rc = sqlite3_close(db_);
    db_ = nullptr;
    if (rc != SQLITE_OK) {
      *why = "sqlite " + path_ + ": cannot close the database";
      return false;
    }
    // A new database's name is on the disk too (SQLite syncs the folder
    // only for its journal).
    if (!sync_folder(path_.c_str())) {
      *why = "sqlite " + path_ + ": " + std::strerror(errno);
      return false;
    }
    return true;
  }

  void abandon() override {
    if (db_ == nullptr) return;
    // The statement goes first, so that nothing holds the connection when it is closed. It is null
    // between tables, which sqlite3_finalize accepts.
    sqlite3_finalize(ins_);
    ins_ = nullptr;
    // The result is ignored: without an open transaction, as when BEGIN itself failed, the
    // ROLLBACK merely reports an error.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  // Must run straight after the failing call, as the message belongs to the latest call on the
  // connection.
  bool fail(std::string* why) {
    *why = "sqlite " + path_ + ": " + (db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory");
    return false;
  }
  bool exec(const std::string& sql, std::string* why) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK || fail(why);
  }

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* ins_ = nullptr;
  const TABLEDEF* table_ = nullptr;
};

// ---- PostgreSQL -------------------------------------------------------------------

class PG final : public EXPORTSINK {
 public:
  explicit PG(std::string conninfo) : conninfo_(std::move(conninfo)) {}
  ~PG() override { abandon(); }

  bool open(std::string* why) override {
    conn_ = PQconnectdb(conninfo_.c_str());
    // libpq returns null only when memory runs out; a refused connection is still an object, which
    // holds the message and has to be freed with PQfinish.
    if (conn_ == nullptr || PQstatus(conn_) != CONNECTION_OK) return fail(why, "cannot connect: ");
    // The cell texts are UTF-8, whatever the client's default encoding is.
    PQsetClientEncoding(conn_, "UTF8");
    // SET LOCAL lasts until the transaction ends, so it has to follow BEGIN. It silences notices
    // such as the one DROP TABLE IF EXISTS gives for a table that does not exist.
    return exec("BEGIN", why) && exec("SET LOCAL client_min_messages = warning", why);
  }

  bool begin_table(const TABLEDEF& t, std::string* why) override {
    table_ = &t;
    if (!exec(DROPSQL(t), why) || !exec(CREATESQL(t, false), why)) return false;
    const std::string sql = "COPY " + quoted(t.name) + " (" + columns(t) + ") FROM STDIN";
    // Not sent through exec, because a COPY that starts well answers PGRES_COPY_IN and not
    // PGRES_COMMAND_OK. From here until end_table the connection takes copy data and no other
    // statement.
    PGresult* r = PQexec(conn_, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COPY_IN;
    PQclear(r);
    if (!ok) return fail(why, "");
    buf_.clear();
    return true;
  }

  // A row of COPY's text form: tab between fields, \N for a missing value,
  // backslash, tab, CR and LF escaped.
  bool row(const std::vector<XVALUE>& values, std::string* why) override {
    for (size_t c = 0; c < values.size(); ++c) {
      if (c > 0) buf_ += '\t';
      if (values[c].null) {
        // Cannot be confused with a text: a value that reads \N has its backslash doubled below.
        buf_ += "\\N";
        continue;
      }
      // Working byte by byte is sound in UTF-8, where the bytes of a multibyte character are all
      // above the ASCII range and match none of these cases.
      for (char ch : values[c].text) {
        switch (ch) {
          case '\\': buf_ += "\\\\"; break;
          case '\t': buf_ += "\\t"; break;
          case '\n': buf_ += "\\n"; break;
          case '\r': buf_ += "\\r"; break;
          default: buf_ += ch; break;
        }
      }
    }
    buf_ += '\n';
    // Rows gather until the buffer holds 65536 bytes or more and are then sent together; end_table
    // sends the rest.
    return buf_.size() < (1 << 16) || send(why);
  }

  bool end_table(std::string* why) override {
    if (!send(why)) return false;
    if (PQputCopyEnd(conn_, nullptr) != 1) return fail(why, "");
    bool ok = true;
    // Results are read until null, even after an error, because libpq takes no new command before
    // that. The first error is kept. A row the server rejects is reported here, since sending only
    // queues the data.
    for (PGresult* r; (r = PQgetResult(conn_)) != nullptr;) {
      if (PQresultStatus(r) != PGRES_COMMAND_OK && ok) {
        ok = false;
        *why = std::string("postgres: ") + PQresultErrorMessage(r);
      }
      PQclear(r);
    }
    trim(why);
    if (!ok) return false;
    // Must wait until the COPY has ended, as the connection accepts no statement during it.
    for (const std::string& sql : INDEXSQL(*table_))
      if (!exec(sql, why)) return false;
    return true;
  }

  bool close(std::string* why) override {
    if (!exec("COMMIT", why)) return false;
    PQfinish(conn_);
    conn_ = nullptr;
    return true;
  }

  void abandon() override {
    if (conn_ == nullptr) return;
    PQfinish(conn_);  // the open transaction is rolled back by the server
    conn_ = nullptr;
  }

 private:
  bool send(std::string* why) {
    if (buf_.empty()) return true;
    // The data may end anywhere in the stream, as COPY does not tie messages to rows.
    if (PQputCopyData(conn_, buf_.data(), static_cast<int>(buf_.size())) != 1) return fail(why, "");
    buf_.clear();
    return true;
  }
  static void trim(std::string* s) {
    while (!s->empty() && (s->back() == '\n' || s->back() == ' ')) s->pop_back();
  }
  bool fail(std::string* why, const char* what) {
    *why = std::string("postgres: ") + what + (conn_ != nullptr ? PQerrorMessage(conn_) : "out of memory");
    trim(why);
    return false;
  }
  bool exec(const std::string& sql, std::string* why) {
    PGresult* r = PQexec(conn_, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok) {
      *why = std::string("postgres: ") + PQresultErrorMessage(r);
      trim(why);
    }
    // Freed last, because the error message belongs to the result.
    PQclear(r);
    return ok;
  }

  std::string conninfo_;
  PGconn* conn_ = nullptr;
  std::string buf_;
  const TABLEDEF* table_ = nullptr;
};

}  // namespace

std::string DROPSQL(const TABLEDEF& t) { return "DROP TABLE IF EXISTS " + quoted(t.name); }

std::string CREATESQL(const TABLEDEF& t, bool sqlite) {
  std::string s = "CREATE TABLE " + quoted(t.name) + " (";
  for (int c = 0; c < TCOLCOUNT(t); ++c)
    s += (c > 0 ? ", " : "") + quoted(TCOLNAME(t, c)) + " " + sqltype(TCOLTYPEOF(t, c), sqlite);
  // The key columns come as one blank-separated list; a table without one is created with no
  // primary key.
  if (t.pkey != nullptr) s += ", PRIMARY KEY (" + namelist(t.pkey) + ")";
  return s + ")";
}

// No DROP INDEX is needed, since dropping a table drops its indexes with it. Null entries in the
// catalogue's index list are skipped.
std::vector<std::string> INDEXSQL(const TABLEDEF& t) {
  std::vector<std::string> all;
  for (const char* ix : t.index) {
    if (ix == nullptr) continue;
    // The table's name goes in front because index names are shared by the whole schema: two
    // tables indexed on the same columns would otherwise clash.
    std::string name = std::string(t.name) + "_by_" + ix;  // "tenants_by_group_id_property_id_unit_number"
    for (char& c : name)
      if (c == ' ') c = '_';
    all.push_back("CREATE INDEX " + quoted(name.c_str()) + " ON " + quoted(t.name) + " (" + namelist(ix) + ")");
  }
  return all;
}

std::unique_ptr<EXPORTSINK> SQLITESINK(const std::string& out) { return std::make_unique<SQLITE>(out); }
std::unique_ptr<EXPORTSINK> PGSINK(const std::string& conninfo) { return std::make_unique<PG>(conninfo); }
