/*
 * Asks the user which catalogue entries to print, select on and total, and writes the answers
 * straight into the caller's table. GETFPRT and GETFSEL share one loop: fieldanswer reads and
 * checks a number, the entry is changed, and DSPRFLD redraws its slot so the list on the screen
 * keeps up. GETRBGEN picks the range questions by the entry's type, and the bounds are stored as
 * text.
 */
#include "generator/dialog.h"

#include <cstdio>
#include <cstring>

#include "data/convert.h"
#include "console/entry.h"
#include "console/messages.h"
#include "console/screen.h"
#include "generator/select.h"
#include "output/dateentry.h"

namespace {

// Slots start at columns 0 and 40, so a width of 39 leaves one column free between them.
constexpr int SLOT = 39;      // columns of one field-list slot
constexpr int NUMANSWER = 5;  // characters of a field number answer

bool shown(const RFLD& e) { return e.caption != nullptr && e.caption[0] != '\0'; }

// Cuts the text to RANGELEN characters and always ends it with a zero byte.
void copyrange(char* dest, const char* text) { std::snprintf(dest, RANGELEN + 1, "%s", text); }

int showall(RFLD* cat, int n, int style) {
  EN_HCR();
  if (n > RFLDMAX - 1) n = RFLDMAX - 1;
  int last = 0;
  for (int k = 1; k <= n; ++k) {
    if (!shown(cat[k])) continue;
    DSPRFLD(cat, k, style);
    last = k;
  }
  // This is the highest number shown, not a count: with captions on entries 1, 2 and 5 it is 5, so
  // numbers up to 5 can still be answered.
  return last;
}

// A field number answer: k (> 0 to choose, < 0 to remove), 0 when empty.
// Returns false for an answer that names no entry of 1 ... n with a caption.
bool fieldanswer(RFLD* cat, int n, const char* prompt, int& k) {
  char answer[NUMANSWER + 1] = "";
  MENTER(prompt, "", answer, NUMANSWER);
  if (answer[0] == '\0') {
    k = 0;
    return true;
  }
  k = ATOI(answer);
  const int m = k < 0 ? -k : k;
  // The bounds are tested before shown() reads the entry, so an answer such as 99 never indexes
  // past the table. For -12 the test is made on 12, while k stays negative to mean removal.
  if (m < 1 || m > n || m >= RFLDMAX || !shown(cat[m])) {
    DSPREVMS(BADFIELD);
    return false;
  }
  return true;
}

void textrange(RFLD& e) {
  MENTER("Enter beginning value or <Return> for start: ", "", e.begin, RANGELEN);
  if (e.begin[0] != '\0') {
    MENTER("Enter ending value or <Return> for same as beginning: ", "", e.end, RANGELEN);
    // "SMITH" with an empty ending gives SMITH to SMITH.
    if (e.end[0] == '\0') copyrange(e.end, e.begin);
  } else {
    MENTER("Enter ending value or <Return> for last: ", "", e.end, RANGELEN);
    if (e.end[0] == '\0') copyrange(e.end, RANGELAST);
  }
}

void daterange(RFLD& e) {
  char date[8] = "";
  INDATE("Enter beginning date or <Return> for start: ", date);
  copyrange(e.begin, date);
  if (e.begin[0] != '\0') {
    INDATE("Enter ending date or <Return> for same as beginning: ", date);
    copyrange(e.end, date[0] != '\0' ? date : e.begin);
  } else {
    INDATE("Enter ending date or <Return> for last: ", date);
    copyrange(e.end, date[0] != '\0' ? date : DATELAST);
  }
}

// Numbers and money through the calculator entry in the entry's width.
void numberrange(RFLD& e, const char* dollar) {
  // Width is held to 1 ... RANGELEN and decimals to 0 ... 9 before the entry routine sees them, so
  // the typed text fits both value and the bound. A width of 14 with 2 decimals passes unchanged.
  int width = e.width < 1 ? 1 : e.width > RANGELEN ? RANGELEN : e.width;
  int decimals = e.decimals < 0 ? 0 : e.decimals > 9 ? 9 : e.decimals;
  char value[RANGELEN + 2] = "";
  char prompt[80];
  std::snprintf(prompt, sizeof prompt, "Enter beginning value or <Return> for start: %s", dollar);
  FENTER(prompt, value, width, decimals);
  copyrange(e.begin, value);
  if (e.begin[0] != '\0') {
    std::snprintf(prompt, sizeof prompt,
                  "Enter ending value or <Return> for same as beginning: %s", dollar);
    // Emptied so that the beginning just typed cannot remain as the ending.
    value[0] = '\0';
    FENTER(prompt, value, width, decimals);
    copyrange(e.end, value[0] != '\0' ? value : e.begin);
  } else {
    std::snprintf(prompt, sizeof prompt, "Enter ending value or <Return> for last: %s", dollar);
    value[0] = '\0';
    FENTER(prompt, value, width, decimals);
    copyrange(e.end, value[0] != '\0' ? value : NUMLAST);
  }
}

}  // namespace

void RDSPLIST(const char* title) {
  DSPTITLE(title);
  CLRFLDS();
}

void DSPRFLD(RFLD* cat, int k, int style) {
  if (k < 1 || k >= RFLDMAX) return;
  const RFLD& e = cat[k];
  // Entry 20 lands on row 19 of the left column, entry 21 on row 0 of the right one and entry 44
  // on row 23.
  const int col = k <= 20 ? 0 : 40;
  const int row = k <= 20 ? k - 1 : k - 21;
  char blanks[SLOT + 1];
  std::memset(blanks, ' ', SLOT);
  blanks[SLOT] = '\0';
  // Blanking the slot first removes what a longer or reversed text left there.
  POSITION(blanks, col, row);
  char text[SLOT + 1];
  std::snprintf(text, sizeof text, "%d%s - %s", k, k < 10 ? " " : "",
                e.caption != nullptr ? e.caption : "");
  const bool chosen = style == 'S' ? e.print == 'Y' : e.select == 'Y';
  EN_PSCR(col, row);
  // Reverse video is switched on after the blanks and off after the text, so only the text itself
  // is highlighted.
  if (chosen) EN_REV();
  OUTSTR(text);
  if (chosen) EN_NOR();
}

int DSPRFLDS(RFLD* cat, int n) { return showall(cat, n, 'S'); }
int DSPRAFLD(RFLD* cat, int n) { return showall(cat, n, 'A'); }

void GETFPRT(RFLD* cat, int n) {
  bool any = false;
  for (;;) {
    int k;
    // After a bad number the question is simply asked again; k is used only when fieldanswer
    // returned true.
    if (!fieldanswer(cat, n, "Enter Field number to print or <Return> if done: ", k)) continue;
    if (k == 0) {
      if (any) return;
      DSPMESG(NOFIELD);
      continue;
    }
    any = true;
    RFLD& e = cat[k < 0 ? -k : k];
    if (k < 0) {
      // Removal clears the three choices but leaves the text of begin and end in the entry.
      e.print = e.select = e.total = 'N';
      // DSPRFLD ignores numbers below 1, so k has to be made positive before the redraw.
      k = -k;
    } else {
      e.print = 'Y';
      DSPMESG(e.caption);
      if (YESNO("Do you want to select on this field? (Y/N): ") == 'Y') {
        GETRBGEN(cat, k);
        e.select = 'Y';
      } else {
        // Choosing an entry again and answering no drops a selection made earlier.
        e.select = 'N';
      }
      GETRTOT(cat, k);
      CLRMSG();
    }
    DSPRFLD(cat, k, 'S');
  }
}

// Unlike GETFPRT, an empty answer ends this at once, even when nothing was chosen. Print and total
// stay as they are, and the redraw uses style 'A' so the highlight follows select.
void GETFSEL(RFLD* cat, int n) {
  for (;;) {
    int k;
    if (!fieldanswer(cat, n, "Enter Field number to select on or <Return> if done: ", k)) continue;
    if (k == 0) return;
    RFLD& e = cat[k < 0 ? -k : k];
    if (k < 0) {
      e.select = 'N';
      k = -k;
    } else {
      e.select = 'Y';
      DSPMESG(e.caption);
      GETRBGEN(cat, k);
      CLRMSG();
    }
    DSPRFLD(cat, k, 'A');
  }
}

void GETRBGEN(RFLD* cat, int k) {
  if (k < 1 || k >= RFLDMAX) return;
  RFLD& e = cat[k];
  switch (e.type) {
    case 'A': textrange(e); break;
    case 'D': daterange(e); break;
    case 'N': numberrange(e, ""); break;
    case '$': numberrange(e, "$"); break;
    // Other types, such as 'P', ask nothing and keep the bounds they have.
    default: break;
  }
}

void GETRTOT(RFLD* cat, int k) {
  if (k < 1 || k >= RFLDMAX) return;
  RFLD& e = cat[k];
  // For text, dates and phones nothing is asked and total keeps its value.
  if (e.type == 'N' || e.type == '$')
    e.total = YESNO("Do you want to total this field? (Y/N): ") == 'Y' ? 'Y' : 'N';
}
