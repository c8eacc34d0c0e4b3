#include "engine/testutil.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

TempDir::TempDir() {
  char tmpl[] = "/tmp/zulengXXXXXX";
  char* d = mkdtemp(tmpl);
  if (!d) std::abort();
  path = d;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

std::vector<uint8_t> read_all(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void write_all(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

CFILE fresh_block() {
  CFILE f;
  std::memset(&f, 0, sizeof f);
  return f;
}

std::string pattern(int n, int seed) {
  std::string s(static_cast<size_t>(n), ' ');
  for (int i = 0; i < n; ++i) s[static_cast<size_t>(i)] = static_cast<char>('a' + (i * 7 + seed * 13) % 26);
  return s;
}
