#include "generator/form.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "console/fatal.h"
#include "data/convert.h"
#include "console/entry.h"
#include "console/messages.h"
#include "console/screen.h"
#include "data/fields.h"
#include "data/dates.h"
#include "output/printer.h"
#include "output/templates.h"

std::FILE* FORMOUT = nullptr;

namespace {

constexpr int CTRLZ = 26;
constexpr int VALSIZE = 64;  // a value while operations apply (FTOA's room and more)

bool isdigitc(char c) { return c >= '0' && c <= '9'; }

// A field number at line[i ...]: its value and the index after its digits;
// false without digits. Long digit runs are read without overflowing.
bool number(const std::string& line, std::size_t i, int& k, std::size_t& after) {
  if (i >= line.size() || !isdigitc(line[i])) return false;
  long v = 0;
  while (i < line.size() && isdigitc(line[i])) {
    if (v < 100000) v = v * 10 + (line[i] - '0');
    ++i;
  }
  k = static_cast<int>(v);
  after = i;
  return true;
}

int decimalsof(const RFLD& e) { return e.decimals >= 0 && e.decimals <= 9 ? e.decimals : 0; }

const char* fieldtext(const RFLD& e) {
  return e.field < FLDMAX && FLD[e.field] != nullptr ? FLD[e.field] : "";
}

// The value formatted into the 49-column area, without the blanks around it.
std::string formatted(const RFLD& e, const char* value) {
  char area[FORMAREA + 1];
  std::memset(area, ' ', FORMAREA);
  area[FORMAREA] = '\0';
  FLDDESC d = {static_cast<char>(e.type), value, e.width, e.decimals};
  PUTFIELD(area, 0, FORMAREA, d);
  int b = 0, t = FORMAREA;
  while (b < t && area[b] == ' ') ++b;
  while (t > b && area[t - 1] == ' ') --t;
  return std::string(area + b, area + t);
}

// The marker starting at line[i] ('@' or '~'): its printed text and the
// index just after its own text. False when it is no marker.
bool marker(const std::string& line, std::size_t i, RFLD* cat, int n, std::string& out,
            std::size_t& after) {
  if (i + 1 >= line.size()) return false;
  const char c = line[i + 1];
  if (c == '@') {
    out = "@";
    after = i + 2;
    return true;
  }
  if (c == 'D') {
    char date[9];
    PUTDATE(date, SYSDATE);
    date[8] = '\0';
    out = date[0] != ' ' ? date : "";
    after = i + 2;
    return true;
  }
  int k;
  std::size_t p;
  if (!number(line, i + 1, k, p) || k < 1 || k > n || k >= RFLDMAX) return false;
  const RFLD& e = cat[k];
  char value[VALSIZE];
  std::snprintf(value, sizeof value, "%s", fieldtext(e));
  // Operations, left to right.
  while (p < line.size() && MATHCHAR(static_cast<unsigned char>(line[p]))) {
    const char op = line[p];
    std::string operand;
    std::size_t q = p + 1;
    if (q < line.size() && line[q] == 'N') {
      std::size_t r = q + 1;
      while (r < line.size() && (isdigitc(line[r]) || line[r] == '.')) ++r;
      if (r == q + 1) break;
      operand = line.substr(q + 1, r - q - 1);
      q = r;
    } else {
      int m;
      std::size_t r;
      if (!number(line, q, m, r) || m < 1 || m > n || m >= RFLDMAX) break;
      operand = fieldtext(cat[m]);
      q = r;
    }
    DOMATH(value, sizeof value, operand.c_str(), op, decimalsof(e));
    p = q;
  }
  out = formatted(e, value);
  after = p;
  return true;
}

// The bytes the screen gets for text: a line feed not after a carriage
// return becomes CR LF; other control bytes (0-31) and DEL become blanks.
// Bytes from 128 up are the PC's letters and line characters (0x82 is é):
// they are drawn like every other screen's text, and the terminal layer
// turns them into UTF-8 where the terminal wants it.
void toscreen(const std::string& text) {
  char prev = '\0';
  for (char ch : text) {
    const unsigned char u = static_cast<unsigned char>(ch);
    if (ch == '\n') {
      if (prev != '\r') OUTCHAR('\r');
      OUTCHAR('\n');
    } else if (ch == '\r' || ch == '\t') {
      OUTCHAR(u);
    } else if (u < 32 || u == 127) {
      OUTCHAR(' ');
    } else {
      OUTCHAR(u);
    }
    prev = ch;
  }
}

}  // namespace

int MATHCHAR(int c) { return c == '+' || c == '-' || c == '*' || c == '/' ? 1 : 0; }

void DOMATH(char* value, std::size_t size, const char* operand, int op, int decimals) {
  if (value == nullptr || size == 0) return;
  const double a = ATOF(value), b = ATOF(operand != nullptr ? operand : "");
  double r = a;
  switch (op) {
    case '+': r = a + b; break;
    case '-': r = a - b; break;
    case '*': r = a * b; break;
    case '/': r = b != 0 ? a / b : 0; break;
    default: break;
  }
  if (decimals < 0 || decimals > 9) decimals = 0;
  FTOA(r, value, decimals, size);
}

std::string FMERGE(const std::string& line, RFLD* cat, int n) {
  std::string out;
  out.reserve(line.size());
  // The line's end: its line feed and a carriage return before it.
  std::size_t end = line.size();
  if (end > 0 && line[end - 1] == '\n') {
    --end;
    if (end > 0 && line[end - 1] == '\r') --end;
  }
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    std::string value;
    std::size_t after;
    if ((c == '@' || c == '~') && i < end && marker(line, i, cat, n, value, after)) {
      out += value;
      if (c == '~') {
        std::size_t resume = i + value.size();
        if (resume > end) resume = end;
        if (resume > after) after = resume;
      }
      i = after;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

int GETLINE(std::FILE* form, std::string& line) {
  line.clear();
  if (form == nullptr) return 0;
  for (;;) {
    const int c = std::fgetc(form);
    if (c == EOF || c == CTRLZ) return 0;
    line += static_cast<char>(c);
    if (c == '\n') return 1;
  }
}

std::FILE* GETFORM() {
  char name[FORMNAMEMAX + 1] = "";
  MENTER("Enter name of form to merge with: ", "", name, FORMNAMELEN);
  while (name[0] != '\0') {
    // Only a plain file: a directory reads as nothing, a device or a pipe
    // could block or never end.
    std::error_code ec;
    std::FILE* f = std::filesystem::is_regular_file(name, ec) ? std::fopen(name, "rb") : nullptr;
    if (f != nullptr) {
      CLRMSG();
      return f;
    }
    DSPFAIL("Form not found. Please re-enter or <Return> to quit", true);
    MENTER("Enter name of form to merge with: ", "", name, FORMNAMELEN);
  }
  CLRMSG();
  return nullptr;
}

void FREPPRT(const std::string& text, char dest) {
  switch (dest) {
    case 'S': toscreen(text); break;
    case 'P':
    case 'C': LWRITE(text.data(), text.size()); break;
    case 'F':
      if (FORMOUT != nullptr) std::fwrite(text.data(), 1, text.size(), FORMOUT);
      break;
    default: break;
  }
}

void PRTFREC(RFLD* cat, int n, char dest, std::FILE* form) {
  if (form == nullptr) return;
  std::rewind(form);
  std::string line;
  for (;;) {
    const int more = GETLINE(form, line);
    FREPPRT(FMERGE(line, cat, n), dest);
    if (!more) break;
  }
}
