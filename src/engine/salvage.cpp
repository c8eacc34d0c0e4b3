#include "engine/salvage.h"

#include <map>
#include <tuple>

#include "engine/format.h"
#include "engine/journal.h"
#include "engine/node.h"
#include "engine/platform.h"

using namespace fmt;

namespace {

using Id = std::tuple<int, std::string, int32_t, int>;  // type, key, number, duplicate index

std::string describe(int type, const std::string& key, int32_t number) {
  std::string s = "type " + std::to_string(type) + " key \"";
  for (unsigned char c : key) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      s += static_cast<char>(c);
    } else {
      const char* hex = "0123456789abcdef";
      s += "\\x";
      s += hex[c >> 4];
      s += hex[c & 15];
    }
  }
  return s + "\" number " + std::to_string(number);
}

struct Salvager {
  std::vector<uint8_t> img;
  long nodes = 0, limit = 0;  // nodes in the file; scan below `limit`
  std::vector<char> ok;       // per node: entry area reads
  std::vector<node::Layout> lay;
  std::vector<char> used;     // per node: given to a source already
  SalvReport& out;
  std::map<Id, bool> have;                       // records taken
  std::map<std::tuple<int, std::string, int32_t>, std::string> lost;  // by record, why
  std::vector<std::string> badnodes;

  explicit Salvager(SalvReport& o) : out(o) {}

  const uint8_t* at(long n) const { return img.data() + NODESIZE * (n + 1); }
  bool in_range(long n) const { return n >= 0 && n < nodes; }
  bool leaf(long n) const { return in_range(n) && ok[static_cast<size_t>(n)] && level(at(n)) == 0; }

  // Puts the records of a run of leaves together, in order.
  void take(const std::vector<long>& run, int source) {
    std::map<std::tuple<int, std::string, int32_t>, int> seen;  // duplicates within the source
    bool open = false;
    const uint8_t* first = nullptr;
    std::string data;
    int expect = 0;
    auto ident = [](const uint8_t* e) {
      int kl = node::keylen(e);
      return std::make_tuple(static_cast<int>(e[1]),
                             std::string(reinterpret_cast<const char*>(e + 2), static_cast<size_t>(kl - 1)),
                             node::number(e));
    };
    auto drop = [&](const uint8_t* e, const std::string& why) {
      auto id = ident(e);
      if (!lost.count(id)) lost[id] = why;
    };
    for (long n : run) {
      const node::Layout& l = lay[static_cast<size_t>(n)];
      for (int i = 0; i < l.n; ++i) {
        const uint8_t* e = at(n) + l.off[i];
        int type = e[1];
        int kl = node::keylen(e);
        if (type < 1 || type > 20 || kl - 1 > 99) continue;  // no record of this system
        uint8_t s = node::seg(e);
        int seq = s & SEQMASK;
        if (seq == 0) {
          if (open) drop(first, "last segment missing");
          open = true;
          first = e;
          data.clear();
          expect = 1;
        } else if (!open || !node::same_record(e, first) || seq != expect) {
          if (open) drop(first, "segments out of sequence");
          drop(e, "segments out of sequence");
          open = false;
          continue;
        } else {
          ++expect;
        }
        data.append(reinterpret_cast<const char*>(node::payload(e)), static_cast<size_t>(node::paylen(e)));
        if (s & LASTSEG) {
          open = false;
          if (data.size() > 16318) {
            drop(first, "data longer than a record holds");
            continue;
          }
          auto base = ident(first);
          int dup = seen[base]++;
          Id id{std::get<0>(base), std::get<1>(base), std::get<2>(base), dup};
          if (have.count(id)) continue;
          have[id] = true;
          out.records.push_back({std::get<0>(base), std::get<1>(base), std::get<2>(base), data, source});
          out.from[source]++;
        }
      }
    }
    if (open) drop(first, "last segment missing");
  }

  // Leaves reached from the root, in the tree's order.
  std::vector<long> tree(long root, int height) {
    std::vector<long> leaves;
    if (!in_range(root) || height < 1 || height > MAXLEVELS) return leaves;
    std::vector<char> met(static_cast<size_t>(nodes), 0);
    descend(root, height - 1, met, leaves);
    return leaves;
  }

  void descend(long n, int lvl, std::vector<char>& met, std::vector<long>& leaves) {
    if (!in_range(n) || met[static_cast<size_t>(n)]) return;
    if (!ok[static_cast<size_t>(n)]) {
      bad(n);
      return;
    }
    if (level(at(n)) != lvl) return;
    met[static_cast<size_t>(n)] = 1;
    if (lvl == 0) {
      leaves.push_back(n);
      return;
    }
    const node::Layout& l = lay[static_cast<size_t>(n)];
    for (int i = -1; i < l.n; ++i) descend(i < 0 ? first(at(n)) : node::child(at(n) + l.off[i]), lvl - 1, met, leaves);
  }

  // Leaves along the next links from n, each once, stopping at a node that
  // is no leaf.
  std::vector<long> chain(long n) {
    std::vector<long> run;
    std::vector<char> met(static_cast<size_t>(nodes), 0);
    while (n != -1 && in_range(n) && !met[static_cast<size_t>(n)]) {
      met[static_cast<size_t>(n)] = 1;
      if (!ok[static_cast<size_t>(n)]) {
        bad(n);
        break;
      }
      if (level(at(n)) != 0) break;
      run.push_back(n);
      n = next(at(n));
    }
    return run;
  }

  void bad(long n) {
    if (used[static_cast<size_t>(n)]) return;
    used[static_cast<size_t>(n)] = 1;
    out.lost.push_back("node " + std::to_string(n) + ": its entries cannot be read");
  }

  void mark(const std::vector<long>& run) {
    for (long n : run) used[static_cast<size_t>(n)] = 1;
  }

  void run(long root, int height) {
    std::vector<long> t = tree(root, height);
    take(t, 0);
    mark(t);
    // The chain from the first leaf: the tree's, or else the lowest leaf
    // that has no previous one.
    long start = t.empty() ? -1 : t[0];
    for (long n = 0; start < 0 && n < limit; ++n)
      if (leaf(n) && prev(at(n)) == -1) start = n;
    std::vector<long> all = chain(start);
    // The whole chain is walked, as records may span its leaves; what the
    // tree gave already is not taken twice.
    take(all, 1);
    mark(all);
    // Leaves neither reached: runs along their own next links, from the
    // start of each run (a second pass takes runs that go round).
    for (int pass = 0; pass < 2; ++pass)
    for (long n = 0; n < limit; ++n) {
      if (used[static_cast<size_t>(n)] || !leaf(n)) continue;
      long p = prev(at(n));
      if (pass == 0 && p < limit && leaf(p) && !used[static_cast<size_t>(p)] && next(at(p)) == n)
        continue;  // inside a run
      std::vector<long> r;
      for (long m = n; m != -1 && m < limit && leaf(m) && !used[static_cast<size_t>(m)]; m = next(at(m))) {
        used[static_cast<size_t>(m)] = 1;
        r.push_back(m);
      }
      take(r, 2);
    }
    for (long n = 0; n < limit; ++n)
      if (!used[static_cast<size_t>(n)] && !leaf(n) && !ok[static_cast<size_t>(n)] && level(at(n)) == 0)
        bad(n);
  }
};

}  // namespace

int SALVAGE(const char* name, SalvReport& out) {
  out = SalvReport{};
  int fd = plat::open_ro(name);
  if (fd < 0) return -1;
  long long size = plat::size(fd);
  Salvager s(out);
  if (size > static_cast<long long>(NODESIZE) * (MAXNODE + 2)) size = NODESIZE * (MAXNODE + 2LL);
  if (size > 0) {
    s.img.resize(static_cast<size_t>(size));
    long r = plat::read_at(fd, s.img.data(), static_cast<long>(size), 0);
    if (r != size) size = r < 0 ? 0 : r;
  }
  plat::close(fd);
  // A write left half done by a user who died: salvage the file as its next
  // open would leave it, after the journal is played back.
  if (JRNLAPPLY(name, s.img)) size = static_cast<long long>(s.img.size());
  if (size < HDRSIZE) return -9;
  s.nodes = size < NODESIZE ? 0 : static_cast<long>(size / NODESIZE - 1);
  s.ok.assign(static_cast<size_t>(s.nodes), 0);
  s.used.assign(static_cast<size_t>(s.nodes), 0);
  s.lay.resize(static_cast<size_t>(s.nodes));
  for (long n = 0; n < s.nodes; ++n)
    s.ok[static_cast<size_t>(n)] = node::check(s.at(n), NODESIZE, s.lay[static_cast<size_t>(n)]);
  const uint8_t* h = s.img.data();
  long nextnode = get16(h + H_NEXTNODE);
  s.limit = nextnode >= 1 && nextnode <= s.nodes ? nextnode : s.nodes;
  s.run(get16(h + H_ROOT), get16(h + H_HEIGHT));
  for (const auto& [id, why] : s.lost) {
    bool got = false;
    for (int dup = 0; dup < 1 && !got; ++dup)
      got = s.have.count(Id{std::get<0>(id), std::get<1>(id), std::get<2>(id), dup}) > 0;
    if (!got) out.lost.push_back(describe(std::get<0>(id), std::get<1>(id), std::get<2>(id)) + ": " + why);
  }
  return 0;
}
