// Tables read back in tests: an RFC 4180 reader for CSV files and the
// cells of a workbook's sheet (an xlsx file is a zip of XML parts, read
// through unzip).
#pragma once

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zt {

// An RFC 4180 reader: records of fields; quoted fields may hold commas,
// doubled quotes and line ends. Records end with CR LF.
inline std::vector<std::vector<std::string>> read_csv(const std::string& text, std::string* fault) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '"') {
      for (++i;; ++i) {
        if (i >= text.size()) {
          *fault = "quote not closed";
          return rows;
        }
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            ++i;
          } else {
            ++i;
            break;
          }
        } else {
          field += text[i];
        }
      }
    }
    for (; i < text.size() && text[i] != ',' && text[i] != '\r'; ++i) {
      if (text[i] == '"' || text[i] == '\n') {
        *fault = "stray quote or bare LF at byte " + std::to_string(i);
        return rows;
      }
      field += text[i];
    }
    row.push_back(field);
    field.clear();
    if (i < text.size() && text[i] == ',') {
      ++i;
      continue;
    }
    if (i + 1 >= text.size() || text[i + 1] != '\n') {
      *fault = "record not ended by CR LF";
      return rows;
    }
    i += 2;
    rows.push_back(row);
    row.clear();
  }
  return rows;
}

// The XML of a part of the workbook (a zip file), through unzip.
inline std::string xlsx_part(const std::string& book, const std::string& part) {
  const std::string cmd = "unzip -p '" + book + "' '" + part + "' 2>/dev/null";
  std::FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return "";
  std::string s;
  char buf[65536];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) s.append(buf, n);
  pclose(p);
  return s;
}

// A sheet's cells: row -> column letters -> (type attribute, text).
struct Cell {
  std::string type, text;
};
using Sheet = std::map<long, std::map<std::string, Cell>>;

inline std::string unxml(std::string s) {
  const std::pair<const char*, const char*> ents[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [e, c] : ents)
    for (size_t at; (at = s.find(e)) != std::string::npos;) s.replace(at, std::strlen(e), c);
  return s;
}

inline Sheet read_sheet(const std::string& xml) {
  Sheet sheet;
  for (size_t at = 0; (at = xml.find("<c r=\"", at)) != std::string::npos;) {
    const size_t refend = xml.find('"', at + 6);
    const std::string ref = xml.substr(at + 6, refend - at - 6);
    const size_t close = xml.find('>', at);
    const std::string attrs = xml.substr(at, close - at);
    Cell c;
    const size_t t = attrs.find(" t=\"");
    if (t != std::string::npos) c.type = attrs.substr(t + 4, attrs.find('"', t + 4) - t - 4);
    size_t end = xml.find("</c>", close);
    if (attrs.back() == '/') end = close;
    const std::string body = end > close ? xml.substr(close + 1, end - close - 1) : "";
    const size_t v = body.find("<v>"), tt = body.find("<t");
    if (v != std::string::npos) c.text = body.substr(v + 3, body.find("</v>") - v - 3);
    if (tt != std::string::npos) {
      const size_t b = body.find('>', tt) + 1;
      c.text = unxml(body.substr(b, body.find("</t>") - b));
    }
    size_t digit = ref.find_first_of("0123456789");
    sheet[std::atol(ref.substr(digit).c_str())][ref.substr(0, digit)] = c;
    at = close;
  }
  return sheet;
}

// The figures of a printed page in the order printed: every number with a
// decimal point ("$1,234.50", "-$20.00", "12.5"), as a table writes it:
// without '$' and separators ("1234.50", "-20.00", "12.5").
inline std::vector<std::string> page_figures(const std::string& page) {
  std::vector<std::string> out;
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  for (size_t i = 0; i < page.size(); ++i) {
    if (!digit(page[i]) || (i > 0 && (digit(page[i - 1]) || page[i - 1] == ',' || page[i - 1] == '.' ||
                                      std::isalpha(static_cast<unsigned char>(page[i - 1])))))
      continue;
    size_t j = i;
    std::string number;
    while (j < page.size() && (digit(page[j]) || page[j] == ',')) {
      if (page[j] != ',') number += page[j];
      ++j;
    }
    if (j + 1 >= page.size() || page[j] != '.' || !digit(page[j + 1])) {
      i = j;
      continue;
    }
    number += '.';
    for (++j; j < page.size() && digit(page[j]); ++j) number += page[j];
    // The sign stands before the '$' of money.
    size_t k = i;
    if (k > 0 && page[k - 1] == '$') --k;
    if (k > 0 && page[k - 1] == '-') number = "-" + number;
    out.push_back(number);
    i = j;
  }
  return out;
}

}  // namespace zt
