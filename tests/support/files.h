// Whole files for tests: every byte of a file read into a string ("" when
// it cannot be read), and a string written as a file's only bytes.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace zt {

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void spill(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace zt
