// The random numbers of `zuldata synth`: a generator with streams of its
// own per concern and group, the same sequence on every platform.
#pragma once

#include <cstddef>
#include <cstdint>

namespace synth {

// splitmix64: the same sequence on every platform and library, unlike the
// standard distributions.
struct RNG {
  uint64_t s;
  RNG(uint64_t seed, uint64_t stream, uint64_t group) : s(seed ^ (stream * 0x9E3779B97F4A7C15ull) ^ (group << 48)) {
    next();
  }
  uint64_t next() {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 ... n - 1 (n >= 1).
  uint32_t below(uint32_t n) { return static_cast<uint32_t>(((next() >> 32) * n) >> 32); }
  // lo ... hi inclusive.
  int range(int lo, int hi) { return lo + static_cast<int>(below(static_cast<uint32_t>(hi - lo + 1))); }
  // True in pct cases out of 100.
  bool chance(int pct) { return below(100) < static_cast<uint32_t>(pct); }
  template <size_t N>
  const char* pick(const char* const (&list)[N]) {
    return list[below(N)];
  }
};

// Streams of the generator, one per concern, so that changing how many of
// one kind are made leaves the others alone.
enum Stream : uint64_t { S_CHART = 1, S_PROP, S_UNIT, S_TENANT, S_OWNER, S_VENDOR, S_TRANS, S_CHECK, S_TOTAL };

}  // namespace synth
