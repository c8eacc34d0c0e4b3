// Engine side of the comparison (see engine_store.h).
#include "engine_store.h"

#include "engine/cfile.h"
#include "engine/journal.h"

namespace bench {
namespace {

std::string failure(const char* what, const std::string& file, int code) {
  return std::string("engine: ") + what + " " + file + ": result " + std::to_string(code);
}

// LOAD works on a CFILE of its own; OPEN, FIND, WALK and CLOSE share f_. FIND and WALK don't check
// open_, so they need a successful OPEN first.
class EngineStore final : public Store {
 public:
  EngineStore(int policy, Journal journal) : policy_(policy), journal_(journal) {}
  ~EngineStore() override { CLOSE(); }

  std::string LOAD(const std::string& file, const Workload& w, Order order) override {
    CLOSE();
    CFILE f{};
    int16_t rc = CCREATE(&f, file.c_str());
    if (rc != COK) return failure("CCREATE", file, rc);
    rc = CSETFILE(&f, policy_);
    f.nojournal = journal_ == Journal::Off ? 1 : 0;
    // DURABLE is global to the engine, so its old value is kept here and put back after CCLOSE;
    // otherwise one synced load would change the loads that follow.
    const int sync = DURABLE;
    DURABLE = journal_ == Journal::Synced ? 1 : 0;
    std::string err = rc == COK ? "" : failure("CSETFILE", file, rc);
    // A failure ends the loop but not the method: the file is still closed and DURABLE restored.
    for (size_t i = 0; err.empty() && i < w.recs.size(); ++i) {
      const Record& r = w.recs[order == Order::Ascending ? i : w.random[i]];
      rc = CDUPADD(&f, r.type, r.key.c_str(), r.number, r.data.data(), static_cast<int>(r.data.size()));
      // i counts the adds; in random order the failing record is recs[w.random[i]].
      if (rc != COK) err = failure("CDUPADD", file, rc) + " at record " + std::to_string(i);
    }
    rc = CCLOSE(&f);
    DURABLE = sync;
    // An earlier error wins over one from closing.
    if (err.empty() && rc != COK) err = failure("CCLOSE", file, rc);
    return err;
  }

  std::string OPEN(const std::string& file, bool shared) override {
    CLOSE();
    const int16_t rc = shared ? MOPEN(&f_, file.c_str(), 'S') : COPEN(&f_, file.c_str());
    if (rc != COK) return failure(shared ? "MOPEN" : "COPEN", file, rc);
    if (shared && f_.mode != 'S') {
      CLOSE();
      return "engine: MOPEN " + file + " fell back to exclusive mode";
    }
    open_ = true;
    return "";
  }

  int FIND(int type, const std::string& key, int number, char* buf, int cap) override {
    const int16_t rc = CFIND(&f_, type, key.c_str(), number, buf, cap);
    if (rc == COK) return 1;
    // These three results all mean no exact match; any other code is an error.
    if (rc == CNEARKEY || rc == CNEARNUM || rc == CNOTFOUND) return 0;
    return -1;
  }

  long WALK(int type, char* buf, int cap) override {
    long n = 0;
    int16_t rc = CFIRST(&f_, type, buf, cap);
    while (rc == COK) {
      ++n;
      rc = CNEXT(&f_, type, buf, cap);
    }
    // CNOTFOUND is the normal end, so a type without records gives 0; another code discards the
    // count.
    return rc == CNOTFOUND ? n : -1;
  }

  void CLOSE() override {
    if (open_) CCLOSE(&f_);
    open_ = false;
  }

 private:
  int policy_;
  Journal journal_;
  CFILE f_{};
  bool open_ = false;
};

}  // namespace

std::unique_ptr<Store> ENGINESTORE(int policy, Journal journal) {
  return std::make_unique<EngineStore>(policy, journal);
}

}  // namespace bench
