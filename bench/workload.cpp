// Builds the benchmark's record sets from a fixed seed (see workload.h).
#include "workload.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

namespace bench {
namespace {

// splitmix64: small, fast, and the same sequence on every compiler (the
// standard distributions are not), so the stored bytes never change.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed) {}
  uint64_t next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in lo ... hi (inclusive).
  size_t range(size_t lo, size_t hi) { return lo + static_cast<size_t>(next() % (hi - lo + 1)); }
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  template <class T>
  void shuffle(std::vector<T>& v) {
    for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[range(0, i - 1)]);
  }

 private:
  uint64_t s_;
};

char upper(Rng& r) { return static_cast<char>('A' + r.range(0, 25)); }
char digit(Rng& r) { return static_cast<char>('0' + r.range(0, 9)); }

// A 10-character property code: six letters, two digits, two blanks.
std::string property_code(Rng& r) {
  std::string c;
  for (int i = 0; i < 6; ++i) c += upper(r);
  c += digit(r);
  c += digit(r);
  c += "  ";
  return c;
}

// A name part: upper-case letters with the odd blank, `len` characters.
std::string name_part(Rng& r, size_t len) {
  std::string s;
  for (size_t i = 0; i < len; ++i) s += (i > 0 && r.range(0, 7) == 0) ? ' ' : upper(r);
  return s;
}

size_t data_length(Rng& r, Profile p) {
  const double u = r.unit();
  if (p == Profile::Mixed) {
    if (r.range(0, 999) < 5) return r.range(700, 999);
    return 40 + static_cast<size_t>(260.0 * u * u);
  }
  if (r.range(0, 999) < 2) return r.range(700, 999);
  return r.range(40, 60);
}

// Record data of exactly `len` bytes: short printable fields, each ended by 0.
std::string record_data(Rng& r, size_t len) {
  std::string d;
  while (d.size() < len) {
    size_t f = std::min(r.range(1, 15), len - d.size() - 1);
    for (size_t i = 0; i < f; ++i) d += static_cast<char>(r.range(0, 2) ? upper(r) : digit(r));
    d += '\0';
  }
  return d;
}

std::unique_ptr<Workload> build(size_t count, Profile profile) {
  auto w = std::make_unique<Workload>();
  Rng r(0x5EED0000ull + count * 7 + static_cast<uint64_t>(profile));

  std::vector<std::string> codes(std::max<size_t>(1, count / 250));
  for (auto& c : codes) c = property_code(r);

  w->recs.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    Record rec;
    const std::string& code = codes[r.range(0, codes.size() - 1)];
    const size_t pick = r.range(0, 9);
    if (pick < 6) {  // type 1: property code + name, 10 ... 40 characters
      rec.type = 1;
      rec.key = code + name_part(r, r.range(0, 30));
    } else if (pick < 9) {  // type 2: property code + unit number padded to 9
      rec.type = 2;
      std::string unit = std::string(1, upper(r)) + "-" + std::to_string(r.range(1, 9999));
      unit.resize(9, ' ');
      rec.key = code + unit;
    } else {  // type 3: property code + tenant key + entry number + date, 35 characters
      rec.type = 3;
      std::string num = std::to_string(r.range(0, 999999999));
      num.insert(0, 10 - num.size(), '0');
      rec.key = code + name_part(r, 9) + num;
      for (int k = 0; k < 6; ++k) rec.key += digit(r);
    }
    rec.number = static_cast<int32_t>(i + 1);
    rec.data = record_data(r, data_length(r, profile));
    w->data_bytes += rec.data.size();
    if (rec.data.size() >= 700) ++w->long_records;
    w->recs.push_back(std::move(rec));
  }

  std::sort(w->recs.begin(), w->recs.end(), [](const Record& a, const Record& b) {
    return std::tie(a.type, a.key, a.number) < std::tie(b.type, b.key, b.number);
  });

  w->random.resize(count);
  for (size_t i = 0; i < count; ++i) w->random[i] = static_cast<uint32_t>(i);
  r.shuffle(w->random);

  w->probes = w->random;
  r.shuffle(w->probes);

  // No stored key has a lower-case letter, so an existing type-1 key with
  // one appended is missing, and lands between two stored records.
  for (const Record& rec : w->recs) {
    if (rec.type == w->walk_type) {
      ++w->walk_count;
      w->missing.push_back(rec.key + static_cast<char>('a' + r.range(0, 25)));
    }
  }
  r.shuffle(w->missing);
  return w;
}

}  // namespace

const Workload& WORKLOAD(size_t count, Profile profile) {
  static std::map<std::pair<size_t, Profile>, std::unique_ptr<Workload>> sets;
  auto& slot = sets[{count, profile}];
  if (!slot) slot = build(count, profile);
  return *slot;
}

}  // namespace bench
