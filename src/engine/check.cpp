#include "engine/check.h"

#include <cstdio>
#include <vector>

#include "engine/format.h"
#include "engine/internal.h"
#include "engine/journal.h"
#include "engine/node.h"
#include "engine/platform.h"

using namespace fmt;

namespace {

constexpr size_t MAXFAULTS = 1000;

struct Checker {
  std::vector<uint8_t> img;
  long nodes = 0;
  long nextnode = 0;  // nodes at or above it are not yet allocated
  std::vector<CheckFault>& faults;
  std::vector<node::Layout> lay;
  std::vector<signed char> state;  // per node: 0 unchecked, 1 good, -1 bad
  std::vector<char> seen;
  std::vector<char> unallocated;  // per node: already reported as not below nextnode
  long records = 0;               // records the tree's leaves hold (first segments)

  explicit Checker(std::vector<CheckFault>& f) : faults(f) {}

  void fault(int n, const std::string& m, bool duplicate = false) {
    if (faults.size() < MAXFAULTS) faults.push_back({n, m, duplicate});
  }
  const uint8_t* at(long n) const { return img.data() + NODESIZE * (n + 1); }
  bool in_range(long n) const { return n >= 0 && n < nodes; }

  // A node in use must lie below nextnode, or the next allocation would
  // overwrite it. Reports each such node once.
  void allocated(long n) {
    if (!in_range(n) || n < nextnode || unallocated[static_cast<size_t>(n)]) return;
    unallocated[static_cast<size_t>(n)] = 1;
    fault(static_cast<int>(n), "in use but not below nextnode " + std::to_string(nextnode));
  }

  // Checks node n's entry area once; false when it cannot be used.
  bool good(long n) {
    if (!in_range(n)) return false;
    if (state[static_cast<size_t>(n)] != 0) return state[static_cast<size_t>(n)] > 0;
    const uint8_t* b = at(n);
    node::Layout& l = lay[static_cast<size_t>(n)];
    bool ok = node::check(b, NODESIZE, l);
    if (!ok) {
      if (count(b) < 0 || count(b) > MAXCOUNT)
        fault(static_cast<int>(n), "count " + std::to_string(count(b)) + " is out of range");
      else
        fault(static_cast<int>(n), "malformed entry area");
    } else {
      if (freeb(b) != AREASIZE - l.used)
        fault(static_cast<int>(n), "free is " + std::to_string(freeb(b)) + ", entries leave " +
                                       std::to_string(AREASIZE - l.used));
      if (l.used < AREASIZE && b[NODEHDR + l.used] != 0)
        fault(static_cast<int>(n), "no end mark after the last entry");
      for (int i = 1; i < l.n; ++i) order_fault(n, b + l.off[i - 1], b + l.off[i], i);
    }
    state[static_cast<size_t>(n)] = ok ? 1 : -1;
    return ok;
  }

  // Entries ascend; a duplicate record (add mode 3) may restart the
  // segment sequence under the same key and number.
  static bool in_order(const uint8_t* a, const uint8_t* b) {
    return node::entry_order(a, b) <= 0 || restarts(a, b);
  }

  // Entry b starts a record again under the key and number of entry a.
  static bool restarts(const uint8_t* a, const uint8_t* b) {
    return node::same_record(a, b) && (node::seg(b) & SEQMASK) == 0;
  }

  // Entry b of node n follows entry a (of n, or the last of the node before
  // it on the level when pos is 0). In a leaf every entry must sort after
  // the one before it, and a record that starts again under the key and
  // number of the one before is a second record of that key and number:
  // records are found, listed and loaded by key and number, so the second
  // is out of every tool's reach. Index nodes hold copies of leaf entries
  // and follow the looser order of in_order.
  void order_fault(long n, const uint8_t* a, const uint8_t* b, int pos) {
    const bool leafnode = level(at(n)) == 0;
    if (leafnode && restarts(a, b)) {
      fault(static_cast<int>(n), describe(b) + ": a second record of this key and number", true);
      return;
    }
    if (leafnode ? node::entry_order(a, b) < 0 : in_order(a, b)) return;
    if (pos > 0)
      fault(static_cast<int>(n), "entry " + std::to_string(pos) + " is out of order: " + describe(b));
    else
      fault(static_cast<int>(n), "first entry sorts before the previous node's last");
  }

  static std::string describe(const uint8_t* e) {
    std::string s = "type " + std::to_string(e[1]) + " key \"";
    for (int i = 2; e[i] != 0; ++i) {
      char buf[8];
      if (e[i] >= 0x20 && e[i] < 0x7F) {
        s += static_cast<char>(e[i]);
      } else {
        std::snprintf(buf, sizeof buf, "\\x%02X", e[i]);
        s += buf;
      }
    }
    return s + "\" number " + std::to_string(node::number(e));
  }

  // Search from the root for the record's first segment: node and position
  // of the entry reached (after skipping empty leaves), or false.
  bool search(long root, int height, const uint8_t* e, long& leaf, int& pos) {
    node::Probe p = node::probe_of(e);
    p.seg = 0;
    long n = root;
    if (!good(n) || level(at(n)) != height - 1) return false;
    int lvl = level(at(n));
    long hops = 0;
    while (lvl > 0) {
      bool past;
      long c = node::route(at(n), lay[static_cast<size_t>(n)], p, past);
      while (past && next(at(n)) != -1) {
        if (++hops > nodes) return false;
        n = next(at(n));
        if (!good(n) || level(at(n)) != lvl) return false;
        c = node::route(at(n), lay[static_cast<size_t>(n)], p, past);
      }
      if (!good(c) || level(at(c)) != lvl - 1) return false;
      n = c;
      --lvl;
    }
    pos = node::lower_bound(at(n), lay[static_cast<size_t>(n)], p);
    while (pos >= lay[static_cast<size_t>(n)].n) {
      if (++hops > nodes) return false;
      n = next(at(n));
      if (!good(n) || level(at(n)) != 0) return false;
      pos = 0;
    }
    leaf = n;
    return true;
  }

  // The nodes of each level in key order as the tree reaches them from the
  // root: an index node's children are its first child, then each entry's
  // child. A split index node keeps the separator as its own last entry, so
  // its last child is also its right sibling's first: a child met again
  // right after itself is that shared child, anywhere else it is reached
  // twice.
  std::vector<std::vector<long>> order;
  std::vector<int> inlevel;  // per node: level + 1 it was reached at from the tree, 0 none

  void descend(long n, int lvl) {
    const uint8_t* b = at(n);
    const node::Layout& l = lay[static_cast<size_t>(n)];
    for (int i = -1; i < l.n; ++i) {
      long c = i < 0 ? first(b) : node::child(b + l.off[i]);
      allocated(c);
      if (!in_range(c)) {
        fault(static_cast<int>(n), "child " + std::to_string(c) + " is outside the file");
        continue;
      }
      std::vector<long>& below = order[static_cast<size_t>(lvl - 1)];
      if (!below.empty() && below.back() == c) continue;
      if (inlevel[static_cast<size_t>(c)] != 0) {
        fault(static_cast<int>(n), "child " + std::to_string(c) + " is reached twice from the tree");
        continue;
      }
      if (level(at(c)) != lvl - 1) {
        fault(static_cast<int>(n), "child " + std::to_string(c) + " has level " +
                                       std::to_string(level(at(c))));
        continue;
      }
      inlevel[static_cast<size_t>(c)] = lvl;
      below.push_back(c);
      if (lvl - 1 > 0 && good(c)) descend(c, lvl - 1);
    }
  }

  void run(long root, int height) {
    if (!good(root)) {
      fault(static_cast<int>(root), "unusable root node");
      return;
    }
    if (level(at(root)) != height - 1) {
      fault(static_cast<int>(root), "level " + std::to_string(level(at(root))) + ", expected " +
                                        std::to_string(height - 1));
      return;
    }
    order.assign(static_cast<size_t>(height), {});
    inlevel.assign(static_cast<size_t>(nodes), 0);
    inlevel[static_cast<size_t>(root)] = height;
    order[static_cast<size_t>(height - 1)].push_back(root);
    allocated(root);
    if (height > 1) descend(root, height - 1);
    for (int lvl = height - 1; lvl >= 0; --lvl) {
      check_links(lvl);
      walk_chain(lvl);
    }
    check_records(root, height);
  }

  // Along the level in the tree's order: each node's links name its
  // neighbours, and its first entry sorts after the last entry before it.
  void check_links(int lvl) {
    const std::vector<long>& o = order[static_cast<size_t>(lvl)];
    const uint8_t* lastent = nullptr;
    for (size_t i = 0; i < o.size(); ++i) {
      long n = o[i];
      const uint8_t* b = at(n);
      long want_next = i + 1 < o.size() ? o[i + 1] : -1;
      long want_prev = i > 0 ? o[i - 1] : -1;
      if (next(b) != want_next)
        fault(static_cast<int>(n), "next is " + std::to_string(next(b)) + ", expected " +
                                       std::to_string(want_next) +
                                       (next(b) == -1 ? ": the chain of level " + std::to_string(lvl) +
                                                            " is cut"
                                                      : std::string()));
      if (prev(b) != want_prev)
        fault(static_cast<int>(n), "prev is " + std::to_string(prev(b)) + ", expected " +
                                       std::to_string(want_prev));
      if (lvl == 0 && first(b) != 0) fault(static_cast<int>(n), "leaf with a first child");
      if (!good(n)) continue;
      const node::Layout& l = lay[static_cast<size_t>(n)];
      if (lastent && l.n > 0) order_fault(n, lastent, b + l.off[0], 0);
      if (l.n > 0) lastent = b + l.off[l.n - 1];
    }
  }

  // Along the level's next links from its first node: a node met twice or
  // one the tree does not reach is a fault, and the walk stops there.
  void walk_chain(int lvl) {
    const std::vector<long>& o = order[static_cast<size_t>(lvl)];
    if (o.empty()) return;
    long n = o[0], before = -1;
    for (long hops = 0; n != -1; ++hops) {
      if (!in_range(n)) {
        fault(static_cast<int>(before), "next node " + std::to_string(n) + " is outside the file");
        return;
      }
      if (hops > nodes || seen[static_cast<size_t>(n)]) {
        fault(static_cast<int>(n), "node reached twice on the chain of level " + std::to_string(lvl));
        return;
      }
      seen[static_cast<size_t>(n)] = 1;
      if (inlevel[static_cast<size_t>(n)] != lvl + 1) {
        fault(static_cast<int>(n), "on the chain of level " + std::to_string(lvl) +
                                       " but not in the tree at that level");
        return;
      }
      before = n;
      n = next(at(n));
    }
  }

  // Every record of the leaves, in the tree's order: segments in sequence,
  // each record found again by a search from the root.
  void check_records(long root, int height) {
    const uint8_t* rec = nullptr;  // first segment of the open record
    long recnode = -1;
    int expect = 0;
    long total = 0;
    for (long n : order[0]) {
      if (!good(n) || level(at(n)) != 0) continue;
      const node::Layout& l = lay[static_cast<size_t>(n)];
      for (int i = 0; i < l.n; ++i) {
        const uint8_t* e = at(n) + l.off[i];
        uint8_t s = node::seg(e);
        int seq = s & SEQMASK;
        if (seq == 0) {
          if (rec) fault(static_cast<int>(recnode), describe(rec) + ": last segment missing");
          rec = e;
          recnode = n;
          expect = 1;
          ++records;
          total = 0;
          long ln;
          int lp;
          if (!search(root, height, e, ln, lp) || !node::same_record(at(ln) + lay[static_cast<size_t>(ln)].off[lp], e))
            fault(static_cast<int>(n), describe(e) + ": not found by a search from the root");
        } else if (!rec || !node::same_record(e, rec) || seq != expect) {
          fault(static_cast<int>(n), describe(e) + ": segment " + std::to_string(seq) +
                                         " out of sequence");
          rec = nullptr;
          continue;
        } else {
          ++expect;
        }
        total += node::paylen(e);
        if (s & LASTSEG) {
          if (total > 16318)
            fault(static_cast<int>(n), describe(e) + ": record longer than 16318 bytes");
          rec = nullptr;
        }
      }
    }
    if (rec) fault(static_cast<int>(recnode), describe(rec) + ": last segment missing");
  }
};

}  // namespace

int CHKFILE(const char* name, std::vector<CheckFault>& faults, long* records, int lockwait,
            bool* pending) {
  if (records) *records = 0;
  if (pending) *pending = false;
  int fd = plat::open_ro(name);
  if (fd < 0) return -1;
  // Others change the file only while they hold its file lock byte
  // exclusively (shared users for each operation, an exclusive open while
  // it writes): holding it shared for the read gives an image between two
  // of their writes, beside other readers. A lock this program's own
  // blocks hold for writing is let go of first.
  SESSYIELD(fd);
  for (int tries = 0;; ++tries) {
    const int l = plat::lock_read_try(fd, LOCKBYTE);
    if (l == 0 || l == -2) break;  // -2: the file system keeps no locks
    if (tries >= lockwait) {
      plat::close(fd);
      return CHKINUSE;
    }
    plat::pause_short();
  }
  long long size = plat::size(fd);
  Checker c(faults);
  if (size > 0) {
    if (size > static_cast<long long>(NODESIZE) * (MAXNODE + 2)) size = NODESIZE * (MAXNODE + 2LL);
    c.img.resize(static_cast<size_t>(size));
    long r = plat::read_at(fd, c.img.data(), static_cast<long>(size), 0);
    if (r != size) size = r < 0 ? 0 : r;
  }
  // A write left half done by a user who died is checked as the next open
  // leaves it, after its journal is played back.
  if (JRNLAPPLY(name, c.img)) {
    size = static_cast<long long>(c.img.size());
    if (pending) *pending = true;
  }
  plat::close(fd);  // releases the lock byte
  if (size < HDRSIZE) return -9;
  const uint8_t* h = c.img.data();
  // A wrong letter is reported like any other fault; the tree is still
  // walked when the header's fields make sense, so a file with one damaged
  // letter shows whether its nodes are sound.
  bool letters = true;
  for (int i = 0; i < 8; ++i) {
    if (h[LETTEROFF[i]] == static_cast<uint8_t>(LETTERS[i])) continue;
    char buf[80];
    std::snprintf(buf, sizeof buf, "letter '%c' expected at offset %d, found 0x%02X", LETTERS[i],
                  LETTEROFF[i], h[LETTEROFF[i]]);
    c.fault(-1, buf);
    letters = false;
  }
  c.nodes = size < NODESIZE ? 0 : static_cast<long>(size / NODESIZE - 1);
  c.lay.resize(static_cast<size_t>(c.nodes));
  c.state.assign(static_cast<size_t>(c.nodes), 0);
  c.seen.assign(static_cast<size_t>(c.nodes), 0);
  c.unallocated.assign(static_cast<size_t>(c.nodes), 0);
  if (size % NODESIZE != 0) c.fault(-1, "file length is not a whole number of nodes");
  int root = get16(h + H_ROOT), height = get16(h + H_HEIGHT), nextnode = get16(h + H_NEXTNODE);
  bool sane = true;
  if (nextnode < 1 || nextnode > c.nodes) {
    c.fault(-1, "nextnode " + std::to_string(nextnode) + " does not fit the " +
                    std::to_string(c.nodes) + " nodes of the file");
    sane = false;
    c.nextnode = c.nodes;  // no node can then be told apart as unallocated
  } else {
    c.nextnode = nextnode;
  }
  if (!c.in_range(root)) {
    c.fault(-1, "root " + std::to_string(root) + " is outside the file");
    return 0;
  }
  if (root >= c.nextnode) {
    c.fault(-1, "root " + std::to_string(root) + " is not below nextnode " + std::to_string(nextnode));
    c.unallocated[static_cast<size_t>(root)] = 1;
  }
  if (height < 1 || height > MAXLEVELS) {
    c.fault(-1, "height " + std::to_string(height) + " is out of range");
    return 0;
  }
  if (!letters && !sane) return 0;
  c.run(root, height);
  if (records) *records = c.records;
  return 0;
}
