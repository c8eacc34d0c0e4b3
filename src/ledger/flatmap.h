// A hash table of small fixed-size keys and values in one array: open
// addressing with linear probing, grown to twice its size when 3/4 full,
// so that an entry costs no allocation of its own. For what a run keeps of
// its files by the ten thousand (held transaction records, sums).
//
// K needs operator== and H a hash of it (size_t H()(const K&)); K and V are
// copied. Entries are never removed one by one, only all at once (clear).
#pragma once

#include <cstddef>
#include <vector>

template <class K, class V, class H>
class FLATMAP {
 public:
  // The value of key, or nullptr. Valid until the next put or clear.
  V* find(const K& key) {
    if (slots_.empty()) return nullptr;
    for (size_t i = H()(key) & mask();; i = (i + 1) & mask()) {
      Slot& s = slots_[i];
      if (!s.used) return nullptr;
      if (s.key == key) return &s.value;
    }
  }
  // The value of key, put in as value when key was not there yet (an entry
  // already there keeps its value).
  V& put(const K& key, const V& value) {
    if ((count_ + 1) * 4 > slots_.size() * 3) grow();
    size_t i = H()(key) & mask();
    while (slots_[i].used) {
      if (slots_[i].key == key) return slots_[i].value;
      i = (i + 1) & mask();
    }
    slots_[i] = Slot{key, value, true};
    ++count_;
    return slots_[i].value;
  }
  void clear() {
    slots_.clear();
    count_ = 0;
  }
  size_t size() const { return count_; }

 private:
  struct Slot {
    K key{};
    V value{};
    bool used = false;
  };
  size_t mask() const { return slots_.size() - 1; }
  void grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
    for (const Slot& s : old) {
      if (!s.used) continue;
      size_t i = H()(s.key) & mask();
      while (slots_[i].used) i = (i + 1) & mask();
      slots_[i] = s;
    }
  }
  std::vector<Slot> slots_;
  size_t count_ = 0;
};
