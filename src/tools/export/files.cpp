// The file formats of zuldata export: a folder of CSV files and a workbook.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <xlsxwriter.h>

#include "engine/durable.h"
#include "sheet/sheet.h"
#include "tools/export/export.h"
#include "tools/zuldata/install.h"

namespace {

// Writes tables either as CSV files, one per table, or as sheets of a single workbook. Both sinks
// write under a .part name, and close moves the result to its final name with put_in_place, so
// abandon only has to delete part files. In the CSV sink each row is built in one line buffer and
// written to the current file; in the workbook sink cells go to the current sheet at a running row
// number that rolls over into a new sheet. Calls must keep the order of EXPORTSINK, since rows
// rely on the file or sheet that begin_table set up.
std::string sys_error(const std::string& what) { return what + ": " + std::strerror(errno); }

// ---- CSV ---------------------------------------------------------------------

class CSV final : public EXPORTSINK {
 public:
  explicit CSV(std::string dir) : dir_(std::move(dir)) {}
  // Closes a file left open but deletes nothing: removing the part files is the work of abandon.
  ~CSV() override {
    if (f_ != nullptr) std::fclose(f_);
  }

  bool open(std::string* why) override { return make_dirs(dir_, why); }

  bool begin_table(const TABLEDEF& t, std::string* why) override {
    const std::string path = dir_ + "/" + t.name + ".csv.part";
    // Binary mode keeps the CR LF that put appends as it is on platforms that translate line ends.
    f_ = std::fopen(path.c_str(), "wb");
    if (f_ == nullptr) {
      *why = sys_error(path);
      return false;
    }
    // Noted only once the file is open, so close and abandon deal with files this export created.
    // The last entry is also the current table, which the error messages name.
    parts_.push_back(t.name);
    line_.clear();
    for (int c = 0; c < TCOLCOUNT(t); ++c) field(c > 0, false, TCOLNAME(t, c));
    return put(why);
  }

  bool row(const std::vector<XVALUE>& values, std::string* why) override {
    line_.clear();
    for (size_t c = 0; c < values.size(); ++c) field(c > 0, values[c].null, values[c].text);
    return put(why);
  }

  bool end_table(std::string* why) override {
    // The error flag has to be read before fclose, which ends the stream. fclose is checked as
    // well because it flushes the last buffered bytes, so a full disk may show up only there.
    const bool bad = std::ferror(f_) != 0;
    const bool closed = std::fclose(f_) == 0;
    // Cleared even when fclose failed: the stream is gone either way, and abandon or the
    // destructor would otherwise close it twice.
    f_ = nullptr;
    if (bad || !closed) {
      *why = sys_error(dir_ + "/" + parts_.back() + ".csv.part");
      return false;
    }
    return true;
  }

  bool close(std::string* why) override {
    // Runs only after the last end_table, when every part file is complete and closed.
    for (const std::string& t : parts_) {
      const std::string from = dir_ + "/" + t + ".csv.part", to = dir_ + "/" + t + ".csv";
      if (!put_in_place(from.c_str(), to.c_str())) {
        *why = sys_error(to);
        return false;
      }
    }
    // With the list empty, a later abandon has nothing to remove.
    parts_.clear();
    return true;
  }

  void abandon() override {
    // A failure in the middle of a table leaves its file open, so it is closed before it is
    // removed.
    if (f_ != nullptr) std::fclose(f_);
    f_ = nullptr;
    for (const std::string& t : parts_) std::remove((dir_ + "/" + t + ".csv.part").c_str());
    parts_.clear();
  }

 private:
  // A missing value is an empty field.
  void field(bool comma, bool null, const std::string& text) {
    // The comma is written for a missing value too, so later fields keep their column: a missing
    // second value of three leaves two commas side by side.
    if (comma) line_ += ',';
    if (!null) CSVFIELD(line_, text);
  }
  bool put(std::string* why) {
    line_ += "\r\n";
    if (std::fwrite(line_.data(), 1, line_.size(), f_) == line_.size()) return true;
    *why = sys_error(dir_ + "/" + parts_.back() + ".csv.part");
    return false;
  }

  std::string dir_;
  std::FILE* f_ = nullptr;
  std::vector<std::string> parts_;  // tables written, not yet renamed into place
  std::string line_;
};

// ---- Workbook -------------------------------------------------------------------

constexpr lxw_row_t SHEETROWS = 1048576;  // rows a sheet holds, the header's included

// The library runs in constant memory mode, which flushes a row once a later one is begun. Cells
// must therefore be written with rising row numbers: the header first, then the rows in the order
// they come.
class XLSX final : public EXPORTSINK {
 public:
  explicit XLSX(std::string out) : out_(std::move(out)), part_(out_ + ".part") {}
  ~XLSX() override { abandon(); }

  bool open(std::string* why) override {
    // Temporary files go to the folder of the output: "out/a.xlsx" gives "out", and a bare
    // "a.xlsx" gives the current folder.
    const size_t slash = out_.rfind('/');
    tmpdir_ = slash == std::string::npos ? "." : out_.substr(0, slash);
    lxw_workbook_options opt{};
    opt.constant_memory = LXW_TRUE;  // rows go to temporary files, not memory
    opt.tmpdir = tmpdir_.data();
    // ZIP64 lets the workbook grow past the 4 GB limit of the plain zip format.
    opt.use_zip64 = LXW_TRUE;
    wb_ = workbook_new_opt(part_.c_str(), &opt);
    if (wb_ == nullptr) {
      *why = "cannot create the workbook " + part_;
      return false;
    }
    date_ = workbook_add_format(wb_);
    format_set_num_format(date_, "yyyy-mm-dd");
    money_ = workbook_add_format(wb_);
    format_set_num_format(money_, "#,##0.00");
    return true;
  }

  bool begin_table(const TABLEDEF& t, std::string* why) override {
    // Only the pointer is kept, so the table definition must stay alive until end_table.
    table_ = &t;
    sheets_ = 0;
    return new_sheet(why);
  }

  bool row(const std::vector<XVALUE>& values, std::string* why) override {
    // row_ counts from 0 with the header at 0. At 1048576 the rows 0 to 1048575 are filled, that
    // is the header and 1048575 records; this sheet is then finished and the record goes to row 1
    // of the next.
    if (row_ >= SHEETROWS && !(end_sheet(why) && new_sheet(why))) return false;
    for (size_t c = 0; c < values.size(); ++c) {
      const XVALUE& v = values[c];
      // A missing value leaves its cell unwritten.
      if (v.null) continue;
      const auto col = static_cast<lxw_col_t>(c);
      lxw_error e = LXW_NO_ERROR;
      switch (TCOLTYPEOF(*table_, static_cast<int>(c))) {
        case TCOLINT: e = worksheet_write_number(ws_, row_, col, std::strtod(v.text.c_str(), nullptr), nullptr); break;
        case TCOLMONEY: e = worksheet_write_number(ws_, row_, col, std::strtod(v.text.c_str(), nullptr), money_); break;
        case TCOLDATE: {
          // Cut by position from a year-first text: "2024-03-07" gives 2024 from offset 0, 3 from
          // offset 5 and 7 from offset 8. The cell holds a real date, shown through the date_
          // format.
          lxw_datetime d{};
          d.year = std::atoi(v.text.substr(0, 4).c_str());
          d.month = std::atoi(v.text.substr(5, 2).c_str());
          d.day = std::atoi(v.text.substr(8, 2).c_str());
          e = worksheet_write_datetime(ws_, row_, col, &d, date_);
          break;
        }
        default: e = worksheet_write_string(ws_, row_, col, v.text.c_str(), nullptr); break;
      }
      if (e != LXW_NO_ERROR) {
        *why = std::string("workbook ") + part_ + ": " + SHEETWBERROR(e, 0);
        return false;
      }
    }
    ++row_;
    return true;
  }

  bool end_table(std::string* why) override { return end_sheet(why); }

  bool close(std::string* why) override {
    // Cleared first and saved right after, so that the cause handed to SHEETWBERROR stems from
    // this close and not from an earlier call.
    errno = 0;
    lxw_error e = workbook_close(wb_);
    const int cause = errno;
    // workbook_close frees the workbook even when it reports an error, so the pointer must not be
    // used again.
    wb_ = nullptr;
    if (e != LXW_NO_ERROR) {
      *why = std::string("workbook ") + part_ + ": " + SHEETWBERROR(e, cause);
      // abandon returns early once wb_ is null, so close has to remove the part file itself on its
      // failure paths.
      std::remove(part_.c_str());
      return false;
    }
    if (!put_in_place(part_.c_str(), out_.c_str())) {
      *why = sys_error(out_);
      std::remove(part_.c_str());
      return false;
    }
    return true;
  }

  void abandon() override {
    if (wb_ == nullptr) return;
    // The library frees a workbook through workbook_close, which also writes the file out; the
    // file is deleted just after.
    workbook_close(wb_);
    wb_ = nullptr;
    std::remove(part_.c_str());
  }

 private:
  // A sheet for the table (the next part of it after the first), with the
  // header row, which stays in view (frozen) as the rows scroll.
  bool new_sheet(std::string* why) {
    ++sheets_;
    const std::string name = sheets_ == 1 ? table_->name : std::string(table_->name) + "_" + std::to_string(sheets_);
    ws_ = workbook_add_worksheet(wb_, name.c_str());
    if (ws_ == nullptr) {
      *why = "workbook " + part_ + ": cannot add the sheet " + name;
      return false;
    }
    for (int c = 0; c < TCOLCOUNT(*table_); ++c)
      worksheet_write_string(ws_, 0, static_cast<lxw_col_t>(c), TCOLNAME(*table_, c), nullptr);
    worksheet_freeze_panes(ws_, 1, 0);
    // Row 0 holds the header, so records start at row 1.
    row_ = 1;
    return true;
  }

  // The sheet's rows filtered by the header row's columns.
  bool end_sheet(std::string* why) {
    const int cols = TCOLCOUNT(*table_);
    if (cols == 0) return true;
    // The range ends at the last row written, row_ - 1. A table without records has row_ at 1, so
    // the filter covers the header alone.
    const lxw_error e = worksheet_autofilter(ws_, 0, 0, row_ - 1, static_cast<lxw_col_t>(cols - 1));
    if (e == LXW_NO_ERROR) return true;
    *why = std::string("workbook ") + part_ + ": " + SHEETWBERROR(e, 0);
    return false;
  }

  std::string out_, part_, tmpdir_;
  lxw_workbook* wb_ = nullptr;
  lxw_worksheet* ws_ = nullptr;
  lxw_format* date_ = nullptr;
  lxw_format* money_ = nullptr;
  const TABLEDEF* table_ = nullptr;
  int sheets_ = 0;
  // The next row to write in the current sheet, counted from 0.
  lxw_row_t row_ = 0;
};

}  // namespace

std::unique_ptr<EXPORTSINK> CSVSINK(const std::string& out) { return std::make_unique<CSV>(out); }
std::unique_ptr<EXPORTSINK> XLSXSINK(const std::string& out) { return std::make_unique<XLSX>(out); }
