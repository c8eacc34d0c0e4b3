// The text form of one record, as `zuldata dump` writes it and `zuldata
// load` reads it: record type, TAB, key, TAB, number, TAB, data, newline.
// The type is decimal 1 ... 20, the number decimal and signed (32 bits).
// Key and data are escaped: the bytes 0x20 ... 0x7E stand for themselves
// except the backslash, written "\\"; every other byte is written "\x" and
// two lower-case hex digits. So a line never holds a TAB, newline or other
// control byte of its own, and any record survives the round trip.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct RECLINE {
  int type = 0;
  std::string key;
  int32_t number = 0;
  std::string data;
};

// The escaped form of bytes.
std::string escape_bytes(std::string_view bytes);

// Decodes escaped text into out; on failure returns false and sets why.
bool unescape_bytes(std::string_view text, std::string* out, std::string* why);

// The line for a record, newline included.
std::string format_record(const RECLINE& rec);

// Parses one line (without its newline). Checks the limits the engine
// imposes: type 1 ... 20, key of at most 99 bytes without a zero byte,
// data of at most 16318 bytes. On failure returns false and sets why.
bool parse_record(std::string_view line, RECLINE* rec, std::string* why);
