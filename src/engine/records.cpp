// Record and key access: the operations of cfile.h. Each public operation
// checks the block and its arguments, runs its core inside a read or write
// section (share.cpp), and leaves its result in `result`. The cores (upper
// case, internal.h) do the work and are also used by the semaphores.
#include <atomic>
#include <climits>
#include <cstring>

#include "engine/internal.h"
#include "engine/journal.h"
#include "engine/platform.h"
#include "engine/undo.h"

using namespace fmt;

// ---- block check letters ----

char CHECKPSP(const CFILE* f) {
  if (f->chk_v != 'V' || f->chk_a1 != 'A' || f->chk_l != 'L' || f->chk_i != 'I' ||
      f->chk_d != 'D' || f->chk_a2 != 'A' || f->chk_t != 'T' || f->chk_e != 'E')
    return 'I';
  return f->status;
}

void SETPSP(CFILE* f, char st) {
  f->chk_v = 'V';
  f->chk_a1 = 'A';
  f->chk_l = 'L';
  f->chk_i = 'I';
  f->chk_d = 'D';
  f->chk_a2 = 'A';
  f->chk_t = 'T';
  f->chk_e = 'E';
  f->status = st;
}

namespace {

constexpr int KEYBUF = CMAXKEY + 3;  // type byte, key (+ one byte for the next-key probe), 0

void clear_answer(CFILE* f) {
  f->number = 0;
  f->datalen = 0;
  std::memset(f->cur, 0, sizeof f->cur);
  f->curend = 0;
  f->keyp = reinterpret_cast<const char*>(f->cur);
}

void reset_cursors(CFILE* f) {
  for (int t = 0; t < CTYPES; ++t) {
    f->ctype[t] = -1;
    f->lpos[t] = -1;
    f->lnode[t] = -1;
    f->deleted[t] = 0;
    UNDOKEY(f, t);
    f->ckey[t][0] = 0;
    f->cnum[t] = 0;
    f->cseg[t] = 0;
    f->locked[t] = 'U';
    f->stale[t] = 0;
  }
  f->curend = sizeof f->cur;
  for (int t = 0; t < CTYPES; ++t) f->fnode[t][0] = f->fnode[t][1] = -1;
  f->slock = 'U';
  f->insema = 0;
  f->rnest = f->wnest = 0;
  f->flock = 'U';
  f->jcheck = 0;
  f->holding = 0;
  f->extended = 0;
}

// Copies the record under the cursor (entry `pos` of `leaf` in NODEA) into
// (buf, size): see the rules in cfile.h.
int16_t GETDATA(CFILE* f, int16_t leaf, int pos, void* buf, int size, int kl = -1) {
  const uint8_t* e = NODEA + LAYA.off[pos];
  if (kl < 0) kl = node::keylen(e);
  int plen = e[0] - kl - 6;
  if (size <= 0 || plen == 0 || buf == nullptr) {
    f->total = 0;
    f->datalen = static_cast<int16_t>(plen);
    return 0;
  }
  uint8_t* out = static_cast<uint8_t*>(buf);
  long running = 0, copied = 0;
  bool full = false;
  int16_t res = 0;
  for (int walked = 0;; ++walked) {
    if (walked > 0) {
      kl = node::keylen(e);
      plen = e[0] - kl - 6;
    }
    if (!full) {
      long room = size - copied;
      long n = plen < room ? plen : room;
      std::memcpy(out + copied, e + 7 + kl, static_cast<size_t>(n));
      copied += n;
      if (running + plen > size) full = true;
    }
    running += plen;
    uint8_t s = e[6 + kl];
    if (s & LASTSEG) break;
    if (walked > 2 * 128) {  // no record has this many segments
      res = CSEQERR;
      break;
    }
    int16_t r = LEAFNEXT(f, leaf, pos);
    if (r == CNOTFOUND) break;
    if (r) return r;
    e = NODEA + LAYA.off[pos];
    if ((node::seg(e) & SEQMASK) != s + 1) res = CSEQERR;
  }
  f->datalen = static_cast<int16_t>(copied);
  f->total = static_cast<int16_t>(running > SHRT_MAX ? SHRT_MAX : running);
  return res;
}

// Reads the record under type t's cursor (its leaf in NODEA); kl is its
// entry's key length when known.
int16_t read_current(CFILE* f, int t, void* data, int len, int kl = -1) {
  int16_t r = GETDATA(f, f->lnode[t], f->lpos[t], data, len, kl);
  f->keyp = reinterpret_cast<const char*>(f->cur) + 1;
  return r;
}

}  // namespace

// ---- cores ----

namespace {

// The answer of a find whose probe `pr` for type t landed at (leaf, pos) of
// the leaf in NODEA: positions t's cursor on the first entry from there on
// and answers 0, 1, 2 or -1 as FINDKEY does.
int16_t FINDAT(CFILE* f, int t, const node::Probe& pr, int16_t leaf, int pos, void* data,
               int len) {
  int16_t r = LEAFSKIP(f, leaf, pos);
  if (r == CNOTFOUND) {
    f->ctype[t] = static_cast<int16_t>(t + 1);
    f->lnode[t] = leaf;
    f->lpos[t] = static_cast<int16_t>(LAYA.n - 1);
    UNDOKEY(f, t);
    f->ckey[t][0] = 0;
    f->cnum[t] = 0;
    f->deleted[t] = 0;
    f->stale[t] = 0;
    clear_answer(f);
    return CNOTFOUND;
  }
  if (r) return r;
  SETCUR(f, t, leaf, pos);
  const uint8_t* e = NODEA + LAYA.off[pos];
  int cmp;
  if (node::KEYCMP(e, pr) == 0)
    cmp = 0;
  else if (node::keylen(e) == pr.keylen &&
           std::memcmp(e + 1, pr.key, static_cast<size_t>(pr.keylen)) == 0)
    cmp = 1;
  else
    cmp = 2;
  if (f->ctype[t] != t) {
    clear_answer(f);
    return CNOTFOUND;
  }
  r = read_current(f, t, data, len);
  return r ? r : static_cast<int16_t>(cmp);
}

}  // namespace

int16_t FINDKEY(CFILE* f, int t, const char* key, int32_t number, void* data, int len) {
  uint8_t kb[KEYBUF];
  int kl = make_key(t, key, kb, KEYBUF - 1);
  node::Probe pr{kb, kl, number, 0};
  int16_t leaf;
  int pos;
  if (!NEARSRCH(f, t, pr, leaf, pos)) {
    if (TREESRCH(f, pr, leaf, pos)) {
      f->error = ERRCDE;
      return CBADTREE;
    }
    NEARTAKE(f, t);
  }
  return FINDAT(f, t, pr, leaf, pos, data, len);
}

int16_t FIRSTKEY(CFILE* f, int t, void* data, int len) {
  // The probe (type, "", 0) lands after the type's records with key "" and
  // a negative number, which sort before it. Step back over the entries of
  // the type in front of the probe's place, so the cursor lands on the
  // type's true first record. All of it runs inside one read section, so the
  // positional steps are sound in shared mode too; the cursor's key and
  // number are then those of that record.
  uint8_t kb[1] = {static_cast<uint8_t>(t)};
  node::Probe pr{kb, 1, 0, 0};
  int16_t leaf;
  int pos;
  if (TREESRCH(f, pr, leaf, pos)) {
    f->error = ERRCDE;
    return CBADTREE;
  }
  int16_t held = leaf;  // the leaf NODEA holds
  long limit = max_nodes(f) * (MAXCOUNT + 1);
  for (long steps = 0;; ++steps) {
    if (steps > limit) return CBADTREE;
    int16_t pl = leaf;
    int pp = pos;
    int16_t r = LEAFPREV(f, pl, pp);
    held = pl;
    if (r == CNOTFOUND) break;
    if (r) return r;
    if (NODEA[LAYA.off[pp] + 1] != t) break;
    leaf = pl;
    pos = pp;
  }
  if (held != leaf) {
    int16_t r = LOADLEAF(f, leaf);
    if (r) return r;
  }
  int16_t r = FINDAT(f, t, pr, leaf, pos, data, len);
  return r > 0 ? 0 : r;
}

namespace {

// What the find of the record after type t's cursor looks for: (ckey,
// cnum + 1), or ckey followed by the byte 1 and number 0 when cnum + 1
// would overflow. key holds KEYBUF bytes.
int32_t next_target(const CFILE* f, int t, char* key) {
  std::memcpy(key, f->ckey[t], CMAXKEY + 1);
  key[CMAXKEY + 1] = 0;
  if (f->cnum[t] != INT32_MAX) return f->cnum[t] + 1;
  size_t n = std::strlen(key);
  key[n] = '\x01';
  key[n + 1] = 0;
  return 0;
}

// The record after type t's cursor by that find: 0, or -1 at the end with
// ckey put back and cnum the number searched for.
int16_t next_by_key(CFILE* f, int t, void* data, int len) {
  char key[KEYBUF];
  char saved[CMAXKEY + 1];
  std::memcpy(saved, f->ckey[t], sizeof saved);
  int32_t num = next_target(f, t, key);
  int16_t r = FINDKEY(f, t, key, num, data, len);
  if (r >= 0) return 0;
  if (r == CNOTFOUND) {
    UNDOKEY(f, t);
    std::memcpy(f->ckey[t], saved, sizeof saved);
    f->cnum[t] = num;
  }
  return r;
}

// The record after type t's cursor from its place in the leaf, for a
// cursor placed since another program last changed the file. In shared mode
// (SH) the step must give what the find by key gives (a duplicate of the
// cursor's key and number is passed over, the end is the find's): the entry
// it stops at is a first segment of the type at or after the find's target,
// with nothing stepped over at or after it; else the find is made after all.
template <bool SH>
int16_t next_in_leaf(CFILE* f, int t, void* data, int len) {
  char key[KEYBUF];
  uint8_t kb[KEYBUF];
  node::Probe pr{kb, 0, 0, 0};
  if constexpr (SH) {
    pr.number = next_target(f, t, key);
    pr.keylen = make_key(t, key, kb, KEYBUF - 1);
  }
  int16_t leaf = f->lnode[t];
  int pos = f->lpos[t];
  int16_t r = LOADLEAF(f, leaf);
  if (r) return r;
  long limit = -1;  // worked out once the step passes more entries than a node holds
  int kl;
  for (long steps = 0;; ++steps) {
    if (steps > MAXCOUNT) {
      if (limit < 0) limit = max_nodes(f) * (MAXCOUNT + 1);
      if (steps > limit) return CBADTREE;
    }
    // Within the leaf the step is one place on; LEAFNEXT moves to the next
    // leaf.
    if (pos >= -1 && pos + 1 < LAYA.n) {
      ++pos;
      r = 0;
    } else {
      r = LEAFNEXT(f, leaf, pos);
    }
    if (r == CNOTFOUND) {
      if constexpr (SH) return next_by_key(f, t, data, len);
      f->ctype[t] = static_cast<int16_t>(t + 1);
      clear_answer(f);
      return CNOTFOUND;
    }
    if (r) return r;
    const uint8_t* e = NODEA + LAYA.off[pos];
    kl = node::keylen(e);
    const bool first = (e[6 + kl] & SEQMASK) == 0;
    if constexpr (SH) {
      if (first ? e[1] != t || node::KEYCMP(e, pr) < 0 : node::KEYCMP(e, pr) >= 0)
        return next_by_key(f, t, data, len);
    }
    if (first) break;
  }
  SETCUR(f, t, leaf, pos, kl);
  if (f->ctype[t] != t) {
    clear_answer(f);
    return CNOTFOUND;
  }
  return read_current(f, t, data, len, kl);
}

}  // namespace

int16_t NEXTREC(CFILE* f, int t, void* data, int len) {
  if (f->ctype[t] == -1) return FIRSTKEY(f, t, data, len);
  // Past the type's last record (a find or next ran off it): in both modes
  // there is no next. The shared re-find below would start again from the
  // key the cursor was left with ("" or another type's).
  if (f->ctype[t] != t) {
    clear_answer(f);
    return CNOTFOUND;
  }
  if (f->stale[t]) return next_by_key(f, t, data, len);
  if (!shared(f)) return next_in_leaf<false>(f, t, data, len);
  return QUICKREAD ? next_in_leaf<true>(f, t, data, len) : next_by_key(f, t, data, len);
}

int16_t CURKEY(CFILE* f, int t, void* data, int len) {
  if (f->ctype[t] != t || f->deleted[t]) return CNOTFOUND;
  if (bykey(f, t)) {
    char key[CMAXKEY + 1];
    std::memcpy(key, f->ckey[t], sizeof key);
    int32_t num = f->cnum[t];
    int16_t r = FINDKEY(f, t, key, num, data, len);
    if (r != 0) {
      UNDOKEY(f, t);
      std::memcpy(f->ckey[t], key, sizeof key);
      f->cnum[t] = num;
    }
    if (r == 1 || r == 2) return shared(f) ? int16_t{CLOCKREF} : int16_t{CNOTFOUND};
    return r;
  }
  int16_t r = LOADLEAF(f, f->lnode[t]);
  if (r) return r;
  int pos = f->lpos[t];
  if (pos < 0 || pos >= LAYA.n || NODEA[LAYA.off[pos] + 1] != t) return CNOTFOUND;
  SETCUR(f, t, f->lnode[t], pos);
  return read_current(f, t, data, len);
}

int16_t CHGCUR(CFILE* f, int t, const void* data, int len) {
  if (f->ctype[t] != t || f->deleted[t]) return CNOTFOUND;
  char key[CMAXKEY + 2];
  int32_t num;
  if (shared(f)) {
    if (f->locked[t] != 'L') return CMUSTLOCK;
    std::memcpy(key, f->ckey[t], CMAXKEY + 1);
    num = f->cnum[t];
  } else if (f->stale[t]) {
    // The data to store was made from the record as read before another
    // program changed the file: the caller reads it again first.
    return CCHANGED;
  } else {
    int16_t r = LOADLEAF(f, f->lnode[t]);
    if (r) return r;
    int pos = f->lpos[t];
    if (pos < 0 || pos >= LAYA.n) return CNOTFOUND;
    const uint8_t* e = NODEA + LAYA.off[pos];
    if (e[1] != t) return CNOTFOUND;
    int kl = node::keylen(e) - 1;
    if (kl > CMAXKEY) return CBADARG;
    std::memcpy(key, e + 2, static_cast<size_t>(kl));
    key[kl] = 0;
    num = node::number(e);
  }
  return ADDREC(f, t, key, num, data, len, 1);
}

int16_t ADDREC(CFILE* f, int t, const char* key, int32_t number, const void* data, int len,
               int mode) {
  if (t < 1 || t > CMAXTYPE || len < 0 || len > CMAXDATA || key == nullptr ||
      std::strlen(key) > CMAXKEY || mode < 1 || mode > 4)
    return CBADARG;
  int s = static_cast<int>(std::strlen(key));
  const uint8_t* d = static_cast<const uint8_t*>(data);
  if (len == 0) return ADDKEY(f, t, key, number, LASTSEG, nullptr, 0, mode);
  if (d == nullptr) return CBADARG;
  int piece = SEGBASE - s;
  int nseg = (len + piece - 1) / piece;
  int16_t r = 0;
  bool existed = false;
  for (int i = 0; i < nseg; ++i) {
    int n = i == nseg - 1 ? len - i * piece : piece;
    uint8_t seg = static_cast<uint8_t>(i | (i == nseg - 1 ? LASTSEG : 0));
    r = ADDKEY(f, t, key, number, seg, d + i * piece, n, mode, existed, i == 0 ? &existed : nullptr);
    if (r) break;
  }
  if (r == 0 && nseg > 1) {
    // Back to the first segment.
    int16_t leaf = f->lnode[t];
    int pos = f->lpos[t];
    int16_t e = LOADLEAF(f, leaf);
    for (int i = 0; e == 0 && i < nseg && pos >= 0 && pos < LAYA.n &&
                    (node::seg(NODEA + LAYA.off[pos]) & SEQMASK) != 0;
         ++i)
      e = LEAFPREV(f, leaf, pos);
    if (pos < 0 || pos >= LAYA.n) e = CBADTREE;
    if (e == 0) SETCUR(f, t, leaf, pos);
  }
  // A failed add (a full disk, no node number left) is undone by the write
  // operation around it, the segments already stored with it.
  return r;
}

int16_t DELKEY(CFILE* f, int t, const char* key, int32_t number) {
  int16_t r = FINDKEY(f, t, key, number, nullptr, 0);
  if (r != 0) return r < 0 && r != CNOTFOUND ? r : int16_t{CNOTFOUND};
  if (shared(f)) {
    char lk[CMAXKEY + 3];
    lock_key(f, t, lk);
    if (MTSTSEMA(f, lk, f->cnum[t], f->slot) == CHELDOTHER) return CHELDOTHER;
  }
  r = LOADLEAF(f, f->lnode[t]);
  if (r) return r;
  r = DELSEG(f, t, f->lnode[t], f->lpos[t]);
  return r < 0 ? r : 0;
}

int16_t DELCUR(CFILE* f, int t) {
  if (f->ctype[t] != t) return CNOTFOUND;
  if (bykey(f, t) && t != CSEMTYPE) {
    if (f->deleted[t]) return CNOTFOUND;
    char key[CMAXKEY + 1];
    std::memcpy(key, f->ckey[t], sizeof key);
    int16_t r = FINDKEY(f, t, key, f->cnum[t], nullptr, 0);
    if (r != 0) return r < 0 && r != CNOTFOUND ? r : int16_t{CNOTFOUND};
  }
  int16_t r = LOADLEAF(f, f->lnode[t]);
  if (r) return r;
  int pos = f->lpos[t];
  if (f->deleted[t] || pos < 0 || pos >= LAYA.n || NODEA[LAYA.off[pos] + 1] != t) return CNOTFOUND;
  r = DELSEG(f, t, f->lnode[t], pos);
  return r < 0 ? r : 0;
}

int16_t RELLOCK(CFILE* f, int t) {
  if (f->locked[t] != 'L') return 0;
  int16_t r = shared(f) ? MCLRLOCK(f, t) : 0;
  f->locked[t] = 'U';
  return r;
}

// ---- public operations ----

namespace {

enum class Sec { Read, Write };

bool bad_args(CFILE* f, int t, int len) {
  if (t < 1 || t > CMAXTYPE || len < 0) {
    f->result = CBADARG;
    return true;
  }
  return false;
}

// Type t's cursor as a shared-mode read found it, kept while the read puts
// off its look for a dead writer's journal (cfile.h, jcheck): when it comes
// upon one before its first read from the file, it runs again from there
// once the journal is played back. Reads do not nest: one place is enough.
struct Place {
  int16_t lpos, lnode, ctype;
  uint8_t deleted, cseg, stale;
  int32_t cnum;
  int16_t error;
  char ckey[CMAXKEY + 1];
};
Place PLACE;

void keep_place(const CFILE* f, int t) {
  Place& p = PLACE;
  p.lpos = f->lpos[t];
  p.lnode = f->lnode[t];
  p.ctype = f->ctype[t];
  p.deleted = f->deleted[t];
  p.cseg = f->cseg[t];
  p.stale = f->stale[t];
  p.cnum = f->cnum[t];
  p.error = f->error;
  std::memcpy(p.ckey, f->ckey[t], sizeof p.ckey);
}

// Puts the place back and plays the journal back: 0, or -102.
int16_t back_to_place(CFILE* f, int t) {
  const Place& p = PLACE;
  f->lpos[t] = p.lpos;
  f->lnode[t] = p.lnode;
  f->ctype[t] = p.ctype;
  f->deleted[t] = p.deleted;
  f->cseg[t] = p.cseg;
  f->stale[t] = p.stale;
  f->cnum[t] = p.cnum;
  f->error = p.error;
  std::memcpy(f->ckey[t], p.ckey, sizeof p.ckey);
  return JRNLLATE(f);
}

template <class Core>
int16_t run(CFILE* f, int t, int len, Sec sec, bool release, Core core) {
  if (!is_open(f)) return CNOTOPEN;
  if (bad_args(f, t, len)) return CBADARG;
  int16_t r = sec == Sec::Write ? STRTWRIT(f) : STRTREAD(f);
  if (r) {
    if (sec == Sec::Read) f->result = CFLOCKERR;
    return CFLOCKERR;
  }
  if (release) RELLOCK(f, t);
  if (sec == Sec::Write) {
    // A write that fails part-way is undone: the file holds what it held.
    UNDOBEGIN(f);
    r = core();
    int16_t u = UNDOEND(f, r < 0);
    if (u && r >= 0) r = u;
  } else {
    if (f->jcheck) keep_place(f, t);
    r = core();
    if (f->jcheck == 2) {
      r = back_to_place(f, t);
      if (r == 0) r = core();
    }
  }
  int16_t e = sec == Sec::Write ? ENDWRIT(f) : ENDREAD(f);
  if (e && r >= 0) r = e;
  f->result = r;
  return r;
}

}  // namespace

int16_t CFIND(CFILE* f, int type, const char* key, int32_t number, void* data, int len) {
  return run(f, type, len, Sec::Read, true,
             [&] { return FINDKEY(f, type, key ? key : "", number, data, len); });
}

int16_t CFIRST(CFILE* f, int type, void* data, int len) {
  return run(f, type, len, Sec::Read, true, [&] { return FIRSTKEY(f, type, data, len); });
}

int16_t CNEXT(CFILE* f, int type, void* data, int len) {
  return run(f, type, len, Sec::Read, true, [&] { return NEXTREC(f, type, data, len); });
}

int16_t CGETCUR(CFILE* f, int type, void* data, int len) {
  return run(f, type, len, Sec::Read, false, [&] { return CURKEY(f, type, data, len); });
}

int16_t CCHGCUR(CFILE* f, int type, const void* data, int len) {
  return run(f, type, len, Sec::Write, false, [&] { return CHGCUR(f, type, data, len); });
}

namespace {

// The caller's key and the first bytes of its record data are read further
// on; asking for them now lets those memory reads overlap with each other
// and with the start of the write section instead of waiting in turn.
void prefetch_args(const char* key, const void* data, int len) {
  __builtin_prefetch(key);
  const char* d = static_cast<const char*>(data);
  if (d != nullptr)
    for (int i = 0; i < len && i < 256; i += 64) __builtin_prefetch(d + i);
}

}  // namespace

int16_t CADD(CFILE* f, int type, const char* key, int32_t number, const void* data, int len,
             int addmode) {
  prefetch_args(key, data, len);
  return run(f, type, len, Sec::Write, true,
             [&] { return ADDREC(f, type, key ? key : "", number, data, len, addmode); });
}

int16_t CDUPADD(CFILE* f, int type, const char* key, int32_t number, const void* data, int len) {
  return CADD(f, type, key, number, data, len, 4);
}

int16_t CSAVE(CFILE* f, int type, const char* key, int32_t number, const void* data, int len) {
  const char* k = key ? key : "";
  return run(f, type, len, Sec::Write, true, [&]() -> int16_t {
    if (!shared(f)) return ADDREC(f, type, k, number, data, len, 2);
    int16_t r = FINDKEY(f, type, k, number, nullptr, 0);
    if (r == 0) {
      r = MSETLOCK(f, type);
      int16_t c = r == 0 ? CHGCUR(f, type, data, len) : 0;
      int16_t u = r == 0 ? MCLRLOCK(f, type) : 0;
      return r ? r : c ? c : u;
    }
    if (r == CNOTFOUND || r > 0) return ADDREC(f, type, k, number, data, len, 4);
    return r;
  });
}

int16_t CDELETE(CFILE* f, int type, const char* key, int32_t number) {
  // A deletion changes the file, so it runs in a write section: in shared
  // mode that flushes it before the file lock is released.
  return run(f, type, 0, Sec::Write, true,
             [&] { return DELKEY(f, type, key ? key : "", number); });
}

int16_t CDELCUR(CFILE* f, int type) {
  if (!is_open(f)) return CNOTOPEN;
  if (bad_args(f, type, 0)) return CBADARG;
  return run(f, type, 0, Sec::Write, false, [&]() -> int16_t {
    if (shared(f) && type != CSEMTYPE && f->locked[type] != 'L') return CMUSTLOCK;
    RELLOCK(f, type);
    return DELCUR(f, type);
  });
}

// ---- opening and closing ----

namespace {

void close_failed(CFILE* f) {
  if (f->handle >= 0) {
    JRNLDETACH(f, false);
    CLRBCB(f->handle);
    SESSFORGET(f);
    plat::close(f->handle);
  }
  f->handle = -1;
  f->slot = -1;
  f->flock = 'U';
  f->jcheck = 0;
  f->rnest = f->wnest = 0;
}

// Successful opens of the run, for each open's serial number (CFILE::opened).
std::atomic<uint64_t> OPENS{0};

void keep_name(CFILE* f, const char* name) {
  std::strncpy(f->fname, name, sizeof f->fname - 1);
  f->fname[sizeof f->fname - 1] = 0;
  std::strncpy(f->fpath, name, sizeof f->fpath - 1);
  f->fpath[sizeof f->fpath - 1] = 0;
}

}  // namespace

int16_t MOPEN(CFILE* f, const char* name, char mode) {
  if (f == nullptr) return CNOTOPEN;
  if (SINGLE && is_open(f)) return CNOTOPEN;
  if (SINGLE || MTSTOS() || mode != 'S') mode = 'E';
  // Opened again without a close: the old handle lets go of its lock.
  if (is_open(f)) {
    SESSRELEASE(f);
    if (shared(f)) HOLDDROP(f);
  }
  SETPSP(f, 'C');
  f->error = 0;
  f->mode = mode;
  f->handle = -1;
  f->slot = -1;
  f->hdrdirty = 0;
  f->updcount = 0;
  f->nodes = 0;
  f->batch = 0;
  if (name == nullptr || std::strlen(name) >= sizeof f->fpath) {
    f->result = CNOTFOUND;
    return CNOTFOUND;
  }
  for (int tries = 0;; ++tries) {
    int fd = plat::open_rw(name);
    if (fd < 0) {
      f->result = CNOTFOUND;
      return CNOTFOUND;
    }
    f->handle = static_cast<int16_t>(fd);
    keep_name(f, name);
    if (shared(f)) {
      int16_t r = WAITCOMMIT(f);
      if (r) {
        close_failed(f);
        f->result = r;
        return r;
      }
    }
    reset_cursors(f);
    STRTOPEN(f);
    // Sharing the file with other programs: the open reads it under the
    // session lock (and plays back a journal that a dead writer left).
    if (session(f)) {
      plat::file_id(fd, f->dev, f->ino);
      if (SESSLOCK(f, 'R') != 0) {
        close_failed(f);
        f->result = CFLOCKERR;
        return CFLOCKERR;
      }
    }
    // A file put in place of this one (renamed over it, as zuldata load
    // does) while the open waited for the file lock: open the new one.
    const bool locked = shared(f) ? f->flock == 'L' : f->slock != 'U';
    if (!locked || tries >= 100 || plat::same_file(fd, name)) break;
    if (shared(f)) plat::unlock(fd, LOCKBYTE);
    SESSFORGET(f);
    f->flock = 'U';
    f->wnest = 0;
    plat::close(fd);
    f->handle = -1;
  }
  // A write that a dead user left half done is played back before anything
  // of the file is read. A journal is only played back under the file lock:
  // one whose writer is alive holds the lock while it writes. (A session's
  // lock has played it back already.)
  bool held = f->flock == 'L' || f->slock != 'U';
  if (!held && plat::exists(JRNLNAME(name).c_str())) {
    for (int tries = 0; tries < 5000 && !held; ++tries) {
      held = plat::lock_try(f->handle, LOCKBYTE) == 0;
      if (!held) plat::pause_short();
    }
    if (!held) {
      close_failed(f);
      f->result = CFLOCKERR;
      return CFLOCKERR;
    }
  }
  int16_t rec = JRNLRECOVER(f->handle, name);
  if (held && f->flock != 'L' && f->slock == 'U') plat::unlock(f->handle, LOCKBYTE);
  if (rec < 0) {
    close_failed(f);
    f->result = CIOERR;
    return CIOERR;
  }
  JRNLATTACH(f);
  uint8_t hdr[HDRSIZE];
  int16_t r = HDRREAD(f, hdr);
  if (r == 0) {
    HDRADOPT(f, hdr);
    f->updcount = getu32(hdr + H_UPDCOUNT);
    f->nodes = file_nodes(f->handle);
    if (shared(f)) r = SETSHRBY(f);
  } else {
    f->error = ERRCDE;
  }
  NODEAFORGET();
  NODEA = WORKA;
  if (r == 0 && NODEREAD(f, WORKA, f->root) != 0) r = CIOERR;
  if (r) {
    if (f->slot >= 0) CLRSHRBY(f);
    close_failed(f);
    f->result = r;
    return r;
  }
  f->opened = OPENS.fetch_add(1, std::memory_order_relaxed) + 1;
  SETPSP(f, 'O');
  f->policy = shared(f) ? 1 : 3;
  if (shared(f)) MZAPSEMA(f);
  r = ENDOPEN(f);
  f->result = r;
  return r;
}

int16_t COPEN(CFILE* f, const char* name) { return MOPEN(f, name, 'E'); }

int16_t CSETFILE(CFILE* f, int policy) {
  if (!is_open(f)) return CNOTOPEN;
  if (policy < 0 || policy > 3) {
    f->result = CNOTFOUND;
    return CNOTFOUND;
  }
  f->policy = static_cast<int16_t>(shared(f) && policy > 1 ? 1 : policy);
  f->result = 0;
  return 0;
}

int16_t CBATCH(CFILE* f) {
  if (!is_open(f)) return CNOTOPEN;
  if (!shared(f)) f->batch = 1;
  f->result = 0;
  return 0;
}

int16_t CCOMMIT(CFILE* f) {
  if (!is_open(f)) return CNOTOPEN;
  int16_t r = 0;
  if (f->batch) {
    f->batch = 0;
    r = WRITEOUT(f);
  }
  f->result = r;
  return r;
}

int16_t MCLOSE(CFILE* f) {
  if (!is_open(f)) return CNOTOPEN;
  // A session block that has nothing left to write closes without the
  // write lock: a reader never waits for other readers.
  if (session(f) && f->slock != 'W' && !f->batch && !f->hdrdirty && !DIRTYNODES(f->handle)) {
    f->wnest++;
  } else if (STRTWRIT(f)) {
    return CFLOCKERR;
  }
  f->batch = 0;
  for (int t = 1; t <= CMAXTYPE; ++t) RELLOCK(f, t);
  int16_t res = 0;
  if (f->hdrdirty) {
    int16_t r = HDRUPDTE(f);
    if (r) {
      f->error = r;
      res = CIOERR;
    }
  }
  if (CLSBCB(f->handle, f) && !res) res = CIOERR;
  if (res) JRNLBROKEN(f);  // nodes may be left unwritten: the next open plays the journal back
  int16_t e = ENDWRIT(f);
  if (e) {
    f->result = e;
    return e;
  }
  CLRSHRBY(f);
  JRNLDETACH(f, true);
  CLRBCB(f->handle);
  SESSFORGET(f);
  if (plat::close(f->handle) != 0 && !res) res = CNOTFOUND;
  f->handle = -1;
  SETPSP(f, 'C');
  f->result = res;
  return res;
}

int16_t CCLOSE(CFILE* f) { return MCLOSE(f); }

int16_t CCREATE(CFILE* f, const char* name) {
  if (f == nullptr) return CNOTOPEN;
  if (is_open(f)) return CNOTOPEN;
  f->error = 0;
  if (name == nullptr || std::strlen(name) >= sizeof f->fpath) return CNOTFOUND;
  if (plat::exists(name)) {
    f->result = CEXISTS;
    return CEXISTS;
  }
  int fd = plat::create_new(name);
  if (fd < 0) {
    f->result = CNOTFOUND;
    return CNOTFOUND;
  }
  SETPSP(f, 'C');
  f->mode = 'E';
  f->handle = static_cast<int16_t>(fd);
  f->slot = -1;
  f->root = 0;
  f->height = 1;
  f->nextnode = 1;
  f->spare = 1;
  f->extent = 0;
  f->updcount = 0;
  f->hdrdirty = 0;
  f->nodes = 0;
  reset_cursors(f);
  plat::file_id(fd, f->dev, f->ino);
  auto fail = [&](int16_t code) {
    close_failed(f);
    plat::remove(name);
    f->result = code;
    return code;
  };
  uint8_t block[NODESIZE] = {};
  HDRBUILD(f, block);
  long w = plat::write_at(fd, block, NODESIZE, 0);
  if (w != NODESIZE) {
    f->error = static_cast<int16_t>(w < 0 ? 0 : w);
    return fail(CIOERR);
  }
  keep_name(f, name);
  f->policy = 0;
  uint8_t leaf[WORKSIZE];
  node::init(leaf, 0, 0, -1, -1);
  if (NODEWRTE(f, leaf, 0)) return fail(CIOERR);
  if (EXTEND(f)) return fail(CWRITEERR);
  f->hdrdirty = 0;  // the header on disk is the new file's; node writes do not change it
  SETPSP(f, 'O');
  if (MCLOSE(f)) return fail(CIOERR);
  int16_t r = MOPEN(f, name, 'E');
  if (r) return CNOTFOUND;
  // The new file, name and all, survives a power cut once it is reported made.
  if (DURABLE && (plat::commit(f->handle) != 0 || plat::sync_dir(name) != 0)) {
    SETPSP(f, 'C');
    return fail(CIOERR);
  }
  return 0;
}

const char* CNOROOM() {
  switch (plat::no_room()) {
    case plat::ROOM_DISK: return "the disk is full";
    case plat::ROOM_SIZE: return "the file is too large";
    default: return nullptr;
  }
}
