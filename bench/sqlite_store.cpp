// SQLite side of the comparison (see sqlite_store.h).
//
// The table mirrors an entry of the engine: record type, key string and
// number form the primary key, the data is a blob. Loads run in one
// transaction with SQLite's default journal and synchronous settings.
#include "sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace bench {
namespace {

// Runs the same loads, finds and walks on one SQLite table through a connection held in db_. LOAD
// opens, fills and closes a database within one call, with a temporary insert statement. OPEN
// instead leaves the connection and two prepared statements behind, which FIND and WALK bind, step
// and reset, so they need a successful OPEN first. Errors travel as text in `err`, where a filled
// string skips the steps that follow.
constexpr const char* kSchema =
    "CREATE TABLE rec(type INTEGER NOT NULL, key TEXT NOT NULL, number INTEGER NOT NULL,"
    " data BLOB, PRIMARY KEY(type, key, number)) WITHOUT ROWID";

class SqliteStore final : public Store {
 public:
  // Statements must be finalized before the connection closes, which CLOSE sees to.
  ~SqliteStore() override { CLOSE(); }

  std::string LOAD(const std::string& file, const Workload& w, Order order) override {
    CLOSE();
    std::string err = open_db(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (err.empty()) err = exec(kSchema);
    if (err.empty()) err = exec("BEGIN");
    sqlite3_stmt* ins = nullptr;
    if (err.empty() &&
        sqlite3_prepare_v2(db_, "INSERT INTO rec VALUES(?1, ?2, ?3, ?4)", -1, &ins, nullptr) != SQLITE_OK)
      err = failure("prepare insert");
    for (size_t i = 0; err.empty() && i < w.recs.size(); ++i) {
      const Record& r = w.recs[order == Order::Ascending ? i : w.random[i]];
      sqlite3_bind_int(ins, 1, r.type);
      // SQLITE_STATIC makes SQLite use the bytes in place without copying; that holds because `w`
      // outlives the insert.
      sqlite3_bind_text(ins, 2, r.key.data(), static_cast<int>(r.key.size()), SQLITE_STATIC);
      sqlite3_bind_int(ins, 3, r.number);
      sqlite3_bind_blob(ins, 4, r.data.data(), static_cast<int>(r.data.size()), SQLITE_STATIC);
      if (sqlite3_step(ins) != SQLITE_DONE) err = failure("insert");
      // A stepped statement must be reset before it can be bound again for the next record. The
      // error text was already copied into `err`.
      sqlite3_reset(ins);
    }
    // Finalizing a null statement does nothing, so this also serves when the prepare was never
    // reached.
    sqlite3_finalize(ins);
    if (err.empty()) err = exec("COMMIT");
    // After an error the transaction is still open, and closing the connection rolls it back.
    CLOSE();
    return err;
  }

  std::string OPEN(const std::string& file, bool) override {
    CLOSE();
    std::string err = open_db(file, SQLITE_OPEN_READONLY);
    if (err.empty() &&
        sqlite3_prepare_v2(db_, "SELECT data FROM rec WHERE type = ?1 AND key = ?2 AND number = ?3", -1,
                           &find_, nullptr) != SQLITE_OK)
      err = failure("prepare find");
    if (err.empty() &&
        sqlite3_prepare_v2(db_, "SELECT key, number, data FROM rec WHERE type = ?1 ORDER BY key, number", -1,
                           &walk_, nullptr) != SQLITE_OK)
      err = failure("prepare walk");
    if (!err.empty()) CLOSE();
    return err;
  }

  int FIND(int type, const std::string& key, int number, char* buf, int cap) override {
    sqlite3_bind_int(find_, 1, type);
    sqlite3_bind_text(find_, 2, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(find_, 3, number);
    const int rc = sqlite3_step(find_);
    int answer = -1;
    if (rc == SQLITE_ROW) {
      copy_blob(find_, 0, buf, cap);
      answer = 1;
    } else if (rc == SQLITE_DONE) {
      answer = 0;
    }
    // Ends the read and readies the statement for the next bind; the blob was copied before, as
    // its pointer does not survive the reset.
    sqlite3_reset(find_);
    return answer;
  }

  long WALK(int type, char* buf, int cap) override {
    sqlite3_bind_int(walk_, 1, type);
    long n = 0;
    int rc;
    while ((rc = sqlite3_step(walk_)) == SQLITE_ROW) {
      // Read the key and number as a caller of the engine would.
      const unsigned char* key = sqlite3_column_text(walk_, 0);
      const int number = sqlite3_column_int(walk_, 1);
      // A null key or a number of 0 counts as a failed walk. The break leaves rc at SQLITE_ROW, so
      // the check after the loop gives -1 as well.
      if (key == nullptr || number == 0) {
        n = -1;
        break;
      }
      copy_blob(walk_, 2, buf, cap);
      ++n;
    }
    if (rc != SQLITE_DONE) n = -1;
    sqlite3_reset(walk_);
    return n;
  }

  void CLOSE() override {
    sqlite3_finalize(find_);
    sqlite3_finalize(walk_);
    find_ = walk_ = nullptr;
    // A failed sqlite3_open_v2 usually still hands out a handle, so db_ is tested here and not
    // whether the open succeeded.
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  std::string open_db(const std::string& file, int flags) {
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) return failure("open " + file);
    return "";
  }

  std::string exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return failure(sql);
    return "";
  }

  std::string failure(const std::string& what) const {
    return "sqlite: " + what + ": " + (db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory");
  }

  static void copy_blob(sqlite3_stmt* st, int col, char* buf, int cap) {
    const void* p = sqlite3_column_blob(st, col);
    // Longer data is cut to cap without notice: 300 bytes with cap 16384 copies 300, and cap 0
    // copies nothing, so buf stays untouched.
    const int len = std::min(sqlite3_column_bytes(st, col), cap);
    if (p != nullptr && len > 0) std::memcpy(buf, p, static_cast<size_t>(len));
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* find_ = nullptr;
  sqlite3_stmt* walk_ = nullptr;
};

}  // namespace

std::unique_ptr<Store> SQLITESTORE() { return std::make_unique<SqliteStore>(); }

}  // namespace bench
