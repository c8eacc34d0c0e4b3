#include "console/script.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "console/sequences.h"
#include "console/shadow.h"
#include "console/terminal.h"
#include "data/cp437.h"

namespace {

struct LINE {
  int number = 0;          // line number in the file, from 1
  std::string prompt;      // trimmed
  std::string answer;      // trimmed, as written (for messages)
  std::vector<int> keys;   // the key codes to hand out; a special key is 0, code
};

bool on = false;
bool failed = false;
std::string name;          // how messages name the script
std::vector<LINE> lines;
int cur = -1;              // the line whose keys are being typed
size_t pos = 0;            // next key of that line
size_t keystart = 0;       // where the key last handed out begins in keys
bool watching = false;     // a whole key was handed out: is anything drawn before the next?
bool midspecial = false;   // the 0 of a special key was handed out, its code comes next
long outcount = 0;         // bytes written since
std::string outbytes;      // the first of them

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

struct KEYNAME {
  const char* name;
  int first;
  int second;  // -1: a key of one code
};

const KEYNAME NAMES[] = {
    {"return", 13, -1}, {"enter", 13, -1}, {"esc", 27, -1}, {"backspace", 8, -1},
    {"tab", 9, -1}, {"space", ' ', -1}, {"lt", '<', -1},
    {"f1", 0, KEYF1}, {"f2", 0, KEYF2}, {"f3", 0, KEYF3}, {"f4", 0, KEYF4},
    {"f5", 0, KEYF5}, {"f6", 0, KEYF6}, {"f7", 0, KEYF7}, {"f8", 0, KEYF8},
    {"f9", 0, KEYF9}, {"f10", 0, KEYF10}, {"f11", 0, KEYF11}, {"f12", 0, KEYF12},
    {"up", 0, KEYUP}, {"down", 0, KEYDOWN}, {"left", 0, KEYLEFT}, {"right", 0, KEYRIGHT},
    {"home", 0, KEYHOME}, {"end", 0, KEYEND}, {"pgup", 0, KEYPGUP}, {"pgdn", 0, KEYPGDN},
    {"ins", 0, KEYINS}, {"del", 0, KEYDEL},
};

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The character of the UTF-8 sequence at text[i] and its length; 0 when
// the bytes there are no such sequence.
int utf8_at(const std::string& text, size_t i, char32_t* cp) {
  const unsigned char b = static_cast<unsigned char>(text[i]);
  const int n = b >= 0xf0 && b < 0xf5 ? 4 : b >= 0xe0 ? 3 : b >= 0xc2 && b < 0xe0 ? 2 : 0;
  if (n == 0 || i + static_cast<size_t>(n) > text.size()) return 0;
  char32_t v = b & (0x7f >> n);
  for (int k = 1; k < n; ++k) {
    const unsigned char c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
    if ((c & 0xc0) != 0x80) return 0;
    v = (v << 6) | (c & 0x3f);
  }
  *cp = v;
  return n;
}

// The keys of an answer; false with why set on a '<' that names no key or
// a character the PC character set has no byte for. A character written in
// UTF-8 types its PC byte, as the keyboard of a UTF-8 terminal does; any
// other byte is typed as it is.
bool parse_answer(const std::string& text, std::vector<int>* keys, std::string* why) {
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    char32_t cp = 0;
    if (const int n = c >= 0x80 ? utf8_at(text, i, &cp) : 0; n > 0) {
      const int pc = UNICP437(cp);
      if (pc < 0) {
        *why = "\"" + text.substr(i, static_cast<size_t>(n)) + "\" is no key of the PC character set";
        return false;
      }
      keys->push_back(pc);
      i += static_cast<size_t>(n) - 1;
      continue;
    }
    if (c != '<') {
      keys->push_back(c);
      continue;
    }
    const size_t close = text.find('>', i + 1);
    const KEYNAME* found = nullptr;
    if (close != std::string::npos) {
      const std::string n = lower(text.substr(i + 1, close - i - 1));
      for (const KEYNAME& k : NAMES)
        if (n == k.name) found = &k;
    }
    if (found == nullptr) {
      *why = "\"" + text.substr(i, close == std::string::npos ? std::string::npos : close - i + 1) +
             "\" names no key (a '<' is typed as <lt>)";
      return false;
    }
    keys->push_back(found->first);
    if (found->second >= 0) keys->push_back(found->second);
    i = close;
  }
  return true;
}

// The row from column 0 up to the column end, trimmed, in UTF-8.
std::string row_upto(int row, int end) {
  if (end > SHCOLS) end = SHCOLS;
  std::string s;
  for (int c = 0; c < end; ++c) s += static_cast<char>(SHGET(c, row).ch);
  return CP437TEXT(trim(s));
}

// The row the cursor stands on, from column 0 up to the cursor, trimmed,
// in UTF-8.
std::string prompt_seen() { return row_upto(SHROW(), SHCOL()); }

std::string row_text(int row) {
  std::string s;
  for (int c = 0; c < SHCOLS; ++c) s += static_cast<char>(SHGET(c, row).ch);
  return CP437TEXT(trim(s));
}

std::string quote(const std::string& s) { return "\"" + s + "\""; }

// Text from the script in quotes, cut to a readable length: a long answer
// is shown by its start and its size (the refused key is named apart).
std::string quote_cut(const std::string& s) {
  constexpr size_t SHOWN = 60;
  if (s.size() <= SHOWN) return quote(s);
  size_t n = SHOWN - 3;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;  // a whole UTF-8 character
  return quote(s.substr(0, n) + "...") + " (" + std::to_string(s.size()) + " bytes)";
}

// How a key handed out is written in the script.
std::string key_text(const LINE& l, size_t at) {
  const int c = l.keys[at];
  if (c == 0 && at + 1 < l.keys.size()) {
    for (const KEYNAME& k : NAMES)
      if (k.first == 0 && k.second == l.keys[at + 1]) return std::string("<") + k.name + ">";
  }
  for (const KEYNAME& k : NAMES)
    if (k.second < 0 && k.first == c && c != ' ' && c != '<') return std::string("<") + k.name + ">";
  return std::string(1, static_cast<char>(c));
}

void fail(const std::string& msg) {
  failed = true;
  std::fprintf(stderr, "zulrep: script %s%s\n", name.c_str(), msg.c_str());
  std::fflush(stderr);
}

std::string at_line(int number) { return " line " + std::to_string(number) + ": "; }

// Whether the bytes written since the last key show that it changed
// nothing: none at all, or only the bell.
bool refused() {
  if (outcount == 0) return true;
  const size_t bl = std::strlen(BELL);
  if (bl == 0 || static_cast<size_t>(outcount) != outbytes.size() || outbytes.size() % bl != 0)
    return false;
  for (size_t i = 0; i < outbytes.size(); i += bl)
    if (outbytes.compare(i, bl, BELL) != 0) return false;
  return true;
}

}  // namespace

bool SCRIPTLOAD(const std::string& path, std::string* why) {
  SCRIPTRESET();
  std::FILE* f = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  const std::string shown = path == "-" ? "standard input" : path;
  if (f == nullptr) {
    *why = "cannot read the script " + shown + ": " + std::strerror(errno);
    return false;
  }
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  const bool bad = std::ferror(f) != 0;
  if (f != stdin) std::fclose(f);
  if (bad) {
    *why = "cannot read the script " + shown;
    return false;
  }
  std::vector<LINE> got;
  int number = 0;
  for (size_t at = 0; at < text.size();) {
    size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    std::string line = text.substr(at, nl - at);
    at = nl + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (trim(line).empty() || line[0] == '#') continue;
    const std::string where = "script " + shown + at_line(number);
    const size_t bar = line.find('|');
    if (bar == std::string::npos) {
      *why = where + "no '|' between the prompt and the answer";
      return false;
    }
    LINE l;
    l.number = number;
    l.prompt = trim(line.substr(0, bar));
    l.answer = trim(line.substr(bar + 1));
    if (l.answer.empty()) {
      *why = where + "no answer after the '|' (Return is <Return>)";
      return false;
    }
    std::string fault;
    if (!parse_answer(l.answer, &l.keys, &fault)) {
      *why = where + fault;
      return false;
    }
    got.push_back(std::move(l));
  }
  lines = std::move(got);
  name = shown;
  on = true;
  CONKEYS(SCRIPTKEY);  // the terminal types the script's keys, and shows nothing
  return true;
}

bool SCRIPTON() { return on; }

void SCRIPTRESET() {
  CONKEYS(nullptr);
  on = failed = watching = midspecial = false;
  lines.clear();
  name.clear();
  cur = -1;
  pos = keystart = 0;
  outcount = 0;
  outbytes.clear();
}

void SCRIPTOUT(int c) {
  ++outcount;
  if (outbytes.size() < 64) outbytes += static_cast<char>(c);
}

int SCRIPTKEY() {
  if (!on || failed) return -1;
  if (watching && refused()) {
    const LINE& l = lines[static_cast<size_t>(cur)];
    fail(at_line(l.number) + "the key " + quote(key_text(l, keystart)) + " of the answer " +
         quote_cut(l.answer) + " was refused at the prompt " + quote(prompt_seen()));
    return -1;
  }
  if (cur < 0 || pos >= lines[static_cast<size_t>(cur)].keys.size()) {
    const std::string seen = prompt_seen();
    if (static_cast<size_t>(cur + 1) >= lines.size()) {
      fail(lines.empty() ? " holds no line, and the screen asks " + quote(seen)
                         : " ended after line " + std::to_string(lines.back().number) +
                               " while the screen asks " + quote(seen));
      return -1;
    }
    ++cur;
    pos = 0;
    const LINE& l = lines[static_cast<size_t>(cur)];
    if (seen != l.prompt) {
      std::string msg = at_line(l.number) + "the screen asks " + quote(seen) +
                        ", the script expects " + quote_cut(l.prompt);
      const std::string message = row_text(23);
      if (!message.empty()) msg += " (message: " + quote(message) + ")";
      fail(msg);
      return -1;
    }
  }
  const LINE& l = lines[static_cast<size_t>(cur)];
  // A special key comes as 0 and its code; the code is handed out by the
  // next call, before which nothing needs to be drawn.
  if (!midspecial) keystart = pos;
  const int c = l.keys[pos++];
  midspecial = c == 0 && !midspecial && pos < l.keys.size();
  watching = !midspecial;
  outcount = 0;
  outbytes.clear();
  return c;
}

void SCRIPTFAIL(const std::string& text) {
  if (!on) return;
  fail(cur < 0 ? " at the start: " + text : at_line(lines[static_cast<size_t>(cur)].number) + text);
}

int SCRIPTEXIT(bool normal) {
  if (!on) return 1;
  if (failed) return 1;
  const size_t next = cur < 0 ? 0
                      : pos < lines[static_cast<size_t>(cur)].keys.size() ? static_cast<size_t>(cur)
                                                                           : static_cast<size_t>(cur) + 1;
  if (next < lines.size()) {
    fail(at_line(lines[next].number) + "not used: the program ended before it");
    return 1;
  }
  return normal ? 0 : 1;
}

// ---- Recording -------------------------------------------------------------

namespace {

struct RECORDER {
  std::FILE* file = nullptr;
  std::string prompt;      // the line being recorded: the prompt at its first key
  int row = 0, col = 0;    // where the cursor stood then
  std::vector<int> keys;   // its keys so far (a special key as 0 and its code)
  size_t keystart = 0;     // where the last whole key begins in keys
  int lastkey = -1;        // its first code, -1 when it was left out
  bool midspecial = false; // the 0 of a special key came, its code comes next
  bool dropcode = false;   // ... and is left out with its 0
  bool told_ahead = false; // the comment on keys typed during a report is written
};
RECORDER rec;

// How the recording names a key: the first name of the table, spelt as the
// README does (<Return>, <PgUp>, <F1>).
std::string shown(const KEYNAME& k) {
  std::string n = k.name;
  if (n == "pgup") return "<PgUp>";
  if (n == "pgdn") return "<PgDn>";
  n[0] = static_cast<char>(n[0] - 'a' + 'A');
  return "<" + n + ">";
}

// The script's text of the keys: named keys by name, a blank at either end
// of the answer as <Space> (blanks there do not count), a PC byte above 127
// as its character in UTF-8; keys no script can type are left out.
std::string answer_text(const std::vector<int>& keys) {
  std::string out;
  size_t firstchar = std::string::npos, lastchar = 0;
  std::vector<std::string> parts;
  for (size_t i = 0; i < keys.size(); ++i) {
    const int c = keys[i];
    std::string part;
    if (c == 0) {
      if (i + 1 < keys.size()) {
        for (const KEYNAME& k : NAMES)
          if (part.empty() && k.first == 0 && k.second == keys[i + 1]) part = shown(k);
        ++i;
      }
    } else if (c == '<') {
      part = "<lt>";
    } else if (c == ' ') {
      part = " ";
    } else {
      for (const KEYNAME& k : NAMES)
        if (part.empty() && k.second < 0 && k.first == c && c != '<' && c != ' ') part = shown(k);
      if (part.empty()) part = CP437TEXT(std::string(1, static_cast<char>(c)));
    }
    if (part.empty()) continue;
    if (part != " ") {
      if (firstchar == std::string::npos) firstchar = parts.size();
      lastchar = parts.size();
    }
    parts.push_back(part);
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    const bool edge = firstchar == std::string::npos || i < firstchar || i > lastchar;
    out += parts[i] == " " && edge ? "<Space>" : parts[i];
  }
  return out;
}

void put_line() {
  if (rec.file == nullptr || rec.keys.empty()) return;
  const std::string answer = answer_text(rec.keys);
  rec.keys.clear();
  if (answer.empty()) return;
  std::fprintf(rec.file, "%s|%s\n", rec.prompt.c_str(), answer.c_str());
  std::fflush(rec.file);
}

void at_exit() { RECORDSTOP(); }

}  // namespace

bool RECORDSTART(const std::string& path, std::string* why) {
  RECORDSTOP();
  rec = RECORDER{};
  rec.file = std::fopen(path.c_str(), "wb");
  if (rec.file == nullptr) {
    *why = "cannot write the script " + path + ": " + std::strerror(errno);
    return false;
  }
  std::fprintf(rec.file, "# recorded by zulrep --record; zulrep --script %s plays it back\n", path.c_str());
  std::fflush(rec.file);
  static bool registered = false;
  if (!registered) std::atexit(at_exit);
  registered = true;
  return true;
}

bool RECORDON() { return rec.file != nullptr; }

void RECORDKEY(int c, bool ahead) {
  if (rec.file == nullptr) return;
  if (rec.midspecial) {  // the code of a special key: its 0 came just before
    rec.midspecial = false;
    if (rec.dropcode) {
      rec.dropcode = false;
      return;
    }
    rec.keys.push_back(c);
    outcount = 0;
    outbytes.clear();
    return;
  }
  // The last key changed nothing on the screen: a script would stop at it.
  if (!rec.keys.empty() && rec.lastkey >= 0 && refused()) {
    rec.keys.resize(rec.keystart);
    rec.lastkey = -1;
  }
  if (ahead) {
    // Seen by a report's look for a key while it printed (a stop or a
    // pause): a script types only where a key is waited for.
    if (!rec.told_ahead)
      std::fputs("# a key typed while a report printed (stop, pause) is not recorded\n", rec.file);
    rec.told_ahead = true;
    rec.midspecial = rec.dropcode = c == 0;  // its code is dropped with it
    return;
  }
  // A new line when the key before ended an answer (Return, Escape), when
  // the cursor stands on another row, when the question before the line's
  // start is no longer there, or when the cursor is back at the line's
  // start with the key before no longer shown there (the question asked
  // again; a number field keeps its last digit under the cursor, and a
  // Backspace may empty a field): each line's prompt is then what the
  // screen shows as the line's keys begin, as playing back checks.
  const int row = SHROW(), col = SHCOL();
  const bool asked_again = col == rec.col && rec.lastkey != 8 && SHGET(col, row).ch != rec.lastkey;
  const bool fresh = rec.keys.empty() || rec.lastkey == 13 || rec.lastkey == 27 || row != rec.row ||
                     asked_again || row_upto(row, rec.col).rfind(rec.prompt, 0) != 0;
  if (fresh) {
    put_line();
    rec.prompt = prompt_seen();
    rec.row = row;
    rec.col = col;
  }
  rec.keystart = rec.keys.size();
  rec.keys.push_back(c);
  rec.lastkey = c;
  rec.midspecial = c == 0;
  outcount = 0;
  outbytes.clear();
}

void RECORDSTOP() {
  if (rec.file == nullptr) return;
  // The program's end draws below the screen: a last key after which
  // nothing was drawn at all changed nothing.
  if (!rec.keys.empty() && rec.lastkey >= 0 && !rec.midspecial && refused()) rec.keys.resize(rec.keystart);
  put_line();
  std::fclose(rec.file);
  rec.file = nullptr;
}
