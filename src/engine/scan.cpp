#include "engine/scan.h"

#include <cstring>

#include "engine/internal.h"

using namespace fmt;

namespace {

// Type t's cursor stands on an entry of its type in the leaf NODEA holds as
// read, and the block holds its session lock since it last read (a
// shared-mode open holds none between operations): nobody else has
// written meanwhile, and LAYA is that leaf's.
bool leaf_held(const CFILE* f, int t) {
  return session_held(f) && f->ctype[t] == t && LEAFHELD(f, f->lnode[t]);
}

// The entry after type t's cursor when CNEXT would step to it inside the
// leaf NODEA holds, read nothing, and take it as one whole record:
// nullptr when CNEXT must make the step.
const uint8_t* next_in_place(CFILE* f, int t) {
  // CNEXT's own step from the cursor's place (not a first read, not past
  // the type's end, not a find by key after another program's change).
  if (!leaf_held(f, t) || f->stale[t]) return nullptr;
  const int pos = f->lpos[t] + 1;
  if (pos < 1 || pos >= LAYA.n) return nullptr;
  const uint8_t* e = NODEA + LAYA.off[pos];
  if (e[1] != t) return nullptr;  // the type's end: CNEXT tells it
  return e;
}

}  // namespace

long SCANNED = 0;

int16_t CSCAN(CFILE* f, int type, void* data, int len) {
  if (!is_open(f) || type < 1 || type > CMAXTYPE || len < 0) return CNEXT(f, type, data, len);
  const int t = type;
  const uint8_t* e = next_in_place(f, t);
  if (e == nullptr) return CNEXT(f, t, data, len);
  const int kl = node::keylen(e);
  const uint8_t s = e[6 + kl];
  // One entry that is the whole record (first and last segment), with a key
  // the cursor holds whole.
  if (s != LASTSEG || kl - 1 > CMAXKEY) return CNEXT(f, t, data, len);
  // The cursor as SETCUR places it.
  PLACECUR(f, t, f->lnode[t], f->lpos[t] + 1, e, kl);
  f->locked[t] = 'U';  // CNEXT lets go of the record lock (held only in name here)
  f->keyp = f->ckey[t];
  // The data as GETDATA gives it.
  const int plen = e[0] - kl - 6;
  if (len == 0 || plen == 0 || data == nullptr) {
    f->total = 0;
    f->datalen = static_cast<int16_t>(plen);
  } else {
    const int n = plen < len ? plen : len;
    copy_short(data, e + 7 + kl, static_cast<size_t>(n));
    f->datalen = static_cast<int16_t>(n);
    f->total = static_cast<int16_t>(plen);
  }
  f->result = COK;
  ++SCANNED;
  return COK;
}

void CSCANEND(CFILE* f, int type) {
  if (!is_open(f) || type < 1 || type > CMAXTYPE) return;
  const int t = type;
  if (f->keyp != f->ckey[t]) return;  // the last step was CNEXT's: cur is its
  if (leaf_held(f, t) && f->lpos[t] >= 0 && f->lpos[t] < LAYA.n) {
    SETCUR(f, t, f->lnode[t], f->lpos[t]);
    f->keyp = reinterpret_cast<const char*>(f->cur) + 1;
    return;
  }
  // The file may have changed: the entry under the cursor as it now stands,
  // the step's answer kept.
  const int16_t number = f->number, datalen = f->datalen, total = f->total, result = f->result;
  CGETCUR(f, t, nullptr, 0);
  f->number = number;
  f->datalen = datalen;
  f->total = total;
  f->result = result;
}
