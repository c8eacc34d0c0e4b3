#include "ledger/totals.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "data/convert.h"
#include "data/fields.h"
#include "data/keys.h"
#include "data/records.h"
#include "engine/cfile.h"
#include "ledger/accounts.h"
#include "ledger/kept.h"

namespace {

// A part of a total record's key (the property's ten characters, or the
// account number after them), zero-padded: two words to compare and hash.
struct Part {
  uint64_t a = 0, b = 0;
  bool operator==(const Part& o) const { return a == o.a && b == o.b; }
};
static_assert(PRPKLEN <= 16 && ACCTLEN <= 16, "a key part fits two words");

// The length of s up to max characters.
size_t length(const char* s, size_t max) {
  size_t n = 0;
  while (n < max && s[n] != '\0') ++n;
  return n;
}

// The part of s[0 .. n - 1], padded with pad up to width characters and with
// zeros after. Made in registers: bytes copied into a buffer and read back
// as words would hold up each read until the copy's stores are done.
Part pack(const char* s, size_t n, size_t width = 0, unsigned char pad = 0) {
  uint64_t w[2] = {0, 0};
  for (size_t i = 0; i < 16; ++i) {
    const uint64_t c = i < n ? static_cast<unsigned char>(s[i]) : i < width ? pad : 0;
    w[i / 8] |= c << (8 * (i % 8));
  }
  return Part{w[0], w[1]};
}

// Key parts to their numbers 0, 1, ... in the order they were added; open
// addressing, kept at most half full. A run asks for the parts in the order
// they were added, over and over (the chart's accounts of each property,
// the properties for each account): find and add look first at the number
// hint, the one after the last answer, before the table.
class PartIndex {
 public:
  int32_t find(const Part& k, int32_t hint) const {
    return hint >= 0 && hint < count_ && parts_[static_cast<size_t>(hint)] == k ? hint : find(k);
  }
  int32_t add(const Part& k, int32_t hint) {
    return hint >= 0 && hint < count_ && parts_[static_cast<size_t>(hint)] == k ? hint : add(k);
  }
  int32_t find(const Part& k) const {
    if (ids_.empty()) return -1;
    for (size_t i = slot(k);; i = (i + 1) & mask_) {
      if (ids_[i] < 0) return -1;
      if (keys_[i] == k) return ids_[i];
    }
  }
  int32_t add(const Part& k) {
    if (2 * (count_ + 1) > static_cast<int32_t>(ids_.size())) grow();
    size_t i = slot(k);
    for (; ids_[i] >= 0; i = (i + 1) & mask_)
      if (keys_[i] == k) return ids_[i];
    keys_[i] = k;
    ids_[i] = count_;
    parts_.push_back(k);
    return count_++;
  }
  int32_t count() const { return count_; }
  void clear() {
    std::vector<Part>().swap(keys_);
    std::vector<int32_t>().swap(ids_);
    std::vector<Part>().swap(parts_);
    mask_ = 0;
    count_ = 0;
  }

 private:
  size_t slot(const Part& k) const {
    uint64_t h = k.a * 0x9E3779B97F4A7C15ull ^ k.b * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    return static_cast<size_t>(h) & mask_;
  }
  void grow() {
    const size_t size = ids_.empty() ? 64 : 2 * ids_.size();
    std::vector<Part> keys(size);
    std::vector<int32_t> ids(size, -1);
    keys.swap(keys_);
    ids.swap(ids_);
    mask_ = size - 1;
    for (size_t i = 0; i < ids.size(); ++i) {
      if (ids[i] < 0) continue;
      size_t j = slot(keys[i]);
      while (ids_[j] >= 0) j = (j + 1) & mask_;
      keys_[j] = keys[i];
      ids_[j] = ids[i];
    }
  }
  std::vector<Part> keys_;
  std::vector<int32_t> ids_;
  std::vector<Part> parts_;  // by number
  size_t mask_ = 0;
  int32_t count_ = 0;
};

// The held values in blocks that stay where they are as more are added:
// a vector doubling its size would copy them into fresh memory each time
// (and fresh memory is dear: the kernel clears every page first touched).
class Values {
 public:
  size_t size() const { return size_; }
  void push_back(double v) {
    if (size_ == blocks_.size() * BLOCK) blocks_.push_back(std::make_unique_for_overwrite<double[]>(BLOCK));
    blocks_[size_ / BLOCK][size_ % BLOCK] = v;
    ++size_;
  }
  double operator[](size_t i) const { return blocks_[i / BLOCK][i % BLOCK]; }
  // Drops the values from n on (n <= size()).
  void cut(size_t n) {
    size_ = n;
    blocks_.resize((n + BLOCK - 1) / BLOCK);
  }
  void clear() {
    std::vector<std::unique_ptr<double[]>>().swap(blocks_);
    size_ = 0;
  }

 private:
  static constexpr size_t BLOCK = 8192;  // 64 KB: below the size malloc maps on its own
  std::vector<std::unique_ptr<double[]>> blocks_;
  size_t size_ = 0;
};

// Records held at most: beyond them a property's later accounts are left
// to their reads.
constexpr size_t RECORDMAX = size_t{1} << 20;
constexpr int32_t NONE = -1, MANY = -2;  // cells of no record, of two with one key

struct Held {
  CFILE* file = nullptr;
  bool on = false;
  int nfields = 0, maxfield = 0;
  int fields[TOTHOLDMAX] = {};
  int slot[ACTOTMAX + 1] = {};  // field -> its place among fields, -1 not held
  // The file as the values were read from it; taken at the first walk.
  bool taken = false;
  KEPTFROM from;
  PartIndex props, accts;
  // Per property walked, per account number: the record's first value, or
  // NONE, MANY.
  std::vector<std::vector<int32_t>> cells;
  Values values;                  // nfields per record
  std::vector<uint8_t> verified;  // per account: its first answer was read by PUTACDAT
  Part lastprop, lastacct;        // the last parts asked for and their numbers
  int32_t lastrow = -1, lastcol = -1;
  TOTSTATS stats;
} H;

void forget_values() {
  H.taken = false;
  H.from = KEPTFROM{};
  H.props.clear();
  H.accts.clear();
  std::vector<std::vector<int32_t>>().swap(H.cells);
  H.values.clear();
  std::vector<uint8_t>().swap(H.verified);
  H.lastrow = H.lastcol = -1;
}

// Keeps the record of account number rest (the key after the property)
// in the cells of one property; data holds len bytes and room for one more.
// Every property's records come in the chart's order: the account after
// the one kept last (prev) is looked at first.
void keep(std::vector<int32_t>& cells, int32_t& prev, const char* rest, char* data, int len) {
  const size_t n = length(rest, ACCTLEN + 1);
  if (n > ACCTLEN) return;  // no account number has such a key
  const int32_t col = H.accts.add(pack(rest, n), prev + 1);
  prev = col;
  if (H.verified.size() < static_cast<size_t>(H.accts.count())) H.verified.resize(H.accts.count(), 0);
  if (cells.size() <= static_cast<size_t>(col)) cells.resize(static_cast<size_t>(col) + 1, NONE);
  if (cells[col] != NONE) {
    cells[col] = MANY;
    return;
  }
  const size_t first = H.values.size();
  if (first / static_cast<size_t>(H.nfields) >= RECORDMAX) return;
  // The fields as TOTFIELD finds them: a last field without its
  // terminator ends at the record's end.
  data[len] = '\0';
  int16_t off[ACTOTMAX + 1];
  field_offsets(data, len, off, H.maxfield);
  for (int s = 0; s < H.nfields; ++s) {
    const int k = H.fields[s];
    H.values.push_back(ATOF(off[k] < 0 ? "" : data + off[k]));
  }
  cells[col] = static_cast<int32_t>(first);
}

// Reads the total records of the property whose key part is prefix, in key
// order, and keeps them. False when they could not be read whole from an
// unchanged file: nothing of them is kept then.
bool walk(CFILE* f, const char* prefix, const Part& prop) {
  char data[ACTREADLEN + 1];
  int rc = CFIND(f, LEDTOTAL, prefix, 0, data, ACTREADLEN);
  if (rc < 0 && rc != CNOTFOUND) return false;
  // The first read took the lock and read the update counter.
  if (!KEPTLOCK(f)) return false;
  if (H.taken && !H.from.is(f)) forget_values();
  if (!H.taken) {
    H.from.take(f);
    H.taken = true;
  }
  const size_t values = H.values.size();
  // Cells for the accounts met so far at once: most properties have them all.
  std::vector<int32_t> cells(static_cast<size_t>(H.accts.count()), NONE);
  int32_t prev = -1;
  while (rc == COK || rc == CNEARNUM || rc == CNEARKEY) {
    const char* k = f->ckey[LEDTOTAL];
    if (std::strncmp(k, prefix, PRPKLEN) != 0) break;
    if (f->cnum[LEDTOTAL] == 0) keep(cells, prev, k + PRPKLEN, data, f->datalen);
    rc = CNEXT(f, LEDTOTAL, data, ACTREADLEN);
  }
  // A wait for the lock inside the walk lets others write: the counter
  // tells whether they did.
  if ((rc < 0 && rc != CNOTFOUND) || !H.from.is(f)) {
    if (!H.from.is(f))
      forget_values();
    else
      H.values.cut(values);
    return false;
  }
  const int32_t row = H.props.add(prop);
  if (static_cast<size_t>(row) != H.cells.size()) return false;  // not reached: a new property
  H.cells.push_back(std::move(cells));
  ++H.stats.walks;
  return true;
}

}  // namespace

TOTHOLD::TOTHOLD(CFILE* ledger, const std::vector<int>& fields) {
  if (H.on) return;
  active_ = true;
  forget_values();
  H.file = ledger;
  H.nfields = 0;
  H.maxfield = 0;
  for (int& s : H.slot) s = -1;
  for (int n : fields) {
    if (n < 1 || n > ACTOTMAX || H.slot[n] >= 0 || H.nfields >= TOTHOLDMAX) continue;
    H.slot[n] = H.nfields;
    H.fields[H.nfields++] = n;
    if (n > H.maxfield) H.maxfield = n;
  }
  H.on = H.nfields > 0;
  H.stats = TOTSTATS{};
}

TOTHOLD::~TOTHOLD() {
  if (!active_) return;
  H.on = false;
  H.file = nullptr;
  forget_values();
}

void TOTFORGET() {
  forget_values();
  H.stats = TOTSTATS{};
}

TOTSTATS TOTCOUNTS() { return H.stats; }

bool TOTHELD(CFILE* ledger, const char* property, const char* account, int field, double& value) {
  if (!H.on || ledger != H.file || field < 1 || field > ACTOTMAX) return false;
  const int s = H.slot[field];
  if (s < 0) return false;
  if (H.taken && !H.from.is(ledger)) {
    // Without the lock the counter may be old: the read takes it again.
    if (!KEPTLOCK(ledger)) return false;
    forget_values();
  }
  // The two parts of the record's key, as MAKKEY2 makes it: the property
  // cut or padded with blanks to its ten characters, the account number cut
  // to its longest.
  const size_t n = length(property, PRPKLEN);
  const Part prop = pack(property, n, PRPKLEN, ' ');
  const Part acct = pack(account, length(account, ACCTLEN));
  int32_t row = H.lastrow >= 0 && H.lastprop == prop ? H.lastrow : H.props.find(prop, H.lastrow + 1);
  if (row < 0) {
    char key[PRPKLEN + 1];
    std::memcpy(key, property, n);
    std::memset(key + n, ' ', PRPKLEN - n);
    key[PRPKLEN] = '\0';
    if (!walk(ledger, key, prop)) return false;
    row = static_cast<int32_t>(H.cells.size()) - 1;
  }
  H.lastprop = prop;
  H.lastrow = row;
  const int32_t col = H.lastcol >= 0 && H.lastacct == acct ? H.lastcol : H.accts.find(acct, H.lastcol + 1);
  if (col < 0) return false;
  H.lastacct = acct;
  H.lastcol = col;
  const std::vector<int32_t>& cells = H.cells[row];
  if (static_cast<size_t>(col) >= cells.size() || cells[col] < 0) return false;
  if (H.verified[col] == 0) {
    // The account's first answer is read as it always was: an account
    // missing from the chart is fatal there.
    ACDAT a;
    PUTACDAT(ledger, property, account, a);
    value = ATOF(TOTFIELD(a, field));
    if (!H.from.is(ledger)) {
      forget_values();
      return true;
    }
    H.verified[col] = 1;
    return true;
  }
  value = H.values[static_cast<size_t>(cells[col]) + static_cast<size_t>(s)];
  ++H.stats.answers;
  return true;
}
