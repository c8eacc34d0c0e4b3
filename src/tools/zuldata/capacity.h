// How many nodes a data file will take when its entries are added in
// ascending order, worked out before anything is written, so that a file
// that would pass the engine's 32767-node limit is refused up front.
//
// The estimate follows the engine's rules (format.h, tree.h): a record is
// cut into segments of at most 248 - key length data bytes; a leaf entry
// takes key length + 8 + segment bytes; a node has 1012 bytes for entries;
// an ascending load splits the last node of a level when it overflows,
// keeping the entries that end below 1000 bytes, and hands a separator
// (key length + 10 bytes) to the level above.
#pragma once

#include <cstddef>
#include <vector>

constexpr int FILENODES = 32767;  // node numbers 0 ... 32766

class LOADEST {
 public:
  LOADEST();
  // One record of that key length and data length, in ascending order.
  void add(int keylen, int datalen);
  // Nodes the file takes, the levels of its tree and the nodes the engine
  // keeps allocated ahead of a split (one per level plus one) included.
  long nodes() const;

 private:
  struct Level {
    long nodes = 1;
    std::vector<int> sizes, keys;  // entries of the level's last node
    int used = 0;
  };
  void put(std::size_t level, int size, int keylen);
  std::vector<Level> levels_;
};
