#include "report/table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "console/fatal.h"
#include "data/cp437.h"
#include "data/dates.h"
#include "data/files.h"
#include "data/state.h"
#include "output/propaddr.h"
#include "report/proplist.h"
#include "sheet/sheet.h"

std::string TABPATH;
bool TABON = false;

namespace {

constexpr int DATEWIDTH = 8;  // MM/DD/YY

// A value of a row, with where it was printed: the line's template and
// its column there. Columns are made from the cells of the rows kept.
struct CELL {
  std::string name;
  SHEETTYPE type;
  SHEETCELL value;
  std::string tmpl;
  int x;
  bool inherited = false;
  int col = -1;  // its column, once the row is kept
};

struct ROW {
  std::string property, section;
  bool total = false;
  std::vector<CELL> cells;
};

struct COLUMN {
  std::string name;
  std::string tmpl;  // the line it was first seen on ...
  int x;             // ... and its column there
};

// A run's table while it is built.
struct TABLE {
  std::string path;
  bool cut = false;  // the run was stopped
  std::string title, subtitle;
  std::vector<std::pair<std::string, std::string>> props;  // code, name, in the order first covered
  bool covered = false;                                    // rows carry a property
  std::string cover;                                       // ... this one
  std::vector<COLUMN> cols;
  std::vector<int> order;  // the columns in the sheet's order
  std::vector<ROW> rows;
  bool anytotal = false, anydetail = false, anysection = false;

  // The block being printed.
  bool open = false;     // cur holds the row being filled
  ROW cur;
  ROW head;              // the block's first row, when it has parts
  bool parts = false;    // the block asked for a part of its own
  bool rule = false;     // a rule line came in this block
  std::string section;
  std::vector<std::string> blocktext;  // lines with letters printed in the block, "" for blank or rule lines
  std::vector<std::string> headtext;   // ... in the last page heading
  bool inhead = false;
};

std::unique_ptr<TABLE> T;

bool isletter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80; }

bool hasletter(const std::string& s) {
  for (unsigned char c : s)
    if (isletter(c)) return true;
  return false;
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// A rule line: dashes or equals (with blanks between), no other character.
bool isrule(const char* text) {
  int marks = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '-' || *p == '=')
      ++marks;
    else if (*p != ' ')
      return false;
  }
  return marks >= 3;
}

// The stretches of a line that belong together: characters separated by
// at most one blank. [first, last] columns and the text.
struct SEGMENT {
  int first, last;
  std::string text;
};

std::vector<SEGMENT> segments(const std::string& line, int from = 0, int to = -1) {
  std::vector<SEGMENT> out;
  const int end = to < 0 ? static_cast<int>(line.size()) : to;
  for (int i = from; i < end;) {
    if (line[static_cast<size_t>(i)] == ' ') {
      ++i;
      continue;
    }
    int j = i;
    while (j < end && (line[static_cast<size_t>(j)] != ' ' ||
                       (j + 1 < end && line[static_cast<size_t>(j) + 1] != ' ')))
      ++j;
    out.push_back({i, j - 1, line.substr(static_cast<size_t>(i), static_cast<size_t>(j - i))});
    i = j;
  }
  return out;
}

// The heading over columns [first, last] on one line: the segment that
// overlaps them most, or of a heading over two values ("SRC REFERENCE")
// the words over them; "" for none.
std::string over(const std::string& line, int first, int last, bool words = true) {
  const SEGMENT* best = nullptr;
  int most = 0;
  const std::vector<SEGMENT> segs = segments(line);
  for (const SEGMENT& s : segs) {
    const int over = std::min(s.last, last) - std::max(s.first, first) + 1;
    if (over > most) {
      most = over;
      best = &s;
    }
  }
  if (best == nullptr) return "";
  if (!words) return best->text;
  std::string out;
  for (size_t i = 0; i < best->text.size();) {
    const size_t end = std::min(best->text.find(' ', i), best->text.size());
    const int a = best->first + static_cast<int>(i), b = best->first + static_cast<int>(end) - 1;
    if (b >= first && a <= last) out += (out.empty() ? "" : " ") + best->text.substr(i, end - i);
    i = end + 1;
  }
  return out;
}

// The heading over columns [first, last] in lines (the last printed first;
// "" stands for a blank or rule line): the first line with one. With
// adjacent, only a line of the lines printed since the last blank or rule
// line. at: the index of the line it is on.
std::string above(const std::vector<std::string>& lines, int first, int last, bool words = true,
                  bool adjacent = false, size_t* at = nullptr) {
  for (size_t k = lines.size(); k-- > 0;) {
    if (lines[k].empty()) {
      if (adjacent) return "";
      continue;
    }
    std::string h = over(lines[k], first, last, words);
    if (h.empty()) continue;
    if (at != nullptr) *at = k;
    return h;
  }
  return "";
}

// "R E N T   R O L L" as "RENT ROLL": a title spelled out letter by
// letter is read as its words; any other stays as it is.
std::string unspaced(const std::string& title) {
  std::string out;
  for (const SEGMENT& s : segments(trim(title))) {
    bool spelled = s.text.size() > 1;
    for (size_t i = 1; i < s.text.size(); i += 2) spelled = spelled && s.text[i] == ' ';
    std::string word = s.text;
    if (spelled) {
      word.clear();
      for (size_t i = 0; i < s.text.size(); i += 2) word += s.text[i];
    }
    if (!out.empty()) out += ' ';
    out += word;
  }
  return out;
}

// A date MMDDYY as an ISO date; "" unless six characters.
std::string isodate(const char* date) {
  if (std::strlen(date) != 6) return "";
  return std::string("19") + std::string(date + 4, 2) + "-" + std::string(date, 2) + "-" + std::string(date + 2, 2);
}

// A printed number as a table's number: sign, integer digits, the decimals
// printed (further digits dropped, as printing drops them). false when the
// text is no number.
bool number(const char* text, int decimals, std::string* out) {
  const char* p = text != nullptr ? text : "";
  while (*p == ' ') ++p;
  bool minus = false;
  if (*p == '-' || *p == '+') minus = *p++ == '-';
  std::string whole, frac;
  for (; *p >= '0' && *p <= '9'; ++p) whole += *p;
  if (*p == '.')
    for (++p; *p >= '0' && *p <= '9'; ++p) frac += *p;
  while (*p == ' ') ++p;
  if (*p != '\0') return false;
  const size_t lead = whole.find_first_not_of('0');
  whole = lead == std::string::npos ? "0" : whole.substr(lead);
  if (decimals < 0) decimals = 0;
  frac.resize(static_cast<size_t>(decimals), '0');
  const bool zero = whole == "0" && frac.find_first_not_of('0') == std::string::npos;
  *out = (minus && !zero ? "-" : "") + whole + (decimals > 0 ? "." + frac : "");
  return true;
}

// The column of a cell of a kept row. A new column goes right after the
// column of the cell before it in the row, past the columns of the same
// line that stand left of it; the first value of a row goes before the
// column of the row's next value that has one (next), else before the first
// column of its line printed right of it, else last. So columns stand in
// the order the report prints its values.
int find(const TABLE& t, const std::string& name) {
  for (size_t c = 0; c < t.cols.size(); ++c)
    if (t.cols[c].name == name) return static_cast<int>(c);
  return -1;
}

int column(TABLE& t, const CELL& cell, const CELL* before, int next) {
  if (const int c = find(t, cell.name); c >= 0) return c;
  const int col = static_cast<int>(t.cols.size());
  t.cols.push_back({cell.name, cell.tmpl, cell.x});
  auto it = t.order.end();
  if (before == nullptr && next >= 0) {
    it = std::find(t.order.begin(), t.order.end(), next);
  } else if (before != nullptr) {
    it = std::find(t.order.begin(), t.order.end(), before->col);
    if (it != t.order.end()) ++it;
    while (it != t.order.end() && t.cols[static_cast<size_t>(*it)].tmpl == cell.tmpl &&
           t.cols[static_cast<size_t>(*it)].x < cell.x)
      ++it;
  } else {
    it = std::find_if(t.order.begin(), t.order.end(),
                      [&](int k) {
                        const COLUMN& o = t.cols[static_cast<size_t>(k)];
                        return o.tmpl == cell.tmpl && o.x > cell.x;
                      });
  }
  t.order.insert(it, col);
  return col;
}

void flush(TABLE& t) {
  if (!t.open) return;
  t.open = false;
  ROW& r = t.cur;
  size_t own = 0;
  for (const CELL& c : r.cells) own += !c.inherited;
  if (own == 0) return;
  if (r.cells.size() == 1 && r.cells[0].type == SHEETTYPE::TEXT) {
    // A heading of what follows.
    t.section = r.cells[0].value.text;
    t.anysection = true;
    return;
  }
  const CELL* before = nullptr;
  for (size_t i = 0; i < r.cells.size(); ++i) {
    CELL& c = r.cells[i];
    int next = -1;
    for (size_t k = i + 1; before == nullptr && !c.inherited && next < 0 && k < r.cells.size(); ++k)
      if (!r.cells[k].inherited) next = find(t, r.cells[k].name);
    c.col = column(t, c, c.inherited ? nullptr : before, next);
    if (!c.inherited) before = &c;
  }
  if (t.head.cells.empty()) t.head = r;
  (r.total ? t.anytotal : t.anydetail) = true;
  t.rows.push_back(std::move(r));
}

void begin(TABLE& t) {
  t.cur = ROW{};
  t.cur.property = t.cover;
  t.cur.section = t.section;
  t.cur.total = t.rule;
  t.open = true;
  // The rows after a block's first carry its text (the account of a
  // ledger's transactions, the tenant of a ledger card's checks); a total
  // after a rule in a block without parts is a total of the whole report.
  if (t.cur.total && !t.parts) return;
  for (const CELL& c : t.head.cells)
    if (c.type == SHEETTYPE::TEXT) {
      t.cur.cells.push_back(c);
      t.cur.cells.back().inherited = true;
    }
}

bool holds(const ROW& r, const std::string& name) {
  for (const CELL& c : r.cells)
    if (c.name == name && !c.inherited) return true;
  return false;
}

// The cells of one line into the row; a line with a value for a column the
// row already holds begins the next row.
void put(TABLE& t, std::vector<CELL>& cells) {
  if (cells.empty()) return;
  if (!t.open) begin(t);
  for (const CELL& c : cells)
    if (holds(t.cur, c.name)) {
      flush(t);
      begin(t);
      break;
    }
  for (CELL& v : cells) {
    auto it = std::find_if(t.cur.cells.begin(), t.cur.cells.end(), [&](const CELL& c) { return c.name == v.name; });
    if (it != t.cur.cells.end())
      *it = std::move(v);
    else
      t.cur.cells.push_back(std::move(v));
  }
}

const char* typename_of(char type) {
  switch (type) {
    case '$': return "Amount";
    case 'N': return "Number";
    case 'D': return "Date";
    case 'P': return "Phone";
    default: return "Text";
  }
}

std::string propname(const char* code) {
  char name[PRPADLEN], street[PRPADLEN], city[PRPADLEN];
  GETPRPAD(&PROP, code, name, street, city);
  return CP437TEXT(trim(name));
}

void addprop(TABLE& t, const char* code) {
  for (const auto& p : t.props)
    if (p.first == code) return;
  t.props.emplace_back(code, propname(code));
}

bool write(TABLE& t, std::string* why) {
  std::unique_ptr<SHEETWRITER> w = SHEETOPEN(t.path);
  if (w == nullptr) {
    *why = "the name must end in .csv, .xlsx or .json";
    return false;
  }
  // The columns of the run first, then the report's.
  SHEETMETA m;
  m.title = CP437TEXT(unspaced(t.title));
  m.name = m.title;
  m.subtitle = CP437TEXT(trim(t.subtitle));
  m.date = isodate(SYSDATE);
  m.properties = t.props;
  const bool kinds = t.anytotal && t.anydetail;
  if (t.covered) m.cols.push_back({"Property", SHEETTYPE::TEXT});
  if (kinds) m.cols.push_back({"Kind", SHEETTYPE::TEXT});
  if (t.anysection) m.cols.push_back({"Section", SHEETTYPE::TEXT});
  // Columns no row kept (the name of a section heading) are left out.
  // A column's type is that of its cells; one with cells of two types holds text.
  std::vector<bool> used(t.cols.size(), false);
  std::vector<SHEETTYPE> types(t.cols.size(), SHEETTYPE::TEXT);
  for (const ROW& r : t.rows)
    for (const CELL& c : r.cells) {
      const auto k = static_cast<size_t>(c.col);
      if (used[k] && types[k] != c.type) types[k] = SHEETTYPE::TEXT;
      if (!used[k]) types[k] = c.type;
      used[k] = true;
    }
  std::vector<size_t> at(t.cols.size(), 0);  // each column's place in the sheet
  for (const int o : t.order) {
    const auto k = static_cast<size_t>(o);
    if (!used[k]) continue;
    const COLUMN& c = t.cols[k];
    at[k] = m.cols.size();
    std::string name = c.name;
    for (int n = 2; std::any_of(m.cols.begin(), m.cols.end(), [&](const SHEETCOL& k) { return k.name == name; }); ++n)
      name = c.name + " " + std::to_string(n);
    m.cols.push_back({name, types[k]});
  }
  if (!w->open(m, why)) return false;
  std::vector<SHEETCELL> cells;
  for (const ROW& r : t.rows) {
    cells.assign(m.cols.size(), SHEETCELL{});
    size_t k = 0;
    if (t.covered) cells[k++] = {false, r.property};
    if (kinds) cells[k++] = {false, r.total ? "total" : "detail"};
    if (t.anysection) cells[k++] = {r.section.empty(), r.section};
    for (const CELL& c : r.cells) cells[at[static_cast<size_t>(c.col)]] = c.value;
    if (!w->row(cells, why)) {
      w->abandon();
      return false;
    }
  }
  return w->close(why);
}

}  // namespace

void TABSTART(char dest) {
  T.reset();
  TABON = false;
  if (dest != 'P' && dest != 'C') return;
  const char* env = std::getenv(TABVAR);
  std::string path = !TABPATH.empty() ? TABPATH : env != nullptr ? env : "";
  if (path.empty()) return;
  T = std::make_unique<TABLE>();
  T->path = std::move(path);
  TABON = true;
}

void TABCUT() {
  if (T != nullptr) T->cut = true;
}

int TABDONE() {
  TABON = false;
  std::unique_ptr<TABLE> t = std::move(T);
  if (t == nullptr || t->cut) return 0;
  flush(*t);
  std::string why;
  if (write(*t, &why)) return 0;
  DSPFAIL(("Cannot write table " + t->path + ": " + why).c_str());
  return -1;
}

void TABCOVER(const char* code) {
  if (T == nullptr) return;
  flush(*T);
  T->cover = code != nullptr ? code : "";
  if (code == nullptr) return;
  T->covered = true;
  addprop(*T, code);
}

void TABSUMMED() {
  if (T == nullptr) return;
  flush(*T);
  std::string list;
  PROPWALK([&](const char* code) {
    addprop(*T, code);
    if (PROPCOUN != -1) list += (list.empty() ? "" : ",") + std::string(code);
    return 0;
  });
  T->cover = PROPCOUN == -1 ? "ALL" : list;
  T->covered = true;
}

void TABBLOCK() {
  if (T == nullptr) return;
  TABLE& t = *T;
  flush(t);
  t.head = ROW{};
  t.parts = t.rule = false;
  t.blocktext.clear();
}

void TABPART() {
  if (T == nullptr || T->inhead) return;
  T->parts = true;  // before the flush: the row so far is the block's first
  flush(*T);
}

void TABHEAD(bool in) {
  if (T == nullptr) return;
  T->inhead = in;
  if (in) T->headtext.clear();
}

void TABTEXT(const char* text) {
  if (T == nullptr || text == nullptr) return;
  TABLE& t = *T;
  std::vector<std::string>& lines = t.inhead ? t.headtext : t.blocktext;
  // A blank or rule line parts the headings before it from those after.
  const std::string line = text;
  if (!hasletter(line)) {
    if (lines.empty() || !lines.back().empty()) lines.emplace_back();
  } else {
    lines.push_back(line);
  }
  if (isrule(text) && !t.inhead) {
    if (t.parts) flush(t);
    t.rule = true;
  }
}

void TABTITLE(const char* title, const char* subtitle) {
  if (T == nullptr || !T->title.empty()) return;
  T->title = title != nullptr ? title : "";
  T->subtitle = subtitle != nullptr ? subtitle : "";
}

void TABLINE(const char* tmpl, const FLDDESC* fields, int count, int cols) {
  if (T == nullptr || T->inhead || tmpl == nullptr || fields == nullptr) return;
  TABLE& t = *T;
  // The template as the line is laid out: its first cols characters, then blanks.
  std::string line(tmpl, strnlen(tmpl, static_cast<size_t>(cols)));
  const int len = static_cast<int>(line.size());
  line.resize(static_cast<size_t>(cols), ' ');
  // The names of this line's values, and for one from a heading the lines
  // it is on and where.
  struct NAME {
    std::string name;
    bool heading;
    const std::vector<std::string>* lines;
    size_t at;
    int first, last;
    std::string own;  // the field's caption
  };
  std::vector<NAME> names;
  std::vector<CELL> cells;
  int after = 0;                   // the column after the previous value
  int k = 0;
  for (int col = 0; col < len; ++col) {
    if (line[static_cast<size_t>(col)] != '@') continue;
    if (k >= count) break;
    const FLDDESC& f = fields[k++];
    if (f.type == 'D' && col > cols - DATEWIDTH) break;
    int last = col;  // the value's last column
    switch (f.type) {
      case 'A': {
        int w = 0;
        while (col + 1 + w < cols && line[static_cast<size_t>(col + 1 + w)] == ' ') ++w;
        last = col + w;
        break;
      }
      case 'N':
      case '$': last = col + std::min<int>(f.width, cols - col) - 1; break;
      case 'D': last = col + DATEWIDTH - 1; break;
      case 'P': last = cols - 1; break;
      default: break;
    }
    const int from = after;
    after = last + 1;
    // The value.
    SHEETCELL cell{false, ""};
    SHEETTYPE type = SHEETTYPE::TEXT;
    const char* v = f.value != nullptr ? f.value : "";
    switch (f.type) {
      case 'A':
        if (last == col) continue;  // no room: the '@' stays, no value
        cell.text = CP437TEXT(trim(v));
        break;
      case 'N':
      case '$':
        type = f.type == '$' ? SHEETTYPE::MONEY : SHEETTYPE::NUMBER;
        if (!number(v, f.decimals, &cell.text)) {
          type = SHEETTYPE::TEXT;
          cell.text = CP437TEXT(trim(v));
        }
        break;
      case 'D':
        type = SHEETTYPE::DATE;
        cell.text = isodate(v);
        if (cell.text.empty()) continue;
        break;
      case 'P': {
        char phone[LONGSIZE + 1];
        const int n = PUTPHONE(phone, v, std::min(cols - col, LONGSIZE));
        last = col + n - 1;
        after = last + 1;
        cell.text = trim(std::string(phone, static_cast<size_t>(n)));
        if (v[0] == '\0') continue;
        break;
      }
      default: continue;
    }
    if (f.type == 'A' && cell.text.empty()) continue;
    // Its name.
    std::string name;
    bool heading = false;  // named by a heading above ...
    const std::vector<std::string>* lines = nullptr;
    size_t at = 0;  // ... on this line of these
    std::vector<SEGMENT> before = segments(line, from, col);
    if (!before.empty() && hasletter(before.back().text)) {
      name = trim(before.back().text);
      // "-> Current Cash Balance:" names Current Cash Balance.
      while (!name.empty() && !isletter(static_cast<unsigned char>(name.front())) &&
             !(name.front() >= '0' && name.front() <= '9'))
        name.erase(0, 1);
      // "TOTAL =", "CURRENT EARNINGS --->" name TOTAL, CURRENT EARNINGS.
      while (!name.empty() && name.back() != '\0' && std::strchr(":=->. ", name.back()) != nullptr) name.pop_back();
      // A heading right above the captions leads them (DEBIT ACCOUNTS over
      // Beginning Balance:, Total Debits: ...); one a blank line before
      // stands over the block (a statement's title), not over them.
      const std::string lead = above(t.blocktext, col, last, false, true);
      if (!lead.empty()) name = trim(lead) + " " + name;
    } else if (f.caption != nullptr && f.caption[0] != '\0') {
      name = f.caption;
    } else {
      name = above(t.blocktext, col, last, true, false, &at);
      lines = &t.blocktext;
      if (name.empty()) {
        name = above(t.headtext, col, last, true, false, &at);
        lines = &t.headtext;
      }
      heading = !name.empty();
    }
    if (name.empty()) name = typename_of(f.type);
    names.push_back({CP437TEXT(trim(name)), heading, lines, at, col, last,
                     f.caption != nullptr ? CP437TEXT(f.caption) : ""});
    cells.push_back({"", type, std::move(cell), tmpl, col});
  }
  // A heading over two values of the line is led by the heading line right
  // above it ("CURRENT" and "YTD" over ACTUAL); one with none there, and a
  // mark beside a column ("%", "$SF" after each of two amounts), by the name
  // of the value before it on the line.
  std::vector<std::string> final;
  for (size_t i = 0; i < names.size(); ++i) {
    const NAME& n = names[i];
    std::string name = n.name;
    const bool again = std::count_if(names.begin(), names.end(), [&](const NAME& o) { return o.name == name; }) > 1;
    // A caption on the line before two values ("Fixed Fee:" before the
    // month's and the year's) gives way to their fields' captions.
    if (again && !n.heading && !n.own.empty()) name = n.own;
    std::string up;
    if (n.heading && again && hasletter(name) && n.at > 0 && !(*n.lines)[n.at - 1].empty())
      up = CP437TEXT(trim(over((*n.lines)[n.at - 1], n.first, n.last)));
    if (!up.empty())
      name = up + " " + name;
    else if (i > 0 && n.heading && (again || !hasletter(name)))
      name = final[i - 1] + " " + name;
    const std::string base = name;
    for (int n = 2; std::find(final.begin(), final.end(), name) != final.end(); ++n)
      name = base + " " + std::to_string(n);
    final.push_back(name);
  }
  for (size_t i = 0; i < final.size(); ++i) cells[i].name = final[i];
  put(t, cells);
}

void TABVALUE(const char* text, const char* caption) {
  if (T == nullptr || T->inhead || text == nullptr) return;
  const std::string v = trim(text);
  if (v.empty()) return;
  const std::string name = caption != nullptr && caption[0] != '\0' ? CP437TEXT(caption) : "Text";
  std::vector<CELL> cells;
  cells.push_back({name, SHEETTYPE::TEXT, SHEETCELL{false, CP437TEXT(v)}, name, 0});
  put(*T, cells);
}

void TABRESET() {
  T.reset();
  TABON = false;
  TABPATH.clear();
}
