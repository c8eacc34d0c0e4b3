#include "engine/tree.h"

#include <cassert>
#include <cstring>

#include "engine/platform.h"
#include "engine/undo.h"

using namespace fmt;

uint8_t WORKA[WORKSIZE], NODEB[WORKSIZE], EBUFFER[WORKSIZE];
const uint8_t* NODEA = WORKA;
int16_t PATH[MAXLEVELS];
node::Layout LAYA;

namespace {

uint8_t NODEC[WORKSIZE];  // right neighbour of a split
node::Layout LAYB, LAYC;  // layouts of NODEB and NODEC

// The node NODEA holds as read, unchanged since: file, node, and the cache
// generation it was read in. Walks step inside one leaf many times; while
// nothing in the cache changed, the leaf need not be looked up again. While
// the generation holds, a NODEA that points into the cache points at the
// node's own block, unchanged.
int HELDFD = -1;
int16_t HELDNODE = -1;
uint32_t HELDGEN = 0;
int CHANGING = 0;  // depth of the changes running: leaves are then read into WORKA

bool nodea_holds(const CFILE* f, int16_t n) {
  return HELDNODE == n && n >= 0 && HELDFD == f->handle && HELDGEN == CACHEGEN && CACHING();
}

void nodea_is(const CFILE* f, int16_t n) {
  HELDFD = f->handle;
  HELDNODE = n;
  HELDGEN = CACHEGEN;
}

// For the changes of insertion and deletion, which work on WORKA: a leaf
// read in place is copied there first, and NODEA's node is forgotten when
// the change begins and ends.
struct Changing {
  Changing() {
    if (NODEA != WORKA) {
      // Only a leaf still as read is worth the copy; a stale pointer is
      // never read.
      if (HELDNODE >= 0 && HELDGEN == CACHEGEN) {
        std::memcpy(WORKA, NODEA, NODESIZE);
        std::memset(WORKA + NODESIZE, 0, WORKSIZE - NODESIZE);
      }
      NODEA = WORKA;
    }
    ++CHANGING;
    NODEAFORGET();
  }
  ~Changing() {
    --CHANGING;
    NODEAFORGET();
  }
};

void set_layout(const node::Layout& lay) {
  LAYA.n = lay.n;
  LAYA.used = lay.used;
  std::memcpy(LAYA.off, lay.off, sizeof(int16_t) * static_cast<size_t>(lay.n + 1));
}

// Reads node n into NODEA/LAYA and checks its entry area: in place in the
// cache while no change runs, else into WORKA.
int16_t read_checked(CFILE* f, int16_t n) {
  if (nodea_holds(f, n)) return 0;
  NODEAFORGET();
  if (CHANGING == 0 && CACHING()) {
    const uint8_t* b;
    const node::Layout* lay;
    int16_t r = NODEPEEK(f, n, b, lay);
    if (r) return r;
    NODEA = b;
    set_layout(*lay);
    nodea_is(f, n);
    return 0;
  }
  NODEA = WORKA;
  bool ok;
  int16_t r = NODELOAD(f, WORKA, n, LAYA, ok);
  if (r) return r;
  std::memset(WORKA + NODESIZE, 0, WORKSIZE - NODESIZE);
  if (!ok) return CBADTREE;
  nodea_is(f, n);
  return 0;
}

// Makes a peeked node NODEA's: in place while no change runs and the block
// stays in the cache, else copied into WORKA.
void adopt(CFILE* f, int16_t n, const uint8_t* b, const node::Layout& lay) {
  if (nodea_holds(f, n)) return;
  if (CHANGING == 0 && CACHING()) {
    NODEA = b;
  } else {
    std::memcpy(WORKA, b, NODESIZE);
    std::memset(WORKA + NODESIZE, 0, WORKSIZE - NODESIZE);
    NODEA = WORKA;
  }
  set_layout(lay);
  nodea_is(f, n);
}

void upkeep_insert(CFILE* f, int t, int16_t leaf, int i) {
  for (int u = t; u < CTYPES; ++u)
    if (f->lnode[u] == leaf && (f->lpos[u] > i || f->ctype[u] > t)) f->lpos[u]++;
}

void upkeep_remove(CFILE* f, int t, int16_t leaf, int i) {
  f->deleted[t] = 1;
  for (int u = t; u < CTYPES; ++u)
    if (f->lnode[u] == leaf && f->lpos[u] >= i && f->lpos[u] != -1) f->lpos[u]--;
}

// Allocates the next node number.
int16_t alloc(CFILE* f, int16_t& y) {
  if (f->nextnode < 0 || f->nextnode > MAXNODE) return CNONODE;
  y = f->nextnode;
  f->nextnode = static_cast<int16_t>(y + 1);
  bool now = SINGLE ? f->policy >= 3 : f->policy >= 1;
  if (now) {
    if (HDRUPDTE(f)) return CIOERR;
  } else {
    f->hdrdirty = 1;
  }
  return 0;
}

// Where a split cuts node X: the number of entries c that X keeps, the
// last of them (M) becoming the separator. Entries are taken from the start
// while the end of the entry being taken stays below the target offset in
// the entry area. The target is 1000 when X is the last node of its level,
// 520 otherwise: keys added in ascending order always land in the last node,
// so that node splits nearly full and an ascending load leaves full nodes
// behind; a split anywhere else halves the node, leaving room on both sides
// for the keys that will arrive between its neighbours. At least one entry
// goes to each side.
int split_point(const uint8_t* x, const node::Layout& lay) {
  int target = next(x) != -1 ? 520 : 1000;
  int c = 0;
  while (c < lay.n && lay.off[c + 1] - NODEHDR < target) ++c;
  if (c < 1) c = 1;
  if (c > lay.n - 1) c = lay.n - 1;
  return c;
}

// A layout made from another one instead of by node::check: in a debug
// build it is checked against what node::check gives for the buffer.
[[maybe_unused]] bool same_layout(const uint8_t* buf, int limit, const node::Layout& lay) {
  node::Layout c;
  if (!node::check(buf, limit, c) || c.n != lay.n || c.used != lay.used) return false;
  return std::memcmp(c.off, lay.off, sizeof(int16_t) * static_cast<size_t>(c.n + 1)) == 0;
}

// Splits the overflowing node x held in NODEA, whose layout LAYA holds: its
// upper entries go to a newly allocated right node Y, the separator goes into
// the parent (a new root when x was the root). Afterwards NODEA holds the
// parent with the separator in it and LAYA its layout, and x is its number,
// for the caller's next overflow test. The parent is not yet written. The
// layouts of Y, of what x keeps and of the parent are made from the ones at
// hand, not by parsing the nodes again, and go with the nodes to the cache.
// `first_split` is true for the first split of an insertion, whose
// pre-extension error stops the insertion; later splits of the cascade
// ignore it.
int16_t split(CFILE* f, int16_t& x, bool first_split) {
  int16_t r = EXTEND(f);
  if (r && first_split) return r;
  int16_t y;
  if ((r = alloc(f, y))) return r;

  node::Layout& lay = LAYA;
  if (lay.n != count(NODEA) || lay.n < 2) return CBADTREE;
  assert(same_layout(NODEA, WORKSIZE, lay));
  int c = split_point(NODEA, lay);
  const uint8_t* m = NODEA + lay.off[c - 1];
  bool index = level(NODEA) != 0;
  int16_t lvl = level(NODEA);

  // Right node Y: entries after M.
  node::init(NODEB, lvl, index ? node::child(m) : 0, next(NODEA), x);
  std::memset(NODEB + NODESIZE, 0, WORKSIZE - NODESIZE);
  int moved = lay.off[lay.n] - lay.off[c];
  std::memcpy(NODEB + NODEHDR, NODEA + lay.off[c], static_cast<size_t>(moved));
  put16(NODEB + N_COUNT, static_cast<int16_t>(lay.n - c));
  put16(NODEB + N_FREE, static_cast<int16_t>(AREASIZE - moved));
  LAYB.n = lay.n - c;
  LAYB.used = moved;
  const int shift = lay.off[c] - NODEHDR;
  for (int i = 0; i <= LAYB.n; ++i) LAYB.off[i] = static_cast<int16_t>(lay.off[c + i] - shift);

  // The separator: M's key, number and segment byte, child y.
  uint8_t sep[MAXENTRY + 3];
  int mk = node::keylen(m);
  int SL = mk + 1 + 7;
  if (SL > MAXENTRY) return CBADTREE;
  sep[0] = static_cast<uint8_t>(SL);
  std::memcpy(sep + 1, m + 1, static_cast<size_t>(mk + 1 + 4 + 1));
  put16(sep + 1 + mk + 1 + 5, y);

  // X keeps its first c entries.
  int kept = lay.off[c] - NODEHDR;
  std::memset(WORKA + lay.off[c], 0, static_cast<size_t>(WORKSIZE - lay.off[c]));
  put16(WORKA + N_COUNT, static_cast<int16_t>(c));
  put16(WORKA + N_FREE, static_cast<int16_t>(AREASIZE - kept));
  put16(WORKA + N_NEXT, y);
  lay.n = c;
  lay.used = kept;

  if (!index)
    for (int u = 1; u < CTYPES; ++u)
      if (f->lnode[u] == x && f->lpos[u] >= c) {
        f->lnode[u] = y;
        f->lpos[u] = static_cast<int16_t>(f->lpos[u] - c);
      }

  // Both halves lie within a node: their layouts are those a read would check.
  if ((r = NODEWRTE(f, NODEB, y, moved <= AREASIZE ? &LAYB : nullptr))) return r;
  if ((r = NODEWRTE(f, NODEA, x, kept <= AREASIZE ? &LAYA : nullptr))) return r;
  assert(moved > AREASIZE || same_layout(NODEB, NODESIZE, LAYB));
  assert(kept > AREASIZE || same_layout(NODEA, NODESIZE, LAYA));

  int16_t right = next(NODEB);
  if (right != -1) {
    // Only its header changes: its layout stays as read.
    bool ok;
    if ((r = NODELOAD(f, NODEC, right, LAYC, ok))) return r;
    put16(NODEC + N_PREV, y);
    if ((r = NODEWRTE(f, NODEC, right, ok ? &LAYC : nullptr))) return r;
  }

  if (lvl == f->height - 1) {
    if (f->height >= MAXLEVELS) return CBADTREE;
    int16_t root;
    if ((r = alloc(f, root))) return r;
    node::init(WORKA, f->height, f->root, -1, -1);
    NODEAFORGET();
    std::memset(WORKA + NODESIZE, 0, WORKSIZE - NODESIZE);
    LAYA.n = 0;
    LAYA.used = 0;
    LAYA.off[0] = NODEHDR;
    f->height = static_cast<int16_t>(f->height + 1);
    f->root = root;
    if ((r = NODEWRTE(f, NODEA, root, &LAYA))) return r;
    bool now = SINGLE ? f->policy >= 3 : f->policy >= 1;
    if (now && HDRUPDTE(f)) return CIOERR;
    x = root;
  } else {
    if (lvl + 1 >= MAXLEVELS) return CBADTREE;
    x = PATH[lvl + 1];
    // Read with its layout (the cache's, or checked on the way in).
    if (read_checked(f, x) || level(NODEA) != lvl + 1) return CBADTREE;
  }
  int at = -1;
  int16_t xs = static_cast<int16_t>(get16(NODEB + N_PREV));  // the node that split
  if (first(NODEA) == xs) {
    at = 0;
  } else {
    for (int i = 0; i < LAYA.n; ++i)
      if (node::child(NODEA + LAYA.off[i]) == xs) {
        at = i + 1;
        break;
      }
  }
  if (at < 0) return CBADTREE;
  node::insert_at(WORKA, LAYA, at, sep, SL + 1);
  NODEAFORGET();
  if (!node::inserted(LAYA, at, SL + 1) && !node::check(NODEA, WORKSIZE, LAYA)) return CBADTREE;
  assert(same_layout(NODEA, WORKSIZE, LAYA));
  return 0;
}

}  // namespace

void NODEAFORGET() { HELDNODE = -1; }

int make_key(int t, const char* key, uint8_t* out, int cap) {
  out[0] = static_cast<uint8_t>(t);
  if (!key || cap <= 1) return 1;
  const size_t l = strnlen(key, static_cast<size_t>(cap - 1));
  std::memcpy(out + 1, key, l);
  return 1 + static_cast<int>(l);
}

namespace {

// The way down from index node n (in b, with its layout) to the leaf for
// the probe, filling PATH from n's level down. `rightmost` as for descend.
int16_t route_down(CFILE* f, const node::Probe& p, int16_t n, const uint8_t* b, const node::Layout* lay,
                   int16_t& leaf, int& pos, bool* rightmost) {
  int lvl = level(b);
  long hops = 0, limit = max_nodes(f);
  while (lvl != 0) {
    PATH[lvl] = n;
    bool past;
    int16_t c = node::route(b, *lay, p, past);
    while (past && next(b) != -1) {
      if (++hops > limit) return CBADTREE;
      n = next(b);
      if (NODEPEEK(f, n, b, lay) || level(b) != lvl) return CBADTREE;
      PATH[lvl] = n;
      c = node::route(b, *lay, p, past);
    }
    if (rightmost && !past && lay->n > 0) *rightmost = false;
    if (NODEPEEK(f, c, b, lay) || level(b) != lvl - 1) return CBADTREE;
    n = c;
    --lvl;
  }
  adopt(f, n, b, *lay);
  leaf = n;
  pos = node::lower_bound(NODEA, LAYA, p);
  return 0;
}

// The descent of TREESRCH. `rightmost`, when given, is set when the probe
// was past every entry of each index node it routed through (the final
// node of each level, after any steps along the level): then every probe
// above this one takes the same way down while those nodes are unchanged.
int16_t descend(CFILE* f, const node::Probe& p, int16_t& leaf, int& pos, bool* rightmost) {
  // Index nodes are routed in place in the cache; only the leaf is copied
  // into NODEA.
  if (rightmost) *rightmost = true;
  int16_t n = f->root;
  const uint8_t* b;
  const node::Layout* lay;
  if (NODEPEEK(f, n, b, lay)) return CBADTREE;
  int lvl = level(b);
  if (lvl < 0 || lvl >= MAXLEVELS || lvl != f->height - 1) return CBADTREE;
  return route_down(f, p, n, b, lay, leaf, pos, rightmost);
}

// The way down of the last insertion whose descent was rightmost (see
// descend): its leaf and index nodes, and the probe it was made for, kept
// as an entry without payload. While no node of the file changed but that
// leaf (the cache generation as taken after the insertion's own write of
// it), an insertion whose probe is above that probe goes straight to the
// leaf: a load in ascending order descends from the root only after a split.
// Any probe above the kept one meets, in every kept index node, only entries
// below it, as that probe did, so it is routed the same way.
struct Tail {
  bool armed = false;
  const CFILE* f = nullptr;
  int fd = -1;
  uint32_t gen = 0;
  int16_t root = -1, height = 0, leaf = -1;
  int16_t path[MAXLEVELS];
  uint8_t bound[MAXENTRY + 1];
};
Tail TAIL;

bool tail_holds(const CFILE* f, const node::Probe& p) {
  return TAILKEEP && TAIL.armed && TAIL.f == f && TAIL.fd == f->handle && TAIL.gen == CACHEGEN && CACHING() &&
         TAIL.root == f->root && TAIL.height == f->height && node::KEYCMP(TAIL.bound, p) < 0;
}

void tail_take(const CFILE* f, const node::Probe& p, int16_t leaf) {
  TAIL.f = f;
  TAIL.fd = f->handle;
  TAIL.root = f->root;
  TAIL.height = f->height;
  TAIL.leaf = leaf;
  const int h = f->height < MAXLEVELS ? f->height : MAXLEVELS;
  for (int l = 1; l < h; ++l) TAIL.path[l] = PATH[l];
  TAIL.bound[0] = static_cast<uint8_t>(p.keylen + 1 + 5);
  std::memcpy(TAIL.bound + 1, p.key, static_cast<size_t>(p.keylen));
  TAIL.bound[1 + p.keylen] = 0;
  put32(TAIL.bound + 2 + p.keylen, p.number);
  TAIL.bound[6 + p.keylen] = p.seg;
}

// TREESRCH for an insertion: through the kept way down when it holds for
// the probe, else from the root. `kept` tells whether the way down is kept
// for this probe's leaf (taken now or used).
int16_t insert_search(CFILE* f, const node::Probe& p, int16_t& leaf, int& pos, bool& kept) {
  if (tail_holds(f, p)) {
    const uint8_t* b;
    const node::Layout* lay;
    if (NODEPEEK(f, TAIL.leaf, b, lay) == 0 && level(b) == 0) {
      for (int l = 1; l < TAIL.height && l < MAXLEVELS; ++l) PATH[l] = TAIL.path[l];
      adopt(f, TAIL.leaf, b, *lay);
      leaf = TAIL.leaf;
      pos = node::lower_bound(NODEA, LAYA, p);
      kept = true;
      ++TAILUSED;
      return 0;
    }
  }
  TAIL.armed = false;
  bool right = false;
  int16_t r = descend(f, p, leaf, pos, &right);
  if (r) return r;
  kept = right;
  if (right) tail_take(f, p, leaf);
  return 0;
}

}  // namespace

int TAILKEEP = 1;
long TAILUSED = 0;

void TAILFORGET() { TAIL.armed = false; }

int16_t TREESRCH(CFILE* f, const node::Probe& p, int16_t& leaf, int& pos) {
  return descend(f, p, leaf, pos, nullptr);
}

int NEARFIND = 1;
long NEARUSED = 0;

namespace {

// Leaf n as it stands, NODEA when it holds it as read, else the cache's
// block: false when it is not at hand (nothing is read for a guess) or is
// no leaf.
bool peek_leaf(CFILE* f, int16_t n, const uint8_t*& b, const node::Layout*& lay) {
  if (nodea_holds(f, n)) {
    b = NODEA;
    lay = &LAYA;
  } else if (!NODEHIT(f, n, b, lay)) {
    return false;
  }
  return level(b) == 0;
}

// Whether p lies above node b's first entry and not above its last.
bool spans(const uint8_t* b, const node::Layout& lay, const node::Probe& p) {
  return lay.n > 0 && node::KEYCMP(b + lay.off[0], p) < 0 && node::KEYCMP(b + lay.off[lay.n - 1], p) >= 0;
}

}  // namespace

bool NEARSRCH(CFILE* f, int t, const node::Probe& p, int16_t& leaf, int& pos) {
  // A leaf holds a run of the chain's entries in order, and an index node
  // separators that lie within its part of the chain: when the probe is
  // above a node's first entry and not above its last, the first entry not
  // below the probe is found from that node as from the root. Only nodes
  // the file held as this program last saw it are relied on.
  if (!NEARFIND || !CACHING()) return false;
  const uint8_t* b;
  const node::Layout* lay;
  if (f->ctype[t] == t && !f->stale[t] && f->lnode[t] >= 0 && peek_leaf(f, f->lnode[t], b, lay) && lay->n > 0) {
    // The entry at the cursor's position, when below the probe, rules out
    // every entry before it as well: the search goes on after it, and a
    // find of the entry after the cursor's is one comparison.
    const int at = f->lpos[t];
    int from = -1;
    if (at >= 0 && at < lay->n && node::KEYCMP(b + lay->off[at], p) < 0)
      from = at + 1;
    else if (node::KEYCMP(b + lay->off[0], p) < 0)
      from = 1;
    if (from > 0 && node::KEYCMP(b + lay->off[lay->n - 1], p) >= 0) {
      adopt(f, f->lnode[t], b, *lay);
      leaf = f->lnode[t];
      pos = node::KEYCMP(NODEA + LAYA.off[from], p) >= 0 ? from : node::lower_bound(NODEA, LAYA, p, from + 1);
      ++NEARUSED;
      return true;
    }
  }
  if (f->fupd[t] != f->updcount || f->fwrites[t] != f->writes) return false;
  for (int k = 0; k < 2; ++k) {
    const int16_t n = f->fnode[t][k];
    if (n < 0 || !NODEHIT(f, n, b, lay) || level(b) != k + 1 || level(b) >= f->height) return false;
    if (!spans(b, *lay, p)) continue;
    if (route_down(f, p, n, b, lay, leaf, pos, nullptr)) return false;
    ++NEARUSED;
    return true;
  }
  return false;
}

void NEARTAKE(CFILE* f, int t) {
  for (int k = 0; k < 2; ++k)
    f->fnode[t][k] = k + 1 < f->height && f->height <= MAXLEVELS ? PATH[k + 1] : -1;
  f->fupd[t] = f->updcount;
  f->fwrites[t] = f->writes;
}

int16_t LEAFSKIP(CFILE* f, int16_t& leaf, int& pos) {
  long hops = 0, limit = -1;
  uint8_t last[MAXENTRY + 1];
  bool have = false;
  while (pos >= LAYA.n) {
    int16_t nx = next(NODEA);
    if (nx == -1) return CNOTFOUND;
    if (nx == leaf) return CBADTREE;  // a leaf that names itself as next
    if (limit < 0) limit = max_nodes(f);
    if (++hops > limit) return CBADTREE;
    if (LAYA.n > 0) {
      const uint8_t* e = NODEA + LAYA.off[LAYA.n - 1];
      std::memcpy(last, e, static_cast<size_t>(node::size(e)));
      have = true;
    }
    int16_t r = read_checked(f, nx);
    if (r) return r;
    if (level(NODEA) != 0) return CBADTREE;
    leaf = nx;
    pos = 0;
    NODEHINT(f, next(NODEA));  // a walk goes on to the next leaf
    // The chain must go on in key order; a step back means a broken or
    // circular chain, which would otherwise be walked forever.
    if (have && LAYA.n > 0) {
      const uint8_t* e = NODEA + LAYA.off[0];
      if (node::entry_order(last, e) > 0 &&
          !(node::same_record(last, e) && (node::seg(e) & SEQMASK) == 0))
        return CBADTREE;
    }
  }
  return 0;
}

int16_t LEAFNEXT(CFILE* f, int16_t& leaf, int& pos) {
  ++pos;
  if (pos < 0) pos = 0;
  return LEAFSKIP(f, leaf, pos);
}

int16_t LOADLEAF(CFILE* f, int16_t n) {
  int16_t r = read_checked(f, n);
  if (r) return r;
  return level(NODEA) == 0 ? 0 : CBADTREE;
}

int16_t LEAFPREV(CFILE* f, int16_t& leaf, int& pos) {
  long hops = 0, limit = -1;
  --pos;
  if (pos >= LAYA.n) pos = LAYA.n - 1;
  while (pos < 0) {
    int16_t pv = prev(NODEA);
    if (pv == -1) return CNOTFOUND;
    if (limit < 0) limit = max_nodes(f);
    if (++hops > limit) return CBADTREE;
    int16_t r = LOADLEAF(f, pv);
    if (r) return r;
    leaf = pv;
    pos = LAYA.n - 1;
  }
  return 0;
}

// The length's range is hidden from the compiler, which would otherwise
// inline a string instruction whose start-up costs more than the library's
// vector copy of such short runs.
void copy_short(void* to, const void* from, size_t n) {
  asm("" : "+r"(n));
  std::memcpy(to, from, n);
}
void clear_short(void* to, size_t n) {
  asm("" : "+r"(n));
  std::memset(to, 0, n);
}

void PLACECUR(CFILE* f, int t, int16_t leaf, int pos, const uint8_t* e, int kl) {
  f->ctype[t] = e[1];
  f->lnode[t] = leaf;
  f->lpos[t] = static_cast<int16_t>(pos);
  int sl = kl - 1 < CMAXKEY ? kl - 1 : CMAXKEY;
  UNDOKEY(f, t);
  copy_short(f->ckey[t], e + 2, static_cast<size_t>(sl));
  f->ckey[t][sl] = 0;
  f->cnum[t] = get32(e + 2 + kl);
  f->cseg[t] = e[6 + kl];
  f->deleted[t] = 0;
  f->stale[t] = 0;
  f->number = f->cnum[t];
  f->seg = f->cseg[t];
}

void SETCUR(CFILE* f, int t, int16_t leaf, int pos, int kl) {
  const uint8_t* e = NODEA + LAYA.off[pos];
  int L = e[0];
  if (kl < 0) kl = node::keylen(e);
  PLACECUR(f, t, leaf, pos, e, kl);
  copy_short(f->cur, e + 1, static_cast<size_t>(L));
  // The bytes after the entry are zero: only those the last entry placed
  // there (or all, when that is not known) are cleared.
  const int end = f->curend >= 0 && f->curend <= static_cast<int>(sizeof f->cur) ? f->curend : static_cast<int>(sizeof f->cur);
  if (end > L) clear_short(f->cur + L, static_cast<size_t>(end - L));
  f->curend = static_cast<int16_t>(L);
  f->keyp = reinterpret_cast<const char*>(f->cur);
}

bool LEAFHELD(const CFILE* f, int16_t n) { return nodea_holds(f, n); }

int CAHEAD(const CFILE* f, int t, int32_t* numbers, int most) {
  if (!is_open(f) || t < 1 || t > CMAXTYPE || f->ctype[t] != t || f->deleted[t] || f->stale[t]) return 0;
  // Only the leaf NODEA holds as read, in place in the cache: its layout
  // was checked when it was read, so every entry of it may be looked at.
  if (!nodea_holds(f, f->lnode[t]) || f->lpos[t] < 0) return 0;
  int told = 0;
  for (int pos = f->lpos[t] + 1; told < most && pos < LAYA.n; ++pos) {
    const uint8_t* e = NODEA + LAYA.off[pos];
    if (e[1] != t) break;
    numbers[told++] = node::number(e);
  }
  return told;
}

int16_t EXTEND(CFILE* f) {
  bool grew = false;
  std::memset(EBUFFER, 0, sizeof EBUFFER);
  while (f->height + 1 > f->extent - f->nextnode) {
    if (f->extent < 0 || f->extent > MAXNODE) break;  // no node numbers left to extend into
    // Nodes below nextnode are in use (a new file records extent 0 although
    // node 0 holds the root); the split rewrites those it touches, so only
    // nodes beyond the allocated ones are zero-filled on disk.
    if (f->extent >= f->nextnode) {
      int16_t r = ZEROWRTE(f, EBUFFER, f->extent);
      if (r) return r;
      if (f->nodes > 0 && f->extent >= f->nodes) f->nodes = f->extent + 1;
    }
    f->extended = 1;
    f->extent = static_cast<int16_t>(f->extent + 1);
    grew = true;
  }
  if (grew && f->policy != 0 && !shared(f)) {
    int16_t r = UPDDISK(f);
    if (r) return r;
    f->extended = 0;
    if (SINGLE ? f->policy >= 3 : f->policy >= 1) {
      if (HDRUPDTE(f)) return CIOERR;
    }
  }
  return 0;
}

int16_t DELSEG(CFILE* f, int t, int16_t leaf, int pos) {
  Changing changing;
  uint8_t rec[WORKSIZE];  // first removed entry, to recognise the record's other segments
  bool have = false, later = false;
  uint8_t last = 0;
  int16_t n = leaf;
  int p = pos;
  long hops = 0, limit = max_nodes(f);
  for (;;) {
    bool changed = false, done = false;
    while (p < LAYA.n) {
      const uint8_t* e = NODEA + LAYA.off[p];
      uint8_t s = node::seg(e);
      if (have && (s < last || !node::same_record(e, rec))) {
        done = true;
        break;
      }
      if (!have) std::memcpy(rec, e, static_cast<size_t>(node::size(e)));
      node::remove_at(WORKA, LAYA, p);
      NODEAFORGET();
      node::check(NODEA, NODESIZE, LAYA);
      upkeep_remove(f, t, n, p);
      have = changed = true;
      last = s;
      if (s & LASTSEG) {
        done = true;
        break;
      }
    }
    if (changed && NODEWRTE(f, NODEA, n)) return CIOERR;
    if (done || next(NODEA) == -1 || ++hops > limit) break;
    n = next(NODEA);
    if (read_checked(f, n) || level(NODEA) != 0) return CIOERR;
    p = 0;
    later = true;
  }
  f->lnode[t] = leaf;
  f->lpos[t] = static_cast<int16_t>(pos - 1);
  return later ? 1 : 0;
}

int16_t ADDKEY(CFILE* f, int t, const char* key, int32_t number, uint8_t seg,
               const uint8_t* data, int len, int mode, bool after_prev, bool* existed) {
  Changing changing;
  uint8_t kb[CMAXKEY + 3];
  int kl = make_key(t, key, kb, CMAXKEY + 2);
  node::Probe pr{kb, kl, number, seg};
  int16_t leaf;
  int pos;
  bool kept = false;
  if (insert_search(f, pr, leaf, pos, kept)) return CBADTREE;

  if ((seg & SEQMASK) == 0) {
    bool exists = pos < LAYA.n && node::KEYCMP(NODEA + LAYA.off[pos], pr) == 0;
    if (existed) *existed = mode == 3 && exists;
    if (mode == 1 && !exists) return CNOTFOUND;
    if (mode == 4 && exists) return CNOTFOUND;
    if ((mode == 1 || mode == 2) && exists) {
      kept = false;
      int16_t r = DELSEG(f, t, leaf, pos);
      if (r < 0) return CIOERR;
      if (r == 1 && read_checked(f, leaf)) return CIOERR;
      // Another record of this key and number (a duplicate) may follow.
      if (existed) *existed = pos < LAYA.n && node::KEYCMP(NODEA + LAYA.off[pos], pr) == 0;
    }
  } else if (after_prev) {
    // A duplicate's continuation goes right after its own previous segment,
    // which a probe of that sequence finds ahead of the older record's.
    node::Probe pp{kb, kl, number, static_cast<uint8_t>((seg & SEQMASK) - 1)};
    kept = false;
    if (TREESRCH(f, pp, leaf, pos)) return CBADTREE;
    if (pos >= LAYA.n) return CBADTREE;
    ++pos;
  }

  // Build the entry.
  uint8_t ent[MAXENTRY + 1];
  int L = kl + 1 + 5 + len;
  if (L > MAXENTRY || len < 0) return CBADARG;
  ent[0] = static_cast<uint8_t>(L);
  std::memcpy(ent + 1, kb, static_cast<size_t>(kl));
  ent[1 + kl] = 0;
  put32(ent + 2 + kl, number);
  ent[6 + kl] = seg;
  if (len > 0) std::memcpy(ent + 7 + kl, data, static_cast<size_t>(len));

  std::memset(WORKA + NODESIZE, 0, WORKSIZE - NODESIZE);
  node::insert_at(WORKA, LAYA, pos, ent, L + 1);
  NODEAFORGET();
  // The new layout from the old one: the leaf is not parsed again.
  const bool laid = node::inserted(LAYA, pos, L + 1) || node::check(NODEA, WORKSIZE, LAYA);
  SETCUR(f, t, leaf, pos);
  upkeep_insert(f, t, leaf, pos);

  // Split while the node being changed overflows.
  int16_t x = leaf;
  int splits = 0;
  while (freeb(NODEA) < 0) {
    int16_t r = split(f, x, splits == 0);
    if (r) return r;
    ++splits;
  }
  // The node written last keeps the layout made for it (its entries all lie
  // within the node once it no longer overflows), so the cache need not
  // check it again.
  int16_t r = NODEWRTE(f, NODEA, x, laid || splits > 0 ? &LAYA : nullptr);
  if (r) return r;
  // Only the kept leaf changed: the way down holds for the next insertion.
  if (kept && splits == 0) {
    TAIL.gen = CACHEGEN;
    TAIL.armed = true;
  } else if (kept && splits == 1 && f->height == TAIL.height && TAIL.height > 1) {
    // Only the leaf split, and its parent (NODEA, not split) took the
    // separator: the way down holds again, with this probe as the bound,
    // when the parent routes this probe past all of its entries to the
    // leaf that now holds the new entry (an ascending load goes on there).
    bool past = false;
    const int16_t c = node::route(NODEA, LAYA, pr, past);
    if (past && next(NODEA) == -1 && c == f->lnode[t] && x == PATH[1]) {
      tail_take(f, pr, c);
      TAIL.gen = CACHEGEN;
      TAIL.armed = true;
    }
  }
  if (splits) f->hdrdirty = 1;
  f->deleted[t] = 0;
  return 0;
}
