// Arbitrary templates and field values through MAKELINE and MAKLONLI: the
// line is always terminated within its buffer, and nothing is written past
// it (the sanitizers watch guard bytes around it).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "output/templates.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Layout: a count byte, then per descriptor a type, width, decimals and a
  // value length with its bytes; the rest is the template.
  size_t p = 0;
  auto byte = [&]() -> int { return p < size ? data[p++] : 0; };
  int count = byte() % 12;
  FLDDESC fields[12] = {};
  std::string values[12];
  const char types[] = {'A', 'N', '$', 'D', 'P', 'X'};
  for (int i = 0; i < count; ++i) {
    fields[i].type = types[byte() % 6];
    fields[i].width = static_cast<int16_t>(byte() % 141);
    fields[i].decimals = static_cast<int16_t>(byte() % 12);
    int len = byte() % 64;
    while (len-- > 0 && p < size) values[i] += static_cast<char>(data[p++]);
    fields[i].value = byte() % 7 == 0 ? nullptr : values[i].c_str();
  }
  std::string tmpl(reinterpret_cast<const char*>(data) + p, size - p);
  tmpl = tmpl.substr(0, tmpl.find('\0'));
  char line[LINESIZE];
  MAKELINE(tmpl.c_str(), line, fields, count);
  if (std::memchr(line, 0, sizeof line) == nullptr) std::abort();
  char longline[LONGSIZE];
  MAKLONLI(tmpl.c_str(), longline, fields, count);
  if (std::memchr(longline, 0, sizeof longline) == nullptr) std::abort();
  char money[MONEYLEN];
  double v;
  std::memcpy(&v, data, size >= sizeof v ? sizeof v : 0);
  if (size >= sizeof v) MONEY(v, money);
  return 0;
}
