// A table written as a file: a CSV file (RFC 4180), a workbook (xlsx) or a
// JSON document, the form chosen by the file's extension. The table is
// plain data: its columns, each with a name and a type, and its rows, each
// cell missing or its text in the column type's form:
//
//   TEXT     UTF-8 text
//   NUMBER   a decimal number: an optional '-', digits, optionally '.' and
//   MONEY    more digits ("-1234.50"); no '$', no thousands separators
//   DATE     an ISO date, YYYY-MM-DD
//
// The writers know nothing of where a table comes from; a program hands
// them its rows through SHEETWRITER, one at a time, and the file takes
// the place of the path only when it was written whole.
#pragma once

#include <memory>
#include <string>
#include <vector>

enum class SHEETTYPE { TEXT, NUMBER, MONEY, DATE };

struct SHEETCOL {
  std::string name;
  SHEETTYPE type = SHEETTYPE::TEXT;
};

struct SHEETCELL {
  bool null = true;
  std::string text;
};

// What a table is besides its rows: the JSON document carries it whole,
// the workbook names its sheet after the name, CSV keeps only the columns.
struct SHEETMETA {
  std::string name;      // the sheet's name (at most 31 characters are kept)
  std::string title;
  std::string subtitle;
  std::string date;      // ISO
  std::vector<std::pair<std::string, std::string>> properties;  // code, name
  std::vector<SHEETCOL> cols;
};

enum class SHEETFORM { NONE, CSV, XLSX, JSON };

// The form the path's extension names (".csv", ".xlsx", ".json", any case);
// NONE for any other path.
SHEETFORM SHEETFORMOF(const std::string& path);

// One table into one file. Calls: open, then row for each row (cells in the
// order of the columns), then close; abandon instead of close drops what
// was written. Each returns false with why set when it fails; the file at
// path is then what it was before.
//
//   csv   a header row of the column names, then the rows, CR LF line ends;
//         a field quoted when it holds a comma, a quote, CR or LF
//   xlsx  one sheet named after meta.name: the header row frozen and with
//         a filter over every column, money as numbers formatted "#,##0.00",
//         dates as dates ("yyyy-mm-dd"), numbers as numbers
//   json  {"title", "subtitle", "date", "properties": [{"code", "name"}],
//         "columns": [{"name", "type"}], "rows": [{name: value}]}, numbers
//         and money as JSON numbers, a missing cell as null
//
// The file is written as path + ".part" and renamed over path at close.
class SHEETWRITER {
 public:
  virtual ~SHEETWRITER() = default;
  virtual bool open(const SHEETMETA& meta, std::string* why) = 0;
  virtual bool row(const std::vector<SHEETCELL>& cells, std::string* why) = 0;
  virtual bool close(std::string* why) = 0;
  virtual void abandon() = 0;
};

// The writer for the path's form; nullptr for NONE.
std::unique_ptr<SHEETWRITER> SHEETOPEN(const std::string& path);

// One CSV field appended to line: quoted when it holds a comma, a quote,
// CR or LF, its quotes doubled.
void CSVFIELD(std::string& line, const std::string& text);

// A sheet name as the workbook takes it: at most 31 characters, none of
// []:*?/\ (each becomes a blank), not empty.
std::string SHEETNAME(const std::string& name);

// The workbook library's text for its error code (an lxw_error) and, when
// the code is that of a file which could not be made or written, the
// system's cause (`cause`: errno right after the failing call, 0 for none),
// so that a full disk is named: "... creating the xlsx file: No space left
// on device".
std::string SHEETWBERROR(int code, int cause);
