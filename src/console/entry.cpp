#include "console/entry.h"

#include <cstring>

#include "data/convert.h"
#include "console/keys.h"
#include "console/messages.h"
#include "console/screen.h"

namespace {

int upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// A key, with special keys read whole: their 0 comes back as 0 and the code
// that follows it is consumed.
int getkey() {
  int c = INCHAR();
  if (c == 0) INCHAR();
  return c;
}

int length(const char* text) { return text != nullptr ? static_cast<int>(std::strlen(text)) : 0; }

// The keys that end ENTER and ENTERF alike: Return ends the entry with the i
// characters typed; with nothing typed, '?' asks for help (-1, when help is
// offered) and Escape leaves (-10). True with rc and the result set when c
// is one of them.
bool end_key(int c, char* result, int i, int help, int* rc) {
  if (c == RETURN) {
    result[i] = '\0';
    *rc = i;
    return true;
  }
  if (i == 0 && ((c == '?' && help) || c == ESCAPE)) {
    result[0] = '\0';
    *rc = c == ESCAPE ? -10 : -1;
    return true;
  }
  return false;
}

// ENTER's field: prompt, template with blanks as '_' and '*' as blanks, then
// '_' up to the maximum number of input positions.
void FILLOUT(const char* prompt, const char* templ, int maximum, int column, int row) {
  EN_PSCR(column, row);
  OUTSTR(prompt);
  int count = 0;
  for (const char* t = templ; t != nullptr && *t != '\0'; ++t) {
    if (*t == ' ') {
      OUTCHAR('_');
      ++count;
    } else {
      OUTCHAR(*t == '*' ? ' ' : static_cast<unsigned char>(*t));
    }
  }
  for (; count < maximum; ++count) OUTCHAR('_');
}

// Cursor to the first input position of the template.
void GETFIRST(const char* templ, int column, int row, int promptlen) {
  int tlen = length(templ);
  int first = 0;
  while (first < tlen && templ[first] != ' ') ++first;
  EN_PSCR(column + promptlen + first, row);
}

// ENTERF's field: prompt, w blanks, and '.' with the decimal places.
void FILLF(const char* prompt, int w, int decimals, int row) {
  EN_PSCR(0, row);
  OUTSTR(prompt);
  for (int i = 0; i < w; ++i) OUTCHAR(' ');
  if (decimals > 0) {
    OUTCHAR('.');
    for (int i = 0; i < decimals; ++i) OUTCHAR(' ');
  }
}

// Shows the integer characters typed so far, right-aligned with separators
// in the w columns ending at column e; the cursor stays at e.
void SHOWNUM(const char* result, int n, int w, int e, int row) {
  if (w <= 0) return;
  char digits[128];
  if (n > static_cast<int>(sizeof digits) - 1) n = sizeof digits - 1;
  std::memcpy(digits, result, static_cast<size_t>(n));
  digits[n] = '\0';
  char shown[128];
  if (w > static_cast<int>(sizeof shown) - 1) w = sizeof shown - 1;
  ATONUM(shown, digits, w, 0, ' ');
  shown[w] = '\0';
  EN_PSCR(e - w + 1, row);
  OUTSTR(shown);
  EN_PSCR(e, row);
}

}  // namespace

int CHARIN(const char* prompt, int column, int row, int low, int high) {
  EN_PSCR(column, row);
  OUTSTR(prompt);
  for (;;) {
    int c = getkey();
    if (c == 0) continue;
    if (c != RETURN && c != '?' && c != ' ') {
      c = upper(c);
      if (c < low || c > high) continue;
    }
    if (c != RETURN) OUTCHAR(c);
    return c;
  }
}

int CHARENTE(const char* prompt, int low, int high) {
  CLRQUES();
  return CHARIN(prompt, 0, QUESROW, low, high);
}

int YESNO(const char* prompt) {
  DSPQUES(prompt);
  for (;;) {
    int c = upper(getkey());
    if (c == 'Y' || c == 'N') {
      OUTCHAR(c);
      return c;
    }
  }
}

void ENTRET() {
  DSPQUES("Press <Return> to continue: ");
  getkey();
  CLRQUES();
}

int ENTER(const char* prompt, const char* templ, char* result, int maximum, int column, int row,
          int help) {
  if (templ == nullptr) templ = "";
  if (maximum < 0) maximum = 0;
  int plen = length(prompt);
  int tlen = length(templ);
  auto literal = [&](int t) { return t < tlen && templ[t] != ' '; };

  FILLOUT(prompt, templ, maximum, column, row);
  GETFIRST(templ, column, row, plen);
  int i = 0;  // write position in the result
  int t = 0;  // matching position in the template
  while (literal(t)) ++t;
  for (;;) {
    int c = getkey();
    int rc;
    if (end_key(c, result, i, help, &rc)) return rc;
    if (c == BACKSPACE) {
      if (i == 0) continue;
      --i;
      EN_CRBAK();
      --t;
      while (t > 0 && literal(t)) {
        EN_CRBAK();
        --t;
      }
      OUTCHAR('_');
      EN_CRBAK();
    } else if (c >= 32 && c <= 126 && i < maximum) {
      OUTCHAR(c);
      result[i++] = static_cast<char>(c);
      ++t;
      if (i < maximum && t < tlen) {
        while (literal(t)) {
          EN_CRFOR();
          ++t;
        }
      }
    }
  }
}

int MENTER(const char* prompt, const char* templ, char* result, int maximum) {
  CLRQUES();
  return ENTER(prompt, templ, result, maximum, 0, QUESROW, 0);
}

int MENTERQ(const char* prompt, const char* templ, char* result, int maximum) {
  CLRQUES();
  return ENTER(prompt, templ, result, maximum, 0, QUESROW, 1);
}

int ENTERF(const char* prompt, char* result, int width, int decimals, int row, int help) {
  if (decimals < 0) decimals = 0;
  int w = width - decimals - (decimals > 0 ? 1 : 0);
  FILLF(prompt, w > 0 ? w : 0, decimals, row);
  int e = length(prompt) + w - 1;
  EN_PSCR(e, row);
  bool intmode = true;
  int n = 0;  // integer characters
  int m = 0;  // decimals
  int i = 0;  // characters stored
  for (;;) {
    int c = getkey();
    int rc;
    if (end_key(c, result, i, help, &rc)) return rc;
    if (c == '.') {
      if (intmode && decimals > 0) {
        result[i++] = '.';
        EN_PSCR(e + 2, row);
        intmode = false;
      }
    } else if (c == BACKSPACE) {
      if (i == 0) continue;
      if (intmode) {
        --i;
        --n;
        SHOWNUM(result, n, w, e, row);
      } else if (m == 0) {
        --i;
        EN_PSCR(e, row);
        intmode = true;
      } else {
        --i;
        --m;
        EN_CRBAK();
        OUTCHAR(' ');
        EN_CRBAK();
      }
    } else if ((c >= '0' && c <= '9') || (c == '-' && i == 0)) {
      if (intmode) {
        // Room for one more character with its separators in w columns.
        if (n + (n - 1) / 3 + (n % 3 == 0 ? 1 : 0) < w) {
          result[i++] = static_cast<char>(c);
          ++n;
          SHOWNUM(result, n, w, e, row);
        }
      } else if (c != '-' && m < decimals) {
        result[i++] = static_cast<char>(c);
        ++m;
        OUTCHAR(c);
      }
    }
  }
}

int FENTER(const char* prompt, char* result, int width, int decimals) {
  CLRQUES();
  return ENTERF(prompt, result, width, decimals, QUESROW, 0);
}
