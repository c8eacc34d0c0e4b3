#include "ledger/transactions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/convert.h"
#include "console/fatal.h"
#include "data/fields.h"
#include "data/files.h"
#include "data/keys.h"
#include "data/records.h"
#include "engine/cfile.h"
#include "engine/scan.h"
#include "ledger/accounts.h"
#include "ledger/chartwalk.h"
#include "ledger/flatmap.h"
#include "ledger/kept.h"
#include "ledger/tranread.h"
#include "console/found.h"
#include "data/dates.h"

namespace {

// Whether the index entry key belongs to the walk of (property, account)
// up to the date end (YYMMDD).
bool in_walk(const char* key, const char* property, const char* account, const char* end) {
  if (strnlen(key, TRNKLEN + 1) < static_cast<size_t>(TRNKLEN)) return false;
  const size_t plen = strnlen(property, PRPKLEN);
  if (std::memcmp(key, property, plen) != 0) return false;
  if (plen < static_cast<size_t>(PRPKLEN) && key[plen] != ' ') return false;
  const size_t alen = strnlen(account, ACCTLEN);
  if (std::memcmp(key + PRPKLEN, account, alen) != 0) return false;
  // A shorter account number must not take in the transactions of the
  // longer numbers it begins ("400" against "4000").
  if (alen < static_cast<size_t>(ACCTLEN) && key[PRPKLEN + alen] != ' ') return false;
  return std::memcmp(key + PRPKLEN + ACCTLEN, end, DATKLEN) <= 0;
}

// Reads the data record of the index entry the cursor of type 3 stands on.
int read_data(CFILE* trans, const char* account, char* buffer) {
  const int rc = READTRAN(trans, trans->number, buffer);
  if (rc != COK) {
    DSPCERR("finding tran data", "Account", account, rc);
    return -1;
  }
  return 0;
}

// Checks the entry the cursor of type 3 stands on and reads its data record.
int take(CFILE* trans, const char* property, const char* account, const char* to, char* buffer) {
  char end[DATESIZE];
  REALDATE(end, to);
  if (!in_walk(trans->keyp, property, account, end)) return -1;
  return read_data(trans, account, buffer);
}

}  // namespace

namespace {

// An index entry of type 3 the cursor was left on: its key and number,
// and the file as it stood.
struct Placed {
  KEPTFROM trans;
  char entry[CMAXKEY + 1] = {};
  int32_t number = 0;

  // Keeps the entry of key and number n of t; false (nothing kept) when the
  // key does not fit.
  bool take(const CFILE* t, const char* key, int32_t n) {
    if (std::strlen(key) >= sizeof entry) {
      trans.file = nullptr;
      return false;
    }
    trans.take(t);
    STRZCPY(entry, key, sizeof entry);
    number = n;
    return true;
  }
  // Whether the cursor of t still stands on the entry and t is unchanged.
  bool still(CFILE* t) const {
    return CGETCUR(t, TRNINDEX, nullptr, 0) == COK && trans.is(t) && t->number == number &&
           std::strcmp(t->keyp, entry) == 0;
  }
};

// Where the last seek landed: a walk that starts where ANYTRAN just looked
// (the general ledger asks whether an account has transactions, then walks
// them) takes the entry under the cursor again instead of a find, while the
// cursor still stands on it and the file is unchanged.
struct Landed {
  Placed at;                   // the entry it landed on
  char key[TRNKLEN + 1] = {};  // the key sought
} landed;

// Where the last seek, or the step that ended a walk, left the cursor of
// type 3: its entry, and a key that no entry before it passes (the key the
// seek looked for, or the entry the step left; entries are in key byte
// order first). A seek for a
// key above that bound lands on the entry again when the entry is not below
// the key sought (a larger key, or the same key with a number of 0 or more:
// the seek's own number is 0), while the cursor still stands on it and the
// file is unchanged: the general ledger's seek for the next account of a
// property lands where the walk of the one before it stopped.
struct Walked {
  Placed at;
  char bound[CMAXKEY + 1] = {};
} walked;
long walkedused = 0;

// The cursor of type 3 as a seek for bound, or a step from an entry of key
// bound, left it.
void walked_to(CFILE* trans, const char* bound) {
  if (std::strlen(bound) >= sizeof walked.bound) {
    walked.at.trans.file = nullptr;
    return;
  }
  if (walked.at.take(trans, trans->ckey[TRNINDEX], trans->cnum[TRNINDEX]))
    STRZCPY(walked.bound, bound, sizeof walked.bound);
}

// Whether an index entry of key entry and number n is not below (key, 0).
bool not_below(const char* entry, int32_t n, const char* key) {
  const int order = std::strcmp(key, entry);
  return order < 0 || (order == 0 && n >= 0);
}

// Index entries a seek steps over at most, from where a walk left the
// cursor, before it finds its key instead: a step costs a fraction of a
// find, and the next account's entries of a property often begin a few
// entries on.
constexpr int SEEKSTEPS = 5;

// Whether the first index entry not below (key, 0) is the one the cursor
// stands on or one of the SEEKSTEPS after it, by what walked knows of it
// (no entry before the cursor's passes its bound) and by the entries
// stepped over; the cursor then stands on it. False when it is not (the
// cursor may have been stepped on). in_place: the caller knows that the
// cursor stands where walked was taken and the file is unchanged (it made
// every operation since, and reads holding the file's lock).
bool walked_lands(CFILE* trans, const char* key, bool in_place, bool& stepped) {
  stepped = false;
  if (walked.at.trans.file != trans || std::strcmp(walked.bound, key) >= 0) return false;
  if (!in_place && !walked.at.still(trans)) return false;
  if (not_below(walked.at.entry, walked.at.number, key)) return true;
  for (int k = 0; k < SEEKSTEPS; ++k) {
    stepped = true;
    if (CSCAN(trans, TRNINDEX, nullptr, 0) != COK) return false;  // the find tells what there is
    if (not_below(trans->keyp, trans->number, key)) return true;
  }
  return false;
}

// Places the cursor of type 3 on the first index entry not below (property,
// account, from): COK, or the find's result (CNOTFOUND when there is none).
// keep: where it landed is kept for the next seek. in_place: as for
// walked_lands.
int place(CFILE* trans, const char* property, const char* account, const char* from, bool keep,
          bool in_place = false) {
  char key[TRNKLEN + 1];
  MAKTRNKE(key, property, account, from);
  if (landed.at.trans.file == trans && std::strcmp(landed.key, key) == 0 && landed.at.still(trans)) return COK;
  landed.at.trans.file = nullptr;  // (its path left: taking the same one again copies nothing)
  bool stepped = false;
  if (walked_lands(trans, key, in_place, stepped)) {
    ++walkedused;
    if (stepped) walked_to(trans, key);
  } else {
    walked.at.trans.file = nullptr;
    if (const int rc = CFOUND(trans, TRNINDEX, key, 0, nullptr, 0); rc != COK) return rc;
    walked_to(trans, key);
  }
  if (keep && landed.at.take(trans, trans->keyp, trans->number)) STRZCPY(landed.key, key, sizeof landed.key);
  return COK;
}

// place; false when there is no entry (or the find failed, told).
bool seek(CFILE* trans, const char* property, const char* account, const char* from, bool keep) {
  return LANDED(place(trans, property, account, from, keep), "finding tran", "Account", account);
}

// Steps the cursor of type 3 to the next index entry: COK, with in telling
// whether it is in the walk of (property, account) up to end (YYMMDD), or
// the step's result. Where the walk ends the cursor is kept for the next
// seek.
int step(CFILE* trans, const char* property, const char* account, const char* end, bool& in) {
  char from[sizeof trans->ckey[TRNINDEX]];  // the key of the entry stepped from
  std::memcpy(from, trans->ckey[TRNINDEX], sizeof from);
  from[sizeof from - 1] = '\0';
  walked.at.trans.file = nullptr;
  if (const int rc = CSCAN(trans, TRNINDEX, nullptr, 0); rc != COK) return rc;
  in = in_walk(trans->keyp, property, account, end);
  if (!in) walked_to(trans, from);  // the walk ends here, where the next seek may go on
  return COK;
}

}  // namespace

int GETFTRAN(CFILE* trans, const char* property, const char* account, const char* from,
             const char* to, char* buffer) {
  if (!seek(trans, property, account, from, false)) return -1;
  return take(trans, property, account, to, buffer);
}

bool ANYTRAN(CFILE* trans, const char* property, const char* account, const char* from,
             const char* to) {
  if (!seek(trans, property, account, from, true)) return false;
  char end[DATESIZE];
  REALDATE(end, to);
  return in_walk(trans->keyp, property, account, end);
}

int GETNTRAN(CFILE* trans, const char* property, const char* account, const char* to,
             char* buffer) {
  char end[DATESIZE];
  REALDATE(end, to);
  bool in = false;
  if (!LANDED(step(trans, property, account, end, in), "finding tran", "Account", account) || !in) return -1;
  return read_data(trans, account, buffer);
}

long TRANSEEKS() { return walkedused; }

namespace {

// What a sum is of: property, account and dates.
struct SumKey {
  // Property, account, from and to, each ended by a zero byte; zero bytes
  // after them.
  char text[(PRPKLEN + ACCTLEN + 2 * DATESIZE + 2 + 7) / 8 * 8] = {};  // whole words
  bool operator==(const SumKey& o) const { return std::memcmp(text, o.text, sizeof text) == 0; }
  // False when the texts do not fit (keys and dates always do).
  bool make(const char* property, const char* account, const char* from, const char* to) {
    size_t at = 0;
    for (const char* t : {property, account, from, to}) {
      const size_t n = strnlen(t, sizeof text);
      if (at + n + 1 > sizeof text) return false;
      std::memcpy(text + at, t, n);
      at += n + 1;
    }
    return true;
  }
};
struct SumHash {
  size_t operator()(const SumKey& k) const {
    // Eight bytes at a time.
    uint64_t h = 0;
    for (size_t at = 0; at < sizeof k.text; at += 8) {
      uint64_t w;
      std::memcpy(&w, k.text + at, sizeof w);
      h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    }
    // Every bit of h into the low ones, which pick the slot.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return static_cast<size_t>(h);
  }
};
struct SumValue {
  double sum = 0;
  int sign = 0;
};
// Every sum of a run: a statement asks for an account's sum of each
// property twice (the income base of the percentages, then the account's
// line). Each holds while the transaction file is unchanged since it was
// made, with the same sign of the account's class.
struct Sums {
  static constexpr size_t MAXSUMS = size_t{1} << 18;  // then all are dropped and kept anew
  KEPTFROM trans;
  uint32_t epoch = 0;
  FLATMAP<SumKey, SumValue, SumHash> map;

  bool valid(const CFILE* t) const { return epoch == LEDEPOCH() && trans.is(t); }
  void renew(const CFILE* t) {
    if (valid(t) && map.size() < MAXSUMS) return;
    map.clear();
    trans.take(t);
    epoch = LEDEPOCH();
  }
} sums;

// The last sum GETTRANS made: the month, quarter and year to date of an
// account as of one date all take the same range, so it is walked once.
struct Sum {
  bool on = false;
  KEPTFROM ledger, trans;
  SumKey key;
  double sum = 0;
  int sign = 0;        // of the account's class
  uint32_t epoch = 0;  // LEDEPOCH when it was made

  bool same(const CFILE* l, const CFILE* t, const SumKey& k, int s) const {
    return on && key == k && sign == s && epoch == LEDEPOCH() && ledger.is(l) && trans.is(t);
  }
} lastsum;

void remember(CFILE* ledger, CFILE* trans, const SumKey& key, double sum, int sign) {
  lastsum.on = true;
  lastsum.ledger.take(ledger);
  lastsum.trans.take(trans);
  lastsum.key = key;
  lastsum.sum = sum;
  lastsum.sign = sign;
  lastsum.epoch = LEDEPOCH();
}

}  // namespace

namespace {

// A name of a run's sums (a property code or an account number) as a key:
// its text and zero bytes after it.
struct NameKey {
  char text[16] = {};
  bool operator==(const NameKey& o) const { return std::memcmp(text, o.text, sizeof text) == 0; }
  // False when the name does not fit.
  bool make(const char* name) {
    const size_t n = strnlen(name, sizeof text);
    if (n >= sizeof text) return false;
    std::memcpy(text, name, n);
    return true;
  }
};
struct NameHash {
  size_t operator()(const NameKey& k) const {
    uint64_t a, b;
    std::memcpy(&a, k.text, sizeof a);
    std::memcpy(&b, k.text + 8, sizeof b);
    uint64_t h = (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full);
    h ^= h >> 29;
    return static_cast<size_t>(h);
  }
};

// A transaction of a run's sums: its number and what its record adds to a
// sum (amount and debit/credit sign, as GETTRANS reads them).
struct Counted {
  int32_t number = 0;
  int drcr = 0;
  double amount = 0;
};

// The run's sums (TRANSUMS): the transactions of each property and account
// in walk order, found by one pass at the first question.
struct Pass {
  bool on = false;     // a TRANSUMS is alive
  bool asked = false;  // it was asked its first question (one pass each at most)
  bool made = false;   // a pass of its request (properties, classes, dates) was made
  bool good = false;   // and it read every walk and record
  KEPTFROM trans;
  uint32_t epoch = 0;  // LEDEPOCH of the pass
  std::vector<std::string> properties;
  std::string classes;
  char from[DATESIZE] = {}, to[DATESIZE] = {};  // MMDDYY, as asked
  FLATMAP<NameKey, uint32_t, NameHash> props, accts;
  uint32_t naccts = 0;
  // Walk (property p, account a) holds counted[first[p * naccts + a] ..
  // first[p * naccts + a + 1]).
  std::vector<uint32_t> first;
  std::vector<Counted> counted;
  std::vector<std::pair<int32_t, uint32_t>> order;  // (number, place in counted): the records' order
  long passes = 0, answers = 0;

  void drop() {
    props.clear();
    accts.clear();
    naccts = 0;
    first.clear();
    counted.clear();
    order.clear();
    good = false;
  }
} pass;

constexpr int32_t STEPFOR = 8;  // a record at most this many numbers on is stepped to, not found

// The walks of every property and account of the pass, in key order, and
// then their data records in number order: good when the file gave every
// walk and record as the walks would, and did not change meanwhile. An
// engine failure leaves the pass not good (the walks asked after it meet
// the failure and tell it as they always do).
bool make_pass(CFILE* ledger, CFILE* trans) {
  pass.drop();
  ++pass.passes;
  const uint32_t updcount = trans->updcount, writes = trans->writes;
  std::vector<std::string> accounts;
  CHARTWALK chart;
  for (bool on = chart.first(ledger, ""); on; on = chart.next())
    if (const int c = TYPEACT(ledger, chart.number[0]); c != 0 && pass.classes.find(static_cast<char>(c)) != std::string::npos)
      accounts.push_back(chart.number);
  for (const std::string& a : accounts) {
    NameKey k;
    if (k.make(a.c_str())) pass.accts.put(k, pass.naccts++);
  }
  uint32_t nprops = 0;
  for (const std::string& p : pass.properties) {
    NameKey k;
    if (k.make(p.c_str())) pass.props.put(k, nprops++);
  }
  pass.first.reserve(size_t{nprops} * pass.naccts + 1);
  char end[DATESIZE];
  REALDATE(end, pass.to);
  // The index walks, as GETFTRAN and GETNTRAN make them.
  bool placed_once = false;
  for (const std::string& p : pass.properties) {
    NameKey pk;
    if (!pk.make(p.c_str())) continue;
    for (const std::string& a : accounts) {
      NameKey ak;
      if (!ak.make(a.c_str())) continue;
      pass.first.push_back(static_cast<uint32_t>(pass.counted.size()));
      // After its first seek the pass makes every operation on the file
      // and holds its lock: the cursor stands where the last walk left it.
      int rc = place(trans, p.c_str(), a.c_str(), pass.from, false, placed_once);
      placed_once = true;
      bool in = rc == COK && in_walk(trans->keyp, p.c_str(), a.c_str(), end);
      while (in) {
        pass.order.emplace_back(trans->number, static_cast<uint32_t>(pass.counted.size()));
        pass.counted.push_back(Counted{trans->number, 0, 0});
        rc = step(trans, p.c_str(), a.c_str(), end, in);
        in = in && rc == COK;
      }
      if (rc != COK && !LANDEND(rc)) return false;
    }
  }
  pass.first.push_back(static_cast<uint32_t>(pass.counted.size()));
  // The data records, each read as READTRAN reads it (the first record of
  // its number): stepped to from the one before when it lies a few numbers
  // on, else found.
  std::sort(pass.order.begin(), pass.order.end());
  char buf[TRANBUFLEN];
  bool placed = false;  // the type-1 cursor stands on the record of number at
  int32_t at = 0;
  int drcr = 0;
  double amount = 0;
  for (size_t i = 0; i < pass.order.size(); ++i) {
    const int32_t n = pass.order[i].first;
    if (i == 0 || n != pass.order[i - 1].first) {
      bool got = false;
      if (placed && n > at && int64_t{n} - at <= STEPFOR) {
        for (int k = 0; k < STEPFOR && !got; ++k) {
          std::memset(buf, 0, sizeof buf);
          if (CSCAN(trans, TRNREC, buf, TRANREADLEN) != COK || trans->keyp[0] != '\0' ||
              trans->number > n)
            break;
          got = trans->number == n;
        }
      }
      if (!got) {
        std::memset(buf, 0, sizeof buf);
        if (CFIND(trans, TRNREC, "", n, buf, TRANREADLEN) != COK) return false;
      }
      placed = true;
      at = n;
      const int len = trans->datalen;
      amount = ATOF(GETFIELD(buf, TRN_AMOUNT, len));
      drcr = TRANVAL(GETFIELD(buf, TRN_DRCR, len)[0]);
    }
    Counted& c = pass.counted[pass.order[i].second];
    c.amount = amount;
    c.drcr = drcr;
  }
  CSCANEND(trans, TRNREC);
  if (trans->updcount != updcount || trans->writes != writes) return false;
  pass.trans.take(trans);
  pass.epoch = LEDEPOCH();
  return true;
}

// The transactions of the walk of (property, account) from .. to when the
// run's pass holds it for the file as it stands, else nullptr (the walk
// itself is made).
const Counted* passed(CFILE* ledger, CFILE* trans, const char* property, const char* account, const char* from,
                      const char* to, size_t& count) {
  if (!pass.on || std::strcmp(from, pass.from) != 0 || std::strcmp(to, pass.to) != 0) return nullptr;
  if (!pass.asked) {
    pass.asked = true;
    // The pass of a TRANSUMS before with the same request serves while the
    // file is as it read it. Without the file's lock (shared mode) no sums
    // could be trusted.
    if (!pass.made || !pass.good || !pass.trans.is(trans) || pass.epoch != LEDEPOCH()) {
      pass.made = true;
      pass.good = KEPTLOCK(trans) && make_pass(ledger, trans);
    }
  }
  if (!pass.good || !pass.trans.is(trans) || pass.epoch != LEDEPOCH()) return nullptr;
  NameKey pk, ak;
  if (!pk.make(property) || !ak.make(account)) return nullptr;
  const uint32_t* p = pass.props.find(pk);
  const uint32_t* a = pass.accts.find(ak);
  if (p == nullptr || a == nullptr) return nullptr;
  const size_t w = size_t{*p} * pass.naccts + *a;
  count = pass.first[w + 1] - pass.first[w];
  ++pass.answers;
  return pass.counted.data() + pass.first[w];
}

}  // namespace

TRANSUMS::TRANSUMS(const std::vector<std::string>& properties, const char* classes, const char* from,
                   const char* to) {
  pass.on = true;
  pass.asked = false;
  if (pass.made && pass.classes == classes && std::strcmp(pass.from, from) == 0 &&
      std::strcmp(pass.to, to) == 0 && pass.properties == properties)
    return;  // the same request: the pass made for it may serve again
  pass.drop();
  pass.made = false;
  pass.trans = KEPTFROM{};
  pass.properties = properties;
  pass.classes = classes;
  STRZCPY(pass.from, from, sizeof pass.from);
  STRZCPY(pass.to, to, sizeof pass.to);
}

TRANSUMS::~TRANSUMS() { pass.on = false; }

TRANSUMSTATS TRANSUMCOUNTS() { return {pass.passes, pass.answers}; }

double GETTRANS(CFILE* ledger, CFILE* trans, const char* property, const char* account,
                const char* from, const char* to) {
  // A change by another program since the last wait must be seen before a
  // kept sum is given.
  KEPTTOUCH(trans);
  const int sign = ACTVAL(TYPEACT(ledger, account[0]));
  size_t count = 0;
  if (const Counted* c = passed(ledger, trans, property, account, from, to, count)) {
    double sum = 0;
    for (size_t i = 0; i < count; ++i) sum += c[i].amount * sign * c[i].drcr;
    return sum;
  }
  SumKey key;
  const bool keyed = key.make(property, account, from, to);
  if (keyed && lastsum.same(ledger, trans, key, sign)) return lastsum.sum;
  if (const SumValue* v = keyed ? sums.map.find(key) : nullptr;
      v != nullptr && v->sign == sign && sums.valid(trans)) {
    const double sum = v->sum;
    remember(ledger, trans, key, sum, sign);
    return sum;
  }
  const uint32_t updcount = trans->updcount, writes = trans->writes;
  char buf[TRANBUFLEN];
  double sum = 0;
  for (int rc = GETFTRAN(trans, property, account, from, to, buf); rc == 0;
       rc = GETNTRAN(trans, property, account, to, buf)) {
    const int len = trans->datalen;
    sum += ATOF(GETFIELD(buf, TRN_AMOUNT, len)) * sign * TRANVAL(GETFIELD(buf, TRN_DRCR, len)[0]);
  }
  // Kept only when the file did not change before or during the walk (the
  // counter read before it may be older than the walk's first operation).
  if (keyed && trans->updcount == updcount && trans->writes == writes) {
    sums.renew(trans);
    sums.map.put(key, SumValue{}) = SumValue{sum, sign};
    remember(ledger, trans, key, sum, sign);
  } else {
    lastsum.on = false;
  }
  return sum;
}
