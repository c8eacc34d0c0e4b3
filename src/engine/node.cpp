#include "engine/node.h"

#include <bit>
#include <cstring>

using namespace fmt;

namespace node {

int keylen(const uint8_t* e) {
  int n = 0;
  while (e[1 + n] != 0) ++n;
  return n;
}
int32_t number(const uint8_t* e) { return get32(e + 2 + keylen(e)); }
uint8_t seg(const uint8_t* e) { return e[6 + keylen(e)]; }
const uint8_t* payload(const uint8_t* e) { return e + 7 + keylen(e); }
int paylen(const uint8_t* e) { return e[0] - keylen(e) - 6; }
int16_t child(const uint8_t* e) { return get16(payload(e)); }

static int sign(int v) { return (v > 0) - (v < 0); }

// One pass over both keys: the entry's terminator is met while comparing,
// so its length is never taken on its own (searches compare many entries).
int KEYCMP(const uint8_t* e, const Probe& p) {
  const uint8_t* k = e + 1;
  int kl = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Eight bytes at a time while both have them: the entry's e[0] bytes
    // follow its length byte, the probe's keylen. A probe's key holds no
    // zero byte, so the first byte that differs decides as below (where the
    // entry's key ends, its zero is below the probe's byte).
    const int whole = (p.keylen < e[0] ? p.keylen : e[0]) & ~7;
    for (; kl < whole; kl += 8) {
      uint64_t a, b;
      std::memcpy(&a, k + kl, 8);
      std::memcpy(&b, p.key + kl, 8);
      if (a != b) {
        const int j = kl + std::countr_zero(a ^ b) / 8;
        return k[j] < p.key[j] ? -1 : 1;
      }
    }
  }
  for (; kl < p.keylen; ++kl) {
    const uint8_t a = k[kl];
    if (a == 0) return -1;  // the entry's key is a prefix of the probe's
    const uint8_t b = p.key[kl];
    if (a != b) return a < b ? -1 : 1;
  }
  if (k[kl] != 0) return 1;  // the probe's key is a prefix of the entry's
  uint32_t d = static_cast<uint32_t>(get32(e + 2 + kl)) - static_cast<uint32_t>(p.number);
  int32_t sd = static_cast<int32_t>(d);
  if (sd != 0) return sign(sd);
  if ((p.seg & SEQMASK) != 0) return sign(int(e[6 + kl]) - int(p.seg));
  return 0;
}

Probe probe_of(const uint8_t* e) {
  int kl = keylen(e);
  return Probe{e + 1, kl, get32(e + 2 + kl), e[6 + kl]};
}

int entry_order(const uint8_t* a, const uint8_t* b) {
  Probe pb = probe_of(b);
  int c = KEYCMP(a, Probe{pb.key, pb.keylen, pb.number, 0});
  if (c != 0) return c;
  return sign(int(seg(a)) - int(seg(b)));
}

bool same_record(const uint8_t* a, const uint8_t* b) {
  Probe pb = probe_of(b);
  return KEYCMP(a, Probe{pb.key, pb.keylen, pb.number, 0}) == 0;
}

// Offset of the first zero byte among the m bytes at q, -1 when none.
// Eight bytes at a time: a zero byte sets the top bit of its own byte in
// (w - 0x01...) & ~w & 0x80..., and the lowest bit set marks the first zero
// (bytes above it may be marked falsely, never bytes below it).
static int first_zero(const uint8_t* q, int m) {
  int j = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; j + 8 <= m; j += 8) {
      uint64_t w;
      std::memcpy(&w, q + j, 8);
      const uint64_t z = (w - 0x0101010101010101ull) & ~w & 0x8080808080808080ull;
      if (z) return j + std::countr_zero(z) / 8;
    }
  }
  for (; j < m; ++j)
    if (q[j] == 0) return j;
  return -1;
}

bool check(const uint8_t* buf, int limit, Layout& lay) {
  int cnt = count(buf);
  if (cnt < 0 || cnt > MAXCOUNT) return false;
  bool index = level(buf) != 0;
  int off = NODEHDR;
  for (int i = 0; i < cnt; ++i) {
    if (off >= limit) return false;
    int L = buf[off];
    if (L < 7 || off + 1 + L > limit) return false;
    // The key terminator must lie inside the entry, leaving room for the
    // number and the segment byte.
    const int kl = first_zero(buf + off + 1, L - 5);
    if (kl < 1) return false;  // no terminator, or no type byte
    if (index && L - kl - 6 < 2) return false;
    lay.off[i] = static_cast<int16_t>(off);
    off += 1 + L;
  }
  lay.n = cnt;
  lay.used = off - NODEHDR;
  lay.off[cnt] = static_cast<int16_t>(off);
  return true;
}

int lower_bound(const uint8_t* buf, const Layout& lay, const Probe& p, int from) {
  // Entries ascend, so "not less than the probe" holds from one position
  // on: halve the range instead of comparing every entry.
  int lo = from < 0 ? 0 : from > lay.n ? lay.n : from, hi = lay.n;
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    if (KEYCMP(buf + lay.off[mid], p) >= 0)
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

int16_t route(const uint8_t* buf, const Layout& lay, const Probe& p, bool& past_end) {
  past_end = false;
  int i = lower_bound(buf, lay, p);
  if (i == lay.n && lay.n > 0) past_end = true;
  return i == 0 ? first(buf) : child(buf + lay.off[i - 1]);
}

static void set_counts(uint8_t* buf, int n, int used) {
  put16(buf + N_COUNT, static_cast<int16_t>(n));
  put16(buf + N_FREE, static_cast<int16_t>(AREASIZE - used));
}

void insert_at(uint8_t* buf, const Layout& lay, int pos, const uint8_t* e, int len) {
  int at = lay.off[pos];
  int end = NODEHDR + lay.used;
  std::memmove(buf + at + len, buf + at, static_cast<size_t>(end - at));
  std::memcpy(buf + at, e, static_cast<size_t>(len));
  set_counts(buf, lay.n + 1, lay.used + len);
}

bool inserted(Layout& lay, int pos, int len) {
  if (lay.n + 1 > MAXCOUNT || pos < 0 || pos > lay.n) return false;
  for (int i = lay.n; i >= pos; --i) lay.off[i + 1] = static_cast<int16_t>(lay.off[i] + len);
  ++lay.n;
  lay.used += len;
  return true;
}

void remove_at(uint8_t* buf, const Layout& lay, int pos) {
  int at = lay.off[pos];
  int len = lay.off[pos + 1] - at;
  int end = NODEHDR + lay.used;
  std::memmove(buf + at, buf + at + len, static_cast<size_t>(end - at - len));
  std::memset(buf + end - len, 0, static_cast<size_t>(len));
  set_counts(buf, lay.n - 1, lay.used - len);
}

void init(uint8_t* buf, int16_t lvl, int16_t fst, int16_t nxt, int16_t prv) {
  std::memset(buf, 0, NODESIZE);
  put16(buf + N_LEVEL, lvl);
  put16(buf + N_COUNT, 0);
  put16(buf + N_FREE, AREASIZE);
  put16(buf + N_FIRST, fst);
  put16(buf + N_NEXT, nxt);
  put16(buf + N_PREV, prv);
}

}  // namespace node
