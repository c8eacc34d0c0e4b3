#include "ledger/tranread.h"

#include <cstring>
#include <memory>
#include <vector>

#include "data/dates.h"
#include "data/fields.h"
#include "data/records.h"
#include "engine/cfile.h"
#include "ledger/flatmap.h"
#include "ledger/kept.h"
#include "ledger/transactions.h"

namespace {

// Held records: each number's record in a store of 1 MB blocks (its length,
// two bytes, then its bytes), found by a table of numbers.
class Held {
 public:
  void clear() {
    where_.clear();
    blocks_.clear();
    used_ = BLOCK;
  }
  // The stored record of number, or nullptr.
  const unsigned char* find(int32_t number) {
    const uint32_t* at = where_.find(number);
    return at != nullptr ? blocks_[*at / BLOCK].get() + *at % BLOCK : nullptr;
  }
  // Keeps number's record (len bytes) unless one is kept already (the first
  // one read stays); false when the store is full.
  bool put(int32_t number, const char* data, int len) {
    const size_t need = sizeof(int16_t) + static_cast<size_t>(len);
    if (len < 0 || need > BLOCK) return false;
    if (where_.find(number) != nullptr) return true;
    if (used_ + need > BLOCK) {
      if (blocks_.size() >= MAXBLOCKS) return false;
      blocks_.emplace_back(new unsigned char[BLOCK]);  // not zeroed: only written bytes are read
      used_ = 0;
    }
    where_.put(number, static_cast<uint32_t>((blocks_.size() - 1) * BLOCK + used_));
    unsigned char* at = blocks_.back().get() + used_;
    const int16_t l = static_cast<int16_t>(len);
    std::memcpy(at, &l, sizeof l);
    std::memcpy(at + sizeof l, data, static_cast<size_t>(len));
    used_ += need;
    return true;
  }

 private:
  static constexpr size_t BLOCK = size_t{1} << 20;  // bytes of one block of the store
  static constexpr size_t MAXBLOCKS = 128;           // blocks held at most
  struct Hash {
    size_t operator()(int32_t n) const { return static_cast<uint32_t>(n) * 2654435761u; }
  };
  FLATMAP<int32_t, uint32_t, Hash> where_;  // number -> place in the store
  std::vector<std::unique_ptr<unsigned char[]>> blocks_;
  size_t used_ = BLOCK;  // bytes used of the last block
};

struct Hold {
  bool on = false;
  char from[DATESIZE] = {}, to[DATESIZE] = {};  // YYMMDD
  KEPTFROM file;
  Held held;
  long read = 0;
} hold;

constexpr int DATESTEP = 8;  // of the records read on, those whose date is looked at

// The record's date field as YYMMDD lies within the hold's dates.
bool in_dates(const char* buffer, int len) {
  char d[DATESIZE];
  REALDATE(d, GETFIELD(buffer, TRN_DATE, len));
  return std::strcmp(d, hold.from) >= 0 && std::strcmp(d, hold.to) <= 0;
}

// The records after the one the type-1 cursor stands on, in number order,
// into the held ones.
void read_on(CFILE* trans) {
  char buf[TRANBUFLEN];
  for (int k = 0; k < RUNLEN; ++k) {
    std::memset(buf, 0, sizeof buf);
    if (CNEXT(trans, TRNREC, buf, TRANREADLEN) != COK || trans->keyp[0] != '\0') return;
    // A number already held ends the walk: the records read on from an
    // earlier miss, or a second record of the number (a find gives the first).
    // So does a record outside the dates; every DATESTEP-th is looked at.
    const int32_t n = trans->number;
    if (hold.held.find(n) != nullptr) return;
    if (k % DATESTEP == DATESTEP - 1 && !in_dates(buf, trans->datalen)) return;
    if (!hold.held.put(n, buf, trans->datalen)) return;
    ++hold.read;
  }
}

}  // namespace

TRANHOLD::TRANHOLD(bool on, const char* from, const char* to) {
  hold.held.clear();
  hold.file = KEPTFROM{};
  hold.on = on;
  REALDATE(hold.from, from);
  REALDATE(hold.to, to);
}

TRANHOLD::~TRANHOLD() {
  hold.on = false;
  hold.held.clear();
  hold.file = KEPTFROM{};
}

int READTRAN(CFILE* trans, int32_t number, char* buffer) {
  std::memset(buffer, 0, TRANBUFLEN);
  if (hold.on) {
    if (!hold.file.is(trans)) {
      hold.held.clear();
      hold.file.take(trans);
    }
    if (const unsigned char* r = hold.held.find(number)) {
      int16_t len;
      std::memcpy(&len, r, sizeof len);
      std::memcpy(buffer, r + sizeof len, static_cast<size_t>(len));
      trans->datalen = len;
      return COK;
    }
  }
  const int rc = CFIND(trans, TRNREC, "", number, buffer, TRANREADLEN);
  if (rc != COK || !hold.on) return rc;
  if (!hold.held.put(number, buffer, trans->datalen)) return rc;
  ++hold.read;
  const int16_t len = trans->datalen;
  read_on(trans);
  // The walk read on with the same block: the length is the found record's.
  trans->datalen = len;
  return rc;
}

long TRANHELD() { return hold.read; }
