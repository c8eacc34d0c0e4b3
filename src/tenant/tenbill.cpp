#include "tenant/tenbill.h"

#include <cstdio>
#include <cstring>

#include "console/found.h"
#include "generator/catalog.h"
#include "data/convert.h"
#include "console/entry.h"
#include "console/fatal.h"
#include "console/messages.h"
#include "console/screen.h"
#include "data/fields.h"
#include "data/files.h"
#include "data/keys.h"
#include "data/records.h"
#include "data/state.h"
#include "tenant/tenrange.h"
#include "data/dates.h"
#include "output/printer.h"
#include "output/templates.h"
#include "report/output.h"
#include "report/run.h"
#include "tenant/charges.h"
#include "tenant/tenrun.h"
#include "tenant/tenwalk.h"

namespace {

constexpr int MSGTEXT = MSGLINE - 1;  // characters of a message line
constexpr int MSGROW0 = 8;            // screen row of the message's first line
constexpr int STYLELEN = 10;          // bytes of "BILLTYPE" read

enum STYLE { SHORT, LONG, FORM };

STYLE LAYOUT = SHORT;
char BEGIN[TENRANGE + 1] = "";   // tenant range
char END[TENRANGE + 1] = "";
bool ONLYLATE = false;
int MINIMUM = 0;
bool CURMONTH = false;
char CAPS[MLABCNT][MLABLEN];  // the multiple items' captions
char MSG[MSGLINES][MSGLINE];     // the message as stored
TENWALK WALK;

// "BILLTYPE" of the system file; missing or unreadable: the short layout.
STYLE billtype() {
  // The buffer has one byte more than CFIND may fill, so the terminator set below fits even after
  // ten characters. The length is held between 0 and STYLELEN before it is used as an index.
  char text[STYLELEN + 1] = "";
  int rc = CFIND(&SYSTEM, SYSSET, "BILLTYPE", 0, text, STYLELEN);
  if (!LOOKHIT(rc)) return SHORT;
  int n = SYSTEM.datalen < 0 ? 0 : SYSTEM.datalen > STYLELEN ? STYLELEN : SYSTEM.datalen;
  text[n] = '\0';
  if (std::strcmp(text, "SHORT") == 0) return SHORT;
  if (std::strcmp(text, "LONG") == 0) return LONG;
  // The comparison is exact: "long" in small letters also ends up here, as does an empty entry.
  return FORM;
}

// The message on the screen, line i at column 3 of row 8 + i.
void showmsg() {
  for (int row = MSGROW0; row < MSGROW0 + MSGLINES; ++row) {
    EN_PSCR(2, row);
    EN_CEL();
  }
  for (int i = 0; i < MSGLINES && MSG[i][0] != '\0'; ++i) POSITION(MSG[i], 3, MSGROW0 + i);
}

// The saved message, or a new one typed (and saved when the user says so).
void message() {
  // MSG outlives a run, so it is cleared before the saved message is read, and again when the
  // lookup fails, so that neither old nor partial text is printed.
  std::memset(MSG, 0, sizeof MSG);
  if (!LOOKUP(CFIND(&TENFILE, TENMSG, "MESSAGE", 0, MSG, sizeof MSG), "reading billing message", "Key",
              "MESSAGE"))
    std::memset(MSG, 0, sizeof MSG);
  for (auto& line : MSG) line[MSGTEXT] = '\0';  // every line ends inside its slot
  if (MSG[0][0] != '\0') {
    showmsg();
    // Any answer but 'Y' keeps the stored message, with nothing typed or saved.
    if (YESNO("Do you want a different message (Y/N)? ") != 'Y') return;
  }
  showmsg();
  DSPMESG("Enter message to put on statement or <Return> for none");
  // An empty answer on the first line leaves no message. Stored lines below the ending empty one
  // stay in MSG, but showmsg() and messageblock() stop at the first empty line and don't reach
  // them.
  int i = 0;
  for (; i < MSGLINES; ++i) {
    char text[MSGLINE] = "";
    MENTER("", "", text, MSGTEXT);
    // The typed line replaces the stored one; an empty one ends the message.
    std::memset(MSG[i], 0, MSGLINE);
    std::memcpy(MSG[i], text, std::strlen(text));
    if (text[0] == '\0') break;
    POSITION(MSG[i], 3, MSGROW0 + i);
  }
  CLRMSG();
  if (YESNO("Do you want to save this message (Y/N)? ") == 'Y') {
    const int rc = CSAVE(&TENFILE, TENMSG, "MESSAGE", 0, MSG, sizeof MSG);
    // A failed save is only reported; this run still prints the message held in MSG.
    if (rc != COK) DSPCERR("saving billing message", "Key", "MESSAGE", rc);
  }
  showmsg();
}

// The tenant file has to be open before message() is called, since the saved message is read from
// it. Returning false tells the frame that the options were not completed.
bool options() {
  TENTITLE("TENANT BILLING", "MEMBER BILLING");
  if (TENOPEN() != 0) return false;
  if (!TENCAPS(CAPS)) return false;
  LAYOUT = billtype();
  GETBEGTE(BEGIN);
  GETENDTE(END);
  ONLYLATE = YESNO("Do you want only late billings (Y/N)? ") == 'Y';
  CURMONTH = YESNO("Do you want to bill for the current month (Y/N)? ") == 'Y';
  message();
  MINIMUM = 0;
  if (ONLYLATE) {
    char text[8] = "";
    FENTER("Enter minimum days late: ", text, 4, 0);
    MINIMUM = ATOI(text);
  }
  return true;
}

// Decides from the current record whether a statement is printed. The closing sum is only a test,
// and amounts() works out the printed total itself. An advance payment can cancel the bill: a
// balance of -700 with monthly charges of 650 and no late fees gives -50, so nothing is printed.
bool billed() {
  const double balance = ATOF(FLD[TEN_BALANCE]);
  if (CURMONTH && FLD[TEN_FLAGS][0] == 'Y' && balance <= 0) return false;
  if (ONLYLATE && LATECALC(true).days < MINIMUM) return false;
  return balance + MONTHDUE() + ATOF(FLD[TEN_LATEDUE]) > 0;
}

// ---- Lines ------------------------------------------------------------------

// A 79-column blank line with texts placed at their columns (PLACEAT).
struct PLACED {
  char text[LINESIZE];
  PLACED() {
    std::memset(text, ' ', LINECOLS);
    text[LINECOLS] = '\0';
  }
  // Copies without the terminator, so the blanks behind the text remain and further texts can be
  // chained on the same line. Text beyond the last column is cut off. The column must not be
  // negative, as only the right edge is checked.
  PLACED& at(int column, const char* s) {
    for (int i = 0; s[i] != '\0' && column + i < LINECOLS; ++i) text[column + i] = s[i];
    return *this;
  }
};

// Empty lines until the statement (begun at line start of the output) has n.
void fillto(REPOUT& o, int start, int n) {
  while (o.lines() - start < n) o.print("");
}

void amounts(REPOUT& o) {
  const double balance = ATOF(FLD[TEN_BALANCE]);
  const bool unposted = FLD[TEN_FLAGS][0] == 'N';
  double total = balance;
  if (balance > 0)
    AMTLINE(o, "                         Past Due: @", balance);
  else if (balance < 0)
    AMTLINE(o, "                          Adv Pmt: @", -balance);
  if (unposted && !CURMONTH) {
    const double last = MONTHDUE();
    AMTLINE(o, "                   Last Month Due: @", last);
    total += last;
  }
  if (unposted || !CURMONTH) {
    const double rent = ATOF(FLD[TEN_BASERENT]);
    AMTLINE(o, TENWORD("                             Rent: @", "                     Monthly Fees: @"),
            rent);
    total += rent;
    const double other = ATOF(FLD[TEN_OTHERFEE]);
    if (other > 0) {
      AMTLINE(o, "                       Other Fees: @", other);
      total += other;
    }
    for (int i = 0; i < MULTICNT; ++i) {
      const char* s = FLD[TEN_MULTI(i + 1)];
      if (s[0] == '\0') continue;
      const double due = ITEMAMT(s, i);
      ITEMOUT(o, CAPS[i], due);
      total += due;
    }
  }
  const double late = ATOF(FLD[TEN_LATEDUE]);
  if (late > 0) {
    AMTLINE(o, "                         Late Fee: @", late);
    total += late;
  }
  o.print("                                   ----------");
  AMTLINE(o, "                        Total Due: @", total);
  o.print(CURMONTH && late > 0 ? "                    *** PAYMENT PAST DUE ! ***" : "");
  o.print("");
  o.print("     Please Remit to Above");
}

void messageblock(REPOUT& o) {
  for (int i = 0; i < MSGLINES && MSG[i][0] != '\0'; ++i) {
    char line[MSGLINE + 3];
    // Three blanks, at most MSGLINE - 1 characters and the terminator fill the buffer exactly.
    std::snprintf(line, sizeof line, "   %.*s", MSGLINE - 1, MSG[i]);
    o.print(line);
  }
}

// The recipient block at column: name, address, city line.
void recipient(REPOUT& o, int column, const char* label) {
  char name[FLDLEN], address[FLDLEN * 2 + 8], city[FLDLEN * 2 + 2];
  MAKENEWN(name, FLD[TEN_NAME], FLDLEN);
  std::snprintf(address, sizeof address, "%s", FLD[TEN_ADDRESS]);
  if (std::strcmp(FLD[TEN_ADDRESS], PRPFIELD(PRP_ADDR1)) == 0)
    std::snprintf(address, sizeof address, "%s Unit %s", FLD[TEN_ADDRESS], FLD[TEN_UNIT]);
  std::snprintf(city, sizeof city, "%s %s", FLD[TEN_CITYST], FLD[TEN_ZIP]);
  PLACED first;
  if (label != nullptr) first.at(3, label);
  // The name as the value of a template, so that it names the statement's
  // row of a table too; the line is the same. A template's value leaves the
  // last column blank: a name that would reach it is placed as it is.
  if (static_cast<int>(std::strlen(name)) < LINECOLS - column) {
    first.at(column, "@");
    FLDDESC f[1] = {{'A', name, 0, 0, "Name"}};
    o.line(first.text, f);
  } else {
    o.print(first.at(column, name).text);
  }
  o.print(PLACED().at(column, address).text);
  o.print(PLACED().at(column, city).text);
}

// The management company's city line: city, state, a blank and zip.
void mgtcity(char* dest, int size) {
  std::snprintf(dest, static_cast<size_t>(size), "%s %s", PRPFIELD(PRP_MGTCITY),
                PRPFIELD(PRP_MGTZIP));
}

void shortform(REPOUT& o) {
  const int start = o.lines();
  char city[FLDLEN * 2 + 2];
  mgtcity(city, sizeof city);
  o.print("");
  o.print("");
  o.print(PLACED().at(5, PRPFIELD(PRP_MGTCO)).text);
  o.print(PLACED().at(5, PRPFIELD(PRP_MGTADDR)).text);
  o.print(PLACED().at(5, city).text);
  fillto(o, start, 8);
  o.print("                             BILLING STATEMENT");
  o.print("");
  amounts(o);
  o.print("");
  messageblock(o);
  fillto(o, start, 24);
  recipient(o, 43, nullptr);
  // Measured after the recipient, so six empty lines follow even when a long message has pushed
  // the block down. Normally that is 24 + 3 + 6 = 33 lines; an overrun makes the statement longer
  // by the same amount.
  const int body = o.lines() - start;
  fillto(o, start, body + 6);
}

void longform(REPOUT& o) {
  const int start = o.lines();
  char date[9], phone[40] = "", city[FLDLEN * 2 + 2];
  PUTDATE(date, SYSDATE);
  date[8] = '\0';
  // PUTPHONE is given one byte less than the buffer holds, which leaves room for the terminator
  // set at the returned length.
  const int n = PUTPHONE(phone, PRPFIELD(PRP_MGTPHONE), static_cast<int>(sizeof phone) - 1);
  phone[n] = '\0';
  mgtcity(city, sizeof city);
  o.print(PLACED().at(3, "FROM:").at(9, PRPFIELD(PRP_MGTCO)).at(54, "DATE:").at(60, date).text);
  o.print(PLACED().at(9, PRPFIELD(PRP_MGTADDR)).at(51, "PROP ID:").at(60, PROPERTY).text);
  o.print(PLACED().at(9, city).text);
  o.print(PLACED().at(9, phone).text);
  fillto(o, start, 12);
  recipient(o, 9, "TO:");
  fillto(o, start, 18);
  char title[LINESIZE];
  CENTER(title, "BILLING STATEMENT");
  o.print(title);
  o.print(EQUALS);
  o.print("");
  amounts(o);
  fillto(o, start, 41);
  o.print(EQUALS);
  o.print("");
  messageblock(o);
  // The form feed puts the next statement on a new page, so an overlong one does not shift those
  // after it.
  if (o.printer())
    FF();
  else
    for (int i = 0; i < 4; ++i) o.print("");
}

void preprinted(REPOUT& o) {
  const int start = o.lines();
  char date[9];
  PUTDATE(date, SYSDATE);
  date[8] = '\0';
  o.print(PLACED().at(46, date).text);
  o.print("");
  o.print("");
  o.print(PLACED().at(46, FLD[TEN_UNIT]).text);
  fillto(o, start, 8);
  recipient(o, 8, nullptr);
  fillto(o, start, 19);
  amounts(o);
  fillto(o, start, 30);
  messageblock(o);
  // Without a form feed, only the line count keeps the forms aligned. A statement of 45 lines gets
  // no filling and starts the next one three lines too low.
  if (o.printer())
    fillto(o, start, 42);
  else
    for (int i = 0; i < 4; ++i) o.print("");
}

// A tenant who is not billed prints nothing at all, so no gap is left in the output.
void tenant(REPOUT& o) {
  if (!billed()) return;
  if (LAYOUT == LONG)
    longform(o);
  else if (LAYOUT == FORM)
    preprinted(o);
  else
    shortform(o);
}

}  // namespace

void TENBILL() {
  REPFRAME r;
  // No heading, page breaks, end lines or closing form feed: the
  // statements are the whole output (the stationery decides the pages).
  r.threshold = NOENDBREAK;
  r.endthreshold = NOENDBREAK;
  r.endfooting = false;
  r.endfeed = false;
  r.heading = [](REPOUT&) {};
  // The screen still gets its four empty lines after the statements.
  r.finish = [](REPOUT& o) {
    if (o.dest() == 'S')
      for (int i = 0; i < 4; ++i) o.print("");
  };
  r.options = options;
  r.block = tenant;
  r.close = TENCLOSE;
  TENRUN(r, {.walk = &WALK, .begin = BEGIN, .end = END});
}
