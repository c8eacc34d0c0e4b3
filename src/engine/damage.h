// For tests: damages a closed data file so that it still opens but its tree
// can no longer be searched (the root node claims more entries than a node
// holds). Every find on it then answers CBADTREE, an engine failure that is
// neither "found" nor "not found". True when the file was changed.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/format.h"

inline bool DAMAGE(const char* path) {
  using namespace fmt;
  std::FILE* f = std::fopen(path, "r+b");
  if (f == nullptr) return false;
  uint8_t header[HDRSIZE];
  bool done = std::fread(header, 1, HDRSIZE, f) == HDRSIZE;
  if (done) {
    const long at = static_cast<long>(NODESIZE) * (get16(header + H_ROOT) + 1) + N_COUNT;
    uint8_t count[2];
    put16(count, 151);
    done = std::fseek(f, at, SEEK_SET) == 0 && std::fwrite(count, 1, 2, f) == 2;
  }
  return std::fclose(f) == 0 && done;
}
