#include "financial/finrun.h"

#include "console/convert.h"
#include "console/entry.h"
#include "console/messages.h"
#include "data/files.h"
#include "data/state.h"
#include "engine/cfile.h"
#include "ledger/accounts.h"
#include "ledger/amounts.h"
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
  LASTYEAR = a == 'Y' ? 'Y' : 0;
  return a;
}

int ASKDOLLR() { return YESNO("Do you want only accounts with dollar values (Y/N)? "); }

void MONEY(double amount, char* text) { FTOA(amount, text, 2); }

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
      close_files();
      DSPREVMS(missing);
      ENTRET();
      CLRMSG();
      return false;
    }
    DSPTITLE(screentitle);
    CLRZULSC();
    return true;
  };
  std::function<void()> own = f.close;
  f.close = [own] {
    close_files();
    LASTYEAR = 0;
    if (own) own();
  };
  REPRUN(f);
}
