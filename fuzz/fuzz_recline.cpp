// Arbitrary bytes as a line of `zuldata load`: a line that parses must
// format back to a line that parses to the same record, and formatting it
// again must give the same line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/zuldata/recline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  RECLINE rec;
  std::string why;
  if (!parse_record(line, &rec, &why)) return 0;
  std::string text = format_record(rec);
  if (text.empty() || text.back() != '\n') std::abort();
  RECLINE again;
  if (!parse_record(std::string_view(text).substr(0, text.size() - 1), &again, &why)) std::abort();
  if (again.type != rec.type || again.key != rec.key || again.number != rec.number || again.data != rec.data)
    std::abort();
  if (format_record(again) != text) std::abort();
  std::string bytes;
  unescape_bytes(line, &bytes, &why);
  return 0;
}
