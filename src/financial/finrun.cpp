/*
 * Holds the questions, headings and run wrapper that the financial reports share. FINRUN puts its
 * own open and close on the caller's frame and hands it to REPRUN; a close set by the caller is
 * kept inside the new one, an open is replaced. The answer about last year stays in the global
 * LASTYEAR from ASKLAST until that close clears it.
 */
#include "financial/finrun.h"

#include <cstdio>

#include "console/fatal.h"
#include "data/convert.h"
#include "console/entry.h"
#include "console/messages.h"
#include "data/files.h"
#include "data/state.h"
#include "engine/cfile.h"
#include "ledger/accounts.h"
#include "ledger/amounts.h"
#include "output/dateentry.h"
#include "output/templates.h"
#include "report/headings.h"
#include "report/proplist.h"

namespace {

void close_files() {
  CCLOSE(&LEDFILE);
  CCLOSE(&TRANS);
}

}  // namespace

int ASKBATCH() {
  if (PROPCOUN == 1) return 'N';
  return YESNO("Do you want to run the reports in a batch (Y/N)? ");
}

int ASKLAST() {
  const int a = YESNO("Report for last year (Y/N)? ");
  // Anything but 'Y' is stored as 0, while the caller still gets the answer itself.
  LASTYEAR = a == 'Y' ? 'Y' : 0;
  return a;
}

int ASKDOLLR() { return YESNO("Do you want only accounts with dollar values (Y/N)? "); }

FINASKED FINASK(REPFRAME& frame, char* subtitle) {
  FINASKED a;
  ASKLAST();
  a.dollars = ASKDOLLR();
  ASKPROPL();
  a.batch = ASKBATCH();
  frame.policy = BATCHPOL(a.batch);
  // Written only for last year, so the caller's subtitle must already hold a valid string.
  if (LASTYEAR == 'Y') CENTER(subtitle, "Last Year Totals");
  return a;
}

void FINHEAD(REPOUT& o, int batch, const char* title, const char* subtitle) {
  if (batch == 'Y')
    REPHEAD(o, title, subtitle);
  else
    DOMHEADN(o, title, subtitle, PROPLIST, PROPCOUN);
}

void FINPERIOD(char* begin, char* end, char* subtitle) {
  while (INDATE("Enter Beginning Date: ", begin) == 0) {
  }
  GETENDDA(end);
  FLDDESC f[2] = {{'D', begin, 0, 0}, {'D', end, 0, 0}};
  MAKELINE("                     Dates covered: @         to @", subtitle, f);
}

void FINLHEAD(REPOUT& o, const char* title, const char* subtitle, const char* columns) {
  if (PROPCOUN == 1)
    DOMHEADN(o, title, subtitle, PROPLIST, PROPCOUN);
  else
    REPHEAD(o, title, subtitle);
  o.print(columns);
  o.print("");
}

void ACCAPTN(const char* number, const char* name, int numbers, char* caption) {
  // Without numbers the name is indented by LEDDIGIT + 1 blanks: five when LEDDIGIT is 4.
  if (numbers == 'Y')
    MAKEANAM(&LEDFILE, number, caption);
  else
    std::snprintf(caption, ACCAPLEN, "%*s%s", LEDDIGIT + 1, "", name);
}

void FINRUN(REPFRAME& f, const char* screentitle, bool trans) {
  f.open = [screentitle, trans] {
    char name[NAMELEN];
    MAKENAME(name, "ledger", CURGROUP);
    const char* missing = nullptr;
    if (LEDOPEN(&LEDFILE, name) != COK) {
      missing = ">> Ledger file not found. Cannot continue!";
    } else if (trans) {
      MAKENAME(name, "trans", CURGROUP);
      if (COPEN(&TRANS, name) != COK) missing = ">> Transaction file not found. Cannot continue!";
    }
    if (missing != nullptr) {
      // The ledger is already open when only the transaction file fails, so the files are closed
      // before the message.
      close_files();
      DSPFAIL(missing, true);
      ENTRET();
      CLRMSG();
      return false;
    }
    DSPTITLE(screentitle);
    CLRZULSC();
    return true;
  };
  // Copied before f.close is replaced, since the new function calls it; it runs last, when the
  // files are closed and LASTYEAR is already 0.
  std::function<void()> own = f.close;
  f.close = [own] {
    close_files();
    LASTYEAR = 0;
    if (own) own();
  };
  REPRUN(f);
}
