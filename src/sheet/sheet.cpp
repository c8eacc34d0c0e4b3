/*
 * Writes a table of typed columns and text cells to a CSV, workbook or JSON file, the form chosen
 * from the path's extension. SHEETOPEN makes the writer; its open() must succeed first, then row()
 * runs once for each row and close() ends the file, while abandon() gives it up. The writers share
 * one scheme: all output goes to a part file beside the path, which replaces the path only at a
 * successful close, so a failed or abandoned table leaves an earlier file as it was. Failures come
 * back as false with the reason in why. The workbook writer calls its library through a table of
 * function pointers loaded on first use.
 */
#include "sheet/sheet.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include <dlfcn.h>
#include <nlohmann/json.hpp>
#include <xlsxwriter.h>

namespace {

std::string sys_error(const std::string& what) { return what + ": " + std::strerror(errno); }

// Changes ASCII letters only, whatever the locale, so the bytes of UTF-8 characters in a path pass
// unchanged.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool ends_with(const std::string& s, const char* end) {
  const size_t n = std::strlen(end);
  // The size must be greater, not equal: a path that is just ".csv" has no name before the
  // extension and does not match. The test also keeps the subtraction from wrapping on a path
  // shorter than end.
  return s.size() > n && s.compare(s.size() - n, n, end) == 0;
}

// The part file: written first, renamed over the path when whole.
struct PART {
  // path must stay declared before part: members are initialized in this order, and part is built
  // from path once p has been moved away.
  std::string path, part;
  explicit PART(std::string p) : path(std::move(p)), part(path + ".part") {}
  // The file must be closed before this is called. The part file lies in the same directory as the
  // path, so the rename stays within one file system and replaces an earlier file in one step.
  bool commit(std::string* why) const {
    if (std::rename(part.c_str(), path.c_str()) == 0) return true;
    *why = sys_error(path);
    // Comes after the reason is taken, since remove may itself set errno.
    std::remove(part.c_str());
    return false;
  }
};

// ---- CSV and JSON: a file of text ---------------------------------------------------

class TEXTFILE {
 public:
  explicit TEXTFILE(std::string path) : p_(std::move(path)) {}
  // A writer destroyed before close() leaves no part file behind; after close() there is nothing
  // left to drop.
  ~TEXTFILE() { drop(); }
  bool open(std::string* why) {
    // Binary mode writes the line ends as given; a part file left from an earlier run is emptied.
    f_ = std::fopen(p_.part.c_str(), "wb");
    if (f_ != nullptr) return true;
    *why = sys_error(p_.part);
    return false;
  }
  // Needs an open file. A failure leaves the file open, so the caller still has to drop it or let
  // the destructor do so.
  bool put(const std::string& text, std::string* why) {
    if (std::fwrite(text.data(), 1, text.size(), f_) == text.size()) return true;
    *why = sys_error(p_.part);
    return false;
  }
  bool close(std::string* why) {
    // Read before fclose, after which the stream may no longer be touched. Both results count: an
    // earlier write may have failed, and buffered text reaches the disk only at fclose, where a
    // full disk can first show.
    const bool bad = std::ferror(f_) != 0;
    const bool closed = std::fclose(f_) == 0;
    // Cleared whether or not fclose succeeded, as the stream is gone either way; a later drop()
    // then does nothing.
    f_ = nullptr;
    if (bad || !closed) {
      *why = sys_error(p_.part);
      std::remove(p_.part.c_str());
      return false;
    }
    return p_.commit(why);
  }
  void drop() {
    if (f_ == nullptr) return;
    std::fclose(f_);
    f_ = nullptr;
    std::remove(p_.part.c_str());
  }

 private:
  PART p_;
  std::FILE* f_ = nullptr;
};

class CSV final : public SHEETWRITER {
 public:
  explicit CSV(std::string path) : file_(std::move(path)) {}
  bool open(const SHEETMETA& meta, std::string* why) override {
    // The header line is written at once, so a table without rows still names its columns.
    if (!file_.open(why)) return false;
    std::string line;
    for (size_t c = 0; c < meta.cols.size(); ++c) {
      if (c > 0) line += ',';
      CSVFIELD(line, meta.cols[c].name);
    }
    return put(line, why);
  }
  bool row(const std::vector<SHEETCELL>& cells, std::string* why) override {
    std::string line;
    for (size_t c = 0; c < cells.size(); ++c) {
      if (c > 0) line += ',';
      // A null cell adds nothing but keeps its comma, so later cells stay under their columns: 1,
      // null, 3 gives "1,,3". An empty text comes out the same way.
      if (!cells[c].null) CSVFIELD(line, cells[c].text);
    }
    return put(line, why);
  }
  bool close(std::string* why) override { return file_.close(why); }
  void abandon() override { file_.drop(); }

 private:
  bool put(std::string& line, std::string* why) {
    line += "\r\n";
    return file_.put(line, why);
  }
  TEXTFILE file_;
};

const char* type_name(SHEETTYPE t) {
  switch (t) {
    case SHEETTYPE::NUMBER: return "number";
    case SHEETTYPE::MONEY: return "money";
    case SHEETTYPE::DATE: return "date";
    default: return "text";
  }
}

// The rows are kept as text and the document written at close: the columns
// and the rows are one JSON value.
class JSON final : public SHEETWRITER {
 public:
  explicit JSON(std::string path) : file_(std::move(path)) {}
  bool open(const SHEETMETA& meta, std::string* why) override {
    cols_ = meta.cols;
    doc_ = nlohmann::ordered_json::object();
    doc_["title"] = meta.title;
    doc_["subtitle"] = meta.subtitle;
    doc_["date"] = meta.date;
    auto props = nlohmann::ordered_json::array();
    // nlohmann turns a list of pairs that each begin with a string into an object, so each
    // property becomes an object with "code" and "name", not a nested array.
    for (const auto& [code, name] : meta.properties) props.push_back({{"code", code}, {"name", name}});
    doc_["properties"] = props;
    auto cols = nlohmann::ordered_json::array();
    for (const SHEETCOL& c : meta.cols) cols.push_back({{"name", c.name}, {"type", type_name(c.type)}});
    doc_["columns"] = cols;
    doc_["rows"] = nlohmann::ordered_json::array();
    // Opened before any row is collected, so a path that cannot be written is told at the start
    // rather than at close.
    return file_.open(why);
  }
  bool row(const std::vector<SHEETCELL>& cells, std::string*) override {
    auto r = nlohmann::ordered_json::object();
    // Cells beyond the columns are ignored, and a shorter row simply lacks the later names. The
    // names serve as keys, so they must differ within a table: a second cell of the same name
    // would replace the first.
    for (size_t c = 0; c < cells.size() && c < cols_.size(); ++c) {
      const SHEETCELL& v = cells[c];
      const SHEETTYPE t = cols_[c].type;
      if (v.null)
        r[cols_[c].name] = nullptr;
      else if (t == SHEETTYPE::NUMBER || t == SHEETTYPE::MONEY)
        r[cols_[c].name] = std::strtod(v.text.c_str(), nullptr);
      else
        r[cols_[c].name] = v.text;
    }
    doc_["rows"].push_back(std::move(r));
    return true;
  }
  bool close(std::string* why) override {
    std::string text;
    try {
      // Indents by one space and keeps UTF-8 characters as they are. With the replace handler,
      // bytes that are not valid UTF-8 become the replacement character instead of raising an
      // exception that would lose the whole table.
      text = doc_.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    } catch (const std::exception& e) {
      *why = std::string("JSON: ") + e.what();
      file_.drop();
      return false;
    }
    text += '\n';
    if (!file_.put(text, why)) {
      file_.drop();
      return false;
    }
    return file_.close(why);
  }
  void abandon() override { file_.drop(); }

 private:
  TEXTFILE file_;
  std::vector<SHEETCOL> cols_;
  nlohmann::ordered_json doc_;
};

// ---- The workbook library -----------------------------------------------------------

// Its functions, loaded when the first workbook is made rather than linked:
// most runs write none (a report to the printer or the screen), and loading
// the library with those it needs (zip, zlib, crypto) at every start was a
// measurable part of a short run.
struct LXWLIB {
  // decltype takes each pointer's type from the library's header without calling or linking the
  // function, so a call through the table is checked like a direct one.
  decltype(&::workbook_new_opt) workbook_new_opt;
  decltype(&::workbook_add_worksheet) workbook_add_worksheet;
  decltype(&::workbook_add_format) workbook_add_format;
  decltype(&::workbook_close) workbook_close;
  decltype(&::format_set_num_format) format_set_num_format;
  decltype(&::format_set_bold) format_set_bold;
  decltype(&::worksheet_write_string) worksheet_write_string;
  decltype(&::worksheet_write_number) worksheet_write_number;
  decltype(&::worksheet_write_datetime) worksheet_write_datetime;
  decltype(&::worksheet_freeze_panes) worksheet_freeze_panes;
  decltype(&::worksheet_autofilter) worksheet_autofilter;
  decltype(&::lxw_strerror) lxw_strerror;
};

// The loaded library, or nullptr with the reason in why.
const LXWLIB* lxwlib(std::string* why) {
  // Filled once and kept for the rest of the process. Only success is remembered: after a failure
  // the next call tries again.
  static LXWLIB lib;
  static bool loaded = false;
  if (loaded) return &lib;
  // The version suffix comes from the header compiled against, so the library opened has the
  // interface that the pointer types describe.
  const char* name = "libxlsxwriter.so." LXW_SOVERSION;
  // RTLD_NOW resolves everything here, so a library lacking something it needs fails now, with a
  // reason, and not in the middle of a workbook.
  void* h = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  bool ok = h != nullptr;
  auto get = [&](auto& fn, const char* sym) {
    // After the first failure ok stays false and no further lookup is made, so dlerror() below
    // still tells of that first failure.
    void* p = ok ? dlsym(h, sym) : nullptr;
    ok = p != nullptr;
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(p);
  };
  get(lib.workbook_new_opt, "workbook_new_opt");
  get(lib.workbook_add_worksheet, "workbook_add_worksheet");
  get(lib.workbook_add_format, "workbook_add_format");
  get(lib.workbook_close, "workbook_close");
  get(lib.format_set_num_format, "format_set_num_format");
  get(lib.format_set_bold, "format_set_bold");
  get(lib.worksheet_write_string, "worksheet_write_string");
  get(lib.worksheet_write_number, "worksheet_write_number");
  get(lib.worksheet_write_datetime, "worksheet_write_datetime");
  get(lib.worksheet_freeze_panes, "worksheet_freeze_panes");
  get(lib.worksheet_autofilter, "worksheet_autofilter");
  get(lib.lxw_strerror, "lxw_strerror");
  if (!ok) {
    const char* e = dlerror();
    if (why != nullptr) *why = std::string("cannot load the workbook library: ") + (e != nullptr ? e : name);
    // Follows the copying of the message, because dlclose may overwrite the text dlerror()
    // returned.
    if (h != nullptr) dlclose(h);
    return nullptr;
  }
  loaded = true;
  return &lib;
}

// ---- Workbook -------------------------------------------------------------------------

constexpr lxw_row_t SHEETROWS = 1048576;  // rows a sheet holds, the header's included

// wb_ is set exactly while a workbook is waiting to be closed, and abandon() goes by it. A false
// from open() or row() has already given the workbook up, so neither row() nor close() may follow.
class XLSX final : public SHEETWRITER {
 public:
  explicit XLSX(std::string path) : p_(std::move(path)) {}
  ~XLSX() override { abandon(); }

  bool open(const SHEETMETA& meta, std::string* why) override {
    cols_ = meta.cols;
    lib_ = lxwlib(why);
    if (lib_ == nullptr) return false;
    // The library would tell a file it cannot create on standard error, over
    // the screen: the part file is made here first, so that is told as a
    // reason instead.
    std::FILE* f = std::fopen(p_.part.c_str(), "wb");
    if (f == nullptr) {
      *why = sys_error(p_.part);
      return false;
    }
    std::fclose(f);
    const size_t slash = p_.path.rfind('/');
    // Kept in a member so that the pointer in the options stays good: "out/t.xlsx" gives "out",
    // and a bare "t.xlsx" gives ".".
    tmpdir_ = slash == std::string::npos ? "." : p_.path.substr(0, slash);
    lxw_workbook_options opt{};
    // In this mode the library keeps only the current row, so rows must be written from the top
    // down; the header goes first and row_ only grows.
    opt.constant_memory = LXW_TRUE;  // rows go to a temporary file beside the path, not memory
    opt.tmpdir = tmpdir_.data();
    wb_ = lib_->workbook_new_opt(p_.part.c_str(), &opt);
    if (wb_ == nullptr) {
      std::remove(p_.part.c_str());  // abandon() drops only a workbook that was made
      return fail(why, "cannot create the workbook " + p_.part);
    }
    ws_ = lib_->workbook_add_worksheet(wb_, SHEETNAME(meta.name).c_str());
    if (ws_ == nullptr) return fail(why, "cannot add a sheet to the workbook " + p_.part);
    money_ = lib_->workbook_add_format(wb_);
    lib_->format_set_num_format(money_, "#,##0.00");
    date_ = lib_->workbook_add_format(wb_);
    lib_->format_set_num_format(date_, "yyyy-mm-dd");
    lxw_format* bold = lib_->workbook_add_format(wb_);
    lib_->format_set_bold(bold);
    for (size_t c = 0; c < cols_.size(); ++c) {
      const lxw_error e = lib_->worksheet_write_string(ws_, 0, static_cast<lxw_col_t>(c), cols_[c].name.c_str(), bold);
      if (e != LXW_NO_ERROR) return error(why, e);
    }
    lib_->worksheet_freeze_panes(ws_, 1, 0);
    row_ = 1;
    return true;
  }

  bool row(const std::vector<SHEETCELL>& cells, std::string* why) override {
    // row_ counts from 0 with the header at 0, so the last row allowed is 1048575, which leaves
    // room for 1048575 rows of data. One more gives up the whole workbook rather than cutting the
    // table short.
    if (row_ >= SHEETROWS) return fail(why, "more rows than a sheet holds");
    for (size_t c = 0; c < cells.size() && c < cols_.size(); ++c) {
      const SHEETCELL& v = cells[c];
      if (v.null) continue;
      const auto col = static_cast<lxw_col_t>(c);
      lxw_error e = LXW_NO_ERROR;
      switch (cols_[c].type) {
        case SHEETTYPE::NUMBER:
          e = lib_->worksheet_write_number(ws_, row_, col, std::strtod(v.text.c_str(), nullptr), nullptr);
          break;
        case SHEETTYPE::MONEY:
          e = lib_->worksheet_write_number(ws_, row_, col, std::strtod(v.text.c_str(), nullptr), money_);
          break;
        case SHEETTYPE::DATE: {
          lxw_datetime d{};
          // Ten characters are taken as an ISO date: "1988-06-30" gives year 1988 from position 0,
          // month 6 from 5 and day 30 from 8. A text of another length is written as it stands.
          if (v.text.size() == 10) {
            d.year = std::atoi(v.text.substr(0, 4).c_str());
            d.month = std::atoi(v.text.substr(5, 2).c_str());
            d.day = std::atoi(v.text.substr(8, 2).c_str());
            e = lib_->worksheet_write_datetime(ws_, row_, col, &d, date_);
          } else {
            e = lib_->worksheet_write_string(ws_, row_, col, v.text.c_str(), nullptr);
          }
          break;
        }
        default: e = lib_->worksheet_write_string(ws_, row_, col, v.text.c_str(), nullptr); break;
      }
      if (e != LXW_NO_ERROR) return error(why, e);
    }
    ++row_;
    return true;
  }

  bool close(std::string* why) override {
    // Set only now, when the last row is known: row_ is the next free row, so row_ - 1 is the last
    // one written, or the header if there were none. Without columns, size() - 1 would wrap.
    if (!cols_.empty()) lib_->worksheet_autofilter(ws_, 0, 0, row_ - 1, static_cast<lxw_col_t>(cols_.size() - 1));
    // Cleared so that a value left by an earlier call is not taken for the cause, and saved right
    // after the close, before remove() can change it.
    errno = 0;
    const lxw_error e = lib_->workbook_close(wb_);
    const int cause = errno;
    // The library frees the workbook even when closing fails, so the pointer is cleared before
    // error() reaches abandon(), which would otherwise close it again.
    wb_ = nullptr;
    if (e != LXW_NO_ERROR) {
      std::remove(p_.part.c_str());
      return error(why, e, cause);
    }
    return p_.commit(why);
  }

  void abandon() override {
    if (wb_ == nullptr) return;
    // Closing is how the library frees a workbook, and it also writes the file; the part file can
    // therefore be removed only afterwards.
    lib_->workbook_close(wb_);
    wb_ = nullptr;
    std::remove(p_.part.c_str());
  }

 private:
  bool fail(std::string* why, const std::string& text) {
    *why = text;
    abandon();
    return false;
  }
  bool error(std::string* why, lxw_error e, int cause = 0) {
    // The message is built in full before fail() abandons the workbook.
    return fail(why, std::string("workbook ") + p_.part + ": " + SHEETWBERROR(e, cause));
  }

  PART p_;
  const LXWLIB* lib_ = nullptr;  // set by open(), before any workbook is made
  std::string tmpdir_;
  std::vector<SHEETCOL> cols_;
  lxw_workbook* wb_ = nullptr;
  lxw_worksheet* ws_ = nullptr;
  lxw_format* money_ = nullptr;
  lxw_format* date_ = nullptr;
  lxw_row_t row_ = 0;
};

}  // namespace

// Gives the library's text for a code, or "error" and the number when the library cannot be
// loaded. cause is an errno value, 0 for none.
std::string SHEETWBERROR(int code, int cause) {
  const lxw_error e = static_cast<lxw_error>(code);
  const LXWLIB* lib = lxwlib(nullptr);
  std::string text = lib != nullptr ? lib->lxw_strerror(e) : "error " + std::to_string(code);
  const bool file = e == LXW_ERROR_ZIP_FILE_OPERATION || e == LXW_ERROR_CREATING_XLSX_FILE ||
                    e == LXW_ERROR_CREATING_TMPFILE || e == LXW_ERROR_READING_TMPFILE;
  // The system's reason is added only for codes about files, where errno bears on the failure. The
  // closing full stop is dropped first, so that the text runs on as "...: No space left on
  // device".
  if (file && cause != 0) {
    if (!text.empty() && text.back() == '.') text.pop_back();
    text += std::string(": ") + std::strerror(cause);
  }
  return text;
}

// Upper and lower case count alike: "T.CSV" is CSV.
SHEETFORM SHEETFORMOF(const std::string& path) {
  const std::string p = lower(path);
  if (ends_with(p, ".csv")) return SHEETFORM::CSV;
  if (ends_with(p, ".xlsx")) return SHEETFORM::XLSX;
  if (ends_with(p, ".json")) return SHEETFORM::JSON;
  return SHEETFORM::NONE;
}

// Touches no file; that waits for open(). The caller owns the writer and must check for nullptr,
// which a path without a known extension gives.
std::unique_ptr<SHEETWRITER> SHEETOPEN(const std::string& path) {
  switch (SHEETFORMOF(path)) {
    case SHEETFORM::CSV: return std::make_unique<CSV>(path);
    case SHEETFORM::XLSX: return std::make_unique<XLSX>(path);
    case SHEETFORM::JSON: return std::make_unique<JSON>(path);
    default: return nullptr;
  }
}

// Appends to line and leaves the commas to the caller. A field holding a comma, quote or line
// break is put in quotes with its own quotes doubled: a "b", c becomes "a ""b"", c".
void CSVFIELD(std::string& line, const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    line += text;
    return;
  }
  line += '"';
  for (char ch : text) {
    if (ch == '"') line += '"';
    line += ch;
  }
  line += '"';
}

std::string SHEETNAME(const std::string& name) {
  std::string out;
  int chars = 0;
  for (char ch : name) {
    const bool follows = (static_cast<unsigned char>(ch) & 0xC0) == 0x80;  // a UTF-8 continuation byte
    // Counts characters, not bytes: a continuation byte adds nothing, so the 31st character is
    // kept whole and the cut comes at the first byte of the 32nd.
    if (!follows && ++chars > 31) break;
    // Characters a sheet name may not hold become spaces, "A/B" giving "A B". strchr also finds
    // the zero that ends its list, hence the separate test for it.
    out += std::strchr("[]:*?/\\", ch) != nullptr && ch != '\0' ? ' ' : ch;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  // A name may neither start nor end with an apostrophe.
  while (!out.empty() && out.front() == '\'') out.erase(0, 1);
  while (!out.empty() && out.back() == '\'') out.pop_back();
  // A name with nothing left, such as "[]", still gives a usable sheet name.
  return out.empty() ? "Report" : out;
}
