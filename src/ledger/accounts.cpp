#include "ledger/accounts.h"

#include <cstdio>
#include <cstring>

#include "console/found.h"
#include "console/convert.h"
#include "console/entry.h"
#include "console/fatal.h"
#include "data/fields.h"
#include "data/keys.h"
#include "data/records.h"
#include "engine/cfile.h"

namespace {

constexpr int DEFREADLEN = 50;

// The ledger definition's class ranges, kept for the open file they were
// read from: the block, its descriptor and path, and the file's update
// counter. Every write to the file, by this program or another, raises the
// counter in the header, and an open reads it; so a definition changed
// between a close and a reopen (through LEDOPEN or a plain COPEN) or while
// the file is open is read again. LEDOPEN and LEDRESET also drop it.
struct Ranges {
  const CFILE* file = nullptr;
  int16_t handle = -1;
  uint32_t updcount = 0;
  char path[sizeof(CFILE::fpath)] = {};
  unsigned char lo[5] = {}, hi[5] = {};
} kept;

bool kept_for(const CFILE* f) {
  return kept.file == f && f->status == 'O' && kept.handle == f->handle &&
         kept.updcount == f->updcount && std::strcmp(kept.path, f->fpath) == 0;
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
  kept.file = f;
  kept.handle = f->handle;
  kept.updcount = f->updcount;
  std::snprintf(kept.path, sizeof kept.path, "%s", f->fpath);
}

}  // namespace

void LEDRESET() { kept = Ranges{}; }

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
  std::memset(out.data, 0, sizeof out.data);
  out.acclen = out.len = 0;
  int rc = CFIND(ledger, LEDACCT, account, 0, out.data, ACTREADLEN);
  if (rc != COK) DSPCERR("locating account", "Account", account, rc);
  out.acclen = ledger->datalen;
  char key[KEY2LEN + 1];
  MAKKEY2(key, property, account);
  rc = CFIND(ledger, LEDTOTAL, key, 0, out.data + out.acclen, ACTREADLEN);
  if (rc != COK) DSPCERR("locating account total", "Account", account, rc);
  out.len = static_cast<int16_t>(out.acclen + ledger->datalen);
}

const char* ACFIELD(const ACDAT& in, int n) {
  if (n <= 2) return GETFIELD(in.data, n, in.acclen);
  return TOTFIELD(in, n - 2);
}

const char* TOTFIELD(const ACDAT& in, int n) {
  return GETFIELD(in.data + in.acclen, n, in.len - in.acclen);
}

void MAKEANAM(CFILE* ledger, const char* account, char* out) {
  char buf[128 + 1] = {};
  const char* name = "";
  if (LOOKUP(CFIND(ledger, LEDACCT, account, 0, buf, 128), "locating account", "Account", account))
    name = GETFIELD(buf, ACC_NAME, ledger->datalen);
  std::snprintf(out, ACCAPLEN, "%s %s", account, name);
}

int PRINTCA() { return YESNO("Do you want account numbers on report? (Y/N): "); }

int ACCROLE(const char* account, int digits) {
  if (digits < 1 || static_cast<int>(strnlen(account, ACCTLEN + 1)) < digits) return 0;
  const char c = account[digits - 1];
  if (c >= 'A' && c <= 'Z') return c;
  if (c >= '0' && c <= '9') return '0';
  return 0;
}
