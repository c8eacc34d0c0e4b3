/*
 * Converts records to dump lines and back. format_record escapes key and data, so the only tabs in
 * a line are the three separators. parse_record relies on that: it splits at the tabs first and
 * decodes the fields afterwards. Both report problems through a returned false and a message, and
 * the record may by then be partly filled.
 */
#include "tools/zuldata/recline.h"

#include <charconv>

#include "engine/cfile.h"

namespace {

const char HEX[] = "0123456789abcdef";

int hexval(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Parses a whole decimal field into value within [lo, hi].
bool parse_int(std::string_view text, long long lo, long long hi, long long* value) {
  if (text.empty()) return false;
  // from_chars takes a leading '-' but not '+', which is what we want.
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, *value);
  // The whole field must be used up: "12a" stops before the end and fails. A number too large for
  // long long fails through ec.
  return ec == std::errc() && p == end && *value >= lo && *value <= hi;
}

}  // namespace

std::string escape_bytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    // As a plain char, a byte above 0x7F could be negative and would index HEX out of bounds.
    const auto b = static_cast<unsigned char>(ch);
    if (b == '\\') {
      out += "\\\\";
    } else if (b >= 0x20 && b <= 0x7E) {
      out += ch;
    } else {
      out += "\\x";
      // High half first: byte 0x1F gives 1 and 15, written as \x1f.
      out += HEX[b >> 4];
      out += HEX[b & 15];
    }
  }
  return out;
}

bool unescape_bytes(std::string_view text, std::string* out, std::string* why) {
  out->clear();
  for (size_t i = 0; i < text.size(); i++) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x20 || b > 0x7E) {
      *why = "byte " + std::to_string(b) + " must be written as \\x..";
      return false;
    }
    if (b != '\\') {
      out->push_back(text[i]);
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '\\') {
      out->push_back('\\');
      i++;
      continue;
    }
    // All four characters must be present. For "\x41" at i = 0 the last index is 3, and the value
    // is 4 * 16 + 1 = 65, the letter A. Upper-case digits are accepted too, though escape_bytes
    // writes lower case.
    if (i + 3 < text.size() && text[i + 1] == 'x' && hexval(text[i + 2]) >= 0 &&
        hexval(text[i + 3]) >= 0) {
      out->push_back(static_cast<char>(hexval(text[i + 2]) * 16 + hexval(text[i + 3])));
      // Three more characters are skipped here, and the loop's own i++ passes the fourth.
      i += 3;
      continue;
    }
    *why = "bad escape at column " + std::to_string(i + 1) + " (use \\\\ or \\x and two hex digits)";
    return false;
  }
  return true;
}

std::string format_record(const RECLINE& rec) {
  std::string line = std::to_string(rec.type);
  line += '\t';
  line += escape_bytes(rec.key);
  line += '\t';
  line += std::to_string(rec.number);
  line += '\t';
  line += escape_bytes(rec.data);
  line += '\n';
  return line;
}

bool parse_record(std::string_view line, RECLINE* rec, std::string* why) {
  std::string_view part[4];
  size_t start = 0;
  for (int i = 0; i < 3; i++) {
    const size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      *why = "expected 4 fields separated by TAB, found " + std::to_string(i + 1);
      return false;
    }
    part[i] = line.substr(start, tab - start);
    start = tab + 1;
  }
  // The data may be empty, but its tab may not be left out: "1", "K" and "0" joined by two tabs
  // count as 3 fields.
  part[3] = line.substr(start);
  if (part[3].find('\t') != std::string_view::npos) {
    *why = "more than 4 fields (a TAB in the data must be written \\x09)";
    return false;
  }
  long long v = 0;
  if (!parse_int(part[0], 1, CMAXTYPE, &v)) {
    *why = "record type must be a number from 1 to " + std::to_string(CMAXTYPE);
    return false;
  }
  rec->type = static_cast<int>(v);
  std::string sub;
  if (!unescape_bytes(part[1], &rec->key, &sub)) {
    *why = "key: " + sub;
    return false;
  }
  // Limits apply to the decoded bytes, so an escape such as \x09 counts as one byte, not four.
  if (rec->key.size() > static_cast<size_t>(CMAXKEY)) {
    *why = "key longer than " + std::to_string(CMAXKEY) + " bytes";
    return false;
  }
  // An escaped \x00 decodes to a zero byte, where a key passed on as a C string would end early.
  if (rec->key.find('\0') != std::string::npos) {
    *why = "key holds a zero byte";
    return false;
  }
  if (!parse_int(part[2], INT32_MIN, INT32_MAX, &v)) {
    *why = "number must be a decimal 32-bit integer";
    return false;
  }
  rec->number = static_cast<int32_t>(v);
  if (!unescape_bytes(part[3], &rec->data, &sub)) {
    *why = "data: " + sub;
    return false;
  }
  if (rec->data.size() > static_cast<size_t>(CMAXDATA)) {
    *why = "data longer than " + std::to_string(CMAXDATA) + " bytes";
    return false;
  }
  return true;
}
