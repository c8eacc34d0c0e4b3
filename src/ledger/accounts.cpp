#include "ledger/accounts.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>

#include "console/found.h"
#include "data/convert.h"
#include "console/entry.h"
#include "console/fatal.h"
#include "data/fields.h"
#include "data/keys.h"
#include "data/records.h"
#include "engine/cfile.h"
#include "ledger/chartwalk.h"
#include "ledger/kept.h"
#include "ledger/totals.h"

namespace {

constexpr int DEFREADLEN = 50;

// The ledger definition's class ranges, kept for the open file they were
// read from: the block, its descriptor and path, the file's update counter
// and the block's write count. A write by another program raises the
// counter in the header, and an open reads it; a write through the block
// raises its count; so a definition changed between a close and a reopen
// (through LEDOPEN or a plain COPEN) or while the file is open is read
// again. LEDOPEN and LEDRESET also drop it.
struct Ranges {
  KEPTFROM from;
  unsigned char lo[5] = {}, hi[5] = {};
} kept;

bool kept_for(const CFILE* f) { return kept.from.is(f); }

// The last account record and the last total record PUTACDAT read. The
// account record is the same for every property, so a walk over the
// properties for one account reads it once.
struct Record {
  KEPTFROM from;
  char key[CMAXKEY + 1] = {};
  char data[ACTREADLEN + 1] = {};
  int16_t len = 0;
};
Record lastacc, lasttot;

// Every account record PUTACDAT read from one open, unchanged file, by
// account number: a run over many properties asks for each account of the
// chart once per property, and the chart walk's look-ahead has its cursor
// past the account by then. At most ACCTKEEP records (a chart holds a few
// hundred).
constexpr size_t ACCTKEEP = 4096;
struct Accounts {
  KEPTFROM from;
  std::deque<Record> records;                    // in the order they were kept
  std::unordered_map<std::string, size_t> byno;  // account number -> its place in records
  size_t next = 0;                               // the place after the last one asked for
  void clear() {
    records.clear();
    byno.clear();
    next = 0;
  }
} accounts;

// The kept account record of account, nullptr when not kept. A run asks
// for the chart's accounts in the same order for each property: the record
// kept after the last one asked for is looked at before the table.
const Record* kept_account(const CFILE* f, const char* account) {
  if (!accounts.from.is(f)) return nullptr;
  size_t i = accounts.next;
  if (i >= accounts.records.size() || std::strcmp(accounts.records[i].key, account) != 0) {
    const auto it = accounts.byno.find(account);
    if (it == accounts.byno.end()) return nullptr;
    i = it->second;
  }
  accounts.next = i + 1;
  return &accounts.records[i];
}

void keep_account(const CFILE* f, const Record& r) {
  if (!accounts.from.is(f)) {
    accounts.clear();
    accounts.from.take(f);
  }
  if (accounts.byno.size() < ACCTKEEP && accounts.byno.emplace(r.key, accounts.records.size()).second)
    accounts.records.push_back(r);
}
// The answer made from them (len -1: none).
ACDAT lastout = [] {
  ACDAT a{};
  a.len = -1;
  return a;
}();

bool kept_record(const Record& r, const CFILE* f, const char* key) {
  return r.from.is(f) && std::strcmp(r.key, key) == 0;
}

// Entries a read steps over from the cursor before it takes a find instead:
// between two posting accounts of a property's totals lie the totals of the
// chart's format lines.
constexpr int STEPMAX = 8;

// Reads the record (type, key, number 0) into data without a find where the
// cursor of the type reaches it: it stands on it (a walk of the chart just
// stepped there) or the record follows it within steps entries (the next
// account of a property's totals, as a walk over the chart per property asks
// for them). The cursor and the answer are then as a find leaves them. False
// when the record is not reached so (the cursor may have moved on).
bool step_to(CFILE* f, int type, const char* key, char* data, int steps) {
  if (type < 0 || type >= CTYPES || f->ctype[type] != type || f->deleted[type] != 0) return false;
  int order = std::strcmp(f->ckey[type], key);
  if (order == 0 && f->cnum[type] == 0) return CGETCUR(f, type, data, ACTREADLEN) == COK;
  for (int k = 0; k < steps && order < 0; ++k) {
    if (CNEXT(f, type, data, ACTREADLEN) != COK) return false;
    order = std::strcmp(f->ckey[type], key);
    if (order == 0) return f->cnum[type] == 0;
  }
  return false;
}

// Reads the record of type and key into r, fatal when it is missing; steps
// as step_to.
void read_record(CFILE* f, int type, const char* key, const char* what, const char* account, Record& r,
                 int steps) {
  r.key[0] = '\0';  // kept for no key until read whole
  int rc = COK;
  if (!step_to(f, type, key, r.data, steps)) rc = CFIND(f, type, key, 0, r.data, ACTREADLEN);
  if (rc != COK) DSPCERR(what, "Account", account, rc);
  r.len = f->datalen;
  r.from.take(f);
  const size_t n = strnlen(key, sizeof r.key - 1);
  std::memcpy(r.key, key, n);
  r.key[n] = '\0';
}

void load_ranges(CFILE* f) {
  char buf[DEFREADLEN + 1] = {};
  int rc = CFIND(f, LEDDEF, "", LEDDEFNO, buf, DEFREADLEN);
  if (rc != COK) DSPCERR("locating ledger definition", "", "", rc);
  const int len = f->datalen;
  for (int c = 0; c < 5; ++c) {
    kept.lo[c] = static_cast<unsigned char>(GETFIELD(buf, LDEF_LOW(c), len)[0]);
    kept.hi[c] = static_cast<unsigned char>(GETFIELD(buf, LDEF_HIGH(c), len)[0]);
  }
  kept.from.take(f);
}

}  // namespace

namespace {
uint32_t epoch = 0;  // raised by every LEDRESET
}  // namespace

uint32_t LEDEPOCH() { return epoch; }

void LEDRESET() {
  ++epoch;
  kept = Ranges{};
  lastacc = Record{};
  lasttot = Record{};
  lastout.len = -1;
  accounts.clear();
  accounts.from = KEPTFROM{};
  TOTFORGET();
  CHARTFORGET();
}

int LEDOPEN(CFILE* ledger, const char* name) {
  LEDRESET();
  return COPEN(ledger, name);
}

int TYPEACT(CFILE* ledger, char c) {
  if (!kept_for(ledger)) load_ranges(ledger);
  static const char classes[5] = {'A', 'L', 'Q', 'I', 'E'};
  const unsigned char u = static_cast<unsigned char>(c);
  for (int k = 0; k < 5; ++k)
    if (u >= kept.lo[k] && u <= kept.hi[k]) return classes[k];
  return 0;
}

int ACTVAL(int cls) { return (cls == 'A' || cls == 'E') ? 1 : -1; }

int TRANVAL(char flag) { return flag == 'D' ? 1 : -1; }

void PUTACDAT(CFILE* ledger, const char* property, const char* account, ACDAT& out) {
  static_assert(ACTOTMAX == TOTFLDS, "a total record's fields");
  bool same = true;  // both records as for the last answer: give it again
  if (!kept_record(lastacc, ledger, account)) {
    if (const Record* r = kept_account(ledger, account)) {
      lastacc = *r;
    } else {
      read_record(ledger, LEDACCT, account, "locating account", account, lastacc, 0);
      keep_account(ledger, lastacc);
    }
    same = false;
  }
  char key[KEY2LEN + 1];
  MAKKEY2(key, property, account);
  if (!kept_record(lasttot, ledger, key)) {
    // The next total of the same property lies a few entries on (a walk over
    // the chart per property); another property's lies far away.
    const bool near = lasttot.from.is(ledger) && std::strncmp(lasttot.key, key, PRPKLEN) == 0;
    read_record(ledger, LEDTOTAL, key, "locating account total", account, lasttot, near ? STEPMAX : 0);
    same = false;
  }
  if (same && lastout.len >= 0) {
    std::memcpy(out.data, lastout.data, static_cast<size_t>(lastout.len) + 1);
    out.acclen = lastout.acclen;
    out.len = lastout.len;
    std::memcpy(out.toff, lastout.toff, sizeof out.toff);
    return;
  }
  // Both records back to back, then zero bytes: a last field without its
  // terminator ends there.
  std::memcpy(out.data, lastacc.data, static_cast<size_t>(lastacc.len));
  std::memcpy(out.data + lastacc.len, lasttot.data, static_cast<size_t>(lasttot.len));
  out.acclen = lastacc.len;
  out.len = static_cast<int16_t>(lastacc.len + lasttot.len);
  static_assert(sizeof out.data >= 2 * ACTREADLEN + 1, "room for a zero byte after both records");
  out.data[out.len] = '\0';
  // Where each field starts, as GETFIELD would find it: past the end, none.
  field_offsets(out.data + out.acclen, lasttot.len, out.toff, ACTOTMAX);
  out.toff[0] = -1;
  std::memcpy(lastout.data, out.data, static_cast<size_t>(out.len) + 1);
  lastout.acclen = out.acclen;
  lastout.len = out.len;
  std::memcpy(lastout.toff, out.toff, sizeof out.toff);
}

const char* ACFIELD(const ACDAT& in, int n) {
  if (n <= 2) return GETFIELD(in.data, n, in.acclen);
  return TOTFIELD(in, n - 2);
}

const char* TOTFIELD(const ACDAT& in, int n) {
  if (n >= 1 && n <= ACTOTMAX) return in.toff[n] < 0 ? "" : in.data + in.acclen + in.toff[n];
  return GETFIELD(in.data + in.acclen, n, in.len - in.acclen);
}

void MAKEANAM(CFILE* ledger, const char* account, char* out) {
  constexpr int NAMEREAD = 128;
  char buf[NAMEREAD + 1] = {};
  const char* name = "";
  // A kept record read whole within the 128 bytes is what the find reads.
  const Record* r = kept_account(ledger, account);
  if (r != nullptr && r->len <= NAMEREAD)
    name = GETFIELD(r->data, ACC_NAME, r->len);
  else if (LOOKUP(CFIND(ledger, LEDACCT, account, 0, buf, NAMEREAD), "locating account", "Account", account))
    name = GETFIELD(buf, ACC_NAME, ledger->datalen);
  // "account name", cut to ACCAPLEN - 1 characters.
  const size_t n = STRZCPY(out, account, ACCAPLEN);
  if (n + 1 < static_cast<size_t>(ACCAPLEN)) {
    out[n] = ' ';
    STRZCPY(out + n + 1, name, ACCAPLEN - n - 1);
  }
}

int PRINTCA() { return YESNO("Do you want account numbers on report? (Y/N): "); }

int ACCROLE(const char* account, int digits) {
  if (digits < 1 || static_cast<int>(strnlen(account, ACCTLEN + 1)) < digits) return 0;
  const char c = account[digits - 1];
  if (c >= 'A' && c <= 'Z') return c;
  if (c >= '0' && c <= '9') return '0';
  return 0;
}
