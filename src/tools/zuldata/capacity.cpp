#include "tools/zuldata/capacity.h"

namespace {

constexpr int AREA = 1012;      // entry bytes of a node
constexpr int LASTKEEP = 1000;  // an ascending split keeps entries ending below this
constexpr int SEGROOM = 248;    // segment data bytes = SEGROOM - key length

}  // namespace

LOADEST::LOADEST() : levels_(1) {}

void LOADEST::add(int keylen, int datalen) {
  const int piece = SEGROOM - keylen;
  if (datalen <= 0) {
    put(0, keylen + 8, keylen);
    return;
  }
  for (int left = datalen; left > 0; left -= piece) put(0, keylen + 8 + (left < piece ? left : piece), keylen);
}

void LOADEST::put(std::size_t level, int size, int keylen) {
  if (level == levels_.size()) levels_.emplace_back();  // a new root
  Level& l = levels_[level];
  l.sizes.push_back(size);
  l.keys.push_back(keylen);
  l.used += size;
  if (l.used <= AREA) return;
  // Split: keep the entries that end below LASTKEEP (at least one, never all).
  size_t keep = 0;
  int end = 0;
  while (keep < l.sizes.size() && end + l.sizes[keep] < LASTKEEP) end += l.sizes[keep++];
  if (keep < 1) keep = 1;
  if (keep > l.sizes.size() - 1) keep = l.sizes.size() - 1;
  const int sepkey = l.keys[keep - 1];
  l.sizes.erase(l.sizes.begin(), l.sizes.begin() + static_cast<long>(keep));
  l.keys.erase(l.keys.begin(), l.keys.begin() + static_cast<long>(keep));
  l.used = 0;
  for (int s : l.sizes) l.used += s;
  l.nodes++;
  put(level + 1, sepkey + 10, sepkey);
}

long LOADEST::nodes() const {
  long n = 0;
  for (const Level& l : levels_) n += l.nodes;
  return n + static_cast<long>(levels_.size()) + 1;
}
