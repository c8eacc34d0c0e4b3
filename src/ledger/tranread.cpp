#include "ledger/tranread.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "data/dates.h"
#include "data/fields.h"
#include "data/records.h"
#include "engine/cfile.h"
#include "engine/scan.h"
#include "ledger/flatmap.h"
#include "ledger/kept.h"
#include "ledger/transactions.h"

namespace {

// Held records: each number's record in a store of 1 MB blocks (its length,
// two bytes, then its bytes), found by an array indexed by number - base
// while the numbers held are dense (a walk over most of a file, whose
// numbers were given in posting order), by a table of numbers otherwise:
// one cache miss fewer per record than the table alone.
class Held {
 public:
  void clear() {
    where_.clear();
    dense_.clear();
    dense_.shrink_to_fit();
    base_ = 0;
    count_ = 0;
    blocks_.clear();
    used_ = BLOCK;
  }
  // The stored record of number, or nullptr.
  const unsigned char* find(int32_t number) {
    if (inarray(number)) return at(dense_[static_cast<size_t>(int64_t{number} - base_)]);
    const uint32_t* place = where_.find(number);
    return place != nullptr ? at(*place) : nullptr;
  }
  // The number's record is held in the array.
  bool inarray(int32_t number) const {
    const int64_t i = int64_t{number} - base_;
    return i >= 0 && i < static_cast<int64_t>(dense_.size()) && dense_[static_cast<size_t>(i)] != NONE;
  }
  bool array = true;  // numbers may go to the array

  // Ask the CPU's cache early for what find(number) will read, in two
  // steps for a number asked for further on: its slot of the array (far),
  // and, once the slot is at hand, its record (near).
  void fetch_slot(int32_t number) const {
    const int64_t i = int64_t{number} - base_;
    if (i >= 0 && i < static_cast<int64_t>(dense_.size())) __builtin_prefetch(&dense_[static_cast<size_t>(i)]);
  }
  void fetch_record(int32_t number) const {
    if (!inarray(number)) return;
    const unsigned char* r = at(dense_[static_cast<size_t>(int64_t{number} - base_)]);
    // (Without the address taken by an empty asm statement, GCC drops
    // these prefetches as doing nothing.)
    asm volatile("" : : "r"(r));
    __builtin_prefetch(r);
    __builtin_prefetch(r + 64);
  }

  // Keeps number's record (len bytes) unless one is kept already (the first
  // one read stays); false when the store is full.
  bool put(int32_t number, const char* data, int len) {
    const size_t need = sizeof(int16_t) + static_cast<size_t>(len);
    if (len < 0 || need > BLOCK) return false;
    if (find(number) != nullptr) return true;
    if (used_ + need > BLOCK) {
      if (blocks_.size() >= MAXBLOCKS) return false;
      blocks_.emplace_back(new unsigned char[BLOCK]);  // not zeroed: only written bytes are read
      used_ = 0;
    }
    const uint32_t place = static_cast<uint32_t>((blocks_.size() - 1) * BLOCK + used_);
    if (array && cover(number))
      dense_[static_cast<size_t>(int64_t{number} - base_)] = place;
    else
      where_.put(number, place);
    ++count_;
    unsigned char* to = blocks_.back().get() + used_;
    const int16_t l = static_cast<int16_t>(len);
    std::memcpy(to, &l, sizeof l);
    std::memcpy(to + sizeof l, data, static_cast<size_t>(len));
    used_ += need;
    return true;
  }

 private:
  static constexpr size_t BLOCK = size_t{1} << 20;  // bytes of one block of the store
  static constexpr size_t MAXBLOCKS = 128;           // blocks held at most
  static constexpr uint32_t NONE = UINT32_MAX;        // no record of the number (no place is)
  // Numbers a file's records span at most, per record held, for the array,
  // and the span it may take before that many are held.
  static constexpr int64_t SPREAD = 4;
  static constexpr int64_t SLACK = 65536;

  const unsigned char* at(uint32_t place) const { return blocks_[place / BLOCK].get() + place % BLOCK; }

  // Whether the array covers number, grown to do so if the numbers it then
  // spans are at most SPREAD per record held (plus SLACK); numbers outside
  // go to the table. Growing leaves room of half the span on the side grown.
  bool cover(int32_t number) {
    const int64_t n = number;
    const int64_t end = base_ + static_cast<int64_t>(dense_.size());
    if (n >= base_ && n < end) return true;
    const bool empty = dense_.empty();
    const int64_t lo = empty ? n : std::min(base_, n);
    const int64_t hi = empty ? n + 1 : std::max(end, n + 1);
    if (hi - lo > SPREAD * (count_ + 1) + SLACK) return false;
    const int64_t room = std::max<int64_t>((hi - lo) / 2, 1024);
    const int64_t newlo = std::max<int64_t>(empty || n < base_ ? lo - room : lo, INT32_MIN);
    const int64_t newhi = std::min<int64_t>(empty || n >= end ? hi + room : hi, int64_t{INT32_MAX} + 1);
    std::vector<uint32_t> grown(static_cast<size_t>(newhi - newlo), NONE);
    std::copy(dense_.begin(), dense_.end(), grown.begin() + (base_ - newlo) * !empty);
    dense_.swap(grown);
    base_ = newlo;
    return true;
  }

  struct Hash {
    size_t operator()(int32_t n) const { return static_cast<uint32_t>(n) * 2654435761u; }
  };
  // Number -> place in the store: dense_[number - base_] (NONE: not held)
  // while the numbers held lie close enough together, the table otherwise.
  std::vector<uint32_t> dense_;
  int64_t base_ = 0;
  int64_t count_ = 0;  // records held
  FLATMAP<int32_t, uint32_t, Hash> where_;
  std::vector<std::unique_ptr<unsigned char[]>> blocks_;
  size_t used_ = BLOCK;  // bytes used of the last block
};

struct Hold {
  bool on = false;
  bool every = false;  // read on without the RUNLEN limit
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
// into the held ones; read_on leaves the answer area as the steps' last.
void read_on_steps(CFILE* trans) {
  char buf[TRANBUFLEN];
  for (long k = 0; hold.every || k < RUNLEN; ++k) {
    std::memset(buf, 0, sizeof buf);  // the date looked at ends within it
    if (CSCAN(trans, TRNREC, buf, TRANREADLEN) != COK || trans->keyp[0] != '\0') return;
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

void read_on(CFILE* trans) {
  read_on_steps(trans);
  CSCANEND(trans, TRNREC);
}

// A walk over the index reads the records of the entries after the one
// it stands on next, far apart in the store: their slots and records are
// asked for now, to arrive while this one and the next are used.
void fetch_ahead(const CFILE* trans) {
  int32_t n[2];
  const int told = CAHEAD(trans, TRNINDEX, n, 2);
  if (told == 2) hold.held.fetch_slot(n[1]);
  if (told >= 1) hold.held.fetch_record(n[0]);
}

}  // namespace

TRANHOLD::TRANHOLD(bool on, const char* from, const char* to, bool every) {
  hold.held.clear();
  hold.file = KEPTFROM{};
  hold.on = on;
  hold.every = every;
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
    fetch_ahead(trans);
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
  // The walk read on with the same block: the length and number are the
  // found record's.
  trans->datalen = len;
  trans->number = number;
  return rc;
}

long TRANHELD() { return hold.read; }

bool TRANINARRAY(int32_t number) { return hold.held.inarray(number); }

void TRANARRAY(bool on) { hold.held.array = on; }
